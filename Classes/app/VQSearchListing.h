#pragma once

#include <memory>
#include <ostream>
#include <vector>

class PeravoQuery;

// Stored searches as lines: "<UTC date>  <kind>  <top results>", newest first.
class VQSearchListing {
public:
    static void print(const std::vector<std::shared_ptr<PeravoQuery>>& queries, std::ostream& out);
};
