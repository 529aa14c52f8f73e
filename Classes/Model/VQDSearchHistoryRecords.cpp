/*
 * Loads stored searches back into memory by two routes over the same rows, newest first.
 * allQueries and pendingQueries fetch whole managed objects and convert each one, while the window
 * and the listing read bare columns through visitStoredRows and look up the row's blob themselves.
 * Both routes start at openContext, and a PeravoQuery built on either one passes through
 * notePendingKind, so it carries the same pending name and search ID. Failures travel upward as
 * Result or Status values.
 */
#include "Classes/Model/VQDSearchHistoryRecords.h"

#include "Classes/Model/NSPersistentStoreCoordinator+VQ.h"
#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/VQDListedSearch.h"
#include "Classes/Model/VQDQuery.h"
#include "Classes/Model/VQDSearchHistory.h"
#include "platform/data/FetchRequest.h"

namespace {

// Asks for the stack on every call instead of keeping it. setUpModel has to succeed before
// modelMOC is asked for the context.
platform::Result<std::shared_ptr<platform::ManagedObjectContext>> openContext() {
    auto stack = VQDSearchHistory::standardStack();
    if (auto status = stack->setUpModel(); !status) return status.error();
    auto context = stack->modelMOC();
    // A null context is turned into an error here, so callers may dereference the pointer of a
    // successful result without a further check.
    if (!context) return platform::Error(kVQDCoreDataStackErrorDomain, 1, "The search history could not be opened");
    return context;
}

// Without a predicate every entry is fetched. The false in the sort descriptor means descending,
// which puts the latest performed date first.
platform::Result<std::vector<std::shared_ptr<VQDQuery>>> fetchEntries(platform::ManagedObjectContext& context,
                                                                      std::optional<platform::Predicate> predicate) {
    platform::FetchRequest request(VQDQuery::kEntityName);
    request.predicate = std::move(predicate);
    request.sortDescriptors = {{"queryPerformedDate", false}};
    auto objects = context.executeFetchRequest(request);
    if (!objects) return objects.error();
    std::vector<std::shared_ptr<VQDQuery>> entries;
    // An object of another class fails the cast and is left out, so the pointers in the result are
    // never null.
    for (const auto& object : *objects)
        if (auto entry = std::dynamic_pointer_cast<VQDQuery>(object)) entries.push_back(entry);
    return entries;
}

// A saved search without a match keeps its kind and the search ID of its answer.
void notePendingKind(PeravoQuery& query, std::int32_t type, const std::optional<std::string>& listSearchID) {
    // Other types fall through both branches and leave the query untouched. Just the no-result
    // kind carries a search ID over; a pending one gets its name alone.
    if (type == VQDQueryTypeNoResult) {
        query.setPendingSearchTypeName(PeravoQuery::kUnmatchedSearchName);
        query.setPendingSearchSearchId(listSearchID);
    } else if (type == VQDQueryTypePending) {
        query.setPendingSearchTypeName(PeravoQuery::kUnsentSearchName);
    }
}

// The kind is noted after construction because it is set on the finished query. queryOfRow follows
// the same two steps for rows read as columns.
std::shared_ptr<PeravoQuery> queryOfEntry(VQDQuery& entry) {
    auto query = PeravoQuery::initFromVQDQuery(entry);
    notePendingKind(*query, entry.queryTypeValue(), entry.listSearchID());
    return query;
}

// The row's columns a listing reads, in this order.
const std::vector<std::variant<std::string, platform::ExpressionDescription>> kListedColumns{"syncID",
                                                                                             "queryPerformedDate",
                                                                                             "queryType",
                                                                                             "queryLocationLat",
                                                                                             "queryLocationLong",
                                                                                             "queryLocationString",
                                                                                             "queryPrebufferDuration",
                                                                                             "listSearchID"};

// Keeps an absent or non-text column apart from an empty string: the first gives nullopt, the
// second an optional holding "".
std::optional<std::string> textOf(const platform::Value& value) {
    return value.isString() ? std::optional<std::string>(value.string()) : std::nullopt;
}

} // namespace

// Holds all fetched entries and all converted queries at the same time, so memory grows with the
// store; enumerateListedSearches hands them out singly instead.
platform::Result<std::vector<std::shared_ptr<PeravoQuery>>> VQDSearchHistoryRecords::allQueries() {
    auto context = openContext();
    if (!context) return context.error();
    auto entries = fetchEntries(**context, std::nullopt);
    if (!entries) return entries.error();
    std::vector<std::shared_ptr<PeravoQuery>> queries;
    for (const auto& entry : *entries) queries.push_back(queryOfEntry(*entry));
    return queries;
}

// Converts the whole history first and filters afterwards, so it costs as much as allQueries. The
// test is on the built query's result count, not on the stored query type that visitStoredRows
// filters by.
platform::Result<std::vector<std::shared_ptr<PeravoQuery>>> VQDSearchHistoryRecords::pendingQueries() {
    auto all = allQueries();
    if (!all) return all.error();
    std::vector<std::shared_ptr<PeravoQuery>> pending;
    for (const auto& query : *all)
        if (query->numResults() < 0) pending.push_back(query);
    return pending;
}

namespace {

// The rows newest first, from `offset` on and at most `limit` (0: all), each handed over with
// its fields and its list search ID as the store reads them.
platform::Status
visitStoredRows(bool pendingOnly, std::size_t offset, std::size_t limit,
                const std::function<void(const platform::PersistentStoreCoordinator&, const PeravoQuery::StoredFields&,
                                         const std::optional<std::string>& listSearchID)>& visit) {
    auto context = openContext();
    if (!context) return context.error();
    platform::FetchRequest request(VQDQuery::kEntityName);
    // Each %K takes a column name and each %d the value after it, giving queryType == pending OR
    // queryType == no result. Filtering in the request makes offset and limit count matching rows
    // only.
    if (pendingOnly)
        request.predicate = *platform::Predicate::predicateWithFormat(
            "%K == %d OR %K == %d", {platform::Value("queryType"), platform::Value(VQDQueryTypePending),
                                     platform::Value("queryType"), platform::Value(VQDQueryTypeNoResult)});
    request.sortDescriptors = {{"queryPerformedDate", false}};
    // Dictionary results deliver plain column values, so no VQDQuery object is made for a row.
    request.resultType = platform::FetchRequest::ResultType::Dictionary;
    request.propertiesToFetch = kListedColumns;
    request.fetchOffset = offset;
    request.fetchLimit = limit;
    const auto& coordinator = *(*context)->persistentStoreCoordinator();
    return (*context)->enumerateDictionaryFetchRequest(request, [&](platform::Array& row) {
        PeravoQuery::StoredFields fields;
        // The indexes follow the order of kListedColumns: row[0] is syncID, row[2] queryType and
        // row[7] listSearchID. Moving or inserting a column there means changing the numbers here
        // as well.
        fields.syncID = textOf(row[0]);
        // A value that is not a date leaves performedDate as StoredFields initialises it.
        if (row[1].isDate()) fields.performedDate = row[1].dateValue();
        fields.queryType = static_cast<std::int32_t>(row[2].integerValue());
        fields.latitude = row[3].doubleValue();
        fields.longitude = row[4].doubleValue();
        fields.locationString = textOf(row[5]);
        fields.prebufferDuration = static_cast<float>(row[6].doubleValue());
        // The fields live for this one row and are passed by reference, so a visitor that wants to
        // keep them has to copy them.
        visit(coordinator, fields, textOf(row[7]));
    });
}

// A search made from its row and its blob.
std::shared_ptr<PeravoQuery> queryOfRow(const platform::PersistentStoreCoordinator& coordinator,
                                        const PeravoQuery::StoredFields& fields, const std::optional<std::string>& listSearchID) {
    // The blob holds one alternative at a time, so at most one of the two get_if calls below
    // yields a non-null pointer. Both point into this local, which must therefore outlive the
    // construction of the query.
    VQDQueryBlob blob = VQDQuery::blobItemForSyncIDUncached(coordinator, fields.syncID, fields.queryType);
    auto query = PeravoQuery::initFromStoredFields(fields, std::get_if<std::shared_ptr<PeravoItemList>>(&blob),
                                                   std::get_if<platform::Data>(&blob));
    notePendingKind(*query, fields.queryType, listSearchID);
    return query;
}

} // namespace

platform::Status VQDSearchHistoryRecords::enumerateListedSearches(bool pendingOnly,
                                                                  const std::function<void(const VQDListedSearch&)>& visit) {
    std::optional<std::filesystem::path> blobFolder; // found once, at the first row
    // Offset 0 with limit 0 asks for every row that passes the pending filter.
    return visitStoredRows(pendingOnly, 0, 0, [&](const auto& coordinator, const auto& fields, const auto& listSearchID) {
        // The lookup needs the coordinator, which is first at hand inside this callback. As long
        // as no folder is known, the in-place reader is not tried and the row is read whole.
        if (!blobFolder) blobFolder = blobFolderURL(coordinator);
        // A found search's list is read in place; the rest (and any list that reader leaves) whole.
        if (auto results =
                blobFolder ? VQDQuery::listedResultsForSyncID(*blobFolder, fields.syncID, fields.queryType) : std::nullopt) {
            visit(VQDListedSearch::found(fields, std::move(*results)));
            return;
        }
        // The full query is a temporary that lasts until visit returns, so its result list or
        // audio is not held while the next row is read.
        visit(VQDListedSearch::of(*queryOfRow(coordinator, fields, listSearchID)));
    });
}

platform::Result<std::vector<std::shared_ptr<PeravoQuery>>> VQDSearchHistoryRecords::queriesInWindow(std::size_t offset,
                                                                                                     std::size_t limit) {
    std::vector<std::shared_ptr<PeravoQuery>> queries;
    // This must come before the read, because visitStoredRows takes a limit of 0 as "all rows" and
    // an empty window would load the entire history. With offset 20 and limit 10 the read covers
    // positions 20 to 29, or fewer near the end.
    if (limit == 0) return queries;
    queries.reserve(limit);
    auto read = visitStoredRows(false, offset, limit, [&](const auto& coordinator, const auto& fields, const auto& listSearchID) {
        queries.push_back(queryOfRow(coordinator, fields, listSearchID));
    });
    // A failure partway through drops the queries gathered so far; the caller gets the error and
    // no partial window.
    if (!read) return read.error();
    return queries;
}

// Counts found and pending searches alike, matching the unfiltered rows that queriesInWindow pages
// through.
platform::Result<std::size_t> VQDSearchHistoryRecords::queryCount() {
    auto context = openContext();
    if (!context) return context.error();
    return (*context)->countForFetchRequest(platform::FetchRequest(VQDQuery::kEntityName));
}
