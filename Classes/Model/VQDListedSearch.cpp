#include "Classes/Model/VQDListedSearch.h"

VQDListedSearch VQDListedSearch::of(PeravoQuery& query) {
    VQDListedSearch listed;
    listed.syncID = query.syncID();
    listed.when = query.when();
    listed.pending = query.numResults() < 0;
    listed.resultUnreadable = query.isBlobUnreadable();
    listed.topResults = query.topResults();
    listed.locationString = query.locationString();
    if (listed.pending) {
        listed.pendingTypeName = query.pendingSearchTypeName();
        if (!query.isBlobUnreadable()) listed.recording = query.readAudioData();
    }
    listed.serverSearchId = serverSearchIdOf(query);
    return listed;
}

std::optional<std::string> VQDListedSearch::serverSearchIdOf(PeravoQuery& query) {
    if (query.numResults() < 0) return query.pendingSearchSearchId();
    if (const auto& results = query.results()) return results->searchId();
    // A list the store does not give may still be in the search's own file; reading it here
    // leaves the search as it is.
    const auto inFile = query.resultsInFile();
    return inFile && *inFile ? (*inFile)->searchId() : std::nullopt;
}

VQDListedSearch VQDListedSearch::found(const PeravoQuery::StoredFields& fields, VQDQuery::ListedResults results) {
    VQDListedSearch listed;
    listed.syncID = fields.syncID;
    listed.when = fields.performedDate.value_or(platform::Date());
    // An empty list shows nothing; a list of nothing with a title shows that there is none.
    if (results.count > 0) {
        if (results.titles.empty()) results.titles.push_back(PeravoQuery::noResultsLabel());
        listed.topResults = std::move(results.titles);
    }
    listed.locationString = fields.locationString;
    listed.serverSearchId = std::move(results.searchId);
    return listed;
}
