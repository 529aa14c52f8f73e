#include "Classes/Model/VQDBookContent.h"

#include "Classes/Model/NSPersistentStoreCoordinator+VQ.h"
#include "Classes/Model/VQDCoreDataStack.h"
#include "Classes/Model/VQDDataElement+VQDSyncData.h"
#include "Classes/Model/VQDSyncDataItemCoder.h"
#include "Classes/net/VQDDataDocument.h"
#include "Classes/Model/VQDFormat3Model.h"
#include "Classes/net/VQDUserAgent.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/MemoryCache.h"
#include "platform/system/Bundle.h"
#include "platform/system/Device.h"
#include "platform/system/TimeZone.h"

#include <mutex>

namespace {

platform::MemoryCache<std::string, std::shared_ptr<platform::Archivable>>& blobCache()
{
    static platform::MemoryCache<std::string, std::shared_ptr<platform::Archivable>> cache("VQDBookContent blobs");
    return cache;
}

std::mutex classesMutex;
platform::KeyedUnarchiver::ClassSet& archiveClasses()
{
    static platform::KeyedUnarchiver::ClassSet names;
    return names;
}

} // namespace

std::int32_t VQDBookContent::format3ItemTypeFromBookMetadataType(long catalogueItemType)
{
    switch (catalogueItemType) {
    case 1: return VQDFormat3ItemTypeTrack;
    case 2: return VQDFormat3ItemTypeArtist;
    case 3: return VQDFormat3ItemTypeAlbum;
    case 15: return VQDFormat3ItemTypeStation;
    default: return VQDFormat3ItemTypeNone;
    }
}

void VQDBookContent::registerArchiveClasses(const std::set<std::string>& classNames)
{
    std::lock_guard lock(classesMutex);
    archiveClasses().insert(classNames.begin(), classNames.end());
}

void VQDBookContent::awakeFromInsert()
{
    _VQDBookContent::awakeFromInsert();
    setPrimitiveValueForKey(platform::Value(stringWithSyncID_vqf()), "syncID");
    setPrimitiveValueForKey(platform::Value(platform::TimeZone::local().secondsFromGMT(platform::Date::now())),
                            "syncCreatedTimeZone");
    setPrimitiveValueForKey(platform::Value(platform::Device::name()), "syncDeviceName");
    setPrimitiveValueForKey(platform::Value(platform::Date::now()), "bookcontentCreatedDate");
    setPrimitiveValueForKey(platform::Value(false), "syncOnServer");
    auto& agent = VQDUserAgent::sharedVQDUserAgent();
    setPrimitiveValueForKey(agent.currentDeviceInformationForKey(kVQDUserAgentAppNumberKey), "syncAppNumber");
    setPrimitiveValueForKey(agent.currentDeviceInformationForKey(kVQDUserAgentAppVersionKey), "syncAppVersion");
    setPrimitiveValueForKey(agent.currentDeviceInformationForKey(kVQDUserAgentFirmwareKey), "syncOSVersion");
}

void VQDBookContent::setItemType(std::optional<std::int32_t> type)
{
    willChangeValueForKey("itemType");
    willChangeValueForKey("itemTypeDisplayOrder");
    const platform::Value value = type ? platform::Value(*type) : platform::Value();
    setPrimitiveValueForKey(value, "itemType");
    setPrimitiveValueForKey(value, "itemTypeDisplayOrder");
    didChangeValueForKey("itemTypeDisplayOrder");
    didChangeValueForKey("itemType");
}

std::string VQDBookContent::bookmarksSectionName()
{
    const char* key = nullptr;
    switch (itemTypeValue()) {
    case VQDFormat3ItemTypeTrack: key = "listViewSectionHeaderTitleSongsStringKey"; break;
    case VQDFormat3ItemTypeArtist: key = "listViewSectionHeaderTitleArtistsStringKey"; break;
    case VQDFormat3ItemTypeAlbum: key = "listViewSectionHeaderTitleAlbumsStringKey"; break;
    case VQDFormat3ItemTypeStation: key = "listViewSectionHeaderTitleStationsStringKey"; break;
    default: return "";
    }
    return platform::Bundle::mainBundle()->localizedString(key);
}

void VQDBookContent::setFromPeravoItem(const PeravoItemIdentity* item)
{
    setItemID(std::nullopt);
    if (!item) return;
    const std::int32_t type = format3ItemTypeFromBookMetadataType(item->identityItemType());
    if (type == VQDFormat3ItemTypeNone) return;
    setItemTypeValue(type);
    setItemID(item->identityItemId());
    if (auto uid = item->identityCloudUID()) setSyncID(uid);
}

std::shared_ptr<platform::Archivable> VQDBookContent::blobItem()
{
    const auto sync = syncID();
    if (!sync || sync->empty()) return nullptr;
    if (auto cached = blobCache().objectForKey(*sync)) return *cached;
    auto context = managedObjectContext();
    if (!context || !context->persistentStoreCoordinator()) return nullptr;
    const auto file = blobFileURL(*context->persistentStoreCoordinator(), sync);
    if (!file) return nullptr;
    auto bytes = platform::FileManager::contentsOfFile(*file);
    if (!bytes) return nullptr;
    platform::KeyedUnarchiver::ClassSet classes;
    {
        std::lock_guard lock(classesMutex);
        classes = archiveClasses();
    }
    auto item = platform::KeyedUnarchiver::unarchiveObject(*bytes, classes);
    if (!item || !*item) return nullptr; // an unreadable archive reads as no item
    blobCache().setObject(*sync, *item, 1);
    return *item;
}

platform::Status VQDBookContent::setBlobItem(const std::shared_ptr<platform::Archivable>& item, bool cached)
{
    auto context = managedObjectContext();
    std::optional<std::filesystem::path> file;
    if (context && context->persistentStoreCoordinator()) file = blobFileURL(*context->persistentStoreCoordinator(), syncID());
    if (!file)
        return platform::Error(kVQDCoreDataStackErrorDomain, kVQDCoreDataStackErrorNoBlobFolder,
                               "The bookmark's store has no blob folder");
    if (!item) {
        (void)platform::FileManager::removeItem(*file);
        blobCache().removeObjectForKey(*syncID());
        return platform::Status::success();
    }
    const auto bytes = platform::KeyedArchiver::archivedData(platform::ArchiveNode(item));
    if (cached) blobCache().setObject(*syncID(), item, 1);
    return platform::FileManager::writeAtomically(*file, bytes);
}

namespace {

// The record type text and the element of each bookmark type, with its identifying attribute.
struct BookmarkRecordType {
    std::int32_t itemType;
    const char* name;
    const char* idAttribute;
};
constexpr BookmarkRecordType kBookmarkTypes[] = {{VQDFormat3ItemTypeTrack, "track", "track_id"},
                                                 {VQDFormat3ItemTypeArtist, "artist", "artist_id"},
                                                 {VQDFormat3ItemTypeAlbum, "album", "album_id"},
                                                 {VQDFormat3ItemTypeStation, "station", "station_id"}};

const BookmarkRecordType* bookmarkRecordType(std::int32_t itemType)
{
    for (const auto& type : kBookmarkTypes)
        if (type.itemType == itemType) return &type;
    return nullptr;
}

} // namespace

std::shared_ptr<VQDDataDocument> VQDBookContent::syncDataDocumentRepresentation()
{
    const BookmarkRecordType* type = bookmarkRecordType(itemTypeValue());
    if (!type) return nullptr;
    auto content = VQDDataElement::dataElementWithName("content");
    content->setAttribute(platform::Value("1"), "version");
    content->setAttribute(platform::Value(type->name), "type");
    auto bookmark = VQDDataElement::dataElementWithName("bookmark");
    content->addElement(bookmark);
    if (!addStandardBookAttributesFromBookContent(*bookmark, *this)) return nullptr;
    auto item = blobItem();
    auto coder = VQDSyncDataItemCoder::shared();
    if (!item || !coder || !coder->addBookmarkChild(type->itemType, *bookmark, *item)) return nullptr;
    return VQDDataDocument::documentWithRootElement(content);
}

bool VQDBookContent::setFromSyncDataDocument(const std::shared_ptr<VQDDataDocument>& document,
                                             const std::optional<std::string>& syncID, bool storeBlob)
{
    if (!document || !syncID) return false;
    setSyncID(syncID);
    const auto& content = document->rootElement();
    if (!content || content->name() != "content") return false;
    const std::int32_t itemType = static_cast<std::int32_t>(VQDFormat3Model::format3ItemTypeFromString(syncAttribute(*content, "type")));
    const BookmarkRecordType* type = bookmarkRecordType(itemType);
    if (!type) return false;
    const std::int64_t version = content->attributes() && content->attributes()->contains("version")
                                     ? content->attributes()->at("version").integerValue()
                                     : 0;
    if (version != 0 && version != 1) return false;
    setItemTypeValue(itemType);
    auto bookmark = firstSyncChild(*content, "bookmark");
    if (!bookmark) return false;
    auto element = firstSyncChild(*bookmark, type->name);
    if (!element) return false;
    const auto itemId = syncAttribute(*element, type->idAttribute);
    if (!itemId) return false;
    setItemID(itemId);
    setStandardBookmarkAttributesToBookContent(*bookmark, *this);
    auto coder = VQDSyncDataItemCoder::shared();
    auto item = coder ? coder->bookmarkItemFromElement(itemType, *element) : nullptr;
    if (!item) return false;
    if (storeBlob) (void)setBlobItem(item, true);
    return true;
}
