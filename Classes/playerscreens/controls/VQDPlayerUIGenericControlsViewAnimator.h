#pragma once

#include "platform/ui/PercentDrivenInteractiveTransition.h"
#include "platform/ui/ViewControllerTransitioning.h"

#include <memory>

class VQDPlayerUIGenericControlsView;

// Carries the mini player's wave circle into the full-screen player and back: on presentation
// the waves open like an iris from the artwork, stretch to a full-width 16:9 band on the
// full-screen player's visualizer line and are handed to it; on dismissal they shrink back onto
// the mini player, close onto the artwork and are handed back. One per transition; holds its
// controls view weakly and skips what needs it once it is gone. Main thread only.
class VQDPlayerUIGenericControlsViewAnimator : public platform::PercentDrivenInteractiveTransition,
                                               public platform::ViewControllerAnimatedTransitioning {
public:
    static constexpr double kTransitionDuration = 0.7;
    static constexpr double kIrisDuration = 0.35;
    static constexpr double kLift = 100;
    static constexpr double kDismissFadeDuration = 0.14;
    static constexpr double kDismissMoveDuration = 0.35;
    static constexpr double kRepauseDelay = 0.25;

    explicit VQDPlayerUIGenericControlsViewAnimator(const std::shared_ptr<VQDPlayerUIGenericControlsView>& controlsView);

    std::shared_ptr<VQDPlayerUIGenericControlsView> controlsView() const { return controlsView_.lock(); }
    double irisOpenAnimationRelativeDuration() const { return irisOpenAnimationRelativeDuration_; }

    double transitionDuration(const platform::ViewControllerContextTransitioning*) const override { return kTransitionDuration; }
    void animateTransition(platform::ViewControllerContextTransitioning& context) override;

private:
    void present(platform::ViewControllerContextTransitioning& context);
    void dismiss(platform::ViewControllerContextTransitioning& context);

    std::weak_ptr<VQDPlayerUIGenericControlsView> controlsView_;
    double irisOpenAnimationRelativeDuration_ = 0.5;
};
