#pragma once

#include <compare>

namespace platform {

// A row (or a collection's item) in a section.
struct IndexPath {
    long section = 0;
    long row = 0;
    long item() const { return row; }
    static IndexPath forItem(long item, long section) { return {section, item}; }
    auto operator<=>(const IndexPath&) const = default;
};

} // namespace platform
