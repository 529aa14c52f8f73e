/*
 * Holds a restart request back until a counter of running work is at zero, then runs the stored
 * actions once. Both requestFullRestart() and endBackgroundTask() end in
 * performFullRestartActionsIfNeeded(), which checks the shared state again under the mutex.
 */
#include "Classes/net/VQDRestartAgent.h"

#include "platform/foundation/SharedInstance.h"

std::shared_ptr<VQDRestartAgent> VQDRestartAgent::sharedVQDRestartAgent() {
    return platform::SharedInstance<VQDRestartAgent>::get();
}

void VQDRestartAgent::resetForTesting() { platform::SharedInstance<VQDRestartAgent>::reset(); }

void VQDRestartAgent::beginBackgroundTask() {
    std::lock_guard lock(mutex_);
    ++count_;
}

void VQDRestartAgent::endBackgroundTask() {
    bool restart = false;
    {
        std::lock_guard lock(mutex_);
        if (count_ == 0) return; // unbalanced: never drive the count below zero
        restart = --count_ == 0 && deferred_;
    }
    // Called after the lock is released, because the callee takes the same non-recursive mutex.
    if (restart) performFullRestartActionsIfNeeded();
}

int VQDRestartAgent::backgroundTaskCount() const {
    std::lock_guard lock(mutex_);
    return count_;
}

void VQDRestartAgent::requestFullRestart() {
    {
        std::lock_guard lock(mutex_);
        deferred_ = true;
        if (count_ > 0) return;
    }
    performFullRestartActionsIfNeeded();
}

bool VQDRestartAgent::isFullRestartDeferred() const {
    std::lock_guard lock(mutex_);
    // A request with no work running also sets deferred_ briefly, hence the count test.
    return deferred_ && count_ > 0;
}

void VQDRestartAgent::performFullRestartActionsIfNeeded() {
    std::function<void()> actions;
    {
        std::lock_guard lock(mutex_);
        if (!deferred_ || count_ > 0) return;
        // Cleared under the lock, so two racing callers cannot both run the actions for one
        // request.
        deferred_ = false;
        actions = actions_;
    }
    if (actions) actions();
}

void VQDRestartAgent::setFullRestartActions(std::function<void()> actions) {
    std::lock_guard lock(mutex_);
    actions_ = std::move(actions);
}
