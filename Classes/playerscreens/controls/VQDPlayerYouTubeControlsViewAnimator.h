#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/PercentDrivenInteractiveTransition.h"
#include "platform/ui/ViewControllerTransitioning.h"

#include <memory>

class VQDPlayerUIYouTubeControlsView;
class VQUPlayerFullScreenViewController;

// Flies the live video between the mini player and the full-screen player: a snapshot of the
// hover view flies from one frame to the other while the real one waits unseen, is handed over on
// landing and cross-fades in. Without a hover view the transition completes at once. One per
// transition; holds its controls view weakly. Main thread only.
class VQDPlayerYouTubeControlsViewAnimator : public platform::PercentDrivenInteractiveTransition,
                                             public platform::ViewControllerAnimatedTransitioning {
public:
    static constexpr double kTransitionDuration = 0.5;
    static constexpr double kFlightDuration = 0.35;
    static constexpr double kCrossFadeDuration = 0.15;
    // The part of the player's height above the carousel's bottom line that stays free of video.
    static constexpr double kTopReserve = 166;

    explicit VQDPlayerYouTubeControlsViewAnimator(const std::shared_ptr<VQDPlayerUIYouTubeControlsView>& controlsView);

    std::shared_ptr<VQDPlayerUIYouTubeControlsView> controlsView() const { return controlsView_.lock(); }
    // The video's frame in a full-screen player of that size, in the coordinates of its carousel's
    // superview: full width, 16:9 at most, its bottom on the carousel's bottom line.
    static platform::Rect videoFrame(platform::Size size, double collectionViewBottomPercentToView);

    double transitionDuration(const platform::ViewControllerContextTransitioning*) const override { return kTransitionDuration; }
    void animateTransition(platform::ViewControllerContextTransitioning& context) override;

private:
    void animatePresentation(platform::ViewControllerContextTransitioning& context);
    void animateDismissal(platform::ViewControllerContextTransitioning& context);

    std::weak_ptr<VQDPlayerUIYouTubeControlsView> controlsView_;
};
