/*
 * Runs both directions of the full-screen transition by lifting the wave view out of its owner
 * into the transition container, animating it there and then inserting it into the other owner's
 * view tree. While it is in the container it no longer moves or fades with either owner, so each
 * step that shifts an owner has to shift the waves separately. The receiving side is given the
 * waves before the other side drops its reference. Completions run after these functions have
 * returned, so they capture what they need by value and look the controls view up again. Each path
 * through either direction ends in completeTransition.
 */
#include "Classes/playerscreens/controls/VQDPlayerUIGenericControlsViewAnimator.h"

#include "Classes/cards/VQUPartialItemsCollectionView.h"
#include "Classes/playerscreens/controls/VQDPlayerUIGenericControlsView.h"
#include "Classes/playerscreens/fullscreen/VQUPlayerFullScreenViewController.h"
#include "Classes/ui/UIView+CircularReveal.h"
#include "PlayerSDK/VQDAudioPlayerState.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/KeyframeAnimation.h"

namespace {

constexpr unsigned kControlsAnimatorCurveLinear = 3u << 16;

// Moves the view into another superview where it stands now, its transform kept.
void reparentKeepingPlace(const platform::ViewPtr& view, platform::View& into) {
    // The centre must be converted before addSubview, because that call changes the superview
    // whose coordinates it is expressed in. Only the centre is written back; bounds and transform
    // are left alone.
    const auto from = view->superview();
    const platform::Point position = from ? from->convertPointToView(view->center(), &into) : view->center();
    into.addSubview(view);
    view->setCenter(position);
}

// Pauses the waves left resting when the player is paused once a transition has settled.
void pauseWavesIfPlayerPaused(std::weak_ptr<VQPlayerWaveViewWrapperView> weakWrapper) {
    (void)platform::DispatchQueue::main()->after(VQDPlayerUIGenericControlsViewAnimator::kRepauseDelay, [weakWrapper] {
        // The state is read when the delay fires, not when it is scheduled, so a player resumed
        // within the 0.25 s keeps its waves moving. A null or released wrapper simply ends the
        // block.
        const auto& player = VQDPlayerCoordinator::sharedInstance()->activePlayer();
        auto wrapper = weakWrapper.lock();
        if (!player || player->state() != VQDAudioPlayerStatePaused || !wrapper || !wrapper->visualizer()) return;
        wrapper->visualizer()->pauseAnimating();
    });
}

} // namespace

VQDPlayerUIGenericControlsViewAnimator::VQDPlayerUIGenericControlsViewAnimator(
    const std::shared_ptr<VQDPlayerUIGenericControlsView>& controlsView)
    : controlsView_(controlsView) {}

void VQDPlayerUIGenericControlsViewAnimator::animateTransition(platform::ViewControllerContextTransitioning& context) {
    const auto& to = context.toViewController();
    // On dismissal the destination is the presenter, which is not itself being presented. A null
    // destination also goes to dismiss, which completes at once when it finds no presenter.
    if (to && to->isBeingPresented())
        present(context);
    else
        dismiss(context);
}

// The 0.7 s split in two halves: until 0.35 s the controls fade and rise with the waves while the
// iris opens, then the player fades in as the waves stretch. The iris lasts 0.35 s, so it ends as
// the stretch begins.
void VQDPlayerUIGenericControlsViewAnimator::present(platform::ViewControllerContextTransitioning& context) {
    auto container = context.containerView();
    auto player = std::dynamic_pointer_cast<VQUPlayerFullScreenViewController>(context.toViewController());
    if (!container || !player) {
        // The transition has to be reported as complete even when there is nothing to animate, or
        // the presentation would stay pending.
        context.completeTransition(true);
        return;
    }
    auto toView = player->view();
    const platform::Rect final = context.finalFrameForPresentedViewController();
    // Added before the waves are, so that they end up above the incoming player.
    container->addSubview(toView);
    toView->setFrame(final);
    toView->setAlpha(0);

    auto controls = controlsView();
    // Remembered before the lift, so the completion can put the controls back exactly where they
    // were.
    const platform::Rect controlsFrame = controls ? controls->frame() : platform::Rect{};
    auto wrapper = controls ? controls->visualizerWrapper() : nullptr;
    if (wrapper) {
        reparentKeepingPlace(wrapper, *container);
        wrapper->setBackgroundColor(platform::Color::clearColor());
        wrapper->setAlpha(1);
        // The artwork's centre is in the controls' coordinates. It fits the waves when they fill
        // the controls' bounds, which is how dismiss leaves them. The iris starts at the artwork's
        // half width: 60 points wide gives a radius of 30.
        const auto& artwork = controls->artworkImgView();
        // The iris opens the waves themselves: their controls view may be let go before it ends.
        std::weak_ptr<VQPlayerWaveViewWrapperView> weakWaves = wrapper;
        animateCircularReveal(
            *wrapper, false,
            [weakWaves] {
                if (auto waves = weakWaves.lock()) waves->setMaskLayer(nullptr);
            },
            artwork->center(), artwork->bounds().width() / 2, kIrisDuration);
    }

    platform::KeyframeAnimation::animateKeyframesWithDuration(
        kTransitionDuration, 0, 0,
        [&] {
            platform::KeyframeAnimation::addKeyframeWithRelativeStartTime(0, 0.5, [&] {
                if (controls) controls->setAlpha(0);
            });
            platform::KeyframeAnimation::addKeyframeWithRelativeStartTime(0, 0.5, [&] {
                if (controls) controls->setFrame(controlsFrame.offsetBy(0, -kLift));
                // The waves are no longer inside the controls, so they need the same 100 point
                // lift of their own.
                if (wrapper) wrapper->setCenter({wrapper->center().x, wrapper->center().y - kLift});
            });
            platform::KeyframeAnimation::addKeyframeWithRelativeStartTime(0.5, 0.5, [&] {
                toView->setAlpha(1);
                if (!wrapper) return;
                // A full-width 16:9 band whose lower edge is the player's visualizer line; the
                // wrapper grows about its bottom-right corner.
                const double bandHeight = final.width() * 9 / 16;
                // Scaling starts from the untransformed bounds. With a final width of 320 the band
                // is 180 high, so waves of 320 by 60 are scaled by 1 and 3. An empty size is
                // skipped, as it would divide by zero.
                const auto size = wrapper->bounds().size;
                if (size.width > 0 && size.height > 0)
                    wrapper->setTransform(platform::AffineTransform::scale(final.width() / size.width, bandHeight / size.height));
                const platform::Point corner = container->convertPointToView(
                    {final.width(), final.height() * player->collectionViewBottomPercentToView()}, toView.get());
                wrapper->setCenter(corner);
            });
        },
        [weakSelfControls = controlsView_, weakWrapper = std::weak_ptr<VQPlayerWaveViewWrapperView>(wrapper), player,
         controlsFrame, context = context.shared_from_this()](bool) {
            auto controls = weakSelfControls.lock();
            // Waves already lifted into the container go to the player even when their controls
            // view was let go meanwhile: left there, they would float above the player.
            auto wrapper = controls ? controls->visualizerWrapper() : weakWrapper.lock();
            // Placed under the collection view so the cards stay in front. This also takes the
            // waves out of the container before the transition completes.
            if (wrapper) player->playerView()->insertSubviewBelow(wrapper, player->collectionView());
            player->setVisualizerWrapper(wrapper);
            player->setMode(VQUPlayerFullScreenViewController::OperatingMode::visualizerPortrait);
            player->collectionView()->setAlpha(1);
            if (controls) {
                // Dropped only after the player holds the waves. The frame and alpha restored next
                // undo the lift and fade, leaving the controls ready for when they are shown
                // again.
                controls->setVisualizerWrapper(nullptr);
                controls->setFrame(controlsFrame);
                controls->setAlpha(1);
            }
            context->completeTransition(true);
            pauseWavesIfPlayerPaused(wrapper);
        });
}

// The player fades for 0.14 s while the waves shrink for 0.35 s; then the iris closes for another
// 0.35 s, which adds up to the 0.7 s that transitionDuration reports.
void VQDPlayerUIGenericControlsViewAnimator::dismiss(platform::ViewControllerContextTransitioning& context) {
    auto container = context.containerView();
    auto player = std::dynamic_pointer_cast<VQUPlayerFullScreenViewController>(context.fromViewController());
    const auto& presenter = context.toViewController();
    if (!container || !player || !presenter) {
        context.completeTransition(true);
        return;
    }
    // The presenter's view stays where it is when it is shown already: the container goes away
    // with the transition and would take it along.
    auto toView = presenter->view();
    if (!toView->superview()) {
        toView->setFrame(context.finalFrameForPresentedViewController());
        container->addSubview(toView);
    }
    auto fromView = player->view();
    // Goes on top of the presenter's view, so fading it out uncovers what lies beneath.
    container->addSubview(fromView);

    auto controls = controlsView();
    auto wrapper = player->visualizerWrapper();
    if (wrapper) {
        // Taken out of the player's view first, otherwise the waves would fade away with it. The
        // controls stay hidden until the waves have landed.
        reparentKeepingPlace(wrapper, *container);
        if (controls) controls->setAlpha(0);
    }
    platform::View::animateWithDuration(kDismissFadeDuration, [fromView] { fromView->setAlpha(0); });

    std::weak_ptr<VQDPlayerUIGenericControlsView> weakControls = controls;
    // The waves, player and context are held strongly until the iris has closed; the controls are
    // held weakly and checked again at each stage.
    auto finished = [weakControls, wrapper, player, context = context.shared_from_this()](bool) {
        auto controls = weakControls.lock();
        // Gives back the background that present made clear.
        if (wrapper) wrapper->setBackgroundColor(VQDPlayerUIGenericControlsView::currentUIConfig()->visualizerBackgroundColor);
        if (controls) controls->setAlpha(1);
        // Without waves or controls there is no artwork to close onto, so the transition ends here
        // with no iris.
        if (!wrapper || !controls) {
            context->completeTransition(true);
            return;
        }
        const auto& artwork = controls->artworkImgView();
        animateCircularMask(
            *wrapper, false,
            [weakControls, wrapper, player, context] {
                if (auto view = weakControls.lock()) {
                    // Waves the controls made while the screen showed its own give way.
                    if (const auto& own = view->visualizerWrapper(); own && own != wrapper) own->removeFromSuperview();
                    view->insertSubviewBelow(wrapper, view->artworkImgView());
                    // Now a child of the controls, the waves are placed in the controls' own
                    // coordinates instead of the container's.
                    wrapper->setFrame(view->bounds());
                    view->setVisualizerWrapper(wrapper);
                }
                // Runs even if the controls have gone by now, so the player lets go of the waves
                // and the transition still completes.
                player->setVisualizerWrapper(nullptr);
                context->completeTransition(true);
                pauseWavesIfPlayerPaused(wrapper);
            },
            artwork->center(), artwork->bounds().width() / 2, kIrisDuration);
    };
    platform::View::animateWithDuration(
        kDismissMoveDuration, 0, kControlsAnimatorCurveLinear,
        [&] {
            if (!controls || !wrapper) return;
            // The stretch from present is undone before the frame is set, because a frame assigned
            // under a scale would not give the intended bounds.
            wrapper->setTransform(platform::AffineTransform::identity());
            const auto home = controls->superview();
            // The controls' frame is relative to their superview while the waves sit in the
            // container, so it is converted first.
            wrapper->setFrame(home ? home->convertRectToView(controls->frame(), container.get()) : controls->frame());
        },
        finished);
}
