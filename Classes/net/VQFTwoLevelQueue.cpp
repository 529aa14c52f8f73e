/*
 * Posts one turn to the high queue for each low task; a turn runs whatever task is then at the
 * front of the deque. Turns that come up while suspended run nothing and are counted, and the last
 * resume posts that many again.
 */
#include "Classes/net/VQFTwoLevelQueue.h"

std::shared_ptr<VQFTwoLevelQueue> VQFTwoLevelQueue::create(std::string lowLabel, std::string highLabel) {
    return std::make_shared<VQFTwoLevelQueue>(Token{}, std::move(lowLabel), std::move(highLabel));
}

VQFTwoLevelQueue::VQFTwoLevelQueue(Token, std::string lowLabel, std::string highLabel)
    : lowLabel_(std::move(lowLabel)), high_(platform::DispatchQueue::create(std::move(highLabel))) {}

void VQFTwoLevelQueue::async(Task task) {
    {
        std::lock_guard lock(mutex_);
        low_.push_back(std::move(task));
    }
    high_->async([self = shared_from_this()] { self->runNextLow(); });
}

void VQFTwoLevelQueue::runNextLow() {
    Task task;
    {
        std::lock_guard lock(mutex_);
        if (suspended_ > 0) {
            ++owed_;
            return;
        }
        if (low_.empty()) return;
        task = std::move(low_.front());
        low_.pop_front();
    }
    // Runs outside the lock, so a task may itself call async or suspendLow.
    task();
}

void VQFTwoLevelQueue::syncHigh(const Task& task) {
    // With three low tasks waiting, their turns come up first, add 3 to owed_ and return, so the
    // block does not wait for those tasks.
    suspendLow();
    high_->sync(task);
    resumeLow();
}

void VQFTwoLevelQueue::suspendLow() {
    std::lock_guard lock(mutex_);
    ++suspended_;
}

void VQFTwoLevelQueue::resumeLow() {
    std::size_t owed = 0;
    {
        std::lock_guard lock(mutex_);
        if (suspended_ == 0) return;
        if (--suspended_ == 0) std::swap(owed, owed_);
    }
    for (std::size_t i = 0; i < owed; ++i) high_->async([self = shared_from_this()] { self->runNextLow(); });
}
