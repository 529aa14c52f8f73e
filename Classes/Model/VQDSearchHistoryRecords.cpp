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
