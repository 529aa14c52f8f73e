#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

// Rows of integer class scores, one per scored frame, allocated once. The writer marks each
// row ready under the lock; a reader on another thread may wait for a row.
class T6AScoreSet {
public:
    T6AScoreSet(unsigned numClasses, unsigned numFrames);

    // Waits until the frame is ready or the set is finalised; null then, and for frames beyond
    // the capacity.
    const std::int32_t* getFrameScores(unsigned frame);
    void setFrameReady(unsigned frame);
    // Wakes every waiter for good.
    void finalize();
    int running() const { return running_.load(); }

    unsigned numClasses() const { return numClasses_; }
    unsigned numFrames() const { return numFrames_; }

    // Written by the calculator; read directly by the spotter on the writer's thread.
    std::int32_t total = 0;
    std::int32_t* row(unsigned frame) { return rows_[frame]; }
    std::int32_t* const* rows() { return rows_.data(); }
    std::vector<std::int32_t> best;
    std::vector<std::int32_t> extra;

private:
    unsigned numClasses_;
    unsigned numFrames_;
    std::mutex lock_;
    std::condition_variable condition_;
    std::vector<std::int32_t> storage_;
    std::vector<std::int32_t> ready_;
    std::vector<std::int32_t*> rows_;
    std::atomic<int> running_;
};
