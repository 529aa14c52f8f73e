#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace platform {

// Gives each distinct text a dense id, in the order first seen. Texts are copied into a few
// large blocks and found through one flat table of hashes, so a table of a million texts costs
// no allocation per text and stays linear as it grows.
class TextTable {
public:
    std::uint32_t intern(std::string_view text);
    std::string_view text(std::uint32_t id) const { return texts_[id]; }
    std::size_t size() const { return texts_.size(); }
    // Starts loading the place a text would take, for an intern() soon after.
    void prefetch(std::string_view text) const;
    // Forgets every text but keeps the storage, for a table filled again and again.
    void clear();

private:
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t id = UINT32_MAX; // empty
    };
    static std::uint32_t hashOf(std::string_view text);
    void grow();
    std::string_view keep(std::string_view text);

    std::vector<Slot> slots_; // a power of two in size, at most half full
    std::vector<std::string_view> texts_;
    struct Block {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0;
    };
    std::vector<Block> blocks_;
    std::size_t blocksUsed_ = 0; // blocks past this one are kept from before a clear()
    std::size_t blockLeft_ = 0;
    char* blockAt_ = nullptr;
};

} // namespace platform
