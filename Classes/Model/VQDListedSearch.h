#pragma once

#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/VQDQuery.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"

#include <optional>
#include <string>
#include <vector>

// One stored search as a listing prints it, in plain fields: a reader of the whole history
// makes one of these per row instead of a search with its decoded results. Any thread.
struct VQDListedSearch {
    std::optional<std::string> syncID;
    platform::Date when;
    bool pending = false;                    // waits for an answer (numResults -1)
    std::string pendingTypeName;             // "Unsent Search" or "Unmatched Search"
    std::optional<platform::Data> recording; // a pending search's recording, none when unreadable
    bool resultUnreadable = false;           // a found search whose result list cannot be read
    std::optional<std::vector<std::string>> topResults;
    std::optional<std::string> locationString;
    std::optional<std::string> serverSearchId;

    // The fields of a search as its object gives them.
    static VQDListedSearch of(PeravoQuery& query);
    // The server's ID of the search: a found one keeps it in its results.
    static std::optional<std::string> serverSearchIdOf(PeravoQuery& query);
    // A found search from its row and its list's fields read in place: the same as `of` gives
    // for the search made from them.
    static VQDListedSearch found(const PeravoQuery::StoredFields& fields, VQDQuery::ListedResults results);
};
