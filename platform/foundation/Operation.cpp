/*
 * Runs an operation's work and announces its state changes by key to observers. start() drives a
 * plain operation through executing to finished, and the announcement of "isFinished" also
 * releases the completion block.
 */
#include "platform/foundation/Operation.h"

namespace platform {

void Operation::start() {
    if (finished_) return;
    // A cancelled operation skips main() but still becomes finished, so its completion block and
    // observers are told.
    if (!isCancelled()) {
        willChangeValueForKey("isExecuting");
        executing_ = true;
        didChangeValueForKey("isExecuting");
        main();
    }
    willChangeValueForKey("isExecuting");
    willChangeValueForKey("isFinished");
    executing_ = false;
    // Set before the announcements, because didChangeValueForKey takes the completion block only
    // if isFinished() already answers true.
    finished_ = true;
    didChangeValueForKey("isFinished");
    didChangeValueForKey("isExecuting");
}

void Operation::setCompletionBlock(std::function<void()> block) {
    std::lock_guard lock(mutex_);
    completionBlock_ = std::move(block);
}

void Operation::addObserver(Observer observer) {
    std::lock_guard lock(mutex_);
    observers_.push_back(std::move(observer));
}

void Operation::willChangeValueForKey(const std::string&) {}

void Operation::didChangeValueForKey(const std::string& key) {
    std::vector<Observer> observers;
    std::function<void()> completion;
    {
        std::lock_guard lock(mutex_);
        // Copied so that callbacks run without the lock and may call addObserver; an observer
        // added then hears only later changes.
        observers = observers_;
        // Taken, not copied: the block runs at most once.
        if (key == "isFinished" && isFinished()) completion = std::move(completionBlock_), completionBlock_ = nullptr;
    }
    if (completion) completion();
    for (auto& observer : observers) observer(*this, key);
}

} // namespace platform
