#include "Classes/net/VQDDataElementBlocks.h"

#include "Classes/net/VQDAttributeNodePool.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/system/MemoryWarning.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <new>
#include <sanitizer/asan_interface.h>

namespace {

constexpr std::size_t kSpareBlocksKept = VQDDataElementBlocks::SpareBytesKept / VQDDataElementBlocks::BlockSize;

// Blocks of finished parses, for any thread's next parse.
struct SpareBlocks {
    std::mutex mutex;
    std::vector<std::byte*> blocks;
};

SpareBlocks& spareBlocks() {
    static auto* spares = new SpareBlocks; // never destroyed: elements may be released during exit
    return *spares;
}

std::byte* newBlock() { return static_cast<std::byte*>(::operator new(VQDDataElementBlocks::BlockSize)); }

void deleteBlock(std::byte* block) {
    ASAN_UNPOISON_MEMORY_REGION(block, VQDDataElementBlocks::BlockSize);
    ::operator delete(block);
}

std::byte* takeBlock() {
    SpareBlocks& spares = spareBlocks();
    {
        std::lock_guard lock(spares.mutex);
        if (!spares.blocks.empty()) {
            std::byte* block = spares.blocks.back();
            spares.blocks.pop_back();
            return block;
        }
    }
    return newBlock();
}

} // namespace

VQDDataElementBlocks::~VQDDataElementBlocks() {
    std::vector<std::byte*> surplus;
    {
        SpareBlocks& spares = spareBlocks();
        std::lock_guard lock(spares.mutex);
        for (std::byte* block : blocks_) {
            if (spares.blocks.size() < kSpareBlocksKept) {
                ASAN_POISON_MEMORY_REGION(block, BlockSize);
                spares.blocks.push_back(block);
            } else {
                surplus.push_back(block);
            }
        }
    }
    for (std::byte* block : surplus) deleteBlock(block);
}

std::size_t VQDDataElementBlocks::spareBytes() {
    SpareBlocks& spares = spareBlocks();
    std::lock_guard lock(spares.mutex);
    return spares.blocks.size() * BlockSize;
}

void VQDDataElementBlocks::giveBackSpares() {
    VQDAttributeNodePool::giveBackSpares();
    std::vector<std::byte*> blocks;
    {
        SpareBlocks& spares = spareBlocks();
        std::lock_guard lock(spares.mutex);
        blocks.swap(spares.blocks);
    }
    for (std::byte* block : blocks) deleteBlock(block);
}

void VQDDataElementBlocks::giveBackSparesOnMemoryWarnings() {
    auto& center = platform::NotificationCenter::defaultCenter();
    const void* owner = &spareBlocks();
    center.removeObserver(owner);
    center.addObserver(
        platform::UIApplicationDidReceiveMemoryWarningNotification, nullptr,
        [](const platform::Notification&) { giveBackSpares(); }, nullptr, owner);
}

VQDDataElementBlocks::Handle VQDDataElementBlocks::create() { return Handle(new VQDDataElementBlocks); }

void VQDDataElementBlocks::deallocate(void* storage, std::size_t size) noexcept {
    ASAN_POISON_MEMORY_REGION(storage, size);
    release(1);
}

void VQDDataElementBlocks::release(std::size_t references) noexcept {
    if (references_.fetch_sub(references, std::memory_order_acq_rel) == references) delete this;
}

std::shared_ptr<VQDDataElement> VQDDataElementBlocks::makeElement() {
    return std::allocate_shared<VQDDataElement>(Allocator<VQDDataElement>(this));
}

void* VQDDataElementBlocks::allocate(std::size_t size, std::size_t alignment) {
    void* at = carve(size, alignment);
    if (credit_ == 0) {
        constexpr std::size_t kBatch = 1024;
        references_.fetch_add(kBatch, std::memory_order_relaxed);
        credit_ = kBatch;
    }
    --credit_; // the allocation's reference
    return at;
}

void* VQDDataElementBlocks::carve(std::size_t size, std::size_t alignment) {
    sequence_.checkCalledOnValidSequence();
    // Alignments are powers of two.
    std::size_t padding = (0 - reinterpret_cast<std::uintptr_t>(next_)) & (alignment - 1);
    if (padding + size > left_) {
        // A fresh block is aligned for any fundamental type.
        if (size > BlockSize || alignment > alignof(std::max_align_t)) throw std::bad_alloc();
        // Room first, so that a block taken is never lost to a failed push; growing by one each
        // time would copy the list at every block.
        if (blocks_.size() == blocks_.capacity()) blocks_.reserve(std::max<std::size_t>(16, 2 * blocks_.capacity()));
        blocks_.push_back(takeBlock());
        next_ = blocks_.back();
        left_ = BlockSize;
        padding = 0;
        ASAN_POISON_MEMORY_REGION(next_, BlockSize); // unused until handed out
    }
    void* at = next_ + padding;
    ASAN_UNPOISON_MEMORY_REGION(at, size);
    next_ += padding + size;
    left_ -= padding + size;
    return at;
}
