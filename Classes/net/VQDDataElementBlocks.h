#pragma once

#include "Classes/net/VQDDataElement.h"
#include "platform/foundation/SequenceChecker.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

// Memory for the elements of one parse, cut from large blocks and given back all at once. A parse
// makes tens of thousands of elements, and one heap allocation each (plus the pages the heap
// returned to the system after the last tree and now faults back in) was most of its cost.
//
// Every element made here holds a reference to the blocks, given up when its control block is
// freed, so an element a caller keeps stays valid after the document, the parser and every other
// element are gone; the blocks go with the last element (and its last weak reference). The price
// is that one element kept alive keeps the storage of all its parse's elements, and their packed
// attributes (see makeBytes). Names, texts, child lists and attribute maps are ordinary heap
// memory, freed with each element (map nodes are kept for later maps, see VQDAttributeNodePool).
// The parse takes references for its elements in batches, so making one costs no atomic
// operation of its own.
//
// Blocks of finished parses are kept for the next ones, up to SpareBytesKept. They come from the
// heap and stay in it: memory handed back to the system (as the heap does with a large free top
// once a tree is gone) is faulted in afresh by the next parse, which costs more than the parse.
// Kept blocks also keep the heap below them, where the names and texts of the last tree were.
//
// Allocation happens on the parsing sequence only; releasing an element may happen anywhere.
class VQDDataElementBlocks {
public:
    // Allocates control blocks with their elements; copies share the blocks without owning them.
    template <typename T>
    class Allocator {
    public:
        using value_type = T;

        explicit Allocator(VQDDataElementBlocks* blocks) : blocks_(blocks) {}
        template <typename U>
        Allocator(const Allocator<U>& other) : blocks_(other.blocks_) {}

        // Each allocation carries one reference, given back with its memory.
        T* allocate(std::size_t count) { return static_cast<T*>(blocks_->allocate(count * sizeof(T), alignof(T))); }
        void deallocate(T* storage, std::size_t count) noexcept { blocks_->deallocate(storage, count * sizeof(T)); }

        template <typename U>
        bool operator==(const Allocator<U>& other) const {
            return blocks_ == other.blocks_;
        }

    private:
        template <typename U>
        friend class Allocator;
        VQDDataElementBlocks* blocks_;
    };

    // Gives up the parse's reference (see create()).
    struct Release {
        void operator()(VQDDataElementBlocks* blocks) const noexcept { blocks->release(1 + blocks->credit_); }
    };
    using Handle = std::unique_ptr<VQDDataElementBlocks, Release>;

    static constexpr std::size_t BlockSize = 64 * 1024;
    // Enough for the elements of a document of about ten megabytes; a parse keeps only what it used.
    static constexpr std::size_t SpareBytesKept = 32 * 1024 * 1024;

    // Fresh blocks for one parse, which holds the one reference of the handle.
    static Handle create();
    VQDDataElementBlocks(const VQDDataElementBlocks&) = delete;
    VQDDataElementBlocks& operator=(const VQDDataElementBlocks&) = delete;

    // An element with every field absent, as the plain constructor makes it.
    std::shared_ptr<VQDDataElement> makeElement();
    // Room for bytes that an element made here keeps for its life (its packed attributes), freed
    // with the blocks; none when larger than LargestBytes.
    std::byte* makeBytes(std::size_t size) { return size <= LargestBytes ? static_cast<std::byte*>(carve(size, 1)) : nullptr; }
    static constexpr std::size_t LargestBytes = 4 * 1024;

    // Bytes kept for later parses.
    static std::size_t spareBytes();
    // Frees what is kept for later parses, attribute map nodes included; what trees in use hold
    // stays theirs.
    static void giveBackSpares();
    // From now on a memory warning gives the spares back (once, however often this is called).
    static void giveBackSparesOnMemoryWarnings();

private:
    VQDDataElementBlocks() = default;
    ~VQDDataElementBlocks();

    // Throws std::bad_alloc for anything larger than a block; only elements are made here.
    void* allocate(std::size_t size, std::size_t alignment);
    // The memory alone, without the reference.
    void* carve(std::size_t size, std::size_t alignment);
    // Memory comes back with the blocks only; an address sanitizer build marks it unusable at once.
    void deallocate(void* storage, std::size_t size) noexcept;
    void release(std::size_t references) noexcept;

    std::vector<std::byte*> blocks_;
    std::byte* next_ = nullptr;
    std::size_t left_ = 0;
    // The handle's, one per element not yet freed, and the credit.
    std::atomic<std::size_t> references_{1};
    std::size_t credit_ = 0; // references taken ahead for elements not yet made
    platform::SequenceChecker sequence_;
};
