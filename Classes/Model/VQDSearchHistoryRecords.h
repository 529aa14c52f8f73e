#pragma once

#include "platform/foundation/Result.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class PeravoQuery;

// Writes and reads whole searches in the standard search-history store: a search with results
// keeps its result list, a pending one ("Unsent Search", "Unmatched Search") its encoded audio.
// Main thread (the store's context is a main-queue one).
class VQDSearchHistoryRecords {
public:
    // Adds the search as a new record and answers its sync ID (also set on the query).
    [[nodiscard]] static platform::Result<std::string> addSearchQuery(PeravoQuery& query);
    // Removes the record with that sync ID and its blob; false when there is none.
    [[nodiscard]] static platform::Result<bool> removeQueryWithSyncID(const std::string& syncID);
    // Every stored search, newest first.
    [[nodiscard]] static platform::Result<std::vector<std::shared_ptr<PeravoQuery>>> allQueries();
    // The searches that still wait for an answer (numResults -1), newest first.
    [[nodiscard]] static platform::Result<std::vector<std::shared_ptr<PeravoQuery>>> pendingQueries();
};
