/*
 * Shows alerts and full-window overlays as child view controllers above a root view controller. An
 * alert request either fills the single shown_ slot and gets its views at once, or joins waiting_
 * with no views until its turn. Dismissing or holding the shown alert empties the slot, and
 * showNextAlert then fills it with the first waiting alert that is not held. Overlays form a
 * separate stack in which presenting one hides the one below and dismissing the top one reveals it
 * again. State changes happen immediately; the animated flag puts off completions and, on
 * dismissal, the removal of views by 0.2 seconds.
 */
#include "Classes/app/VQUWindowViewController.h"

#include "Classes/net/VQLApplicationNotifications.h"
#include "Classes/ui/VQUTaskProgressAlertViewController.h"
#include "Classes/ui/VQUWindowOverlayController.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/BackKeyDismissal.h"
#include "platform/ui/Color.h"
#include "platform/ui/Control.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenTrace.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>

using platform::Point;
using platform::Rect;
using platform::Size;
using platform::View;
using platform::ViewControllerPtr;

namespace {

// A weak reference shared by the getter and setter below, so registering a controller here does
// not keep it alive.
std::weak_ptr<VQUWindowViewController>& appWide() {
    static std::weak_ptr<VQUWindowViewController> controller;
    return controller;
}

// Runs now, or after the animation's duration on the main queue.
void afterAnimation(bool animated, std::function<void()> work) {
    // Without animation the work runs before this function returns, so a caller's completion may
    // run inside the call that passed it in. Callers must have their own state settled before
    // reaching here.
    if (!animated) return work();
    platform::DispatchQueue::main()->after(VQUWindowViewController::kAnimationDuration, std::move(work));
}

// A null controller fails the cast and comes back as null, so callers need no check of their own.
ViewControllerPtr topOf(const ViewControllerPtr& controller) {
    if (auto navigation = std::dynamic_pointer_cast<platform::NavigationController>(controller))
        return navigation->topViewController();
    return controller;
}

// Outside a navigation controller only one level of presentation is followed: if A presents B and
// B presents C, the answer for A is B.
ViewControllerPtr visibleOf(const ViewControllerPtr& controller) {
    if (!controller) return nullptr;
    if (auto navigation = std::dynamic_pointer_cast<platform::NavigationController>(controller))
        return navigation->visibleViewController();
    if (auto presented = controller->presentedViewController()) return presented;
    return controller;
}

// The holder of one overlay above the window. An overlay with a cancellation policy decides each
// touch: the overlay takes it or it reaches what lies below, and it may dismiss the overlay, once,
// after the touch has found its view. Other overlays take every touch on them.
class OverlayContainer : public View {
public:
    OverlayContainer(Rect frame, std::shared_ptr<VQUWindowViewControllerOverlay> overlay, std::function<void()> dismiss)
        : View(frame), overlay_(std::move(overlay)), dismiss_(std::move(dismiss)) {}

    platform::ViewPtr hitTest(Point point) override {
        // Without rules the ordinary search applies, so the overlay's own subviews can be found.
        if (!overlay_) return View::hitTest(point);
        // This path does not go through View::hitTest, so it has to make these checks itself. The
        // hidden check matters because presentOverlay hides the overlay below the top one, which
        // must not answer touches or dismiss itself while covered.
        if (isHidden() || !isUserInteractionEnabled() || !pointInside(point)) return nullptr;
        const auto disposition = overlay_->dispositionOfTouchAtPoint(point);
        // The dismissal is queued because it removes this view from its parent, which must not
        // happen while the parent is still searching its subviews. The flag is set first, so a
        // second hit test that arrives before the queue runs does not queue another dismissal.
        if (disposition.dismisses && !dismissing_) {
            dismissing_ = true;
            platform::DispatchQueue::main()->async(dismiss_);
        }
        // A taken touch lands on the container itself, not on a subview of the overlay; null lets
        // the search go on to the views below.
        return disposition.takenByOverlay ? shared_from_this() : nullptr;
    }

private:
    // Null for an overlay without rules, which selects the ordinary hit test.
    std::shared_ptr<VQUWindowViewControllerOverlay> overlay_;
    std::function<void()> dismiss_;
    // Stays set once raised; presentOverlay makes a new container each time, so an overlay shown
    // again starts with it false.
    bool dismissing_ = false;
};

} // namespace

std::shared_ptr<VQUWindowViewController> VQUWindowViewController::initWithRootViewController(const ViewControllerPtr& root) {
    auto controller = std::make_shared<VQUWindowViewController>();
    controller->root_ = root;
    // First half of adopting the root; loadView completes it with didMoveToParentViewController
    // once the root's view is in place.
    if (root) controller->addChildViewController(root);
    auto& center = platform::NotificationCenter::defaultCenter();
    // The controller owns the observer, so a strong capture in its callback would form a cycle and
    // keep the controller alive for good.
    std::weak_ptr<VQUWindowViewController> weak = controller;
    controller->timeoutObserver_ = platform::ScopedObserver(
        center, center.addObserver(kAppSessionTimedOutNotification, nullptr, [weak](const platform::Notification&) {
            if (auto self = weak.lock()) self->dismissAllOverlays();
        }));
    return controller;
}

// Null before a controller is registered and after the registered one has been destroyed.
std::shared_ptr<VQUWindowViewController> VQUWindowViewController::appWideWindowViewController() { return appWide().lock(); }

void VQUWindowViewController::setAppWideWindowViewController(const std::shared_ptr<VQUWindowViewController>& controller) {
    appWide() = controller;
}

void VQUWindowViewController::loadView() {
    ViewController::loadView();
    if (root_) {
        auto rootView = root_->view();
        rootView->setFrame(view()->bounds());
        view()->addSubview(rootView);
        root_->didMoveToParentViewController(this);
    }
}

// Waiting alerts need nothing here: they have no container and are placed against the current
// bounds when their turn comes.
void VQUWindowViewController::viewWillLayoutSubviews() {
    if (root_) root_->view()->setFrame(view()->bounds());
    for (auto& overlay : overlays_) overlay.container->setFrame(view()->bounds());
    if (shown_) place(*shown_, true);
}

// Held alerts are included, since they stay in waiting_. An alert fading out is not, because it
// has already left shown_.
std::vector<ViewControllerPtr> VQUWindowViewController::allAlerts() const {
    std::vector<ViewControllerPtr> alerts;
    if (shown_) alerts.push_back(shown_->controller);
    for (const auto& a : waiting_) alerts.push_back(a.controller);
    return alerts;
}

void VQUWindowViewController::presentAlertViewController(const ViewControllerPtr& alert, Size size,
                                                         std::weak_ptr<VQUWindowViewControllerAlertDelegate> delegate,
                                                         bool animated, Completion completion, int cancellationPolicy,
                                                         bool shouldAutoRepositionToCenterOnRotation) {
    // A null alert, or one already shown, waiting or held, is dropped without running its
    // completion.
    if (!alert || isAlertViewControllerPresent(alert)) return;
    Alert entry{alert,
                size,
                std::nullopt,
                std::move(delegate),
                cancellationPolicy,
                shouldAutoRepositionToCenterOnRotation,
                animated,
                std::move(completion),
                nullptr,
                nullptr};
    // The entry keeps its completion until it is put on screen. If it is dismissed while still
    // waiting, that completion is never run.
    if (shown_) {
        waiting_.push_back(std::move(entry));
        return;
    }
    // Stored before presenting, because present fills in the container and backdrop of the stored
    // entry, which dismissal and layout later read.
    shown_ = std::move(entry);
    present(*shown_);
}

void VQUWindowViewController::presentAlertViewControllerInRect(const ViewControllerPtr& alert, Rect rect, const View* fromView,
                                                               std::weak_ptr<VQUWindowViewControllerAlertDelegate> delegate,
                                                               bool animated, Completion completion, int cancellationPolicy,
                                                               bool shouldAutoRepositionToCenterOnRotation) {
    if (!alert || isAlertViewControllerPresent(alert)) return;
    // Converted now and not when the alert is shown, so a queued alert keeps the window position
    // of this moment and the raw fromView pointer is not needed later. For example, (10, 20, 100,
    // 50) in an untransformed view at (5, 60) becomes (15, 80, 100, 50).
    Rect inWindow = fromView ? fromView->convertRectToView(rect, view().get()) : rect;
    Alert entry{alert,
                inWindow.size,
                inWindow,
                std::move(delegate),
                cancellationPolicy,
                shouldAutoRepositionToCenterOnRotation,
                animated,
                std::move(completion),
                nullptr,
                nullptr};
    if (shown_) {
        waiting_.push_back(std::move(entry));
        return;
    }
    shown_ = std::move(entry);
    present(*shown_);
}

void VQUWindowViewController::present(Alert& alert) {
    // The task progress alert shows work under way while the user carries on with the screen:
    // only it lets touches beside it through, and leaves the back key to the screens.
    if (std::dynamic_pointer_cast<VQUTaskProgressAlertViewController>(alert.controller)) {
        presentContainer(alert);
        return;
    }
    // The control is transparent and spans the window, so it takes touches beside the alert
    // whatever the policy; handleTapOutsideAlert then decides whether a tap dismisses.
    auto backdrop = std::make_shared<platform::Control>(view()->bounds());
    backdrop->setBackgroundColor(platform::Color::clearColor());
    // This controller holds the backdrop through shown_ and its view, so a strong capture in the
    // tap action would be a cycle.
    std::weak_ptr<VQUWindowViewController> weakSelf = std::static_pointer_cast<VQUWindowViewController>(shared_from_this());
    backdrop->addTarget(
        backdrop.get(),
        [weakSelf](platform::Control&) {
            if (auto self = weakSelf.lock()) self->handleTapOutsideAlert();
        },
        platform::ControlEventTouchUpInside);
    alert.backdrop = backdrop;
    // Added before the alert's container so that it lies beneath it; the other way round it would
    // cover the alert and take the touches meant for its buttons.
    view()->addSubview(alert.backdrop);
    armBackKey(alert.controller);
    presentContainer(alert);
}

// Builds the box that rounds and clips the alert's view, then adopts the controller: it is added
// as a child first, and told it has moved only when its view is in the box and placed. The alert
// appears at once; animated only delays the completion.
void VQUWindowViewController::presentContainer(Alert& alert) {
    alert.container = std::make_shared<View>();
    alert.container->setCornerRadius(kAlertCornerRadius);
    // Without clipping, the alert's square view would show past the rounded corners.
    alert.container->setClipsToBounds(true);
    view()->addSubview(alert.container);
    // Overlays stay above alerts.
    for (auto& overlay : overlays_) view()->bringSubviewToFront(overlay.container);
    addChildViewController(alert.controller);
    auto alertView = alert.controller->view();
    alert.container->addSubview(alertView);
    // Passing false for relayout makes place use the requested rectangle, if there is one.
    place(alert, false);
    alert.controller->didMoveToParentViewController(this);
    platform::ScreenTrace::screenShown(platform::ScreenTrace::Way::Presented, *alert.controller);
    // Moved to a local because the alert parameter refers to the contents of shown_, which may be
    // gone or belong to another alert when the delayed work runs.
    auto completion = std::move(alert.completion);
    afterAnimation(alert.animated, [completion] {
        if (completion) completion();
    });
}

void VQUWindowViewController::armBackKey(const ViewControllerPtr& alert) {
    std::weak_ptr<VQUWindowViewController> weakSelf = std::static_pointer_cast<VQUWindowViewController>(shared_from_this());
    std::weak_ptr<platform::ViewController> weakAlert = alert;
    // Both captures are weak, so the handler keeps neither controller alive. The test inside
    // ignores a press unless this same alert is still the one shown.
    platform::BackKeyDismissal::setOverlayHandler(alert, [weakSelf, weakAlert] {
        auto self = weakSelf.lock();
        auto shown = weakAlert.lock();
        if (!self || !shown || !self->shown_ || self->shown_->controller != shown) return;
        // Only the tap-outside policy lets the key dismiss the alert. Under any other policy the
        // handler registers itself again, so the next press is answered here too.
        if (self->shown_->policy == CancellationPolicyTapOutside)
            self->handleTapOutsideAlert();
        else
            self->armBackKey(shown);
    });
}

// Centred in whole points, or first where it was asked to be; a re-layout (rotation) centres
// only an alert that asked for it.
void VQUWindowViewController::place(Alert& alert, bool relayout) {
    // An alert without a container is not on screen and has nothing to place.
    if (!alert.container) return;
    Rect bounds = view()->bounds();
    // Comes before the early return below: the backdrop must follow the window's size even when
    // the alert itself stays where it is.
    if (alert.backdrop) alert.backdrop->setFrame(bounds);
    if (relayout && !alert.autoReposition) return;
    // Rounding down keeps the origin on whole points. A 270 by 180 alert in a 375 by 667 window
    // gets x = floor(52.5) = 52 and y = floor(243.5) = 243.
    Rect frame = alert.rect && !relayout
                     ? *alert.rect
                     : Rect(std::floor((bounds.width() - alert.size.width) / 2),
                            std::floor((bounds.height() - alert.size.height) / 2), alert.size.width, alert.size.height);
    alert.container->setFrame(frame);
    // The alert's view sits inside the container, so its origin is zero whatever the container's
    // position.
    alert.controller->view()->setFrame(Rect(0, 0, frame.width(), frame.height()));
}

void VQUWindowViewController::dismissAlertViewController(const ViewControllerPtr& alert, bool animated, Completion completion) {
    if (!alert) return;
    // An alert still waiting or held has no views to fade, so it is finished at once even when
    // animated is true; its completion and delegate are still called.
    auto queued = std::find_if(waiting_.begin(), waiting_.end(), [&](const Alert& a) { return a.controller == alert; });
    if (queued != waiting_.end()) {
        Alert entry = std::move(*queued);
        waiting_.erase(queued);
        finishDismissal(std::move(entry), std::move(completion));
        return;
    }
    if (!shown_ || shown_->controller != alert) return;
    // The slot is emptied before the fade, so from here the alert no longer counts as present. An
    // alert presented during those 0.2 seconds goes on screen directly, ahead of those waiting,
    // and showNextAlert then leaves it there.
    Alert entry = std::move(*shown_);
    shown_.reset();
    // The back key and the touches are the screens' again as soon as the alert starts to go.
    platform::BackKeyDismissal::setOverlayHandler(alert, nullptr);
    if (entry.backdrop) {
        entry.backdrop->removeFromSuperview();
        entry.backdrop.reset();
    }
    // Out of sight as it starts to go: an alert that emptied itself (its last task done) would
    // otherwise stand as a bare box until its removal.
    if (animated && entry.container) {
        platform::View::animateWithDuration(kAnimationDuration, [container = entry.container] { container->setAlpha(0); });
    }
    // Held strongly on purpose: the controller must last until the delayed work has removed the
    // views and called the completion and delegate.
    auto self = std::static_pointer_cast<VQUWindowViewController>(shared_from_this());
    afterAnimation(animated, [self, entry = std::move(entry), completion = std::move(completion)]() mutable {
        self->finishDismissal(std::move(entry), std::move(completion));
    });
}

// Takes the entry by value, since it has already been removed from shown_ or waiting_. Only an
// entry that was on screen has a container to tear down.
void VQUWindowViewController::finishDismissal(Alert alert, Completion completion) {
    if (alert.container) {
        // Asked for again while it went (a progress alert given a new task), it stays where that
        // put it.
        const bool askedAgain = isAlertViewControllerPresent(alert.controller);
        if (!askedAgain) alert.controller->willMoveToParentViewController(nullptr);
        // If the alert was presented again during the fade, its view already sits in a newer
        // container and must not be pulled out of it.
        if (alert.controller->view()->superview() == alert.container) alert.controller->view()->removeFromSuperview();
        if (!askedAgain) alert.controller->removeFromParentViewController();
        alert.container->removeFromSuperview();
    }
    if (alert.backdrop) alert.backdrop->removeFromSuperview();
    if (completion) completion();
    // The next alert is tried last, so if the completion or delegate presents one of its own, that
    // one takes the empty slot and the queue keeps waiting.
    if (auto delegate = alert.delegate.lock()) delegate->didDismissAlertViewController(alert.controller);
    showNextAlert();
}

// Does nothing while an alert is shown, so callers may call it freely. Held entries are passed
// over but keep their place: with A held, then B and C waiting, B is shown and A stays first.
void VQUWindowViewController::showNextAlert() {
    if (shown_) return;
    auto next = std::find_if(waiting_.begin(), waiting_.end(), [](const Alert& a) { return !a.held; });
    if (next == waiting_.end()) return;
    shown_ = std::move(*next);
    waiting_.erase(next);
    present(*shown_);
}

// An alert that is only waiting is just marked. A shown one loses its views immediately, but its
// entry keeps the size, position, policy and delegate with which present can show it again.
void VQUWindowViewController::holdAlertViewController(const ViewControllerPtr& alert) {
    if (!alert) return;
    for (auto& a : waiting_)
        if (a.controller == alert) a.held = true;
    if (!shown_ || shown_->controller != alert) return;
    Alert entry = std::move(*shown_);
    shown_.reset();
    // Cleared before another alert can be shown, so the back key no longer answers for the one
    // stepping back.
    platform::BackKeyDismissal::setOverlayHandler(alert, nullptr);
    if (entry.backdrop) entry.backdrop->removeFromSuperview();
    entry.backdrop.reset();
    if (entry.container) {
        alert->willMoveToParentViewController(nullptr);
        if (alert->view()->superview() == entry.container) alert->view()->removeFromSuperview();
        alert->removeFromParentViewController();
        entry.container->removeFromSuperview();
        // The rest of the class takes a null container to mean off screen, so resizing or
        // dismissing a held alert must not find the old one.
        entry.container.reset();
    }
    entry.held = true;
    // First in line once released: it was on screen before those waiting.
    waiting_.push_front(std::move(entry));
    showNextAlert();
}

// The alert returns at once if the slot is empty; otherwise it waits for the shown alert to go.
// Its place in the queue does not change.
void VQUWindowViewController::releaseAlertViewController(const ViewControllerPtr& alert) {
    for (auto& a : waiting_)
        if (a.controller == alert) a.held = false;
    showNextAlert();
}

void VQUWindowViewController::resizeAlertViewController(const ViewControllerPtr& alert, Size size, bool shouldReposition,
                                                        bool animated, Completion completion) {
    Alert* entry = shown_ && shown_->controller == alert ? &*shown_ : nullptr;
    for (auto& a : waiting_)
        if (a.controller == alert) entry = &a;
    // For an alert neither shown nor waiting, the completion is not run.
    if (!entry) return;
    // Stored even when the alert is off screen, so that centring it later uses the new size.
    entry->size = size;
    if (entry->container) {
        if (shouldReposition) {
            // Dropping the requested rectangle makes place centre the alert. Passing false for
            // relayout gets it past the autoReposition test, so this works for alerts that do not
            // recentre on rotation as well.
            entry->rect.reset();
            place(*entry, false);
        } else {
            // The top-left corner stays put: a container at (52, 243) of 270 by 180, resized to
            // 270 by 220, remains at (52, 243) and grows downwards.
            Rect frame = entry->container->frame();
            entry->container->setFrame(Rect(frame.origin, size));
            entry->controller->view()->setFrame(Rect(0, 0, size.width, size.height));
        }
    }
    // The new frame is already set; animated only postpones the completion.
    afterAnimation(animated, [completion = std::move(completion)] {
        if (completion) completion();
    });
}

bool VQUWindowViewController::isAlertViewControllerPresent(const ViewControllerPtr& alert) const {
    auto alerts = allAlerts();
    return alert && std::find(alerts.begin(), alerts.end(), alert) != alerts.end();
}

// Waiting and held alerts do not count, and the result is null while the last alert fades out.
ViewControllerPtr VQUWindowViewController::topAlertViewController() const { return shown_ ? shown_->controller : nullptr; }

void VQUWindowViewController::handleTapOutsideAlert() {
    // Backdrop taps and the back key both end up here, so this test also covers an alert that went
    // away before the event arrived.
    if (!shown_ || shown_->policy != CancellationPolicyTapOutside) return;
    auto alert = shown_->controller;
    // Locked once and kept by the completion below, so the delegate that hears will-dismiss still
    // exists to hear did-dismiss after the fade.
    auto delegate = shown_->delegate.lock();
    int policy = shown_->policy;
    if (delegate) delegate->alertViewControllerWillDismissByCancellationPolicy(alert, policy);
    dismissAlertViewController(alert, true, [delegate, alert, policy] {
        if (delegate) delegate->alertViewControllerDidDismissByCancellationPolicy(alert, policy);
    });
}

void VQUWindowViewController::presentOverlay(const ViewControllerPtr& overlay, bool animated,
                                             const std::optional<std::string>& userDefaultsKeyDrivingTutorial,
                                             Completion completion) {
    if (!overlay) return;
    // An overlay already in the stack is first taken out, at once, so that it appears only once
    // and comes back on top; for a new one this does nothing.
    dismissOverlay(overlay, false, nullptr);
    registerUserDefaultsKeyDrivingTutorial(userDefaultsKeyDrivingTutorial);
    if (!overlays_.empty()) overlays_.back().container->setHidden(true);
    auto policed = std::dynamic_pointer_cast<VQUWindowOverlayController>(overlay);
    // Null for a controller of another class, which gives the container its ordinary hit test.
    std::shared_ptr<VQUWindowViewControllerOverlay> rules = policed ? policed->overlay() : nullptr;
    std::weak_ptr<VQUWindowViewController> weakSelf = std::static_pointer_cast<VQUWindowViewController>(shared_from_this());
    std::weak_ptr<platform::ViewController> weakOverlay = overlay;
    // The container stores this action and this controller owns the container, so the references
    // back to the controller and the overlay are weak. It does nothing if either has gone by the
    // time the queued call runs.
    auto dismissByPolicy = [weakSelf, weakOverlay, rules] {
        auto self = weakSelf.lock();
        auto controller = weakOverlay.lock();
        if (!self || !controller || !rules) return;
        auto delegate = rules->delegate();
        // Read once before the dismissal, so that both delegate calls report the same policy.
        const unsigned long policy = rules->cancellationPolicy();
        if (delegate) delegate->overlayWillDismissByCancellationPolicy(*rules, policy);
        self->dismissOverlay(controller, true, [delegate, rules, policy] {
            if (delegate) delegate->overlayDidDismissByCancellationPolicy(*rules, policy);
        });
    };
    Overlay entry{overlay, std::make_shared<OverlayContainer>(view()->bounds(), rules, std::move(dismissByPolicy))};
    view()->addSubview(entry.container);
    addChildViewController(overlay);
    overlay->view()->setFrame(entry.container->bounds());
    entry.container->addSubview(overlay->view());
    overlay->didMoveToParentViewController(this);
    overlays_.push_back(std::move(entry));
    afterAnimation(animated, [completion = std::move(completion)] {
        if (completion) completion();
    });
}

// Works for an overlay anywhere in the stack. The entry leaves the stack immediately, while its
// views stay until the delay is over.
void VQUWindowViewController::dismissOverlay(const ViewControllerPtr& overlay, bool animated, Completion completion) {
    auto it = std::find_if(overlays_.begin(), overlays_.end(), [&](const Overlay& o) { return o.controller == overlay; });
    if (it == overlays_.end()) return;
    Overlay entry = std::move(*it);
    overlays_.erase(it);
    // Whichever overlay is now last becomes visible straight away, before the dismissed one's
    // views are removed in the animated case.
    if (!overlays_.empty()) overlays_.back().container->setHidden(false);
    // The captured entry keeps the overlay's controller and container alive until they are
    // detached, as the stack no longer holds them.
    afterAnimation(animated, [entry = std::move(entry), completion = std::move(completion)] {
        entry.controller->willMoveToParentViewController(nullptr);
        entry.controller->view()->removeFromSuperview();
        entry.controller->removeFromParentViewController();
        entry.container->removeFromSuperview();
        if (completion) completion();
    });
}

ViewControllerPtr VQUWindowViewController::topOverlay() const {
    return overlays_.empty() ? nullptr : overlays_.back().controller;
}

// Takes overlays from the top down. Without animation each call shortens the stack before
// returning, which is what ends the loop. Alerts are left as they are.
void VQUWindowViewController::dismissAllOverlays() {
    while (!overlays_.empty()) dismissOverlay(overlays_.back().controller, false, nullptr);
}

// Looks at the root alone; alerts and overlays do not affect the answer.
ViewControllerPtr VQUWindowViewController::vq_topViewController() const { return topOf(root_); }

// A shown alert takes precedence over the root; overlays are not considered.
ViewControllerPtr VQUWindowViewController::vq_visibleViewController() const {
    if (shown_) return visibleOf(shown_->controller);
    return visibleOf(root_);
}
