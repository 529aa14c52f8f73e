/*
 * Passes alert and overlay calls on to a window controller that it holds weakly; once that is
 * gone, commands do nothing and queries answer false or null. The two sides have different
 * delegate interfaces, so each alert presented gets a DelegateBridge that translates the window's
 * callbacks for the alert's own delegate. The adapter keeps the bridge in bridges_ until the
 * dismissal callback, since the window is handed only a weak pointer. Overlays pass through
 * without a bridge.
 */
#include "Classes/app/VQUWindowAlertPresenterAdapter.h"

#include "platform/ui/View.h"

using platform::ViewControllerPtr;

namespace {

// The adapter's callers know only on and off, so true becomes TapOutside. On the way back the
// bridge turns any policy other than None into true, and the two directions agree.
int windowPolicy(bool cancellationPolicy) {
    return cancellationPolicy ? VQUWindowViewController::CancellationPolicyTapOutside
                              : VQUWindowViewController::CancellationPolicyNone;
}

} // namespace

// Both pointers are weak. The adapter owns the bridge, so a strong pointer back to it would make a
// cycle, and a delegate that has gone away just misses its callbacks.
class VQUWindowAlertPresenterAdapter::DelegateBridge : public VQUWindowViewControllerAlertDelegate {
public:
    DelegateBridge(std::weak_ptr<VQUAlertViewControllerDelegate> delegate, std::weak_ptr<VQUWindowAlertPresenterAdapter> owner)
        : delegate_(std::move(delegate)), owner_(std::move(owner)) {}

    void alertViewControllerWillDismissByCancellationPolicy(const ViewControllerPtr& alert, int policy) override {
        if (auto delegate = delegate_.lock())
            delegate->alertViewControllerWillDismissByCancellationPolicy(
                *alert, policy != VQUWindowViewController::CancellationPolicyNone);
    }
    void didDismissAlertViewController(const ViewControllerPtr& alert) override {
        // The window controller holds this bridge while calling, so forgetting it here is safe.
        if (auto owner = owner_.lock()) owner->forget(alert.get());
        // Comes after the forgetting on purpose of order: a delegate that presents the same alert
        // again from here stores a new bridge under the same key, and forgetting afterwards would
        // throw that one away.
        if (auto delegate = delegate_.lock()) delegate->didDismissAlertViewController(*alert);
    }

private:
    std::weak_ptr<VQUAlertViewControllerDelegate> delegate_;
    std::weak_ptr<VQUWindowAlertPresenterAdapter> owner_;
};

// The adapter has to be owned by a shared_ptr, as here. bridgeFor relies on weak_from_this, which
// is empty otherwise, and the bridges would then never be forgotten.
std::shared_ptr<VQUWindowAlertPresenterAdapter>
VQUWindowAlertPresenterAdapter::adapterForWindowViewController(const std::shared_ptr<VQUWindowViewController>& controller) {
    auto adapter = std::make_shared<VQUWindowAlertPresenterAdapter>();
    adapter->window_ = controller;
    return adapter;
}

std::weak_ptr<VQUWindowViewControllerAlertDelegate>
VQUWindowAlertPresenterAdapter::bridgeFor(const ViewControllerPtr& controller,
                                          std::weak_ptr<VQUAlertViewControllerDelegate> delegate) {
    auto bridge = std::make_shared<DelegateBridge>(std::move(delegate), weak_from_this());
    // The key is the controller's address, with one bridge for each alert. A second bridge for the
    // same controller would destroy the first while the window still refers to it weakly, so both
    // present methods look for a held alert before they come here. The entry is made before the
    // window is called, so callbacks during the presentation already reach the delegate.
    bridges_[controller.get()] = bridge;
    return bridge;
}

void VQUWindowAlertPresenterAdapter::presentAlertViewController(const ViewControllerPtr& controller, platform::Size size,
                                                                std::weak_ptr<VQUAlertViewControllerDelegate> alertDelegate,
                                                                bool animated, Completion completion, bool cancellationPolicy) {
    // Locked once for the whole call, so the window cannot go away between the check and the
    // presentation.
    auto window = window_.lock();
    // An alert already held keeps its first delegate, as the window controller ignores the repeat.
    if (!window || !controller || window->isAlertViewControllerPresent(controller)) return;
    window->presentAlertViewController(controller, size, bridgeFor(controller, std::move(alertDelegate)), animated,
                                       std::move(completion), windowPolicy(cancellationPolicy));
}

void VQUWindowAlertPresenterAdapter::presentAlertViewControllerInRect(const ViewControllerPtr& controller, platform::Rect rect,
                                                                      const platform::ViewPtr& fromView,
                                                                      std::weak_ptr<VQUAlertViewControllerDelegate> alertDelegate,
                                                                      bool animated, Completion completion,
                                                                      bool cancellationPolicy,
                                                                      bool shouldAutoRepositionToCenterOnRotation) {
    auto window = window_.lock();
    // The check has to come before bridgeFor, which would replace the bridge of an alert already
    // held. On this early return the completion is not run.
    if (!window || !controller || window->isAlertViewControllerPresent(controller)) return;
    // The window gets a raw view pointer, null when no view was given; the caller's shared pointer
    // keeps the view alive for the length of this call.
    window->presentAlertViewControllerInRect(controller, rect, fromView.get(), bridgeFor(controller, std::move(alertDelegate)),
                                             animated, std::move(completion), windowPolicy(cancellationPolicy),
                                             shouldAutoRepositionToCenterOnRotation);
}

bool VQUWindowAlertPresenterAdapter::isAlertViewControllerPresent(const ViewControllerPtr& controller) const {
    auto window = window_.lock();
    return window && window->isAlertViewControllerPresent(controller);
}

void VQUWindowAlertPresenterAdapter::dismissAlertViewController(const ViewControllerPtr& controller, bool animated,
                                                                Completion completion) {
    // The bridge is not dropped here, because it still has to carry the window's dismissal
    // callback, which then forgets it. Without a window the completion is not run.
    if (auto window = window_.lock()) window->dismissAlertViewController(controller, animated, std::move(completion));
}

// The alert keeps the bridge it was presented with, so a resize leaves bridges_ alone.
void VQUWindowAlertPresenterAdapter::resizeAlertViewController(const ViewControllerPtr& controller, platform::Size size,
                                                               bool shouldReposition, bool animated, Completion completion) {
    if (auto window = window_.lock())
        window->resizeAlertViewController(controller, size, shouldReposition, animated, std::move(completion));
}

// Callers must expect null, as the adapter does not keep the window alive.
platform::ViewPtr VQUWindowAlertPresenterAdapter::windowView() const {
    auto window = window_.lock();
    return window ? window->view() : nullptr;
}

// The defaults key is passed on without being read here. No delegate takes part, so there is
// nothing to store in bridges_ or to forget when the overlay goes.
void VQUWindowAlertPresenterAdapter::presentOverlay(const ViewControllerPtr& overlay, bool animated,
                                                    const std::optional<std::string>& userDefaultsKeyDrivingTutorial,
                                                    Completion completion) {
    if (auto window = window_.lock())
        window->presentOverlay(overlay, animated, userDefaultsKeyDrivingTutorial, std::move(completion));
}

void VQUWindowAlertPresenterAdapter::dismissOverlay(const ViewControllerPtr& overlay, bool animated, Completion completion) {
    if (auto window = window_.lock()) window->dismissOverlay(overlay, animated, std::move(completion));
}

ViewControllerPtr VQUWindowAlertPresenterAdapter::topOverlay() const {
    auto window = window_.lock();
    return window ? window->topOverlay() : nullptr;
}
