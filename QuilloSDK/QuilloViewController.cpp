/*
 * Puts a screen into a parent controller as a child that covers its view, and takes it out again.
 * Presenting attaches the screen first and then runs the opening step, which a subclass may
 * override; an animated dismissal runs the closing step first and detaches in its completion. An
 * override of a step therefore has to call its completion, or the caller is never told and a
 * closing screen stays attached.
 */
#include "QuilloSDK/QuilloViewController.h"

#include "platform/ui/ScreenTrace.h"

void QuilloViewController::addAsOverlay(const std::shared_ptr<platform::ViewController>& parent) {
    auto parentView = parent->view();
    // The parent's bounds, not its frame, because a subview is placed in its parent's own
    // coordinates.
    view()->setFrame(parentView->bounds());
    parentView->addSubview(view());
    parent->addChildViewController(shared_from_this());
    didMoveToParentViewController(parent.get());
    view()->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    // An overlay is a screen of its own, though no presentation shows it.
    platform::ScreenTrace::screenShown(platform::ScreenTrace::Way::Presented, *this);
}

void QuilloViewController::presentAsOverlayInViewController(const std::shared_ptr<platform::ViewController>& parent,
                                                            const std::shared_ptr<platform::View>& fromView,
                                                            Completion completion) {
    addAsOverlay(parent);
    presentFromView(fromView, std::move(completion));
}

void QuilloViewController::presentAsOverlayInViewController(const std::shared_ptr<platform::ViewController>& parent,
                                                            platform::Point fromPoint, Completion completion) {
    addAsOverlay(parent);
    presentFromPoint(fromPoint, std::move(completion));
}

void QuilloViewController::dismissAsOverlayAnimated(bool animated, Completion completion) {
    if (!animated) return removeOverlay(completion);
    // The strong pointer keeps the screen alive until the closing step completes. The screen must
    // already be owned by a shared_ptr, as shared_from_this requires.
    auto self = std::static_pointer_cast<QuilloViewController>(shared_from_this());
    dismissWithCompletionHandler([self, completion] { self->removeOverlay(completion); });
}

void QuilloViewController::removeOverlay(const Completion& completion) {
    willMoveToParentViewController(nullptr);
    removeFromParentViewController();
    if (isViewLoaded()) view()->removeFromSuperview();
    // Called last, when the screen has left both the controller and the view hierarchy.
    if (completion) completion();
}

void QuilloViewController::presentFromView(const std::shared_ptr<platform::View>&, Completion completion) {
    if (completion) completion();
}

void QuilloViewController::presentFromPoint(platform::Point, Completion completion) {
    if (completion) completion();
}

void QuilloViewController::dismissWithCompletionHandler(Completion completion) {
    if (completion) completion();
}
