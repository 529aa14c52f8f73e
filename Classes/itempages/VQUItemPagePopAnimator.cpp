/*
 * Slides the leaving page off the right edge while the page below comes in from the left, either
 * on a timer or under a pan from the left edge. The pan handler sets interactive_ and tells the
 * delegate; animateTransition reads that flag and, for a pan, stores the closure that later pan
 * changes use to place the pages. The outcome of the pan then plays the remaining distance and
 * completes the transition.
 */
#include "Classes/itempages/VQUItemPagePopAnimator.h"

#include "Classes/itempages/VQUItemPageChoreography.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace {
constexpr unsigned kPopAnimatorLinearCurve = 3u << 16;
}

std::shared_ptr<VQUItemPagePopAnimator> VQUItemPagePopAnimator::init() {
    auto animator = std::make_shared<VQUItemPagePopAnimator>();
    animator->popGesture_ = std::make_shared<platform::GestureRecognizer>(platform::GestureKind::Pan);
    animator->popGesture_->setEdges(platform::RectEdgeLeft);
    // The animator owns the recognizer, which owns this action; a strong capture would keep all of
    // them alive in a cycle.
    std::weak_ptr<VQUItemPagePopAnimator> weakAnimator = animator;
    animator->popGesture_->setAction([weakAnimator](platform::GestureRecognizer& recognizer) {
        if (auto self = weakAnimator.lock()) self->gestureHandler(recognizer);
    });
    return animator;
}

void VQUItemPagePopAnimator::gestureHandler(platform::GestureRecognizer& recognizer) {
    switch (recognizer.state()) {
    case platform::GestureState::Began:
        // Set before the delegate is told, so that a pop started from that call already takes the
        // interactive branch.
        interactive_ = true;
        if (auto delegate = delegate_.lock()) delegate->transitionControllerInteractionDidStart(*this);
        // The pages already follow the distance the pan had to go to begin.
        [[fallthrough]];
    case platform::GestureState::Changed: {
        const auto view = recognizer.view();
        const double width = view ? view->bounds().width() : 0;
        // Without a view the width stays 0 and the division is skipped. A pan of 80 across 320
        // gives 0.25.
        if (width > 0) updateInteractiveTransition(recognizer.translationInView().x / width);
        if (isRunning() && placeViews_) placeViews_(percentComplete());
        break;
    }
    case platform::GestureState::Ended:
    case platform::GestureState::Cancelled: {
        const bool cancelled = recognizer.state() == platform::GestureState::Cancelled;
        if (VQUItemPageChoreography::popShouldFinish(percentComplete(), recognizer.velocityInView().x, cancelled))
            finishInteractiveTransition();
        else
            cancelInteractiveTransition();
        // Cleared once the outcome is decided, so that a later pop without a pan runs on the
        // timer.
        interactive_ = false;
        break;
    }
    default: break;
    }
}

void VQUItemPagePopAnimator::animateTransition(platform::ViewControllerContextTransitioning& context) {
    const auto& container = context.containerView();
    const auto& to = context.toViewController();
    const auto& from = context.fromViewController();
    if (!container || !to || !from) {
        // With nothing to animate, the transition is ended at once as not completed instead of
        // being left open.
        context.completeTransition(false);
        return;
    }
    const platform::Rect final = container->bounds();
    const auto toView = to->view();
    const auto fromView = from->view();
    // The same position as place(0), so the first step does not jump.
    toView->setFrame({final.x() - 200, final.y(), final.width(), final.height()});
    // Index 0 puts it beneath the page that is leaving.
    container->insertSubview(toView, 0);
    auto transition = context.shared_from_this();
    // Holds the transition strongly, so that it lives until the animation's end reports back. A
    // cancelled pop restores the upper page and takes the lower one out again.
    auto finish = [transition, toView, fromView, final](bool completed) {
        if (transition->isCompleted()) return; // the navigation ended it already
        if (!completed) {
            fromView->setFrame(final);
            toView->removeFromSuperview();
        }
        transition->completeTransition(completed);
    };
    const double width = container->bounds().width();
    // The page below slides in from 200 points to the left as the page leaves off the right edge.
    std::weak_ptr<platform::ViewControllerContextTransitioning> running = transition;
    auto place = [running, toView, fromView, final, width](double share) {
        // Nothing moves once the navigation has ended the transition.
        if (auto context = running.lock(); !context || context->isCompleted()) return;
        toView->setFrame({final.x() - 200 * (1 - share), final.y(), final.width(), final.height()});
        // For a container 320 wide at x 0 the centre runs from 160 to 480: at share 0.5 it is 320,
        // while the lower page stands at -100.
        fromView->setCenter({final.midX() + (width * 1.5 - final.midX()) * share, fromView->center().y});
    };
    if (interactive_) {
        // The pan moves the pages; its outcome takes them the rest of the way, or back.
        placeViews_ = place;
        std::weak_ptr<VQUItemPagePopAnimator> weakSelf = weak_from_this();
        startInteraction([weakSelf, place, finish](bool completed) {
            auto self = weakSelf.lock();
            // If the animator is gone, the share is taken as already at its end value, so the
            // remaining part below is 0.
            const double share = self ? self->percentComplete() : (completed ? 1 : 0);
            // Pan changes can no longer move the pages once the closing animation takes over.
            if (self) self->placeViews_ = nullptr;
            // The duration shrinks with the distance left: finishing from 0.6 takes 0.35 * 0.4 =
            // 0.14 seconds, going back from 0.2 takes 0.07.
            const double rest = completed ? 1 - share : share;
            platform::View::animateWithDuration(
                0.35 * rest, 0, kPopAnimatorLinearCurve, [place, completed] { place(completed ? 1 : 0); },
                [finish, completed](bool) { finish(completed); });
        });
        return;
    }
    // Without a pan there is nothing to cancel, so the end reports completion whatever flag the
    // animation passes.
    platform::View::animateWithDuration(
        transitionDuration(&context), 0, 0, [place] { place(1); }, [finish](bool) { finish(true); });
}
