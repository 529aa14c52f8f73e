/*
 * Keeps two independent process-wide flags that any thread may set; a take reads and clears its
 * flag in one atomic exchange, so a request that arrives between the two is not lost.
 */
#include "platform/ui/ScreenRefresh.h"

#include <atomic>

namespace platform {

namespace {
// The first frame is always owed.
std::atomic<bool> requested{true};
std::atomic<bool> animationFrameRequested{false};
} // namespace

void ScreenRefresh::request() { requested.store(true, std::memory_order_relaxed); }

bool ScreenRefresh::take() { return requested.exchange(false, std::memory_order_relaxed); }

bool ScreenRefresh::isRequested() { return requested.load(std::memory_order_relaxed); }

void ScreenRefresh::requestAnimationFrame() { animationFrameRequested.store(true, std::memory_order_relaxed); }

bool ScreenRefresh::takeAnimationFrame() { return animationFrameRequested.exchange(false, std::memory_order_relaxed); }

} // namespace platform
