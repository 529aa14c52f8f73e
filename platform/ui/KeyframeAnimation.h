#pragma once

#include <functional>
#include <optional>
#include <vector>

namespace platform {

// A view animation cut into keyframes, each a share of one duration. As with view animations,
// the keyframe blocks run while the animation is set up (the model values change at once) and
// the completion follows the animation's timing (see View::animateWithDuration). The last one
// set up is kept, so tests can read its timeline. Main thread only.
class KeyframeAnimation {
public:
    struct Keyframe {
        double relativeStartTime = 0;
        double relativeDuration = 0;
    };
    double duration = 0;
    double delay = 0;
    std::vector<Keyframe> keyframes;

    static void animateKeyframesWithDuration(double duration, double delay, unsigned options,
                                             const std::function<void()>& animations,
                                             const std::function<void(bool)>& completion = {});
    // Inside the animations block of animateKeyframesWithDuration; runs the block at once.
    // Outside one, the block just runs.
    static void addKeyframeWithRelativeStartTime(double relativeStartTime, double relativeDuration,
                                                 const std::function<void()>& animations);
    static const std::optional<KeyframeAnimation>& lastAnimation();
    static void resetForTesting();
};

} // namespace platform
