/*
 * Keeps a count and a visible flag in one shared state that changes through blocks queued on the
 * main queue. Begin and end return before their block has run, so a reader sees the new count only
 * afterwards.
 */
#include "library/VQFoundation/VQFNetworkActivityIndicator.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/ResetRegistry.h"

namespace {

// Touched only on the main queue.
struct IndicatorState {
    std::uint64_t count = 0;
    bool visible = false;
};

IndicatorState& state() {
    static IndicatorState instance;
    return instance;
}

void beginOnMain() {
    // Only the step from 0 to 1 shows the indicator; overlapping activities just raise the count.
    if (state().count++ == 0) {
        state().visible = true;
    }
}

void endOnMain() {
    if (state().count > 0) {
        --state().count;
    }
    if (state().count == 0) {
        state().visible = false;
    }
}

} // namespace

void VQFNetworkActivityIndicator::beginNetworkActivity() { platform::DispatchQueue::main()->async(beginOnMain); }

void VQFNetworkActivityIndicator::endNetworkActivity() { platform::DispatchQueue::main()->async(endOnMain); }

void VQFNetworkActivityIndicator::beginAndEndNetworkActivity() {
    beginNetworkActivity();
    // Queues the matching end directly, so an activity begun meanwhile keeps the count above 0 and
    // the indicator visible.
    platform::DispatchQueue::main()->after(0.15, endOnMain);
}

std::uint64_t VQFNetworkActivityIndicator::activityCount() { return state().count; }

bool VQFNetworkActivityIndicator::isIndicatorVisible() { return state().visible; }

void VQFNetworkActivityIndicator::resetForTesting() { state() = IndicatorState{}; }

namespace {
// The constant exists for its initializer, which registers the reset during static initialization.
[[maybe_unused]] const bool kVQFNetworkActivityIndicatorResetRegistered =
    platform::ResetRegistry::add(&VQFNetworkActivityIndicator::resetForTesting);
} // namespace
