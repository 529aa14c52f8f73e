/*
 * Manages one bookmark: its stamp at creation, its type and item ID, the archived item kept in a
 * file beside the store, and its exchange as a sync document. The sync ID ties these together,
 * since it is the key of the memory cache and is used to find the blob file. It therefore has to
 * be settled before a blob is written. Sync documents go through a table with one pair of build
 * and set functions for each bookmark type.
 */
#include "Classes/Model/VQDBookContent.h"

#include "Classes/Model/NSPersistentStoreCoordinator+VQ.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/VQDCoreDataStack.h"
#include "Classes/Model/VQDDataElement+VQDSyncData.h"
#include "Classes/Model/VQDDataElement+VQDSyncDataRecords.h"
#include "Classes/Model/VQDFormat3Model.h"
#include "Classes/net/VQDDataDocument.h"
#include "Classes/net/VQDUserAgent.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/MemoryCache.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/system/Bundle.h"
#include "platform/system/Device.h"
#include "platform/system/TimeZone.h"

namespace {

// One cache for all bookmarks, keyed by sync ID, so two bookmark objects with the same ID get the
// same item.
platform::MemoryCache<std::string, std::shared_ptr<platform::Archivable>>& blobCache() {
    static platform::MemoryCache<std::string, std::shared_ptr<platform::Archivable>> cache("VQDBookContent blobs");
    return cache;
}

// Each test starts with an empty cache: its clock starts at the same instant as the last
// test's, so the sync IDs made then come back naming other blobs.
[[maybe_unused]] const bool kCacheResetRegistered = platform::ResetRegistry::add([] { blobCache().removeAllObjects(); });

} // namespace

// Translates the item's own type number to the stored one: 15 becomes a station, and a number
// without a case, such as 4, becomes none, which means it can't be bookmarked.
std::int32_t VQDBookContent::format3ItemTypeFromBookMetadataType(long catalogueItemType) {
    switch (catalogueItemType) {
    case 1: return VQDFormat3ItemTypeTrack;
    case 2: return VQDFormat3ItemTypeArtist;
    case 3: return VQDFormat3ItemTypeAlbum;
    case 15: return VQDFormat3ItemTypeStation;
    default: return VQDFormat3ItemTypeNone;
    }
}

void VQDBookContent::awakeFromInsert() {
    _VQDBookContent::awakeFromInsert();
    // A provisional identity: setFromPeravoItem and setFromSyncDataDocument replace it when the
    // item or record brings its own ID.
    setPrimitiveValueForKey(platform::Value(stringWithSyncID_vqf()), "syncID");
    // The offset in force at this moment, in seconds; one hour ahead of GMT is stored as 3600.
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

// The type and its display order always receive the same value, and no type clears both. Observers
// are told after both are written, so they don't see one without the other.
void VQDBookContent::setItemType(std::optional<std::int32_t> type) {
    willChangeValueForKey("itemType");
    willChangeValueForKey("itemTypeDisplayOrder");
    const platform::Value value = type ? platform::Value(*type) : platform::Value();
    setPrimitiveValueForKey(value, "itemType");
    setPrimitiveValueForKey(value, "itemTypeDisplayOrder");
    didChangeValueForKey("itemTypeDisplayOrder");
    didChangeValueForKey("itemType");
}

std::string VQDBookContent::bookmarksSectionName() {
    const char* key = nullptr;
    switch (itemTypeValue()) {
    case VQDFormat3ItemTypeTrack: key = "listViewSectionHeaderTitleSongsStringKey"; break;
    case VQDFormat3ItemTypeArtist: key = "listViewSectionHeaderTitleArtistsStringKey"; break;
    case VQDFormat3ItemTypeAlbum: key = "listViewSectionHeaderTitleAlbumsStringKey"; break;
    case VQDFormat3ItemTypeStation: key = "listViewSectionHeaderTitleStationsStringKey"; break;
    // Returned before the bundle is asked, because there is no key to look up.
    default: return "";
    }
    return platform::Bundle::mainBundle()->localizedString(key);
}

void VQDBookContent::setFromPeravoItem(const PeravoItem* item) {
    // Cleared first, so a null item or a type that can't be bookmarked leaves the bookmark without
    // an item ID. Its earlier type stays in those cases.
    setItemID(std::nullopt);
    if (!item) return;
    const std::int32_t type = format3ItemTypeFromBookMetadataType(static_cast<long>(item->itemType()));
    if (type == VQDFormat3ItemTypeNone) return;
    setItemTypeValue(type);
    setItemID(item->itemId());
    // An item already known to the cloud keeps its ID there, so the bookmark refers to the same
    // record. Do this before storing a blob, as the blob is found by this ID.
    if (auto uid = item->cloudUID()) setSyncID(uid);
}

std::shared_ptr<platform::Archivable> VQDBookContent::blobItem() {
    const auto sync = syncID();
    if (!sync || sync->empty()) return nullptr;
    // Looked up before the context is needed, so a cached item is returned even when the bookmark
    // has no context. Callers share the one object.
    if (auto cached = blobCache().objectForKey(*sync)) return *cached;
    auto context = managedObjectContext();
    if (!context || !context->persistentStoreCoordinator()) return nullptr;
    const auto file = blobFileURL(*context->persistentStoreCoordinator(), sync);
    if (!file) return nullptr;
    auto bytes = platform::FileManager::contentsOfFile(*file);
    if (!bytes) return nullptr;
    // Only the listed classes may be unarchived, so a new kind of bookmarked item must be in that
    // list as well.
    auto item = platform::KeyedUnarchiver::unarchiveObject(*bytes, PeravoItemList::archivableClasses());
    if (!item || !*item) return nullptr; // an unreadable archive reads as no item
    // Failures return earlier and are not cached, so the next call tries the file again. With a
    // cost of 1 each, the cache's total cost is its number of items.
    blobCache().setObject(*sync, *item, 1);
    return *item;
}

platform::Status VQDBookContent::setBlobItem(const std::shared_ptr<platform::Archivable>& item, bool cached) {
    auto context = managedObjectContext();
    std::optional<std::filesystem::path> file;
    if (context && context->persistentStoreCoordinator()) file = blobFileURL(*context->persistentStoreCoordinator(), syncID());
    // Nothing has been changed yet at this point, so the error leaves both file and cache as they
    // were.
    if (!file)
        return platform::Error(kVQDCoreDataStackErrorDomain, kVQDCoreDataStackErrorNoBlobFolder,
                               "The bookmark's store has no blob folder");
    // A null item means removal, from the disk and from the cache, so that blobItem does not go on
    // returning the old one.
    if (!item) {
        (void)platform::FileManager::removeItem(*file);
        blobCache().removeObjectForKey(*syncID());
        return platform::Status::success();
    }
    const auto bytes = platform::KeyedArchiver::archivedData(platform::ArchiveNode(item));
    if (cached) blobCache().setObject(*syncID(), item, 1);
    // The status returned is that of the file write, and writing atomically avoids leaving a
    // half-written archive to be read later.
    return platform::FileManager::writeAtomically(*file, bytes);
}

namespace {

// The record of each bookmark type.
struct BookmarkRecordType {
    std::int32_t itemType;
    bool (*build)(VQDDataElement&, VQDBookContent&);
    bool (*set)(const VQDDataElement&, VQDBookContent&, std::int64_t, bool);
};
// A new bookmark type needs a row here, and also a case in the type translation and in the section
// names.
constexpr BookmarkRecordType kBookmarkTypes[] = {
    {VQDFormat3ItemTypeTrack, buildTrackSyncDataFromBookContent, setTrackSyncDataToBookContent},
    {VQDFormat3ItemTypeArtist, buildArtistSyncDataFromBookContent, setArtistSyncDataToBookContent},
    {VQDFormat3ItemTypeAlbum, buildAlbumSyncDataFromBookContent, setAlbumSyncDataToBookContent},
    {VQDFormat3ItemTypeStation, buildStationSyncDataFromBookContent, setStationSyncDataToBookContent}};

// Null for a type without a row, which both sync methods treat as failure. The pointer leads into
// a constant table and stays valid.
const BookmarkRecordType* bookmarkRecordType(std::int32_t itemType) {
    for (const auto& type : kBookmarkTypes)
        if (type.itemType == itemType) return &type;
    return nullptr;
}

} // namespace

std::shared_ptr<VQDDataDocument> VQDBookContent::syncDataDocumentRepresentation() {
    const BookmarkRecordType* type = bookmarkRecordType(itemTypeValue());
    if (!type) return nullptr;
    auto content = VQDDataElement::dataElementWithName("content");
    // Written as "1", one of the two versions that setFromSyncDataDocument accepts.
    content->setAttribute(platform::Value("1"), "version");
    // A builder that reports failure discards the half-filled element, so the caller gets null and
    // not a partial document.
    if (!type->build(*content, *this)) return nullptr;
    return VQDDataDocument::documentWithRootElement(content);
}

bool VQDBookContent::setFromSyncDataDocument(const std::shared_ptr<VQDDataDocument>& document,
                                             const std::optional<std::string>& syncID, bool storeBlob) {
    if (!document || !syncID) return false;
    // Set before the content is examined, so a false result does not mean an unchanged bookmark:
    // the ID is already the new one and, if just the "bookmark" child is missing, so is the type.
    setSyncID(syncID);
    const auto& content = document->rootElement();
    if (!content || content->name() != "content") return false;
    // The type is text in the document; a text whose number has no row in the table ends the
    // method just below.
    const std::int32_t itemType =
        static_cast<std::int32_t>(VQDFormat3Model::format3ItemTypeFromString(syncAttribute(*content, "type")));
    const BookmarkRecordType* type = bookmarkRecordType(itemType);
    if (!type) return false;
    const std::int64_t version = syncRecordVersion(*content);
    // Versions 0 and 1 are both read, and the number is passed on so that the type's own setter
    // can tell them apart. A later version is refused.
    if (version != 0 && version != 1) return false;
    setItemTypeValue(itemType);
    auto bookmark = firstSyncChild(*content, "bookmark");
    if (!bookmark) return false;
    // The setter for the type fills the remaining fields, and its result becomes the result of the
    // whole method.
    return type->set(*bookmark, *this, version, storeBlob);
}
