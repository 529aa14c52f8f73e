#pragma once

#include <cstdint>

// Told when a page of a list card's items has arrived: `location` is the number of items before
// the load, `length` the number added.
class VQUListCardControllerDelegate {
public:
    struct ItemRange {
        std::uint64_t location = 0;
        std::uint64_t length = 0;
        bool operator==(const ItemRange&) const = default;
    };
    virtual ~VQUListCardControllerDelegate() = default;
    virtual void moreItemsLoaded(ItemRange range) = 0;
};
