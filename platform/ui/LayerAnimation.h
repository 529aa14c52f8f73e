#pragma once

#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct LayerAnimation;

// Told when a layer animation ends: finished when it ran its course, not finished when it was
// removed, or replaced under its key, before that. The animation holds its delegate.
class LayerAnimationDelegate {
public:
    virtual ~LayerAnimationDelegate() = default;
    virtual void animationDidStop(const LayerAnimation& animation, bool finished) = 0;
};

// An animation attached to a view's layer under a key: what it animates, through which values,
// how long one pass takes and how often it repeats (infinity: forever). Headless, it is kept as
// state that tests and the dump read; nothing is drawn in between (while
// View::animationsShownOnClock the renderer draws it part way). While View::animationsRunOnClock
// an animation of finite length ends on the main run loop after duration x max(1, repeatCount)
// seconds (removed when removedOnCompletion) and tells its delegate; off the clock it stays as it
// was added until it is removed.
struct LayerAnimation {
    std::string keyPath;
    std::vector<double> values;
    double duration = 0;
    double repeatCount = 0;
    bool removedOnCompletion = true;
    std::string fillMode = "removed";
    std::string calculationMode = "linear";
    std::string timingFunction = "default";
    std::string rotationMode;
    // Where each of `values` falls in a pass (0 to 1; empty: evenly spread), and whether each
    // repeat starts where the last one ended.
    std::vector<double> keyTimes;
    bool cumulative = false;
    // The clock's uptime when the view took it (set by the view).
    double beginTime = 0;
    // A group's member animations, all running for the group's duration.
    std::vector<LayerAnimation> group;
    std::shared_ptr<LayerAnimationDelegate> delegate;
    // Values the owner attaches to tell its animations apart (the platform's setValue:forKey:).
    std::map<std::string, long> keyedValues;

    long valueForKey(const std::string& key) const {
        auto it = keyedValues.find(key);
        return it == keyedValues.end() ? 0 : it->second;
    }
    double totalDuration() const { return duration * (repeatCount > 1 ? repeatCount : 1); }

    static constexpr double forever() { return std::numeric_limits<double>::infinity(); }
};

} // namespace platform
