/*
 * Hides or shows a view by animating the path of a mask layer between two concentric circles. Both
 * public functions run the same routine and differ only in which circle comes first.
 */
#include "Classes/ui/UIView+CircularReveal.h"

#include "platform/ui/AnimationTransaction.h"
#include "platform/ui/ShapeLayer.h"

#include <cmath>

using namespace platform;

namespace {

void animateCircle(View& view, bool interactive, std::function<void()> completion, Point center, double radius, double duration,
                   bool reveal) {
    const Rect bounds = view.bounds();
    auto mask = std::make_shared<ShapeLayer>();
    mask->setFrame({0, 0, bounds.width(), bounds.height()});
    mask->setFillRule(ShapeLayer::FillRule::EvenOdd);
    // Replaces whatever mask the view had before.
    view.setMaskLayer(mask);

    const double cover = circularRevealCoverRadius(view, center);
    const Rect smallSquare{center.x - radius, center.y - radius, 2 * radius, 2 * radius};
    const BezierPath small = BezierPath::pathWithOvalInRect(smallSquare);
    // A negative inset enlarges the square on all sides: radius 10 with cover 100 gives radius
    // 110, which reaches past every corner.
    const BezierPath large = BezierPath::pathWithOvalInRect(smallSquare.insetBy(-cover, -cover));
    mask->setPath(reveal ? small : large);

    AnimationTransaction::begin();
    if (completion) AnimationTransaction::setCompletionBlock(std::move(completion));
    BasicAnimation animation;
    animation.keyPath = "path";
    animation.duration = duration;
    animation.timing = TimingFunction::Linear;
    // Reads back the start shape, so the path must be set on the mask before this.
    animation.fromPath = mask->path();
    animation.toPath = reveal ? large : small;
    // The layer's own path remains the start shape; keeping the finished animation filled forwards
    // is what holds the end shape.
    animation.removedOnCompletion = false;
    animation.fillForwards = true;
    if (interactive) mask->setSpeed(0);
    mask->addAnimation(animation, animation.keyPath);
    AnimationTransaction::commit();
}

} // namespace

double circularRevealCoverRadius(const View& view, Point center) {
    const Rect b = view.bounds();
    // Takes the farther side on each axis: centre (30, 10) in a 100 x 50 view gives 70 and 40, so
    // about 80.6.
    const double dx = std::max(center.x, b.width() - center.x);
    const double dy = std::max(center.y, b.height() - center.y);
    return std::sqrt(dx * dx + dy * dy);
}

void animateCircularMask(View& view, bool interactive, std::function<void()> completion, Point center, double radius,
                         double duration) {
    animateCircle(view, interactive, std::move(completion), center, radius, duration, false);
}

void animateCircularReveal(View& view, bool interactive, std::function<void()> completion, Point center, double radius,
                           double duration) {
    animateCircle(view, interactive, std::move(completion), center, radius, duration, true);
}
