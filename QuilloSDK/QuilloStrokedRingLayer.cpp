/*
 * Sends a hollow ring outward from a starting radius while it fades, then takes the ring off the
 * screen. Each ring is used for one run: animateWithVelocity starts three animations of equal
 * length, and the stop of the bounds animation removes the layer.
 */
#include "QuilloSDK/QuilloStrokedRingLayer.h"

#include "QuilloSDK/QuilloSolidRingLayer.h"
#include "platform/ui/Screen.h"

QuilloStrokedRingLayer::QuilloStrokedRingLayer(double initialRadius) {
    setNullActions(QuilloSolidRingLayer::ringNullActions());
    setContentsScale(platform::Screen::scale());
    setPath(QuilloSolidRingLayer::bezierPathForRadius(initialRadius));
    setFrame({0, 0, 2 * initialRadius, 2 * initialRadius});
    setFillColor(platform::Color::clearColor());
}

// Velocity is in points of radius a second: from radius 47, 113.75 for 0.7 s adds about 79.6 and
// ends near 126.6.
void QuilloStrokedRingLayer::animateWithVelocity(double velocity, double duration, bool useEasing) {
    const double end = currentRadius() + velocity * duration;
    const auto timing = useEasing ? platform::TimingFunction::EaseOut : platform::TimingFunction::Linear;
    auto make = [&](const char* keyPath) { return QuilloSolidRingLayer::ringAnimation(keyPath, duration, timing); };
    platform::BasicAnimation bounds = make("bounds");
    bounds.fromRect = this->bounds();
    bounds.toRect = platform::Rect{0, 0, 2 * end, 2 * end};
    // Weak, because the callback belongs to an animation on this same layer and a strong reference
    // could keep the ring alive.
    std::weak_ptr<QuilloStrokedRingLayer> weak = std::static_pointer_cast<QuilloStrokedRingLayer>(shared_from_this());
    bounds.didStop = [weak](bool finished) {
        if (auto layer = weak.lock()) layer->animationDidStop(finished);
    };
    platform::BasicAnimation path = make("path");
    path.fromPath = this->path();
    path.toPath = QuilloSolidRingLayer::bezierPathForRadius(end);
    platform::BasicAnimation opacity = make("opacity");
    opacity.fromValue = 0.3;
    opacity.toValue = 0.0;
    // Only the animations carry the end values; the ring's own bounds and path stay at the start.
    // They hold the ring large and invisible until it is removed.
    addAnimation(bounds, "bounds");
    addAnimation(path, "path");
    addAnimation(opacity, "opacity");
}

void QuilloStrokedRingLayer::animationDidStop(bool) {
    // Leaving the superlayer can drop the last other reference, so this one keeps the ring alive
    // until the method returns.
    auto keep = shared_from_this();
    // Removed from the screen before its animations, as without them the ring would show again at
    // its starting size.
    removeFromSuperlayer();
    removeAllAnimations();
}
