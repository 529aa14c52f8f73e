#include "VQQuillo/VQLocklessBlockList.h"

#include "VQQuillo/VQMainQueue.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace {
constexpr std::uint32_t kDefaultBlockSize = 1024;
} // namespace

VQLocklessBlockList::VQLocklessBlockList(std::uint32_t blockSize, std::uint32_t numBlocks)
    : blockSize_(blockSize ? blockSize : kDefaultBlockSize) {
    if (blockSize != 0) {
        createBlocks(numBlocks);
    }
}

VQLocklessBlockList::~VQLocklessBlockList() { releaseBlocks(); }

VQLocklessBlockList::ListBlock* VQLocklessBlockList::newBlock() {
    auto* block = new ListBlock;
    block->storage = new std::uint8_t[blockSize_];
    return block;
}

void VQLocklessBlockList::freeBlock(ListBlock* block) {
    delete[] block->storage;
    delete block;
}

void VQLocklessBlockList::decrement(std::atomic<std::uint32_t>& counter, std::uint32_t amount) {
    std::uint32_t value = counter.load();
    while (!counter.compare_exchange_weak(value, value > amount ? value - amount : 0)) {}
}

void VQLocklessBlockList::appendToFreeChain(ListBlock* block) {
    block->next.store(nullptr, std::memory_order_relaxed);
    if (lastUnusedBlock_) {
        lastUnusedBlock_->next.store(block, std::memory_order_release);
    } else {
        firstUnusedBlock_.store(block, std::memory_order_release);
    }
    lastUnusedBlock_ = block;
    ++numUnusedBlocks_;
}

void VQLocklessBlockList::createBlocks(std::uint32_t count) {
    while (numUnusedBlocks_.load() < count) {
        appendToFreeChain(newBlock());
    }
}

void VQLocklessBlockList::appendBytes(const void* bytes, std::uint32_t length) {
    if (doneAppending_.load(std::memory_order_relaxed)) {
        return;
    }
    length_ += length;
    if (length == 0) {
        return;
    }
    auto* source = static_cast<const std::uint8_t*>(bytes);
    std::uint32_t inLast = numBytesInLastBlock_.load(std::memory_order_relaxed);
    if (lastBlock_ && inLast < blockSize_) {
        std::uint32_t n = std::min(length, blockSize_ - inLast);
        std::memcpy(lastBlock_->storage + inLast, source, n);
        numBytesInLastBlock_.store(inLast + n, std::memory_order_relaxed);
        source += n;
        length -= n;
    }
    while (length > 0) {
        // The last free block stays: the consumer links released blocks behind it.
        ListBlock* block = firstUnusedBlock_.load(std::memory_order_acquire);
        ListBlock* following = block ? block->next.load(std::memory_order_acquire) : nullptr;
        if (following) {
            firstUnusedBlock_.store(following, std::memory_order_relaxed);
            decrement(numUnusedBlocks_);
        } else {
            block = newBlock();
        }
        std::uint32_t n = std::min(length, blockSize_);
        std::memcpy(block->storage, source, n);
        numBytesInLastBlock_.store(n, std::memory_order_relaxed);
        block->next.store(nullptr, std::memory_order_relaxed);
        ++numBlocks_;
        if (lastBlock_) {
            lastBlock_->next.store(block, std::memory_order_release);
        } else {
            firstBlock_.store(block, std::memory_order_release);
        }
        lastBlock_ = block;
        source += n;
        length -= n;
    }
}

void VQLocklessBlockList::padLastBlock() {
    std::uint32_t inLast = numBytesInLastBlock_.load(std::memory_order_relaxed);
    if (!lastBlock_ || inLast >= blockSize_) {
        return;
    }
    std::memset(lastBlock_->storage + inLast, 0, blockSize_ - inLast);
    length_ += blockSize_ - inLast;
    numBytesInLastBlock_.store(blockSize_, std::memory_order_relaxed);
}

void VQLocklessBlockList::setDoneAppending() { doneAppending_.store(true, std::memory_order_release); }

bool VQLocklessBlockList::canRemoveBytesFromBlock(const ListBlock* block) const {
    return block && (block->next.load(std::memory_order_acquire) || doneAppending_.load(std::memory_order_acquire));
}

std::uint32_t VQLocklessBlockList::getHeadBlockData(const std::uint8_t** bytes) {
    ListBlock* head = firstBlock_.load(std::memory_order_acquire);
    if (!canRemoveBytesFromBlock(head)) {
        *bytes = nullptr;
        return 0;
    }
    *bytes = head->storage + readPosIntoFirstBlock_;
    return std::min(length_.load(), blockSize_ - readPosIntoFirstBlock_);
}

const std::uint8_t* VQLocklessBlockList::getRawHeadBlockData() {
    ListBlock* head = firstBlock_.load(std::memory_order_acquire);
    return canRemoveBytesFromBlock(head) ? head->storage : nullptr;
}

void VQLocklessBlockList::removeHeadBlock() {
    if (!canRemoveBytesFromBlock(firstBlock_.load(std::memory_order_acquire))) {
        return;
    }
    decrement(length_, blockSize_ - readPosIntoFirstBlock_);
    doRemoveHeadBlock();
    readPosIntoFirstBlock_ = 0;
}

void VQLocklessBlockList::doRemoveHeadBlock() {
    ListBlock* head = firstBlock_.load(std::memory_order_acquire);
    if (!canRemoveBytesFromBlock(head)) {
        return;
    }
    ListBlock* following = head->next.load(std::memory_order_acquire);
    firstBlock_.store(following, std::memory_order_relaxed);
    if (!following) {
        // Only after the producer is done: the last block is never read while it can grow.
        lastBlock_ = nullptr;
        numBytesInLastBlock_.store(0, std::memory_order_relaxed);
    }
    decrement(numBlocks_);
    appendToFreeChain(head);
}

std::uint32_t VQLocklessBlockList::getAndRemoveHeadBytes(void* buffer, std::uint32_t maxLength) {
    ListBlock* head = firstBlock_.load(std::memory_order_acquire);
    if (!canRemoveBytesFromBlock(head)) {
        return 0;
    }
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::uint32_t taken = 0;
    while (maxLength > 0 && length_.load() > 0) {
        std::uint32_t n = std::min({maxLength, blockSize_ - readPosIntoFirstBlock_, length_.load()});
        if (out) {
            std::memcpy(out, head->storage + readPosIntoFirstBlock_, n);
            out += n;
        }
        readPosIntoFirstBlock_ += n;
        const bool isLast = head->next.load(std::memory_order_acquire) == nullptr;
        const std::uint32_t end = isLast ? numBytesInLastBlock_.load(std::memory_order_relaxed) : blockSize_;
        if (readPosIntoFirstBlock_ >= end) {
            doRemoveHeadBlock();
            readPosIntoFirstBlock_ = 0;
        }
        decrement(length_, n);
        maxLength -= n;
        taken += n;
        head = firstBlock_.load(std::memory_order_acquire);
        if (!canRemoveBytesFromBlock(head)) {
            break;
        }
    }
    return taken;
}

void VQLocklessBlockList::mapBlocksTo(const BlockMapper& mapper) {
    for (ListBlock* block = firstBlock_.load(std::memory_order_acquire); canRemoveBytesFromBlock(block);
         block = block->next.load(std::memory_order_acquire)) {
        const bool isLast = block->next.load(std::memory_order_acquire) == nullptr;
        if (mapper) {
            mapper(block->storage, isLast ? numBytesInLastBlock_.load(std::memory_order_relaxed) : blockSize_);
        }
    }
}

void VQLocklessBlockList::resetWithBlockSize(std::uint32_t blockSize, std::uint32_t numBlocks) {
    if (blockSize == 0) {
        blockSize = kDefaultBlockSize;
    }
    if (blockSize == blockSize_) {
        // The used blocks go to the end of the free chain, so the next stream reuses them.
        ListBlock* block = firstBlock_.load();
        while (block) {
            ListBlock* following = block->next.load();
            appendToFreeChain(block);
            block = following;
        }
        firstBlock_.store(nullptr);
        lastBlock_ = nullptr;
        numBlocks_ = 0;
    } else {
        blockSize_ = blockSize;
        releaseBlocks();
        createBlocks(numBlocks);
    }
    length_ = 0;
    readPosIntoFirstBlock_ = 0;
    numBytesInLastBlock_ = 0;
    doneAppending_ = false;
}

void VQLocklessBlockList::releaseBlocks() {
    // Each distinct block is freed once, even if a chain were to loop back on itself.
    std::unordered_set<ListBlock*> seen;
    for (ListBlock* start : {firstBlock_.load(), firstUnusedBlock_.load()}) {
        for (ListBlock* block = start; block && seen.insert(block).second; block = block->next.load()) {}
    }
    for (ListBlock* block : seen) {
        freeBlock(block);
    }
    firstBlock_ = nullptr;
    lastBlock_ = nullptr;
    firstUnusedBlock_ = nullptr;
    lastUnusedBlock_ = nullptr;
    numBlocks_ = 0;
    numUnusedBlocks_ = 0;
}

void VQLocklessBlockList::audioSourceAvailableData(VQAudioSource* source, VQAudioData data) {
    if (data && !data->empty()) {
        appendBytes(data->data(), static_cast<std::uint32_t>(data->size()));
    }
}

void VQLocklessBlockList::audioSourceDidFinishSending(VQAudioSource* source, FinishHandler completionHandler) {
    padLastBlock();
    setDoneAppending();
    if (completionHandler) {
        dispatch_main_queue([completionHandler] { completionHandler(true); });
    }
}

void VQLocklessBlockList::audioSourceDidCancel(VQAudioSource* source, CancelHandler completionHandler) {
    if (completionHandler) {
        dispatch_main_queue(std::move(completionHandler));
    }
}

void VQLocklessBlockList::audioSourceRunBlockWhenCaughtUp(VQAudioSource* source, Block block) {
    if (block) {
        dispatch_main_queue(std::move(block));
    }
}
