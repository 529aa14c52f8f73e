/*
 * Moves one live video view between the mini player's controls view and the full-screen player.
 * Both directions lay a snapshot over the container, hide the real hover view, fly the snapshot to
 * its landing frame and, in the completion, hand the hover view over before cross-fading to it.
 * The side giving the view up is cleared before the other takes it. A transition with nothing to
 * fly calls completeTransition(true) directly, the others only after the cross-fade.
 */
#include "Classes/playerscreens/controls/VQDPlayerYouTubeControlsViewAnimator.h"

#include "Classes/cards/VQUPartialItemsCollectionView.h"
#include "Classes/playerscreens/controls/VQDPlayerUIScrubBar.h"
#include "Classes/playerscreens/controls/VQDPlayerUIYouTubeControlsView.h"
#include "Classes/playerscreens/fullscreen/VQUPlayerFullScreenViewController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewRenderer.h"

#include <algorithm>

namespace {

constexpr unsigned kYouTubeAnimatorCurveLinear = 3u << 16;

// A picture of the hover view laid over it in the container, for the flight; none when nothing
// could be drawn.
platform::ViewPtr flyingSnapshot(platform::View& hover, platform::View& container) {
    const auto home = hover.superview();
    // frame() is in the superview's coordinates, so it is converted from there to the container; a
    // hover view without a superview keeps its frame as it is.
    const platform::Rect frame = home ? home->convertRectToView(hover.frame(), &container) : hover.frame();
    auto snapshot = platform::ViewRenderer::snapshotView(hover);
    if (!snapshot) return nullptr;
    snapshot->setFrame(frame);
    container.addSubview(snapshot);
    return snapshot;
}

// Tolerates a missing hover view and one without a player view. Touches are on in the full-screen
// player and off in the mini player, where the video must not take them.
void setVideoTouches(const std::shared_ptr<VQUYouTubePlayerHoverView>& hover, bool enabled) {
    if (hover && hover->ytPlayerView()) hover->ytPlayerView()->setUserInteractionEnabled(enabled);
}

} // namespace

VQDPlayerYouTubeControlsViewAnimator::VQDPlayerYouTubeControlsViewAnimator(
    const std::shared_ptr<VQDPlayerUIYouTubeControlsView>& controlsView)
    : controlsView_(controlsView) {}

// The height is the smaller of what the reserve leaves and 16:9 of the width. For 360 by 800 at
// 0.6 the bottom is 480, which leaves 314, so 16:9 wins with 202.5 and the top is 277.5. For 360
// by 400 the bottom is 240, which leaves only 74, so the top is 166.
platform::Rect VQDPlayerYouTubeControlsViewAnimator::videoFrame(platform::Size size, double collectionViewBottomPercentToView) {
    const double bottom = size.height * collectionViewBottomPercentToView;
    const double height = std::min(bottom - kTopReserve, size.width * 9 / 16);
    return {0, bottom - height, size.width, height};
}

void VQDPlayerYouTubeControlsViewAnimator::animateTransition(platform::ViewControllerContextTransitioning& context) {
    const auto& to = context.toViewController();
    if (to && to->isBeingPresented())
        animatePresentation(context);
    else
        animateDismissal(context);
}

void VQDPlayerYouTubeControlsViewAnimator::animatePresentation(platform::ViewControllerContextTransitioning& context) {
    auto container = context.containerView();
    const auto& to = context.toViewController();
    auto toView = to->view();
    container->addSubview(toView);
    toView->setAlpha(0);
    const platform::Rect final = context.finalFrameForPresentedViewController();
    toView->setFrame(final);

    auto player = std::dynamic_pointer_cast<VQUPlayerFullScreenViewController>(to);
    auto controls = controlsView();
    auto hover = controls ? controls->ytHoverView() : nullptr;
    // The view was made transparent above, so it has to be shown again before finishing early.
    if (!player || !hover) {
        toView->setAlpha(1);
        context.completeTransition(true);
        return;
    }
    // The picture is taken before the alphas drop to 0, otherwise it could come out blank.
    auto snapshot = flyingSnapshot(*hover, *container);
    controls->setAlpha(0);
    hover->setAlpha(0);

    const platform::Rect video = videoFrame(final.size, player->collectionViewBottomPercentToView());
    const auto carouselHome = player->collectionView()->superview();
    // Two frames for one place: the snapshot lies in the container and needs the converted one,
    // while the hover view later gets the unconverted one inside the player.
    const platform::Rect landing = carouselHome ? carouselHome->convertRectToView(video, container.get()) : video;
    std::weak_ptr<VQDPlayerUIYouTubeControlsView> weakControls = controls;
    platform::View::animateWithDuration(
        kFlightDuration, 0, kYouTubeAnimatorCurveLinear,
        [&] {
            toView->setAlpha(1);
            if (snapshot) snapshot->setFrame(landing);
        },
        [weakControls, player, hover, snapshot, video, context = context.shared_from_this()](bool) {
            // The controls view is captured weakly and may be gone by now; the hover view and the
            // context are held strongly until the cross-fade ends.
            auto controls = weakControls.lock();
            if (controls) controls->setYtHoverView(nullptr);
            player->setVideoPlayerView(hover);
            hover->setFrame(video);
            player->setMode(VQUPlayerFullScreenViewController::OperatingMode::YTPortrait);
            player->collectionView()->setAlpha(0);
            // The hover view is still at alpha 0, so its move below the scrub bar goes unseen
            // while the snapshot covers the spot.
            player->playerView()->insertSubviewBelow(hover, player->scrubBar());
            // The flight's 0.35 s and this fade's 0.15 s make up the 0.5 s that transitionDuration
            // reports, so the transition is completed after the fade and not on landing.
            platform::View::animateWithDuration(
                kCrossFadeDuration, 0, kYouTubeAnimatorCurveLinear,
                [&] {
                    hover->setAlpha(1);
                    if (snapshot) snapshot->setAlpha(0);
                },
                [weakControls, hover, snapshot, context](bool) {
                    if (auto controls = weakControls.lock()) controls->setAlpha(1);
                    if (snapshot) snapshot->removeFromSuperview();
                    setVideoTouches(hover, true);
                    context->completeTransition(true);
                });
        });
}

void VQDPlayerYouTubeControlsViewAnimator::animateDismissal(platform::ViewControllerContextTransitioning& context) {
    auto container = context.containerView();
    const auto& presenter = context.toViewController();
    // The presenter's view stays where it is when it is shown already: the container goes away
    // with the transition and would take it along.
    if (presenter) {
        auto toView = presenter->view();
        if (!toView->superview()) {
            toView->setFrame(context.finalFrameForPresentedViewController());
            container->addSubview(toView);
        }
    }
    auto player = std::dynamic_pointer_cast<VQUPlayerFullScreenViewController>(context.fromViewController());
    if (!player) {
        context.completeTransition(true);
        return;
    }
    auto fromView = player->view();
    // Goes above the presenter's view, so that fading it out uncovers what lies beneath.
    container->addSubview(fromView);
    auto hover = std::dynamic_pointer_cast<VQUYouTubePlayerHoverView>(player->ytPlayerView());
    if (!hover) {
        context.completeTransition(true);
        return;
    }
    auto snapshot = flyingSnapshot(*hover, *container);
    auto controls = controlsView();
    hover->setAlpha(0);
    if (controls) controls->setAlpha(0);
    platform::Rect landing;
    if (controls) {
        const auto home = controls->superview();
        landing = home ? home->convertRectToView(controls->frame(), container.get()) : controls->frame();
    }
    std::weak_ptr<VQDPlayerUIYouTubeControlsView> weakControls = controls;
    platform::View::animateWithDuration(
        kFlightDuration, 0, kYouTubeAnimatorCurveLinear,
        [&] {
            fromView->setAlpha(0);
            if (snapshot) snapshot->setFrame(landing);
        },
        [weakControls, player, hover, snapshot, context = context.shared_from_this()](bool) {
            player->setVideoPlayerView(nullptr);
            if (auto controls = weakControls.lock()) {
                controls->setYtHoverView(hover);
                hover->setFrame(controls->bounds());
                // Index 0 puts the video beneath the controls view's other subviews.
                controls->insertSubview(hover, 0);
                controls->setAlpha(1);
            }
            platform::View::animateWithDuration(
                kCrossFadeDuration, 0, kYouTubeAnimatorCurveLinear,
                [&] {
                    hover->setAlpha(1);
                    if (snapshot) snapshot->setAlpha(0);
                },
                [hover, snapshot, context](bool) {
                    if (snapshot) snapshot->removeFromSuperview();
                    setVideoTouches(hover, false);
                    context->completeTransition(true);
                });
        });
}
