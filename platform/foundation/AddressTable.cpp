#include "platform/foundation/AddressTable.h"

#include <algorithm>

namespace platform {

// Heap addresses share their low bits (alignment) and often their high ones: a multiplication
// spreads every bit upwards, and folding the high half down brings them to the bits a mask keeps.
std::size_t AddressTable::hashOf(const void* address) {
    const std::uint64_t h = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(address)) * 0x9E3779B97F4A7C15ULL;
    return static_cast<std::size_t>(h ^ (h >> 32));
}

std::uint64_t AddressTable::find(const void* address) const {
    if (slots_.empty() || !address) return kMissing;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hashOf(address) & mask;; i = (i + 1) & mask) {
        if (slots_[i].address == address) return slots_[i].value;
        if (!slots_[i].address) return kMissing;
    }
}

void AddressTable::insert(const void* address, std::uint64_t value) {
    if (!address) return;
    if (2 * (size_ + 1) > slots_.size()) grow();
    place({address, value});
    ++size_;
}

void AddressTable::prefetch(const void* address) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[hashOf(address) & (slots_.size() - 1)]);
}

void AddressTable::clear() {
    std::fill(slots_.begin(), slots_.end(), Slot{});
    size_ = 0;
}

void AddressTable::place(const Slot& slot) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hashOf(slot.address) & mask;
    while (slots_[i].address) i = (i + 1) & mask;
    slots_[i] = slot;
}

void AddressTable::grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::max<std::size_t>(64, 2 * old.size()), Slot{});
    for (const Slot& slot : old)
        if (slot.address) place(slot);
}

} // namespace platform
