/*
 * Moves operations from a waiting list to a running set and has one dispatch queue call start() on
 * them. An observer added to each operation reports when it finishes, which takes it out and lets
 * the next one in. One mutex guards both containers and the limit; start() and cancel() are called
 * without holding it, since an operation may report back from inside either call.
 */
#include "platform/foundation/OperationQueue.h"

#include <algorithm>

namespace platform {

std::shared_ptr<OperationQueue> OperationQueue::create(std::string name) {
    return std::make_shared<OperationQueue>(Token{}, std::move(name));
}

OperationQueue::OperationQueue(Token, std::string name) : queue_(DispatchQueue::create(std::move(name))) {}

void OperationQueue::addOperation(const std::shared_ptr<Operation>& operation) {
    // Weak, because the operation keeps this observer: a strong reference would tie queue and
    // operation in a cycle while the queue holds the operation.
    std::weak_ptr<OperationQueue> weak = weak_from_this();
    operation->addObserver([weak](Operation& op, const std::string& key) {
        if (key != "isFinished" || !op.isFinished()) return;
        if (auto self = weak.lock()) self->operationFinished(op);
    });
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(operation);
    }
    startReady();
}

void OperationQueue::setMaxConcurrentOperationCount(int count) {
    {
        std::lock_guard lock(mutex_);
        maxConcurrent_ = count;
    }
    startReady();
}

std::size_t OperationQueue::operationCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size() + running_.size();
}

std::vector<std::shared_ptr<Operation>> OperationQueue::operations() const {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<Operation>> all(pending_.begin(), pending_.end());
    all.insert(all.end(), running_.begin(), running_.end());
    return all;
}

void OperationQueue::cancelAllOperations() {
    for (auto& op : operations()) op->cancel();
}

void OperationQueue::startReady() {
    std::vector<std::shared_ptr<Operation>> ready;
    {
        std::lock_guard lock(mutex_);
        // A negative limit lets everything through and 0 holds everything back. With a limit of 2,
        // one running and three waiting, one moves over and the loop stops at 2 < 2.
        while (!pending_.empty() && (maxConcurrent_ < 0 || static_cast<int>(running_.size()) < maxConcurrent_)) {
            running_.insert(pending_.front());
            ready.push_back(pending_.front());
            pending_.pop_front();
        }
    }
    for (auto& op : ready) queue_->async([op] { op->start(); });
}

void OperationQueue::operationFinished(Operation& operation) {
    {
        std::lock_guard lock(mutex_);
        // Compared by address, as the observer passes a reference, not the shared pointer the set
        // is keyed on.
        auto it = std::find_if(running_.begin(), running_.end(), [&](auto& op) { return op.get() == &operation; });
        if (it != running_.end()) {
            // Released on the queue's thread, never inside the operation's own call.
            queue_->async([op = *it] {});
            running_.erase(it);
        } else {
            // Finished before it was started (cancelled while waiting).
            auto waiting = std::find_if(pending_.begin(), pending_.end(), [&](auto& op) { return op.get() == &operation; });
            if (waiting != pending_.end()) {
                queue_->async([op = *waiting] {});
                pending_.erase(waiting);
            }
        }
    }
    startReady();
}

} // namespace platform
