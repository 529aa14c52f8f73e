#pragma once

#include "platform/foundation/Value.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

class PeravoQuery;
struct VQDListedSearch;

// Stored searches as lines: "<UTC date>  <kind>  <top results>  [<search ID>]", newest first,
// or as one JSON array. The search ID is the sync ID, which `recognize` prints and `play`,
// `history remove` and `pending --drop` take; the server's search ID is taken as well.
class VQSearchListing {
public:
    static void print(const std::vector<std::shared_ptr<PeravoQuery>>& queries, std::ostream& out);
    static void printLine(const VQDListedSearch& search, std::ostream& out);
    // One element of the JSON array.
    static platform::Value json(const VQDListedSearch& search);
    // The search with this sync ID, else the one the server answered under this search ID.
    static std::shared_ptr<PeravoQuery> find(const std::vector<std::shared_ptr<PeravoQuery>>& queries, const std::string& id);
};
