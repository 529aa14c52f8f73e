/*
 * Records the timeline of a keyframe animation while View::animateWithDuration runs its block.
 * Each call pushes a record on a stack, addKeyframeWithRelativeStartTime appends to the top one,
 * and the finished record becomes the last animation. The stack lets a nested animation collect
 * its own keyframes without touching the outer one's.
 */
#include "platform/ui/KeyframeAnimation.h"

#include "platform/foundation/ResetRegistry.h"
#include "platform/ui/View.h"

namespace platform {

namespace {
std::optional<KeyframeAnimation> lastKeyframeAnimation;
// The animations being set up, innermost last.
std::vector<KeyframeAnimation> keyframeAnimationsBeingSetUp;
[[maybe_unused]] const bool keyframeResetRegistered = ResetRegistry::add(&KeyframeAnimation::resetForTesting);
} // namespace

void KeyframeAnimation::animateKeyframesWithDuration(double duration, double delay, unsigned options,
                                                     const std::function<void()>& animations,
                                                     const std::function<void(bool)>& completion) {
    KeyframeAnimation animation;
    animation.duration = duration;
    animation.delay = delay;
    keyframeAnimationsBeingSetUp.push_back(std::move(animation));
    // The completion is held back here, so that it cannot run before the record below is stored.
    View::animateWithDuration(duration, delay, options, animations, {});
    // The top is looked up afresh because a nested call may have grown the vector and moved its
    // elements. An outer animation finishes after its nested ones, so it is the one kept.
    lastKeyframeAnimation = std::move(keyframeAnimationsBeingSetUp.back());
    keyframeAnimationsBeingSetUp.pop_back();
    // The completion after the record: it may start the next animation.
    if (completion) View::animateWithDuration(duration, delay, options, {}, completion);
}

void KeyframeAnimation::addKeyframeWithRelativeStartTime(double relativeStartTime, double relativeDuration,
                                                         const std::function<void()>& animations) {
    if (!keyframeAnimationsBeingSetUp.empty())
        keyframeAnimationsBeingSetUp.back().keyframes.push_back({relativeStartTime, relativeDuration});
    if (animations) animations();
}

const std::optional<KeyframeAnimation>& KeyframeAnimation::lastAnimation() { return lastKeyframeAnimation; }

// Call this outside any animations block: the code after the block still needs its record on the
// stack.
void KeyframeAnimation::resetForTesting() {
    lastKeyframeAnimation.reset();
    keyframeAnimationsBeingSetUp.clear();
}

} // namespace platform
