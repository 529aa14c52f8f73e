#pragma once

#include "VQQuillo/VQMainQueue.h"
#include "platform/ui/ShapeLayer.h"

#include <functional>

// The filled disc behind the search button's image: moved to a radius and opacity several times
// a second, it reports how fast it grew. Main thread only.
class VQ_EXPORT QuilloSolidRingLayer : public platform::ShapeLayer {
public:
    using CompletionHandler = std::function<void(double velocity)>;

    explicit QuilloSolidRingLayer(double initialRadius);
    // The oval inscribed in (0, 0, 2r, 2r).
    static platform::BezierPath bezierPathForRadius(double radius);
    // What both ring layers share: keys that never animate implicitly, and an animation of a
    // key path that stays at its end.
    static const std::set<std::string>& ringNullActions();
    static platform::BasicAnimation ringAnimation(const char* keyPath, double duration, platform::TimingFunction timing);
    // Half the width of the bounds shown now.
    double currentRadius() const;
    // A pending handler first hears the velocity of the animation this one replaces.
    void animateToRadius(double radius, double duration, bool useEasing, double alpha, CompletionHandler completion);
    void animationDidStop(bool finished);

    // Points of diameter per second of the latest animation (0 for one of no length).
    double velocity() const { return velocity_; }
    bool hasCompletionHandler() const { return static_cast<bool>(completionHandler_); }

private:
    CompletionHandler completionHandler_;
    double velocity_ = 0;
};
