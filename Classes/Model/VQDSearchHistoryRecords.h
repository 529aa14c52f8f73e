#pragma once

#include "platform/foundation/Result.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PeravoQuery;
struct VQDListedSearch;

// Reads whole searches from the standard search-history store: a search with results keeps its
// result list, a pending one ("Unsent Search", "Unmatched Search") its encoded audio.
// Main thread (the store's context is a main-queue one).
class VQDSearchHistoryRecords {
public:
    // Every stored search, newest first.
    [[nodiscard]] static platform::Result<std::vector<std::shared_ptr<PeravoQuery>>> allQueries();
    // The searches that still wait for an answer (numResults -1), newest first.
    [[nodiscard]] static platform::Result<std::vector<std::shared_ptr<PeravoQuery>>> pendingQueries();
    // The same searches as a listing prints them, handed to `visit` one at a time as the store
    // reads them, newest first: only the one at hand is kept, and no result list is decoded
    // whole, so a listing of any store starts at once in bounded memory. The store stays locked
    // until the last one.
    [[nodiscard]] static platform::Status enumerateListedSearches(bool pendingOnly,
                                                                  const std::function<void(const VQDListedSearch&)>& visit);
    // The stored searches from position `offset` on in the same order, at most `limit`: a list
    // reads the window it shows, whatever the store's size.
    [[nodiscard]] static platform::Result<std::vector<std::shared_ptr<PeravoQuery>>> queriesInWindow(std::size_t offset,
                                                                                                     std::size_t limit);
    [[nodiscard]] static platform::Result<std::size_t> queryCount();
};
