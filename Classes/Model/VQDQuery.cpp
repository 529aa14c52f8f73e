/*
 * Keeps one search history entry in step with its blob file, its caches and its record form. Reads
 * of a blob go from the whole-blob cache to the file, and the entry's type decides whether the
 * bytes are a list or a recording. Bulk readers take a second path that walks the archive in place
 * and keeps only a few fields, in a cache of their own. Writing a blob refreshes or drops what
 * both caches hold for the sync ID. Changing the date or the type recomputes the display group,
 * which in turn clears the stored section title.
 */
#include "Classes/Model/VQDQuery.h"

#include "Classes/Model/NSPersistentStoreCoordinator+VQ.h"
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/PeravoWebSite.h"
#include "Classes/Model/VQDCoreDataStack.h"
#include "Classes/Model/VQDDataElement+VQDSyncData.h"
#include "Classes/Model/VQDDataElement+VQDSyncDataRecords.h"
#include "Classes/net/VQDDataDocument.h"
#include "Classes/net/VQDUserAgent.h"
#include "library/VQFoundation/NSDate+VQF.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/MemoryCache.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/system/Bundle.h"
#include "platform/system/Calendar.h"
#include "platform/system/Device.h"
#include "platform/system/TimeZone.h"

namespace {

// Decoded blobs by sync ID; no limits, so memory pressure is what empties it.
platform::MemoryCache<std::string, VQDQueryBlob>& blobCache() {
    // A function-local static is built on the first call, exactly once even if several threads
    // arrive together.
    static platform::MemoryCache<std::string, VQDQueryBlob> cache("VQDQuery blobs");
    return cache;
}

// The first tracks of blobs decoded for bulk readers, by sync ID; a null entry: no track.
platform::MemoryCache<std::string, std::shared_ptr<const VQDQuery::FirstTrack>>& firstTrackCache() {
    static platform::MemoryCache<std::string, std::shared_ptr<const VQDQuery::FirstTrack>> cache("VQDQuery first tracks");
    return cache;
}

// Each test starts with both caches empty: its clock starts at the same instant as the last
// test's, so the sync IDs made then come back naming other blobs.
[[maybe_unused]] const bool kCachesResetRegistered = platform::ResetRegistry::add([] {
    blobCache().removeAllObjects();
    firstTrackCache().removeAllObjects();
});

// Indexed by VQDQueryType, so the order must follow the enum. Entry 0 is null and types 8 and 9
// have no entry at all, so a type must be checked to lie in 1 to 7 before it is used as an index
// here.
constexpr const char* kTypeStrings[] = {nullptr, "omr", "omr+osr", "sing", "say", "text", "station", "site"};

using Builder = bool (*)(VQDDataElement&, VQDQuery&);
using Setter = bool (*)(const VQDDataElement&, VQDQuery&, std::int64_t, bool);
// Same indexing as kTypeStrings: kBuilders[3] builds the record of a "sing" search. A new record
// type needs its entry at the same position in all three tables.
constexpr Builder kBuilders[] = {nullptr,
                                 buildOMRSyncDataFromQuery,
                                 buildOMRPlusOSRSyncDataFromQuery,
                                 buildSingSyncDataFromQuery,
                                 buildSaySyncDataFromQuery,
                                 buildTextSyncDataFromQuery,
                                 buildStationSyncDataFromQuery,
                                 buildSiteSyncDataFromQuery};
// The reading counterpart of kBuilders. The two extra arguments are the record's version and
// whether the blob is to be stored.
constexpr Setter kSetters[] = {nullptr,
                               setOMRSyncDataToQuery,
                               setOMRPlusOSRSyncDataToQuery,
                               setSingSyncDataToQuery,
                               setSaySyncDataToQuery,
                               setTextSyncDataToQuery,
                               setStationSyncDataToQuery,
                               setSiteSyncDataToQuery};

// Built once: bulk readers decode thousands of lists.
const platform::KeyedUnarchiver::ClassSet& listClasses() {
    static const auto classes = PeravoItemList::archivableClasses();
    return classes;
}

std::shared_ptr<PeravoItemList> decodeList(const platform::Data& bytes) {
    // Two failures end as a null pointer: an archive that does not decode, and one that decodes to
    // an object other than an item list.
    auto object = platform::KeyedUnarchiver::unarchiveObject(bytes, listClasses());
    return object ? std::dynamic_pointer_cast<PeravoItemList>(*object) : nullptr;
}

using FirstTrackRead = std::optional<std::shared_ptr<const VQDQuery::FirstTrack>>;

// The first track of an archived result list, read in place by the keys the list, track and
// artist classes archive: bulk readers keep a few fields of thousands of lists, so none of their
// objects is made. None: no list could be read (as when the decode fails); null: no track first.
FirstTrackRead firstTrackOfArchive(const platform::Data& bytes) {
    // The coder works like a cursor: enterObject steps into an object and returns its class name,
    // and the decode calls that follow read that object's keys. An empty class name differs from
    // kClassName too, so a root that cannot be entered also gives none.
    platform::KeyedUnarchiver coder(std::span<const std::uint8_t>(bytes), listClasses());
    const auto listClass = coder.enterObject("root");
    if (listClass != PeravoItemList::kClassName) return std::nullopt;
    const auto itemClass = coder.enterObject("array", 0);
    // The failure check has to come before the class test. Otherwise a damaged archive would look
    // like an empty list, and firstTrackForSyncID would cache it as having no track.
    if (coder.hasFailed()) return std::nullopt;
    if (itemClass != PeravoTrack::kClassName && itemClass != PeravoLyricsMatch::kClassName)
        return FirstTrackRead(nullptr); // an empty list, or a list starting with something else
    VQDQuery::FirstTrack first;
    first.trackId = coder.decodeString("trackId");
    first.title = coder.decodeString("title");
    first.previewUrl = coder.decodeString("previewUrl");
    first.imageUrl = coder.decodeString("albumImageUrl");
    // The artists; archives without them keep the one artist's name and image apart.
    if (auto artists = coder.countOfArray("artists")) {
        // All artists are visited although only the first gives the name, because the image may
        // come from a later one. With no album image and a primary image on the second of three
        // artists only, the name is from index 0 and the image from index 1.
        for (std::uint64_t i = 0; i < *artists; ++i) {
            if (coder.enterObject("artists", i) != PeravoArtist::kClassName) return std::nullopt;
            if (i == 0) first.artistName = coder.decodeString("name");
            if (!first.imageUrl) first.imageUrl = coder.decodeString("primaryImage");
            // Each entered artist has to be left again, or the next enterObject would look for
            // "artists" inside the artist instead of the track.
            coder.leaveObject();
        }
    } else if (auto name = coder.decodeString("artistName")) {
        first.artistName = std::move(name);
        if (!first.imageUrl) first.imageUrl = coder.decodeString("artistImageUrl");
    }
    // A failure while the fields were read drops the whole record, so a partly filled track is not
    // handed out or cached.
    if (coder.hasFailed()) return std::nullopt;
    return FirstTrackRead(std::make_shared<const VQDQuery::FirstTrack>(std::move(first)));
}

// PeravoQuery shows at most this many titles.
constexpr std::size_t kListedTitles = 4;

// The items of the list entered in `coder`, as PeravoQuery::addTopResultsFromList takes them:
// the titles of its tracks, artists and sites. `nested`: the list holds lists, whose items are
// taken instead. False when the list holds an item of another kind (the whole decode decides
// whether it reads) or cannot be read; every item is looked at, as the whole decode does.
bool addListedTitles(platform::KeyedUnarchiver& coder, bool nested, std::vector<std::string>& titles) {
    // A list without an "array" key that has not failed counts as empty: the loop does not run and
    // the result is true.
    const auto count = coder.countOfArray("array");
    if (coder.hasFailed()) return false;
    for (std::uint64_t i = 0; count && i < *count; ++i) {
        const auto itemClass = coder.enterObject("array", i);
        if (!itemClass) return false;
        // Once four titles are collected the loop goes on, but only to check the classes of the
        // remaining items. For a list of two lists with three tracks each, the first gives three
        // titles, the second gives one, and its last two tracks are only checked.
        const bool room = titles.size() < kListedTitles;
        const bool track = *itemClass == PeravoTrack::kClassName || *itemClass == PeravoLyricsMatch::kClassName;
        const bool artist = *itemClass == PeravoArtist::kClassName, site = *itemClass == PeravoWebSite::kClassName;
        if (*itemClass == PeravoItemList::kClassName) {
            // The recursion passes false, so it goes one level deep: a list found inside an inner
            // list is accepted but not entered. In a nested list, items that are not lists
            // themselves pass the class check and add no title.
            if (nested && !addListedTitles(coder, false, titles)) return false;
        } else if (!track && !artist && !site) {
            return false;
        } else if (room && !nested) {
            if (track) {
                // A track names its first artist; archives without artists keep the one name apart.
                std::optional<std::string> artistName;
                // The same two archive forms as in firstTrackOfArchive: an "artists" array, or a
                // single "artistName" beside the track's other keys.
                if (auto artists = coder.countOfArray("artists")) {
                    for (std::uint64_t a = 0; a < *artists; ++a) {
                        if (coder.enterObject("artists", a) != PeravoArtist::kClassName) return false;
                        if (a == 0) artistName = coder.decodeString("name");
                        coder.leaveObject();
                    }
                } else {
                    artistName = coder.decodeString("artistName");
                }
                // A title "Blue" by "Ann" becomes "Blue - Ann". A missing part leaves its side
                // empty, as in "Blue - ", so the item still takes one of the four places.
                titles.push_back(coder.decodeString("title").value_or("") + " - " + artistName.value_or(""));
            } else {
                titles.push_back(coder.decodeString(artist ? "name" : "title").value_or(""));
            }
        }
        // Steps back to the list before the next index is entered. The early returns above skip
        // this, which does no harm because listedResultsOfArchive gives up its coder when it gets
        // false.
        coder.leaveObject();
        if (coder.hasFailed()) return false;
    }
    return true;
}

std::optional<VQDQuery::ListedResults> listedResultsOfArchive(const platform::Data& bytes) {
    platform::KeyedUnarchiver coder(std::span<const std::uint8_t>(bytes), listClasses());
    if (coder.enterObject("root") != PeravoItemList::kClassName) return std::nullopt;
    VQDQuery::ListedResults listed;
    // The length of the outer list, independent of how many titles are collected: a list of two
    // lists with three tracks each has count 2 and four titles.
    listed.count = coder.countOfArray("array").value_or(0);
    const bool nested = static_cast<std::uint32_t>(coder.decodeInt32("contentType")) == PeravoDataTypeList;
    if (!addListedTitles(coder, nested, listed.titles)) return std::nullopt;
    // This key belongs to the root list. It can be read here because a successful addListedTitles
    // has left every object it entered, so the coder stands on the root again.
    listed.searchId = coder.decodeString("searchId");
    if (coder.hasFailed()) return std::nullopt;
    return listed;
}

} // namespace

std::int32_t VQDQuery::queryTypeForString(const std::optional<std::string>& text) {
    // The comparison is exact and starts at type 1, past the null entry. "say" gives 4, while
    // "Say" or an absent string gives VQDQueryTypeUnknown.
    if (!text) return VQDQueryTypeUnknown;
    for (std::int32_t type = VQDQueryTypeOMR; type <= VQDQueryTypeSite; ++type)
        if (*text == kTypeStrings[type]) return type;
    return VQDQueryTypeUnknown;
}

std::optional<std::string> VQDQuery::stringForQueryType(std::int32_t type) {
    // Unknown, pending and no-result entries have no name. The check also keeps the null at index
    // 0 from being turned into a string, which would be undefined behaviour.
    if (type < VQDQueryTypeOMR || type > VQDQueryTypeSite) return std::nullopt;
    return kTypeStrings[type];
}

void VQDQuery::awakeFromInsert() {
    _VQDQuery::awakeFromInsert();
    // The same group that the recomputation gives an entry lacking a date or a type, so a new
    // entry is consistent before either is set. The primitive setter is used throughout this
    // method and bypasses the overridden setters of this class.
    setPrimitiveValueForKey(platform::Value(platform::Date::distantPast()), "queryPerformedDateDisplayGroup");
    // The blob file and both cache entries are found by this ID, so it has to exist before
    // setBlobItem is called.
    setPrimitiveValueForKey(platform::Value(stringWithSyncID_vqf()), "syncID");
    // The offset in seconds at this moment, for instance 7200 in a zone two hours ahead of GMT.
    setPrimitiveValueForKey(platform::Value(platform::TimeZone::local().secondsFromGMT(platform::Date::now())),
                            "syncCreatedTimeZone");
    setPrimitiveValueForKey(platform::Value(platform::Device::name()), "syncDeviceName");
    setPrimitiveValueForKey(platform::Value(false), "syncOnServer");
    auto& agent = VQDUserAgent::sharedVQDUserAgent();
    setPrimitiveValueForKey(agent.currentDeviceInformationForKey(kVQDUserAgentAppNumberKey), "syncAppNumber");
    setPrimitiveValueForKey(agent.currentDeviceInformationForKey(kVQDUserAgentAppVersionKey), "syncAppVersion");
    setPrimitiveValueForKey(agent.currentDeviceInformationForKey(kVQDUserAgentFirmwareKey), "syncOSVersion");
}

void VQDQuery::didTurnIntoFault() {
    _VQDQuery::didTurnIntoFault();
    // The title is a plain member, not a stored attribute, so it has to be dropped by hand. After
    // the object is loaded again its display group may be another one.
    headerTitle_.clear();
}

void VQDQuery::setQueryPerformedDate(std::optional<platform::Date> date) {
    // The display group changes along with the date, so both keys are announced before either
    // value is touched, and the did-change calls close them in reverse order.
    willChangeValueForKey("queryPerformedDate");
    willChangeValueForKey("queryPerformedDateDisplayGroup");
    setPrimitiveValueForKey(date ? platform::Value(*date) : platform::Value(), "queryPerformedDate");
    updatePrimitiveQueryPerformedDateDisplayGroupForPerformedDate(date, queryType());
    didChangeValueForKey("queryPerformedDateDisplayGroup");
    didChangeValueForKey("queryPerformedDate");
}

void VQDQuery::setQueryType(std::optional<std::int32_t> type) {
    willChangeValueForKey("queryType");
    willChangeValueForKey("queryPerformedDateDisplayGroup");
    setPrimitiveValueForKey(type ? platform::Value(*type) : platform::Value(), "queryType");
    // Passes the new type with the stored date, while setQueryPerformedDate passes the new date
    // with the stored type. Whichever is set first, the group is right after the second call.
    updatePrimitiveQueryPerformedDateDisplayGroupForPerformedDate(queryPerformedDate(), type);
    didChangeValueForKey("queryPerformedDateDisplayGroup");
    didChangeValueForKey("queryType");
}

void VQDQuery::updatePrimitiveQueryPerformedDateDisplayGroupForPerformedDate(std::optional<platform::Date> date,
                                                                             std::optional<std::int32_t> type) {
    // Three outcomes: the distant past if the date or type is missing or the type is unknown, the
    // distant future for searches pending or without a result, else noon of the day. A pending
    // search without a date therefore falls in the distant past.
    platform::Date group = platform::Date::distantPast();
    if (date && type) {
        if (*type == VQDQueryTypePending || *type == VQDQueryTypeNoResult) {
            group = platform::Date::distantFuture();
        } else if (*type != VQDQueryTypeUnknown) {
            const platform::Calendar calendar;
            auto day = calendar.components(*date);
            // Setting the time to noon makes all searches of one day share a group: 09:30:45 and
            // 23:10:00 on 14 March both become 12:00:00 on 14 March.
            day.hour = 12;
            day.minute = day.second = 0;
            group = calendar.date(day);
        }
    }
    // Written as a primitive without an announcement, because both setters that call this already
    // announce the key. Another caller has to do so itself.
    setPrimitiveValueForKey(platform::Value(group), "queryPerformedDateDisplayGroup");
    headerTitle_.clear();
}

std::string VQDQuery::searchHistorySectionName() {
    // An empty title means not yet computed. Recomputing the group clears it, so the next call
    // builds it from the new group.
    if (headerTitle_.empty())
        headerTitle_ =
            searchHistorySectionNameForDisplayGroup(queryPerformedDateDisplayGroup().value_or(platform::Date::distantPast()));
    return headerTitle_;
}

std::string VQDQuery::searchHistorySectionNameForDisplayGroup(const platform::Date& group) {
    return group == platform::Date::distantFuture()
               ? platform::Bundle::mainBundle()->localizedString("listViewSectionHeaderTitlePendingStringKey")
               : prettyDate(group, false);
}

VQDQueryBlob VQDQuery::blobItem() {
    const auto sync = syncID();
    const std::int32_t type = queryTypeValue();
    // Without a context or a coordinator a null pointer is passed on, and then only a blob already
    // in the cache can be found.
    auto context = managedObjectContext();
    return blobItemForSyncID(context ? context->persistentStoreCoordinator().get() : nullptr, sync, type);
}

namespace {

// The blob file's bytes; none for an entry of unknown type or without a readable file.
std::optional<platform::Data> readBlobBytes(const platform::PersistentStoreCoordinator& coordinator, const std::string& sync,
                                            std::int32_t type) {
    if (type == VQDQueryTypeUnknown) return std::nullopt;
    const auto file = blobFileURL(coordinator, sync);
    if (!file) return std::nullopt;
    auto bytes = platform::FileManager::contentsOfFile(*file);
    if (!bytes) return std::nullopt;
    return std::move(*bytes);
}

// Searches without a result keep their recording as the blob, not a list.
bool blobIsRecording(std::int32_t type) { return type == VQDQueryTypePending || type == VQDQueryTypeNoResult; }

} // namespace

// The stored blob, undecoded; none when the entry has none.
std::optional<VQDQueryBlob> VQDQuery::readBlob(const platform::PersistentStoreCoordinator& coordinator, const std::string& sync,
                                               std::int32_t type) {
    auto bytes = readBlobBytes(coordinator, sync, type);
    if (!bytes) return std::nullopt;
    // The type alone decides how the bytes are read. A wrong type here would send audio to the
    // list decoder or return an archive as raw data.
    if (blobIsRecording(type)) return VQDQueryBlob(std::move(*bytes));
    if (auto list = decodeList(*bytes)) return VQDQueryBlob(std::move(list));
    return std::nullopt; // an unreadable archive reads as no blob
}

VQDQueryBlob VQDQuery::blobItemForSyncID(const platform::PersistentStoreCoordinator* coordinator,
                                         const std::optional<std::string>& sync, std::int32_t type) {
    if (!sync || sync->empty()) return {};
    // The cache is asked before the coordinator and the type are looked at, so a cached blob is
    // returned whatever type is passed.
    if (auto cached = blobCache().objectForKey(*sync)) return *cached;
    if (!coordinator) return {};
    auto blob = readBlob(*coordinator, *sync, type);
    if (!blob) return {};
    // Only a successful read is kept, so a blob file that appears later is still found. For a list
    // the cache holds a shared pointer: callers get the same object, and a change to it is seen by
    // the others.
    blobCache().setObject(*sync, *blob, 1);
    return std::move(*blob);
}

VQDQueryBlob VQDQuery::blobItemForSyncIDUncached(const platform::PersistentStoreCoordinator& coordinator,
                                                 const std::optional<std::string>& sync, std::int32_t type) {
    if (!sync || sync->empty()) return {};
    // A cached blob is still used here; only the result of the file read below is left out of the
    // cache.
    if (auto cached = blobCache().objectForKey(*sync)) return *cached;
    auto blob = readBlob(coordinator, *sync, type);
    return blob ? std::move(*blob) : VQDQueryBlob();
}

std::shared_ptr<const VQDQuery::FirstTrack> VQDQuery::firstTrackOfBlob(const VQDQueryBlob& blob) {
    const auto* list = std::get_if<std::shared_ptr<PeravoItemList>>(&blob);
    // Recordings, empty blobs, null lists and lists of length zero all end as a null track. The
    // count is tested first, so index 0 is asked for only when there is an item.
    auto track = list && *list && (*list)->count() ? std::dynamic_pointer_cast<PeravoTrack>((*list)->objectAtIndex(0)) : nullptr;
    if (!track) return nullptr;
    auto art = track->albumImageUrl();
    if (!art) art = track->artistImageUrl();
    // The values are matched to the fields by position, image before preview URL. Two swapped
    // strings would still compile, so follow the order in the struct.
    return std::make_shared<const FirstTrack>(
        FirstTrack{track->trackId(), track->title(), track->artistName(), std::move(art), track->previewUrl()});
}

std::shared_ptr<const VQDQuery::FirstTrack> VQDQuery::firstTrackForSyncID(const platform::PersistentStoreCoordinator* coordinator,
                                                                          const std::optional<std::string>& sync,
                                                                          std::int32_t type) {
    if (!sync || sync->empty()) return nullptr;
    // A whole list already decoded is the current one: it is cached when the blob is written.
    if (auto cached = blobCache().objectForKey(*sync)) return firstTrackOfBlob(*cached);
    // A hit may hold a null pointer, which is the answer "no track" and is returned without
    // reading the file again.
    if (auto cached = firstTrackCache().objectForKey(*sync)) return *cached;
    if (!coordinator) return nullptr;
    auto bytes = readBlobBytes(*coordinator, *sync, type);
    if (!bytes) return nullptr;              // not kept: a blob written later is read then
    std::shared_ptr<const FirstTrack> first; // recorded audio: no track
    if (!blobIsRecording(type)) {
        auto read = firstTrackOfArchive(*bytes);
        if (!read) return nullptr; // as with a missing blob
        first = std::move(*read);
    }
    // Null is stored as well, for recordings and for lists that do not start with a track. Failed
    // reads have returned above and are tried again on the next call.
    firstTrackCache().setObject(*sync, first, 1);
    return first;
}

std::optional<VQDQuery::ListedResults> VQDQuery::listedResultsForSyncID(const std::filesystem::path& blobFolder,
                                                                        const std::optional<std::string>& sync,
                                                                        std::int32_t type) {
    if (!sync || sync->empty() || type == VQDQueryTypeUnknown || blobIsRecording(type) || blobCache().objectForKey(*sync))
        return std::nullopt;
    const auto file = blobFileURL(blobFolder, sync);
    if (!file) return std::nullopt;
    auto bytes = platform::FileManager::contentsOfFile(*file);
    return bytes ? listedResultsOfArchive(*bytes) : std::nullopt;
}

platform::Status VQDQuery::setBlobItem(const VQDBlobItem& item, bool cached) {
    auto context = managedObjectContext();
    std::optional<std::filesystem::path> file;
    // The file's place depends on the store and the sync ID. Without one the method returns an
    // error before either cache or the file is changed.
    if (context && context->persistentStoreCoordinator()) file = blobFileURL(*context->persistentStoreCoordinator(), syncID());
    if (!file || !blobFolderURL(*context->persistentStoreCoordinator()))
        return platform::Error(kVQDCoreDataStackErrorDomain, kVQDCoreDataStackErrorNoBlobFolder,
                               "The record's store has no blob folder");
    // Whatever is written next, the first track kept for bulk readers is out of date.
    firstTrackCache().removeObjectForKey(*syncID());
    // An empty item means delete. The result of the removal is ignored, so an entry that had no
    // file still reports success.
    if (std::holds_alternative<std::monostate>(item)) {
        (void)platform::FileManager::removeItem(*file);
        blobCache().removeObjectForKey(*syncID());
        return platform::Status::success();
    }
    platform::Data bytes;
    VQDQueryBlob blob;
    if (const auto* object = std::get_if<std::shared_ptr<platform::Archivable>>(&item)) {
        auto list = std::dynamic_pointer_cast<PeravoItemList>(*object);
        // An object of another class, or a null one, leaves the file and the cached blob as they
        // were and counts as success.
        if (!list) return platform::Status::success();
        bytes = platform::KeyedArchiver::archivedData(platform::ArchiveNode(list));
        // The cache gets the caller's own list, not a decoded copy, so later changes to that
        // object show up in cached reads but not in the file.
        blob = list;
    } else {
        bytes = std::get<platform::Data>(item);
        blob = bytes;
    }
    // A list written without the cache must not leave the one before it there.
    if (cached)
        blobCache().setObject(*syncID(), blob, 1);
    else
        blobCache().removeObjectForKey(*syncID());
    // The returned status is that of the file write alone. Writing atomically keeps a reader on
    // another thread from meeting a half-written blob.
    return platform::FileManager::writeAtomically(*file, bytes);
}

void VQDQuery::setFromPeravoQuery(PeravoQuery& query) {
    auto results = query.readResults();
    setListSearchID(results ? results->searchId() : std::nullopt);
    const auto [latitude, longitude] = query.location();
    // Exactly 0, 0 stands for no location; a point with just one zero, such as 0, 13.4, is kept.
    // The other branch clears all three fields so that nothing from earlier values remains.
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
    // Just type 2 takes a search token, from the first result. For other types the entry's token
    // stays as it is.
    if (query.format3QueryType() == VQDQueryTypeOMRPlusOSR && results) {
        if (auto first = results->objectAtIndex(0)) setQuerySearchToken(first->searchToken());
    }
}

std::shared_ptr<VQDDataDocument> VQDQuery::syncDataDocumentRepresentation() {
    const std::int32_t type = queryTypeValue();
    // This range check protects the index into kBuilders, which has entries for 1 to 7 only.
    // Pending and no-result searches thus have no record.
    if (type < VQDQueryTypeOMR || type > VQDQueryTypeSite) return nullptr;
    auto content = VQDDataElement::dataElementWithName("content");
    content->setAttribute(platform::Value("1"), "version");
    if (!kBuilders[type](*content, *this)) return nullptr;
    return VQDDataDocument::documentWithRootElement(content);
}

bool VQDQuery::setFromSyncDataDocument(const std::shared_ptr<VQDDataDocument>& document, const std::optional<std::string>& syncID,
                                       bool storeBlob) {
    if (!document || !syncID) return false;
    // Set before the setter at the end runs, since a blob is filed under the sync ID. The ID, and
    // later the type, are already changed when a further check returns false, so the caller must
    // not take false to mean an untouched entry.
    setSyncID(syncID);
    const auto& content = document->rootElement();
    if (!content || content->name() != "content") return false;
    // The lookup yields 1 to 7 or unknown, and unknown returns below, so the index into kSetters
    // is in range.
    const std::int32_t type = queryTypeForString(syncAttribute(*content, "type"));
    if (type == VQDQueryTypeUnknown) return false;
    const std::int64_t version = syncRecordVersion(*content);
    // Versions 0 and 1 are read and anything else is refused; syncDataDocumentRepresentation
    // writes "1". The number goes on to the setter, which can tell the two apart.
    if (version != 0 && version != 1) return false;
    setQueryType(type);
    auto search = firstSyncChild(*content, "search");
    if (!search) return false;
    return kSetters[type](*search, *this, version, storeBlob);
}
