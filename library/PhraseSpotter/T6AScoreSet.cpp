#include "library/PhraseSpotter/T6AScoreSet.h"

T6AScoreSet::T6AScoreSet(unsigned numClasses, unsigned numFrames)
    : best(numFrames, 0), extra(numFrames, 0), numClasses_(numClasses), numFrames_(numFrames),
      storage_(static_cast<std::size_t>(numClasses) * numFrames, 0), ready_(numFrames, 0), rows_(numFrames), running_(1) {
    for (unsigned i = 0; i < numFrames; ++i) rows_[i] = storage_.data() + static_cast<std::size_t>(i) * numClasses;
}

const std::int32_t* T6AScoreSet::getFrameScores(unsigned frame) {
    if (frame >= numFrames_) return nullptr;
    std::unique_lock<std::mutex> guard(lock_);
    condition_.wait(guard, [&] { return ready_[frame] != 0 || running_.load() != 1; });
    return ready_[frame] ? rows_[frame] : nullptr;
}

void T6AScoreSet::setFrameReady(unsigned frame) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        ready_[frame] = 1;
    }
    condition_.notify_all();
}

void T6AScoreSet::finalize() {
    std::lock_guard<std::mutex> guard(lock_);
    running_.store(0);
    condition_.notify_all();
}
