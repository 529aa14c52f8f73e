/*
 * Records each setting of the tracking switch in one mutex-guarded list whose last entry is the
 * current value, so the state and its history cannot disagree.
 */
#include "platform/system/AttributionTracking.h"

#include "platform/foundation/SharedInstance.h"

namespace platform {

std::shared_ptr<AttributionTracking> AttributionTracking::shared() { return SharedInstance<AttributionTracking>::get(); }

void AttributionTracking::resetForTesting() { SharedInstance<AttributionTracking>::reset(); }

void AttributionTracking::setTrackingDisabled(bool disabled) {
    std::lock_guard lock(mutex_);
    changes_.push_back(disabled);
}

std::optional<bool> AttributionTracking::isTrackingDisabled() const {
    std::lock_guard lock(mutex_);
    // Setting true and then false leaves two entries and gives false here; repeated values are
    // kept as well.
    if (changes_.empty()) return std::nullopt;
    return changes_.back();
}

std::vector<bool> AttributionTracking::changes() const {
    std::lock_guard lock(mutex_);
    return changes_;
}

} // namespace platform
