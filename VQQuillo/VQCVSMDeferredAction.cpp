#include "VQQuillo/VQCVSMDeferredAction.h"

#include "platform/foundation/DispatchQueue.h"

std::shared_ptr<VQCVSMDeferredAction> VQCVSMDeferredAction::initWithDelay(double seconds, std::function<void()> action) {
    std::shared_ptr<VQCVSMDeferredAction> deferred(new VQCVSMDeferredAction(std::move(action)));
    platform::DispatchQueue::global()->after(seconds, [deferred] { deferred->trigger(); });
    return deferred;
}

void VQCVSMDeferredAction::trigger() {
    // The action runs under the lock, so a racing trigger waits and then finds it done.
    std::lock_guard lock(mutex_);
    if (triggered_) return;
    triggered_ = true;
    auto action = std::move(action_);
    action_ = nullptr;
    if (action) action();
}

bool VQCVSMDeferredAction::triggered() const {
    std::lock_guard lock(mutex_);
    return triggered_;
}
