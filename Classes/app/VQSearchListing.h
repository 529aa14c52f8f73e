#pragma once

#include <memory>
#include <ostream>
#include <vector>

class PeravoQuery;

// Stored searches as lines: "<UTC date>  <kind>  <top results>  [<sync ID>]", newest first; the
// ID names a search to `pending --drop`.
class VQSearchListing {
public:
    static void print(const std::vector<std::shared_ptr<PeravoQuery>>& queries, std::ostream& out);
};
