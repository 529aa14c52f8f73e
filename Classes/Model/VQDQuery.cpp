#include "Classes/Model/VQDQuery.h"

#include "Classes/Model/NSPersistentStoreCoordinator+VQ.h"
#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/VQDCoreDataStack.h"
#include "Classes/Model/VQDDataElement+VQDSyncData.h"
#include "Classes/Model/VQDSyncDataItemCoder.h"
#include "Classes/net/VQDDataDocument.h"
#include "Classes/net/VQDUserAgent.h"
#include "library/VQFoundation/NSDate+VQF.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/MemoryCache.h"
#include "platform/system/Bundle.h"
#include "platform/system/Calendar.h"
#include "platform/system/Device.h"
#include "platform/system/TimeZone.h"

namespace {

// Decoded blobs by sync ID; no limits, so memory pressure is what empties it.
platform::MemoryCache<std::string, VQDQueryBlob>& blobCache()
{
    static platform::MemoryCache<std::string, VQDQueryBlob> cache("VQDQuery blobs");
    return cache;
}

constexpr const char* kTypeStrings[] = {nullptr, "omr", "omr+osr", "sing", "say", "text", "station", "site"};

} // namespace

std::int32_t VQDQuery::queryTypeForString(const std::optional<std::string>& text)
{
    if (!text) return VQDQueryTypeUnknown;
    for (std::int32_t type = VQDQueryTypeOMR; type <= VQDQueryTypeSite; ++type)
        if (*text == kTypeStrings[type]) return type;
    return VQDQueryTypeUnknown;
}

std::optional<std::string> VQDQuery::stringForQueryType(std::int32_t type)
{
    if (type < VQDQueryTypeOMR || type > VQDQueryTypeSite) return std::nullopt;
    return kTypeStrings[type];
}

void VQDQuery::awakeFromInsert()
{
    _VQDQuery::awakeFromInsert();
    setPrimitiveValueForKey(platform::Value(platform::Date::distantPast()), "queryPerformedDateDisplayGroup");
    setPrimitiveValueForKey(platform::Value(stringWithSyncID_vqf()), "syncID");
    setPrimitiveValueForKey(platform::Value(platform::TimeZone::local().secondsFromGMT(platform::Date::now())),
                            "syncCreatedTimeZone");
    setPrimitiveValueForKey(platform::Value(platform::Device::name()), "syncDeviceName");
    setPrimitiveValueForKey(platform::Value(false), "syncOnServer");
    auto& agent = VQDUserAgent::sharedVQDUserAgent();
    setPrimitiveValueForKey(agent.currentDeviceInformationForKey(kVQDUserAgentAppNumberKey), "syncAppNumber");
    setPrimitiveValueForKey(agent.currentDeviceInformationForKey(kVQDUserAgentAppVersionKey), "syncAppVersion");
    setPrimitiveValueForKey(agent.currentDeviceInformationForKey(kVQDUserAgentFirmwareKey), "syncOSVersion");
}

void VQDQuery::didTurnIntoFault()
{
    _VQDQuery::didTurnIntoFault();
    headerTitle_.clear();
}

void VQDQuery::setQueryPerformedDate(std::optional<platform::Date> date)
{
    willChangeValueForKey("queryPerformedDate");
    willChangeValueForKey("queryPerformedDateDisplayGroup");
    setPrimitiveValueForKey(date ? platform::Value(*date) : platform::Value(), "queryPerformedDate");
    updatePrimitiveQueryPerformedDateDisplayGroupForPerformedDate(date, queryType());
    didChangeValueForKey("queryPerformedDateDisplayGroup");
    didChangeValueForKey("queryPerformedDate");
}

void VQDQuery::setQueryType(std::optional<std::int32_t> type)
{
    willChangeValueForKey("queryType");
    willChangeValueForKey("queryPerformedDateDisplayGroup");
    setPrimitiveValueForKey(type ? platform::Value(*type) : platform::Value(), "queryType");
    updatePrimitiveQueryPerformedDateDisplayGroupForPerformedDate(queryPerformedDate(), type);
    didChangeValueForKey("queryPerformedDateDisplayGroup");
    didChangeValueForKey("queryType");
}

void VQDQuery::updatePrimitiveQueryPerformedDateDisplayGroupForPerformedDate(std::optional<platform::Date> date,
                                                                            std::optional<std::int32_t> type)
{
    platform::Date group = platform::Date::distantPast();
    if (date && type) {
        if (*type == VQDQueryTypePending || *type == VQDQueryTypeNoResult) {
            group = platform::Date::distantFuture();
        } else if (*type != VQDQueryTypeUnknown) {
            const platform::Calendar calendar;
            auto day = calendar.components(*date);
            day.hour = 12;
            day.minute = day.second = 0;
            group = calendar.date(day);
        }
    }
    setPrimitiveValueForKey(platform::Value(group), "queryPerformedDateDisplayGroup");
    headerTitle_.clear();
}

std::string VQDQuery::searchHistorySectionName()
{
    if (headerTitle_.empty()) {
        const platform::Date group = queryPerformedDateDisplayGroup().value_or(platform::Date::distantPast());
        headerTitle_ = group == platform::Date::distantFuture()
                           ? platform::Bundle::mainBundle()->localizedString("listViewSectionHeaderTitlePendingStringKey")
                           : prettyDate(group, false);
    }
    return headerTitle_;
}

VQDQueryBlob VQDQuery::blobItem()
{
    const auto sync = syncID();
    if (!sync || sync->empty()) return {};
    if (auto cached = blobCache().objectForKey(*sync)) return *cached;
    auto context = managedObjectContext();
    if (!context || !context->persistentStoreCoordinator()) return {};
    const auto file = blobFileURL(*context->persistentStoreCoordinator(), sync);
    if (!file) return {};
    const std::int32_t type = queryTypeValue();
    if (type == VQDQueryTypeUnknown) return {};
    auto bytes = platform::FileManager::contentsOfFile(*file);
    if (!bytes) return {};
    VQDQueryBlob blob;
    if (type == VQDQueryTypePending || type == VQDQueryTypeNoResult) {
        blob = std::move(*bytes);
    } else if (auto list = PeravoQueryResultList::decode(*bytes)) {
        blob = std::move(list);
    } else {
        return {}; // an unreadable archive reads as no blob
    }
    blobCache().setObject(*sync, blob, 1);
    return blob;
}

platform::Status VQDQuery::setBlobItem(const VQDBlobItem& item, bool cached)
{
    auto context = managedObjectContext();
    std::optional<std::filesystem::path> file;
    if (context && context->persistentStoreCoordinator()) file = blobFileURL(*context->persistentStoreCoordinator(), syncID());
    if (!file || !blobFolderURL(*context->persistentStoreCoordinator()))
        return platform::Error(kVQDCoreDataStackErrorDomain, kVQDCoreDataStackErrorNoBlobFolder,
                               "The record's store has no blob folder");
    if (std::holds_alternative<std::monostate>(item)) {
        (void)platform::FileManager::removeItem(*file);
        blobCache().removeObjectForKey(*syncID());
        return platform::Status::success();
    }
    platform::Data bytes;
    VQDQueryBlob blob;
    if (const auto* object = std::get_if<std::shared_ptr<platform::Archivable>>(&item)) {
        auto list = std::dynamic_pointer_cast<PeravoQueryResultList>(*object);
        if (!list) return platform::Status::success();
        bytes = platform::KeyedArchiver::archivedData(platform::ArchiveNode(list));
        blob = list;
    } else {
        bytes = std::get<platform::Data>(item);
        blob = bytes;
    }
    if (cached) blobCache().setObject(*syncID(), blob, 1);
    return platform::FileManager::writeAtomically(*file, bytes);
}

void VQDQuery::setFromPeravoQuery(PeravoQuery& query)
{
    auto results = query.readResults();
    setListSearchID(results ? results->searchId() : std::nullopt);
    const auto [latitude, longitude] = query.location();
    if (latitude != 0 || longitude != 0) {
        setQueryLocationLat(latitude);
        setQueryLocationLong(longitude);
        setQueryLocationString(query.locationString());
    } else {
        setQueryLocationLat(std::nullopt);
        setQueryLocationLong(std::nullopt);
        setQueryLocationString(std::nullopt);
    }
    setQueryPrebufferDuration(query.prebufferDuration());
    setQueryPerformedDate(query.when());
    setQueryType(static_cast<std::int32_t>(query.format3QueryType()));
    if (query.format3QueryType() == VQDQueryTypeOMRPlusOSR && results) {
        const auto items = results->itemSummaries();
        if (!items.empty()) setQuerySearchToken(items.front().searchToken);
    }
}

std::shared_ptr<VQDDataDocument> VQDQuery::syncDataDocumentRepresentation()
{
    const std::int32_t type = queryTypeValue();
    const auto typeString = stringForQueryType(type);
    if (!typeString) return nullptr;
    auto content = VQDDataElement::dataElementWithName("content");
    content->setAttribute(platform::Value("1"), "version");
    content->setAttribute(platform::Value(*typeString), "type");
    auto search = VQDDataElement::dataElementWithName("search");
    content->addElement(search);

    VQDQueryBlob blob = blobItem();
    const auto* list = std::get_if<std::shared_ptr<PeravoQueryResultList>>(&blob);
    auto coder = VQDSyncDataItemCoder::shared();
    if (!list || !*list || !coder || !coder->addSearchChildren(type, *search, **list)) return nullptr;
    const auto searchID = type == VQDQueryTypeText ? std::nullopt : (*list)->searchId();
    if (!addStandardSearchAttributesFromQuery(*search, *this, searchID)) return nullptr;
    if (search->countOfElements() == 0) return nullptr;
    return VQDDataDocument::documentWithRootElement(content);
}

bool VQDQuery::setFromSyncDataDocument(const std::shared_ptr<VQDDataDocument>& document,
                                       const std::optional<std::string>& syncID, bool storeBlob)
{
    if (!document || !syncID) return false;
    setSyncID(syncID);
    const auto& content = document->rootElement();
    if (!content || content->name() != "content") return false;
    const std::int32_t type = queryTypeForString(syncAttribute(*content, "type"));
    if (type == VQDQueryTypeUnknown) return false;
    const std::int64_t version = content->attributes() && content->attributes()->contains("version")
                                     ? content->attributes()->at("version").integerValue()
                                     : 0;
    if (version != 0 && version != 1) return false;
    setQueryType(type);
    auto search = firstSyncChild(*content, "search");
    if (!search) return false;

    std::vector<const char*> required;
    switch (type) {
    case VQDQueryTypeOMR: required = {"track"}; break;
    case VQDQueryTypeOMRPlusOSR: required = {"track", "station"}; break;
    case VQDQueryTypeSing: required = {"tracks"}; break;
    case VQDQueryTypeStation: required = {"station"}; break;
    case VQDQueryTypeSite: required = {"site"}; break;
    default: break;
    }
    for (const char* name : required)
        if (!firstSyncChild(*search, name)) return false;
    std::optional<std::string> searchID;
    if (type == VQDQueryTypeText) {
        if (!syncAttribute(*search, "search_term")) return false;
    } else {
        searchID = syncAttribute(*search, "search_id");
        if (!searchID) return false;
        setListSearchID(searchID);
    }
    setStandardSearchHistoryAttributesToQuery(*search, *this);

    auto coder = VQDSyncDataItemCoder::shared();
    auto list = coder ? coder->searchListFromElement(type, *search, syncAttribute(*search, "search_token"), searchID) : nullptr;
    if (!list) return false;
    if (storeBlob) (void)setBlobItem(std::shared_ptr<platform::Archivable>(list), true);
    return true;
}
