/*
 * Opens and closes a view through a circular mask whose path is animated between radius 1 and a
 * radius that covers the screen. Both directions go through animateToMaskPath, and the key given
 * there comes back to animationDidStop, which finishes the matching state. The mask layer is kept
 * as a member after an opening has detached it, and closing puts it back. The object must be owned
 * by a shared_ptr before either animation starts.
 */
#include "QuilloSDK/QuilloIrisView.h"

#include "platform/ui/Screen.h"
#include "platform/ui/ShapeLayer.h"

#include <algorithm>
#include <cmath>
#include <utility>

QuilloIrisView::QuilloIrisView(const platform::ViewPtr& contentView) : platform::View(contentView->bounds()) {
    setBackgroundColor(platform::Color::blackColor());
    addSubview(contentView);
    setHidden(true);
}

double QuilloIrisView::requiredRadius() const {
    const platform::Rect screen = platform::Screen::bounds();
    const double w = screen.width(), h = screen.height();
    // With a 300 by 400 screen and the center at (0, 0), the farthest corner is 500 away and the
    // result is 525. The center is compared with screen corners directly, so the view is taken to
    // fill the screen.
    double farthest = 0;
    for (platform::Point corner : {platform::Point{0, 0}, platform::Point{w, 0}, platform::Point{0, h}, platform::Point{w, h}})
        farthest = std::max(farthest, std::hypot(corner.x - centerPoint_.x, corner.y - centerPoint_.y));
    return farthest * 1.05;
}

platform::BezierPath QuilloIrisView::bezierPathAtPoint(platform::Point point, float radius) {
    const double r = radius;
    return platform::BezierPath::pathWithOvalInRect({point.x - r, point.y - r, 2 * r, 2 * r});
}

void QuilloIrisView::openWithDuration(double duration, Handler completion) {
    if (maskLayer_ && maskLayer_->animationForKey("open")) return;
    openHandler_ = std::move(completion);
    maskLayer_ = std::make_shared<platform::ShapeLayer>();
    maskLayer_->setFrame(bounds());
    maskLayer_->setFillColor(platform::Color::blackColor());
    maskLayer_->setPath(bezierPathAtPoint(centerPoint_, 1));
    setMaskLayer(maskLayer_);
    setHidden(false);
    animateToMaskPath(bezierPathAtPoint(centerPoint_, static_cast<float>(requiredRadius())), "open", true, duration);
}

void QuilloIrisView::closeWithDuration(double duration, Handler completion) {
    if (isHidden() || !maskLayer_) return;
    // A finished opening removed the mask from the view but left it in maskLayer_, so it has to be
    // attached again before it can shrink.
    setMaskLayer(maskLayer_);
    if (maskLayer_->animationForKey("close")) return;
    closeHandler_ = std::move(completion);
    // The closing animation starts from this path, since it is told not to use the presentation
    // path.
    maskLayer_->setPath(bezierPathAtPoint(centerPoint_, static_cast<float>(requiredRadius())));
    animateToMaskPath(bezierPathAtPoint(centerPoint_, 1), "close", false, duration);
    // An opening cut short above took its mask away as it ended.
    setMaskLayer(maskLayer_);
}

void QuilloIrisView::animateToMaskPath(const platform::BezierPath& path, const std::string& name, bool usePresentationLayer,
                                       double duration) {
    maskLayer_->removeAllAnimations();
    platform::BasicAnimation animation;
    animation.keyPath = "path";
    animation.fromPath = usePresentationLayer ? maskLayer_->presentationPath() : maskLayer_->path();
    if (!animation.fromPath) animation.fromPath = maskLayer_->path();
    animation.toPath = path;
    animation.duration = duration;
    animation.timing = platform::TimingFunction::Linear;
    animation.fillForwards = true;
    // The iris outlives its mask's animations only as long as it is held: a weak link.
    std::weak_ptr<QuilloIrisView> weak = std::static_pointer_cast<QuilloIrisView>(shared_from_this());
    animation.didStop = [weak, name](bool finished) {
        if (auto iris = weak.lock()) iris->animationDidStop(name, finished);
    };
    // The starting path has been read above, so the layer can now take its final one; set earlier,
    // both ends of the animation could be equal.
    maskLayer_->setPath(path);
    maskLayer_->addAnimation(animation, name);
}

// The finished flag is ignored, so an interrupted animation completes its handler as well.
void QuilloIrisView::animationDidStop(const std::string& name, bool) {
    if (name == "open") {
        if (auto handler = std::exchange(openHandler_, nullptr)) handler();
        setMaskLayer(nullptr);
    } else if (name == "close") {
        setHidden(true);
        // The handler is emptied before it runs, so it runs once and may itself set a new one. The
        // view is already hidden by then.
        if (auto handler = std::exchange(closeHandler_, nullptr)) handler();
    }
}
