/*
 * Interns texts through an open-addressed table with linear probing, whose slots pair a hash with
 * an index into the list of kept texts. New texts are copied into blocks whose bytes stay put as
 * the table grows, so views already returned hold until clear() lets those bytes be overwritten.
 */
#include "platform/foundation/TextTable.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace platform {

namespace {
constexpr std::size_t kBlockSize = 64 * 1024;
}

std::uint32_t TextTable::hashOf(std::string_view text) {
    const std::size_t h = std::hash<std::string_view>{}(text);
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

std::uint32_t TextTable::intern(std::string_view text) {
    // Leaves room for one more text at no more than half full, so the probe below is sure to meet
    // an empty slot. With 32 texts in 64 slots the next call doubles the table, even for a text
    // already known.
    if (2 * (texts_.size() + 1) > slots_.size()) grow();
    const std::uint32_t hash = hashOf(text);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.id == UINT32_MAX) {
            slot = {hash, static_cast<std::uint32_t>(texts_.size())};
            texts_.push_back(keep(text));
            return slot.id;
        }
        if (slot.hash == hash && texts_[slot.id] == text) return slot.id;
    }
}

void TextTable::grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::max<std::size_t>(64, 2 * old.size()), Slot{});
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.id == UINT32_MAX) continue;
        // The stored hash finds the new place without reading the text again, and ids do not
        // change.
        std::size_t i = slot.hash & mask;
        while (slots_[i].id != UINT32_MAX) i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

void TextTable::prefetch(std::string_view text) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[hashOf(text) & (slots_.size() - 1)]);
}

void TextTable::clear() {
    std::fill(slots_.begin(), slots_.end(), Slot{});
    texts_.clear();
    blocksUsed_ = 0;
    blockLeft_ = 0;
    blockAt_ = nullptr;
}

std::string_view TextTable::keep(std::string_view text) {
    // Before the first block blockAt_ is null, so an empty text must not reach memcpy.
    if (text.empty()) return {};
    if (text.size() > blockLeft_) {
        if (blocksUsed_ == blocks_.size() || blocks_[blocksUsed_].size < text.size()) {
            const std::size_t size = std::max(kBlockSize, text.size());
            // A leftover block that is too small is not dropped: the new one goes in before it,
            // and the old one waits for a later text.
            blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(blocksUsed_),
                           Block{std::make_unique_for_overwrite<char[]>(size), size});
        }
        const Block& block = blocks_[blocksUsed_++];
        blockAt_ = block.bytes.get();
        blockLeft_ = block.size;
    }
    std::memcpy(blockAt_, text.data(), text.size());
    std::string_view kept(blockAt_, text.size());
    blockAt_ += text.size();
    blockLeft_ -= text.size();
    return kept;
}

} // namespace platform
