/*
 * Stores finished, pending and text searches in the search history and queues changes to them for
 * the server. The static addSearchQuery may first find out where the user is and turn that into a
 * place name; every branch of it ends in storeLocatedSearch, which calls the storing overload.
 * That one writes blob, record, client storage, notification and push queue in this order. Removal
 * deletes the records first, then their files, and then queues those deletions the server has to
 * hear of.
 */
#include "Classes/sync/VQDSearchHistorySyncRepresentative.h"

#include "Classes/Model/NSManagedObjectContext+VQF.h"
#include "Classes/Model/PeravoItemReadings.h"
#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/PeravoSearchTerm.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDQuery.h"
#include "Classes/Model/VQDSearchHistory.h"
#include "Classes/net/VQDNetworkCenter.h"
#include "Classes/sync/VQDSyncCenter.h"
#include "Classes/sync/VQDSyncClientStorage.h"
#include "Classes/sync/VQDSyncStoreListener.h"
#include "Classes/ui/VQULocalizedString.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/system/ApplicationHost.h"

#include <cstdio>

namespace {

constexpr std::uint64_t kSearchTermListType = 8;

// Null when the fetch fails or finds no root of the expected type.
std::shared_ptr<VQDSearchHistory> searchHistoryRootIn(platform::ManagedObjectContext& context) {
    auto root = singletonObjectForEntityName(context, VQDSearchHistory::kEntityName);
    return root ? std::dynamic_pointer_cast<VQDSearchHistory>(*root) : nullptr;
}

// What the blob file holds: the recording while no results were written; a text search's term
// as a one-entry list; otherwise the results.
VQDBlobItem blobOf(PeravoQuery& query, std::int32_t type) {
    // A negative number of results means that none were written yet, whereas 0 is a real answer
    // and goes on to the results. If the expected content cannot be read, the blob is empty.
    if (query.numResults() < 0) {
        if (auto audio = query.readAudioData()) return *audio;
        return std::monostate{};
    }
    auto results = query.readResults();
    if (!results) return std::monostate{};
    if (type == VQDQueryTypeText) {
        auto term = PeravoSearchTerm::initWithTextSearchItemList(*results);
        auto list = PeravoItemList::initWithTypeSearchTokenSearchId(kSearchTermListType, term->searchToken(), std::nullopt);
        list->setArray({term});
        return std::static_pointer_cast<platform::Archivable>(list);
    }
    return std::static_pointer_cast<platform::Archivable>(results);
}

void requestSearchHistorySync() { VQDSyncCenter::sharedVQDSyncCenter()->requestSearchHistorySyncImmediate(true); }

// The hook sits in a function so that it exists as soon as anyone asks, even during the start-up
// of other static objects, such as the reset registration below.
VQDSearchHistorySyncRepresentative::LocationOfUserHook& locationOfUserHookSlot() {
    static VQDSearchHistorySyncRepresentative::LocationOfUserHook hook;
    return hook;
}

// The constant exists for its initialiser, which registers the reset at load time; after a reset
// no hook is set.
[[maybe_unused]] const bool kLocationOfUserHookResetRegistered =
    platform::ResetRegistry::add([] { locationOfUserHookSlot() = nullptr; });

bool searchHistoryNetworkIsDown() {
    const long status = VQDNetworkCenter::sharedVQDNetworkCenter().defaultHostReachabilityStatus();
    // An unknown state counts as down, so a search is then stored without waiting for a place
    // name.
    return status == VQDReachabilityStatusNotReachable || status == VQDReachabilityStatusUnknown;
}

// For these two types no place name is looked up, and offline not even the position.
bool staysOnDevice(const PeravoQuery& query) {
    const auto type = query.format3QueryType();
    return type == VQDQueryTypePending || type == VQDQueryTypeNoResult;
}

void storeLocatedSearch(const std::shared_ptr<PeravoQuery>& query,
                        const VQDSearchHistorySyncRepresentative::StoredCompletion& completion) {
    // Calls the overload that takes a reference, on a representative that lives for this line
    // only. The caller gets the result of the store; the outcome of the later queueing is not
    // passed on.
    auto stored = VQDSearchHistorySyncRepresentative().addSearchQuery(*query);
    if (completion) completion(stored);
}

// Treats an empty part like a missing one, so that placeText has one case to test.
std::optional<std::string> nonEmptyPart(const std::optional<std::string>& text) {
    return text && !text->empty() ? text : std::nullopt;
}

} // namespace

void VQDSearchHistorySyncRepresentative::setLocationOfUserHook(LocationOfUserHook hook) {
    locationOfUserHookSlot() = std::move(hook);
}

// Null and the empty string mean different things to addSearchQuery: null leaves the query without
// any location, while the empty string keeps the coordinates with no name. Null placemarks give
// null even if there is an error too; an error or an empty list gives the empty string.
std::optional<std::string>
VQDSearchHistorySyncRepresentative::placeText(const std::optional<std::vector<platform::Placemark>>& placemarks,
                                              const std::optional<platform::Error>& error) {
    if (!placemarks) return std::nullopt;
    if (error || placemarks->empty()) return std::string();
    const auto& place = placemarks->front();
    // The two most local parts present are joined. Locality, area and country give locality and
    // area; without an area, locality and country; without a locality, area and country. A single
    // part stands alone, without the format string.
    auto first = nonEmptyPart(place.locality), second = nonEmptyPart(place.administrativeArea);
    if (!first) {
        first = second;
        second = nonEmptyPart(place.country);
    } else if (!second) {
        second = nonEmptyPart(place.country);
    }
    if (first && second) return fillFormat(VQULocalizedString::reverseGeocoderPlacemarkFormatStringKey(), {*first, *second});
    return first ? *first : second.value_or("");
}

void VQDSearchHistorySyncRepresentative::reverseGeocodeLocation(double latitude, double longitude,
                                                                std::function<void(std::optional<std::string>)> completion) {
    platform::Location location;
    location.latitude = latitude;
    location.longitude = longitude;
    auto geocoder = std::make_shared<platform::Geocoder>();
    // The geocoder lives until its answer has been handed on.
    geocoder->reverseGeocodeLocation(
        location, [geocoder, completion = std::move(completion)](const auto& placemarks, const auto& error) mutable {
            if (completion) completion(placeText(placemarks, error));
            geocoder.reset();
        });
}

// Ways through: offline searches that stay on the device are stored at once; otherwise the
// position comes from the hook or from determinedLocation and is passed to place. The network
// state is read once at the start, so a change during the lookup does not switch branches midway.
void VQDSearchHistorySyncRepresentative::addSearchQuery(std::shared_ptr<PeravoQuery> query, bool lookupLocation,
                                                        std::optional<platform::Location> determinedLocation,
                                                        StoredCompletion completion) {
    const bool networkDown = searchHistoryNetworkIsDown();
    if (networkDown && staysOnDevice(*query)) return storeLocatedSearch(query, completion);
    auto place = [query, networkDown, completion](std::optional<platform::Location> location) {
        // No position is no failure: the search is stored without one.
        if (!location) return storeLocatedSearch(query, completion);
        // The coordinates need no network, so they are kept even when no name can be looked up.
        if (networkDown || staysOnDevice(*query)) {
            query->setLocation({location->latitude, location->longitude});
            return storeLocatedSearch(query, completion);
        }
        // The query and the completion are captured by value, because the answer may arrive long
        // after this function has returned.
        reverseGeocodeLocation(
            location->latitude, location->longitude,
            [query, completion,
             coordinate = std::pair{location->latitude, location->longitude}](std::optional<std::string> text) {
                if (text) {
                    query->setLocation(coordinate);
                    query->setLocationString(*text);
                    // Posted before the search is stored: observers see the query with its place
                    // set, but cannot count on finding it in the history yet.
                    platform::NotificationCenter::defaultCenter().post(kLocationGeoDecodingCompletionNotification, query.get());
                }
                storeLocatedSearch(query, completion);
            });
    };
    const auto& hook = locationOfUserHookSlot();
    // The position is looked up only while the application is active. In this branch
    // determinedLocation is not used, and without a hook the search goes on with no position.
    if (lookupLocation && platform::ApplicationHost::sharedApplicationState() == platform::ApplicationState::Active) {
        if (hook) return hook(std::move(place));
        return place(std::nullopt);
    }
    place(determinedLocation);
}

std::shared_ptr<VQDCoreDataStack> VQDSearchHistorySyncRepresentative::standardStack() const {
    return VQDSearchHistory::standardStack();
}

std::string VQDSearchHistorySyncRepresentative::recordEntityName() const { return VQDQuery::kEntityName; }

VQDSyncController& VQDSearchHistorySyncRepresentative::syncController() const {
    return VQDSyncCenter::sharedVQDSyncCenter()->searchHistoryController();
}

// The arguments fill the placeholders from left to right: the key queryType, the array of excluded
// types, then the key syncOnServer. This only narrows the fetch; syncBlob still asks each query
// whether it can be synced.
std::pair<std::string, platform::Array> VQDSearchHistorySyncRepresentative::unsyncedSyncablePredicate() const {
    return {"NOT (%K IN %@) AND %K == FALSE",
            {platform::Value("queryType"), platform::Value(platform::Array{platform::Value(8), platform::Value(9)}),
             platform::Value("syncOnServer")}};
}

std::optional<platform::Data> VQDSearchHistorySyncRepresentative::syncBlob(platform::ManagedObject& record) {
    auto* query = dynamic_cast<VQDQuery*>(&record);
    // No blob means that this record is not pushed.
    if (!query || !query->canBeSynced()) return std::nullopt;
    return syncBlobForDocument(query->syncDataDocumentRepresentation());
}

// Answers the new sync ID as soon as the search is saved, before the additions are queued. The
// completion is tied to the queueing, so a failure up to the save is reported by the result alone.
platform::Result<std::string> VQDSearchHistorySyncRepresentative::addSearchQuery(PeravoQuery& query, Completion completion) {
    auto moc = context();
    if (!moc) return platform::Error(kVQDCoreDataStackErrorDomain, 1, "The search history could not be opened");
    auto entry = VQDQuery::insertInManagedObjectContext(*moc);
    entry->setQuerySearchHistory(searchHistoryRootIn(*moc));
    entry->setFromPeravoQuery(query);
    // A search without results keeps the ID of its pending search if it has one. One with results
    // but of unknown type is filed as a recognition.
    if (query.numResults() < 0) {
        if (query.pendingSearchSearchId()) entry->setListSearchID(query.pendingSearchSearchId());
    } else if (entry->queryTypeValue() == VQDQueryTypeUnknown) {
        entry->setQueryType(VQDQueryTypeOMR);
    }
    // Read only now, since the lines above may have changed it; the blob's form and the steps
    // after the save depend on it.
    const auto type = entry->queryTypeValue();
    // The blob is on disk before the record that names it: a crash in between leaves at most a
    // blob no record names, never a record whose blob is missing.
    if (auto blob = entry->setBlobItem(blobOf(query, type), false); !blob) {
        moc->deleteObject(entry);
        return blob.error();
    }
    const std::string syncID = entry->syncID().value_or("");
    // A failed save is undone in two steps: the blob is emptied through the entry, then the entry
    // is deleted. The query has not been given a sync ID at this point, so it does not refer to a
    // record that was not stored.
    if (auto saved = moc->save(); !saved) {
        (void)entry->setBlobItem(std::monostate{}, false);
        moc->deleteObject(entry);
        return saved.error();
    }
    query.setSyncID(syncID);

    // Only recognitions set the last-search timestamp and are announced; text and pending searches
    // skip this.
    if (type == VQDQueryTypeOMR) {
        char when[64];
        // Six decimals are written, so 12.5 becomes "12.500000". snprintf cuts off what does not
        // fit instead of writing past the buffer.
        std::snprintf(when, sizeof when, "%f", query.when().timeIntervalSince1970());
        VQDSyncClientStorage::updateWithKeyValuePairs({{VQDSyncClientStorage::kLastSearchTimestampKey, when}});
        auto results = query.readResults();
        // The announcement needs a track as first result. A track without an ID is still
        // announced, with an empty ID.
        if (results && results->count() > 0)
            if (auto track = std::dynamic_pointer_cast<PeravoTrack>(results->array().front()))
                platform::NotificationCenter::defaultCenter().post(
                    VQDSearchHistorySyncRepresentativeDidModifyOMRNotification, nullptr,
                    {{VQDSearchHistorySyncRepresentativeOMRAddedKey, platform::Value(true)},
                     {VQDSearchHistorySyncRepresentativeOMRTrackIdKey, platform::Value(track->trackId().value_or(""))}});
    }
    // The caller already has the sync ID when this runs; a failed queueing does not take the
    // stored search back.
    queueAdditions({entry}, [completion = std::move(completion)](std::optional<platform::Error> error) {
        if (!error) requestSearchHistorySync();
        if (completion) completion(error);
    });
    return syncID;
}

platform::Result<std::size_t> VQDSearchHistorySyncRepresentative::removeSearchWithSyncID(const std::string& syncID,
                                                                                         Completion completion) {
    return removeSearches(syncID, std::move(completion));
}

platform::Result<std::size_t> VQDSearchHistorySyncRepresentative::removeAllSearches(Completion completion) {
    return removeSearches(std::nullopt, std::move(completion));
}

// Removes the search with the given sync ID, or the whole history when there is none, as the empty
// predicate matches every query.
platform::Result<std::size_t> VQDSearchHistorySyncRepresentative::removeSearches(const std::optional<std::string>& syncID,
                                                                                 Completion completion) {
    auto moc = context();
    if (!moc) return platform::Error(kVQDCoreDataStackErrorDomain, 1, "The search history could not be opened");
    VQFPredicateArgument predicate;
    if (syncID) predicate = VQFPredicateArgument("syncID == %@", {platform::Value(*syncID)});
    auto entries = fetchObjectsForEntityName(*moc, VQDQuery::kEntityName, predicate);
    if (!entries) return entries.error();
    // Two lists, because files and server differ: each removed search with an ID may have a file,
    // but only those that can be synced are queued as deletions. Of three searches, one of them
    // not syncable, three files go, two deletions are queued and the answer is 3.
    std::vector<std::string> removed, deletions;
    for (const auto& object : *entries) {
        auto entry = std::dynamic_pointer_cast<VQDQuery>(object);
        if (!entry) continue;
        // Both the ID and the syncable state are read while the entry is still intact, before it
        // is deleted below.
        if (auto id = entry->syncID()) {
            removed.push_back(*id);
            if (entry->canBeSynced()) deletions.push_back(*id);
        }
        moc->deleteObject(entry);
    }
    // When nothing matched there is nothing to save, yet the rest still runs, so the completion
    // and the sync request are not lost.
    if (moc->hasChanges()) {
        if (auto saved = moc->save(); !saved) {
            // Drops the pending deletions from the context; otherwise the next successful save
            // would carry them out.
            moc->reset();
            return saved.error();
        }
    }
    // The files go once no record names them.
    VQDSyncStoreListener::removeBlobFiles(*moc->persistentStoreCoordinator(), removed);
    // The caller hears the outcome before the sync is requested, and the request is made even
    // after an error.
    queueDeletions(std::move(deletions), [completion = std::move(completion)](std::optional<platform::Error> error) {
        if (completion) completion(error);
        requestSearchHistorySync();
    });
    return removed.size();
}
