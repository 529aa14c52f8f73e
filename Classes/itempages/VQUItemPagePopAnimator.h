#pragma once

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/PercentDrivenInteractiveTransition.h"
#include "platform/ui/ViewControllerTransitioning.h"

#include <functional>
#include <memory>

class VQUItemPagePopAnimator;

// Hears that the user started popping a page with the edge pan.
class VQUTransitionControllerDelegate {
public:
    virtual ~VQUTransitionControllerDelegate() = default;
    virtual void transitionControllerInteractionDidStart(VQUItemPagePopAnimator& controller) = 0;
};

// The item pages' pop: a pan from the left screen edge drags the page off to the right over the
// page below, which follows from 200 points to the left; released past 40 % (or flicked faster
// than 500 points per second) it finishes, else both go back. Without the pan the same motion
// runs in 0.35 s. Main thread only.
class VQUItemPagePopAnimator : public platform::ViewControllerAnimatedTransitioning,
                               public platform::PercentDrivenInteractiveTransition,
                               public std::enable_shared_from_this<VQUItemPagePopAnimator> {
public:
    static std::shared_ptr<VQUItemPagePopAnimator> init();

    platform::GestureRecognizer& popGesture() { return *popGesture_; }
    const std::shared_ptr<platform::GestureRecognizer>& popGestureRecognizer() const { return popGesture_; }
    bool isInteractive() const { return interactive_; }
    void setDelegate(std::weak_ptr<VQUTransitionControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    double transitionDuration(const platform::ViewControllerContextTransitioning*) const override { return 0.35; }
    void animateTransition(platform::ViewControllerContextTransitioning& context) override;

private:
    void gestureHandler(platform::GestureRecognizer& recognizer);
    // Where the two pages stand at a share complete: 0 at the start, 1 at the end.
    std::function<void(double)> placeViews_;

    std::shared_ptr<platform::GestureRecognizer> popGesture_;
    std::weak_ptr<VQUTransitionControllerDelegate> delegate_;
    bool interactive_ = false;
};
