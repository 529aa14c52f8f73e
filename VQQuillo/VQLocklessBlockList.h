#pragma once

#include "VQQuillo/VQAudioDestination.h"

#include <atomic>
#include <cstdint>
#include <functional>

// A byte FIFO of fixed-size blocks for one producer thread and one consumer thread, without a
// lock. The producer appends at the tail; the consumer reads whole blocks or any number of bytes
// from the head. A block is handed to the consumer only once the producer has linked the next
// block behind it or has finished, and read blocks go to a free chain that later appends reuse,
// so a list at its working size allocates nothing more.
//
// Ownership between the threads: the producer owns the tail of the used chain and the head of
// the free chain, the consumer the head of the used chain and the tail of the free chain. The
// links that pass a block across are stored with release and loaded with acquire; the counters
// both sides change are atomic and never go below zero. Reset and release need both sides idle.
class VQLocklessBlockList : public VQAudioDestination {
public:
    using BlockMapper = std::function<void(const std::uint8_t* bytes, std::uint32_t length)>;

    // Blocks of size bytes (1024 for 0); count free blocks made at once when size is not 0.
    VQLocklessBlockList(std::uint32_t blockSize, std::uint32_t numBlocks);
    ~VQLocklessBlockList() override;
    VQLocklessBlockList(const VQLocklessBlockList&) = delete;
    VQLocklessBlockList& operator=(const VQLocklessBlockList&) = delete;

    // Producer side.
    void createBlocks(std::uint32_t count);
    void appendBytes(const void* bytes, std::uint32_t length);
    void padLastBlock();
    void setDoneAppending();

    // Consumer side.
    std::uint32_t getHeadBlockData(const std::uint8_t** bytes);
    void removeHeadBlock();
    std::uint32_t getAndRemoveHeadBytes(void* buffer, std::uint32_t maxLength);
    void mapBlocksTo(const BlockMapper& mapper);
    const std::uint8_t* getRawHeadBlockData();
    void doRemoveHeadBlock();

    // Both sides idle.
    void resetWithBlockSize(std::uint32_t blockSize, std::uint32_t numBlocks);
    void releaseBlocks();

    std::uint32_t numBlocks() const { return numBlocks_.load(); }
    std::uint32_t numUnusedBlocks() const { return numUnusedBlocks_.load(); }
    std::uint32_t blockSize() const { return blockSize_; }
    std::uint32_t length() const { return length_.load(); }
    bool doneAppending() const { return doneAppending_.load(std::memory_order_acquire); }

    // As a destination: data is appended, a finish pads the last block and closes the list.
    void audioSourceWillBeginSending(VQAudioSource* source) override {}
    void audioSourceAvailableData(VQAudioSource* source, VQAudioData data) override;
    void audioSourceDidFinishSending(VQAudioSource* source, FinishHandler completionHandler) override;
    void audioSourceDidCancel(VQAudioSource* source, CancelHandler completionHandler) override;
    void audioSourceRunBlockWhenCaughtUp(VQAudioSource* source, Block block) override;

private:
    struct ListBlock {
        std::atomic<ListBlock*> next{nullptr};
        std::uint8_t* storage;
    };

    ListBlock* newBlock();
    static void freeBlock(ListBlock* block);
    bool canRemoveBytesFromBlock(const ListBlock* block) const;
    void appendToFreeChain(ListBlock* block);
    static void decrement(std::atomic<std::uint32_t>& counter, std::uint32_t amount = 1);

    std::uint32_t blockSize_;
    std::atomic<std::uint32_t> length_{0};
    std::atomic<ListBlock*> firstBlock_{nullptr};
    ListBlock* lastBlock_ = nullptr;
    std::atomic<std::uint32_t> numBlocks_{0};
    std::atomic<std::uint32_t> numBytesInLastBlock_{0};
    std::uint32_t readPosIntoFirstBlock_ = 0;
    std::atomic<ListBlock*> firstUnusedBlock_{nullptr};
    ListBlock* lastUnusedBlock_ = nullptr;
    std::atomic<std::uint32_t> numUnusedBlocks_{0};
    std::atomic<bool> doneAppending_{false};
};
