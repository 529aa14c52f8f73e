/*
 * Moves a filled disc from whatever size the screen shows to a new radius and opacity, and tells
 * the caller how fast its diameter changed. Bounds, path and opacity run as three animations of
 * equal length, and the end of the bounds animation stands for all of them. The completion handler
 * is emptied before it is called, so each one is heard at most once, either when its move stops or
 * when the next move replaces it.
 */
#include "QuilloSDK/QuilloSolidRingLayer.h"

#include "platform/ui/Screen.h"

#include <utility>

// Without these keys each plain property change would start an animation of its own beside the
// explicit ones.
const std::set<std::string>& QuilloSolidRingLayer::ringNullActions() {
    static const std::set<std::string> keys{"center", "bounds", "contentsScale", "path", "fillColor", "strokeColor", "lineWidth"};
    return keys;
}

// Staying on after completion keeps the end value on screen until the owner removes the animation.
platform::BasicAnimation QuilloSolidRingLayer::ringAnimation(const char* keyPath, double duration,
                                                             platform::TimingFunction timing) {
    platform::BasicAnimation animation;
    animation.keyPath = keyPath;
    animation.duration = duration;
    animation.fillForwards = true;
    animation.removedOnCompletion = false;
    animation.timing = timing;
    return animation;
}

QuilloSolidRingLayer::QuilloSolidRingLayer(double initialRadius) {
    setNullActions(ringNullActions());
    setContentsScale(platform::Screen::scale());
    setPath(bezierPathForRadius(initialRadius));
    setFrame({0, 0, 2 * initialRadius, 2 * initialRadius});
    setStrokeColor(platform::Color::clearColor());
    setLineWidth(0);
}

platform::BezierPath QuilloSolidRingLayer::bezierPathForRadius(double radius) {
    return platform::BezierPath::pathWithOvalInRect({0, 0, 2 * radius, 2 * radius});
}

// Reads the shown bounds, so in the middle of a move it gives the size between start and end.
double QuilloSolidRingLayer::currentRadius() const { return presentationBounds().width() / 2; }

// Starting from the shown values avoids a jump when a move is interrupted. Going from radius 34 to
// 47 in 0.08 s gives a velocity of (94 - 68) / 0.08 = 325; shrinking gives a negative one.
void QuilloSolidRingLayer::animateToRadius(double radius, double duration, bool useEasing, double alpha,
                                           CompletionHandler completion) {
    // Runs before velocity_ changes and before the old animations go, so the handler gets the old
    // speed and can still read the disc's shown size.
    if (auto pending = std::exchange(completionHandler_, nullptr)) pending(velocity_);
    // Where the screen shows the disc now, read before its animations go.
    const platform::Rect start = presentationBounds();
    auto startPath = presentationPath();
    const double startOpacity = presentationOpacity();
    removeAllAnimations();
    // Stored only after the old animations are removed, so a stop reported during the removal
    // finds no handler to call.
    completionHandler_ = std::move(completion);
    // An animation of no length (a decay that starts at its end) moves at no speed.
    velocity_ = duration > 0 ? (2 * radius - start.width()) / duration : 0;
    const platform::Rect end{0, 0, 2 * radius, 2 * radius};
    const auto timing = useEasing ? platform::TimingFunction::EaseInEaseOut : platform::TimingFunction::Linear;
    auto make = [&](const char* keyPath) { return ringAnimation(keyPath, duration, timing); };
    platform::BasicAnimation bounds = make("bounds");
    bounds.fromRect = start;
    bounds.toRect = end;
    std::weak_ptr<QuilloSolidRingLayer> weak = std::static_pointer_cast<QuilloSolidRingLayer>(shared_from_this());
    bounds.didStop = [weak](bool finished) {
        if (auto layer = weak.lock()) layer->animationDidStop(finished);
    };
    platform::BasicAnimation path = make("path");
    path.fromPath = startPath;
    path.toPath = bezierPathForRadius(radius);
    platform::BasicAnimation opacity = make("opacity");
    opacity.fromValue = startOpacity;
    opacity.toValue = alpha;

    // The layer's own values are set to the end state as well, so they agree with what the
    // finished animations show.
    setBounds(end);
    addAnimation(bounds, "bounds");
    setPath(bezierPathForRadius(radius));
    addAnimation(path, "path");
    setOpacity(alpha);
    addAnimation(opacity, "opacity");
}

// Does nothing if a newer move has already called and cleared the handler.
void QuilloSolidRingLayer::animationDidStop(bool) {
    if (auto pending = std::exchange(completionHandler_, nullptr)) pending(velocity_);
}
