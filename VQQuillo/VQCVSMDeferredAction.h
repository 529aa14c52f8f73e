#pragma once

#include "VQQuillo/VQMainQueue.h"

#include <functional>
#include <memory>
#include <mutex>

// Runs its action once, at the earlier of its deadline (on the global queue) and a trigger.
class VQ_EXPORT VQCVSMDeferredAction : public std::enable_shared_from_this<VQCVSMDeferredAction> {
public:
    // The schedule keeps the object until the deadline.
    static std::shared_ptr<VQCVSMDeferredAction> initWithDelay(double seconds, std::function<void()> action);

    void trigger();
    bool triggered() const;

private:
    explicit VQCVSMDeferredAction(std::function<void()> action) : action_(std::move(action)) {}

    mutable std::recursive_mutex mutex_;
    bool triggered_ = false;
    std::function<void()> action_;
};
