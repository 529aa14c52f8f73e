#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Maps addresses to numbers in one flat table of open addressing: no allocation per entry and
// no chains to follow, so a table of a million addresses stays linear to fill and to search.
class AddressTable {
public:
    static constexpr std::uint64_t kMissing = UINT64_MAX;

    // The number stored for the address, or kMissing.
    std::uint64_t find(const void* address) const;
    // Adds an address not yet in the table; null is never stored.
    void insert(const void* address, std::uint64_t value);
    std::size_t size() const { return size_; }
    // Starts loading the slot an address would take, for a find() or insert() soon after.
    void prefetch(const void* address) const;
    // Forgets every address but keeps the storage.
    void clear();

private:
    struct Slot {
        const void* address = nullptr; // empty
        std::uint64_t value = 0;
    };
    static std::size_t hashOf(const void* address);
    void place(const Slot& slot); // into the first free slot of its probe run
    void grow();

    std::vector<Slot> slots_; // a power of two in size, at most half full
    std::size_t size_ = 0;
};

} // namespace platform
