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
    std::weak_ptr<VQUItemPagePopAnimator> weakAnimator = animator;
    animator->popGesture_->setAction([weakAnimator](platform::GestureRecognizer& recognizer) {
        if (auto self = weakAnimator.lock()) self->gestureHandler(recognizer);
    });
    return animator;
}

void VQUItemPagePopAnimator::gestureHandler(platform::GestureRecognizer& recognizer) {
    switch (recognizer.state()) {
    case platform::GestureState::Began:
        interactive_ = true;
        if (auto delegate = delegate_.lock()) delegate->transitionControllerInteractionDidStart(*this);
        break;
    case platform::GestureState::Changed: {
        const auto view = recognizer.view();
        const double width = view ? view->bounds().width() : 0;
        if (width > 0) updateInteractiveTransition(recognizer.translationInView().x / width);
        break;
    }
    case platform::GestureState::Ended:
    case platform::GestureState::Cancelled: {
        const bool cancelled = recognizer.state() == platform::GestureState::Cancelled;
        if (VQUItemPageChoreography::popShouldFinish(percentComplete(), recognizer.velocityInView().x, cancelled))
            finishInteractiveTransition();
        else
            cancelInteractiveTransition();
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
        context.completeTransition(false);
        return;
    }
    const platform::Rect final = container->bounds();
    const auto toView = to->view();
    const auto fromView = from->view();
    toView->setFrame({final.x() - 200, final.y(), final.width(), final.height()});
    container->insertSubview(toView, 0);
    auto transition = context.shared_from_this();
    auto finish = [transition, toView, fromView, final](bool completed) {
        if (!completed) {
            fromView->setFrame(final);
            toView->removeFromSuperview();
        }
        transition->completeTransition(completed);
    };
    const double width = container->bounds().width();
    auto move = [toView, fromView, final, width] {
        toView->setFrame(final);
        fromView->setCenter({width * 1.5, fromView->center().y});
    };
    if (interactive_) {
        // The gesture decides: the views land where it leaves them, on its outcome.
        startInteraction([move, finish](bool completed) {
            if (completed) platform::View::animateWithDuration(0.35 * 0.5, 0, kPopAnimatorLinearCurve, move);
            finish(completed);
        });
        return;
    }
    platform::View::animateWithDuration(transitionDuration(&context), 0, 0, move, [finish](bool) { finish(true); });
}
