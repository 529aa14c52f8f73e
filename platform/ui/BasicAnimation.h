#pragma once

#include "platform/ui/BezierPath.h"
#include "platform/ui/Geometry.h"

#include <functional>
#include <optional>
#include <string>

namespace platform {

enum class TimingFunction { Default, Linear, EaseIn, EaseOut, EaseInEaseOut };

// One property animation of a layer, from a value to a value. The headless layer keeps it as a
// record: what it shows is its end, or its start while the layer's speed is 0.
struct BasicAnimation {
    std::string keyPath;
    double duration = 0.25;
    TimingFunction timing = TimingFunction::Default;
    double repeatCount = 0;
    bool removedOnCompletion = true;
    bool fillForwards = false;
    // "path" animations carry paths, "position", "frame" and "bounds" ones rectangles.
    std::optional<BezierPath> fromPath;
    std::optional<BezierPath> toPath;
    std::optional<Rect> fromRect;
    std::optional<Rect> toRect;
    // Number-valued key paths such as "strokeEnd".
    std::optional<double> fromValue;
    std::optional<double> toValue;
    // Told once when the animation ends (finished) or is removed or replaced first (not
    // finished); see ShapeLayer::addAnimation.
    std::function<void(bool finished)> didStop;
    // The clock's uptime when the layer took it (set by the layer).
    double beginTime = 0;
};

} // namespace platform
