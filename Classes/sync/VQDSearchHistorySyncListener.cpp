/*
 * Stores pulled searches as queries of the search history and gives documents of stored ones for a
 * push. insertRecord makes one record per document; once records have landed, didInsertRecords
 * goes over them together and announces the recognised tracks in a single notification.
 */
#include "Classes/sync/VQDSearchHistorySyncListener.h"

#include "Classes/Model/NSManagedObjectContext+VQF.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDQuery.h"
#include "Classes/Model/VQDSearchHistory.h"
#include "platform/foundation/NotificationCenter.h"

std::shared_ptr<VQDCoreDataStack> VQDSearchHistorySyncListener::standardStack() const {
    return VQDSearchHistory::standardStack();
}

std::string VQDSearchHistorySyncListener::recordEntityName() const { return VQDQuery::kEntityName; }

std::shared_ptr<platform::ManagedObject>
VQDSearchHistorySyncListener::insertRecord(platform::ManagedObjectContext& context,
                                           const std::shared_ptr<VQDDataDocument>& document, const std::string& syncID) {
    auto query = VQDQuery::insertInManagedObjectContext(context);
    // An unreadable document must not leave an empty query in the history, so the object is
    // removed and null returned.
    if (!query->setFromSyncDataDocument(document, syncID, true)) {
        context.deleteObject(query);
        return nullptr;
    }
    auto root = singletonObjectForEntityName(context, VQDSearchHistory::kEntityName);
    // If the root cannot be fetched, the query is kept without a link to the history.
    if (root)
        if (auto history = std::dynamic_pointer_cast<VQDSearchHistory>(*root)) query->setQuerySearchHistory(history);
    return query;
}

std::shared_ptr<VQDDataDocument> VQDSearchHistorySyncListener::pushDocument(platform::ManagedObject& record) {
    auto* query = dynamic_cast<VQDQuery*>(&record);
    // Null marks a record that has nothing to push: one of another type or a query that cannot be
    // synced.
    return query && query->canBeSynced() ? query->syncDataDocumentRepresentation() : nullptr;
}

void VQDSearchHistorySyncListener::didInsertRecords(const std::vector<std::shared_ptr<platform::ManagedObject>>& records) {
    platform::Array trackIDs;
    for (const auto& record : records) {
        auto query = std::dynamic_pointer_cast<VQDQuery>(record);
        if (!query) continue;
        auto blob = query->blobItem();
        auto* list = std::get_if<std::shared_ptr<PeravoItemList>>(&blob);
        // Queries holding something other than an item list, or an empty list, have no first
        // result to name.
        if (!list || !*list || (*list)->count() == 0) continue;
        // Only the first entry counts. Queries with [t1, t2], a search term and [t3] give t1 and
        // t3. Two queries that found the same track name it twice.
        if (auto track = std::dynamic_pointer_cast<PeravoTrack>((*list)->array().front()); track && track->trackId())
            trackIDs.emplace_back(*track->trackId());
    }
    if (trackIDs.empty()) return;
    platform::NotificationCenter::defaultCenter().post(kTracksAddedAfterSynchingNotification, nullptr,
                                                       {{kTracksAddedAfterSynchingKey, platform::Value(std::move(trackIDs))}});
}
