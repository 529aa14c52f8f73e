#include "Classes/Model/VQDSearchHistoryRecords.h"

#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/VQDQuery.h"
#include "Classes/Model/VQDSearchHistory.h"
#include "platform/data/FetchRequest.h"

namespace {

platform::Result<std::shared_ptr<platform::ManagedObjectContext>> openContext() {
    auto stack = VQDSearchHistory::standardStack();
    if (auto status = stack->setUpModel(); !status) return status.error();
    auto context = stack->modelMOC();
    if (!context) return platform::Error(kVQDCoreDataStackErrorDomain, 1, "The search history could not be opened");
    return context;
}

platform::Result<std::vector<std::shared_ptr<VQDQuery>>> fetchEntries(platform::ManagedObjectContext& context,
                                                                      std::optional<platform::Predicate> predicate) {
    platform::FetchRequest request(VQDQuery::kEntityName);
    request.predicate = std::move(predicate);
    request.sortDescriptors = {{"queryPerformedDate", false}};
    auto objects = context.executeFetchRequest(request);
    if (!objects) return objects.error();
    std::vector<std::shared_ptr<VQDQuery>> entries;
    for (const auto& object : *objects)
        if (auto entry = std::dynamic_pointer_cast<VQDQuery>(object)) entries.push_back(entry);
    return entries;
}

std::shared_ptr<VQDSearchHistory> historyRoot(platform::ManagedObjectContext& context) {
    platform::FetchRequest request(VQDSearchHistory::kEntityName);
    request.fetchLimit = 1;
    if (auto found = context.executeFetchRequest(request); found && !found->empty())
        if (auto root = std::dynamic_pointer_cast<VQDSearchHistory>(found->front())) return root;
    return VQDSearchHistory::insertInManagedObjectContext(context);
}

std::shared_ptr<PeravoQuery> queryOfEntry(VQDQuery& entry) {
    auto query = PeravoQuery::initFromVQDQuery(entry);
    // A saved search without a match keeps its kind and the search ID of its answer.
    if (entry.queryTypeValue() == VQDQueryTypeNoResult) {
        query->setPendingSearchTypeName(PeravoQuery::kUnmatchedSearchName);
        query->setPendingSearchSearchId(entry.listSearchID());
    } else if (entry.queryTypeValue() == VQDQueryTypePending) {
        query->setPendingSearchTypeName(PeravoQuery::kUnsentSearchName);
    }
    return query;
}

} // namespace

platform::Result<std::string> VQDSearchHistoryRecords::addSearchQuery(PeravoQuery& query) {
    auto context = openContext();
    if (!context) return context.error();
    auto& moc = **context;
    auto entry = VQDQuery::insertInManagedObjectContext(moc);
    historyRoot(moc)->addSearchhistoryQueriesObject(entry);
    entry->setFromPeravoQuery(query);
    const bool pending = query.numResults() < 0;
    if (pending) {
        const bool unmatched = query.pendingSearchTypeName() == PeravoQuery::kUnmatchedSearchName;
        entry->setQueryType(unmatched ? VQDQueryTypeNoResult : VQDQueryTypePending);
        if (unmatched) entry->setListSearchID(query.pendingSearchSearchId());
    } else if (entry->queryTypeValue() == VQDQueryTypeUnknown) {
        entry->setQueryType(VQDQueryTypeOMR);
    }
    // The blob is on disk before the record that names it: a crash in between leaves at most a
    // blob no record names, never a record whose blob is missing.
    platform::Status blob = platform::Status::success();
    if (pending) {
        if (auto audio = query.readAudioData()) blob = entry->setBlobItem(*audio, false);
    } else if (auto results = query.readResults()) {
        blob = entry->setBlobItem(std::static_pointer_cast<platform::Archivable>(results), false);
    }
    if (!blob) {
        moc.deleteObject(entry);
        return blob.error();
    }
    const std::string syncID = entry->syncID().value_or("");
    if (auto saved = moc.save(); !saved) {
        (void)entry->setBlobItem(std::monostate{}, false);
        moc.deleteObject(entry);
        return saved.error();
    }
    query.setSyncID(syncID);
    return syncID;
}

platform::Result<bool> VQDSearchHistoryRecords::removeQueryWithSyncID(const std::string& syncID) {
    auto context = openContext();
    if (!context) return context.error();
    auto predicate = platform::Predicate::predicateWithFormat("syncID == %@", {platform::Value(syncID)});
    if (!predicate) return predicate.error();
    auto entries = fetchEntries(**context, *predicate);
    if (!entries) return entries.error();
    if (entries->empty()) return false;
    for (const auto& entry : *entries) {
        (void)entry->setBlobItem(std::monostate{}, false);
        (*context)->deleteObject(entry);
    }
    if (auto saved = (*context)->save(); !saved) return saved.error();
    return true;
}

platform::Result<std::vector<std::shared_ptr<PeravoQuery>>> VQDSearchHistoryRecords::allQueries() {
    auto context = openContext();
    if (!context) return context.error();
    auto entries = fetchEntries(**context, std::nullopt);
    if (!entries) return entries.error();
    std::vector<std::shared_ptr<PeravoQuery>> queries;
    for (const auto& entry : *entries) queries.push_back(queryOfEntry(*entry));
    return queries;
}

platform::Result<std::vector<std::shared_ptr<PeravoQuery>>> VQDSearchHistoryRecords::pendingQueries() {
    auto all = allQueries();
    if (!all) return all.error();
    std::vector<std::shared_ptr<PeravoQuery>> pending;
    for (const auto& query : *all)
        if (query->numResults() < 0) pending.push_back(query);
    return pending;
}
