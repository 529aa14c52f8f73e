#pragma once

#include "platform/ui/Geometry.h"

#include <functional>
#include <memory>

namespace platform {

class View;
class ViewController;

// One custom presentation or dismissal under way: the container view the animator works in
// (over the whole window; the animator adds the presented controller's view itself), the
// controllers on either side and whether it animates. The animator must call
// completeTransition once its animations end, animated or not. Main thread only.
class ViewControllerAnimatedTransitioning;

class ViewControllerContextTransitioning : public std::enable_shared_from_this<ViewControllerContextTransitioning> {
public:
    using Finish = std::function<void(bool didComplete)>;

    ViewControllerContextTransitioning(std::shared_ptr<View> containerView, std::shared_ptr<ViewController> from,
                                       std::shared_ptr<ViewController> to, Rect finalFrame, bool animated, Finish finish)
        : containerView_(std::move(containerView)), from_(std::move(from)), to_(std::move(to)), finalFrame_(finalFrame),
          animated_(animated), finish_(std::move(finish)) {}

    const std::shared_ptr<View>& containerView() const { return containerView_; }
    // On presentation the presenter, on dismissal the presented controller.
    const std::shared_ptr<ViewController>& fromViewController() const { return from_; }
    // On presentation the presented controller, on dismissal the presenter.
    const std::shared_ptr<ViewController>& toViewController() const { return to_; }
    // Where the presented controller's view ends when it is presented.
    Rect finalFrameForPresentedViewController() const { return finalFrame_; }
    bool isAnimated() const { return animated_; }
    bool isCompleted() const { return completed_; }

    // Ends the transition; later calls do nothing. A presentation that did not complete is
    // taken back; a dismissal that did not complete leaves the controller presented.
    void completeTransition(bool didComplete) {
        if (completed_) return;
        completed_ = true;
        auto self = shared_from_this(); // the finish may let go of the last other holder
        auto animator = std::move(animator_);
        if (auto finish = std::move(finish_)) finish(didComplete);
    }
    // The animator lives as long as the transition runs.
    void setAnimator(std::shared_ptr<ViewControllerAnimatedTransitioning> animator) { animator_ = std::move(animator); }

private:
    std::shared_ptr<View> containerView_;
    std::shared_ptr<ViewController> from_;
    std::shared_ptr<ViewController> to_;
    Rect finalFrame_;
    bool animated_;
    Finish finish_;
    std::shared_ptr<ViewControllerAnimatedTransitioning> animator_;
    bool completed_ = false;
};

// Runs the animations of a custom transition.
class ViewControllerAnimatedTransitioning {
public:
    virtual ~ViewControllerAnimatedTransitioning() = default;
    virtual double transitionDuration(const ViewControllerContextTransitioning* context) const = 0;
    virtual void animateTransition(ViewControllerContextTransitioning& context) = 0;
};

// Hands out the animators of a controller presented in the custom style; none: the plain
// presentation without animation.
class ViewControllerTransitioningDelegate {
public:
    virtual ~ViewControllerTransitioningDelegate() = default;
    virtual std::shared_ptr<ViewControllerAnimatedTransitioning>
    animationControllerForPresentedController(ViewController& /*presented*/, ViewController& /*presenting*/,
                                              ViewController& /*source*/) {
        return nullptr;
    }
    virtual std::shared_ptr<ViewControllerAnimatedTransitioning> animationControllerForDismissedController(ViewController&) {
        return nullptr;
    }
};

} // namespace platform
