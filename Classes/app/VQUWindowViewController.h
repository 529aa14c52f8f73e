#pragma once

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ViewController.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class View;
}

// What the window controller tells about an alert it dismisses; every call is optional.
class VQUWindowViewControllerAlertDelegate {
public:
    virtual ~VQUWindowViewControllerAlertDelegate() = default;
    virtual void alertViewControllerWillDismissByCancellationPolicy(const platform::ViewControllerPtr& alert, int policy) {}
    virtual void alertViewControllerDidDismissByCancellationPolicy(const platform::ViewControllerPtr& alert, int policy) {}
    virtual void didDismissAlertViewController(const platform::ViewControllerPtr& alert) {}
};

// The application-wide window controller: its root fills the window; above it, one alert at a
// time in a rounded container (the others wait in order) and full-window overlays, the last
// shown on top. An alert holds the screen: a touch beside it, or the back key, answers it by its
// cancellation policy and reaches nothing below (the task progress alert alone lets both
// through). Main thread.
class VQUWindowViewController : public platform::ViewController {
public:
    enum CancellationPolicy : int { CancellationPolicyNone = 0, CancellationPolicyTapOutside = 1 };
    static constexpr double kAlertCornerRadius = 6;
    static constexpr double kAnimationDuration = 0.2;
    using Completion = std::function<void()>;

    static std::shared_ptr<VQUWindowViewController> initWithRootViewController(const platform::ViewControllerPtr& root);
    // The one the launch made, while it lives.
    static std::shared_ptr<VQUWindowViewController> appWideWindowViewController();
    static void setAppWideWindowViewController(const std::shared_ptr<VQUWindowViewController>& controller);

    std::string className() const override { return "VQUWindowViewController"; }
    const platform::ViewControllerPtr& rootViewController() const { return root_; }

    // Centred in the window (whole points), or in `rect` (in `fromView`'s coordinates when given).
    void presentAlertViewController(const platform::ViewControllerPtr& alert, platform::Size size,
                                    std::weak_ptr<VQUWindowViewControllerAlertDelegate> delegate, bool animated,
                                    Completion completion, int cancellationPolicy,
                                    bool shouldAutoRepositionToCenterOnRotation = true);
    void presentAlertViewControllerInRect(const platform::ViewControllerPtr& alert, platform::Rect rect,
                                          const platform::View* fromView,
                                          std::weak_ptr<VQUWindowViewControllerAlertDelegate> delegate, bool animated,
                                          Completion completion, int cancellationPolicy,
                                          bool shouldAutoRepositionToCenterOnRotation);
    // Removes the alert (after 0.2 s when animated), runs the completion, then tells the delegate.
    // An alert it does not hold is ignored.
    void dismissAlertViewController(const platform::ViewControllerPtr& alert, bool animated, Completion completion);
    void resizeAlertViewController(const platform::ViewControllerPtr& alert, platform::Size size, bool shouldReposition,
                                   bool animated, Completion completion);
    // The alert steps back, out of sight and still held (its delegate hears nothing), behind the
    // alerts that come after it, until it is released or dismissed: an alert waiting on a flow
    // that shows alerts of its own shows them instead of hiding them behind it.
    void holdAlertViewController(const platform::ViewControllerPtr& alert);
    // A held alert comes back once no other is shown.
    void releaseAlertViewController(const platform::ViewControllerPtr& alert);
    bool isAlertViewControllerPresent(const platform::ViewControllerPtr& alert) const;
    // An alert of the class (or a subclass) on screen or waiting.
    template <typename T>
    bool isAlertViewControllerTypePresent() const {
        for (const auto& a : allAlerts())
            if (std::dynamic_pointer_cast<T>(a)) return true;
        return false;
    }
    platform::ViewControllerPtr topAlertViewController() const;
    // A tap outside the shown alert: under the tap-outside policy it is dismissed, the delegate
    // hearing will-dismiss, the dismissal, did-dismiss, then didDismissAlertViewController.
    void handleTapOutsideAlert();

    void presentOverlay(const platform::ViewControllerPtr& overlay, bool animated,
                        const std::optional<std::string>& userDefaultsKeyDrivingTutorial, Completion completion);
    // An overlay not shown is ignored and its completion not called.
    void dismissOverlay(const platform::ViewControllerPtr& overlay, bool animated, Completion completion);
    platform::ViewControllerPtr topOverlay() const;
    void registerUserDefaultsKeyDrivingTutorial(const std::optional<std::string>&) {}

    platform::ViewControllerPtr vq_topViewController() const;
    platform::ViewControllerPtr vq_visibleViewController() const;

    void loadView() override;
    void viewWillLayoutSubviews() override;

private:
    struct Alert {
        platform::ViewControllerPtr controller;
        platform::Size size;
        std::optional<platform::Rect> rect;
        std::weak_ptr<VQUWindowViewControllerAlertDelegate> delegate;
        int policy = CancellationPolicyNone;
        bool autoReposition = true;
        bool animated = false;
        Completion completion;
        std::shared_ptr<platform::View> container;
        // Across the window under the alert: a touch beside the alert reaches nothing below.
        std::shared_ptr<platform::View> backdrop;
        // Stepped back (holdAlertViewController): it waits, and the next alert shows before it.
        bool held = false;
    };
    struct Overlay {
        platform::ViewControllerPtr controller;
        std::shared_ptr<platform::View> container;
    };

    std::vector<platform::ViewControllerPtr> allAlerts() const;
    void present(Alert& alert);
    // The alert's box, centred or where it was asked to be, and its screen trace.
    void presentContainer(Alert& alert);
    void place(Alert& alert, bool relayout);
    // The back key answers the alert on screen as a touch beside it does; an alert that only its
    // own buttons close keeps the key from the screens below.
    void armBackKey(const platform::ViewControllerPtr& alert);
    void finishDismissal(Alert alert, Completion completion);
    void showNextAlert();
    void dismissAllOverlays();

    platform::ViewControllerPtr root_;
    std::optional<Alert> shown_;
    std::deque<Alert> waiting_;
    std::vector<Overlay> overlays_;
    platform::ScopedObserver timeoutObserver_;
};
