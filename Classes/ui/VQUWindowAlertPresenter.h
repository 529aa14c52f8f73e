#pragma once

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// Told about an app-wide alert's dismissal; both calls optional.
class VQUAlertViewControllerDelegate {
public:
    virtual ~VQUAlertViewControllerDelegate() = default;
    virtual void alertViewControllerWillDismissByCancellationPolicy(platform::ViewController&, bool) {}
    virtual void didDismissAlertViewController(platform::ViewController&) {}
};

// What the app-wide window controller offers the UI foundation for its alerts: the window
// controller of the application shell implements it, and the UI assistant hands it out.
class VQUWindowAlertPresenter {
public:
    using Completion = std::function<void()>;
    virtual ~VQUWindowAlertPresenter() = default;

    // Centred in the window with its coordinates rounded down, re-centred on rotation.
    virtual void presentAlertViewController(const platform::ViewControllerPtr& controller, platform::Size size,
                                            std::weak_ptr<VQUAlertViewControllerDelegate> alertDelegate, bool animated,
                                            Completion completion, bool cancellationPolicy) = 0;
    // In the rectangle, converted from fromView when there is one.
    virtual void presentAlertViewControllerInRect(const platform::ViewControllerPtr& controller, platform::Rect rect,
                                                  const platform::ViewPtr& fromView,
                                                  std::weak_ptr<VQUAlertViewControllerDelegate> alertDelegate, bool animated,
                                                  Completion completion, bool cancellationPolicy,
                                                  bool shouldAutoRepositionToCenterOnRotation) = 0;
    virtual bool isAlertViewControllerPresent(const platform::ViewControllerPtr& controller) const = 0;
    virtual void dismissAlertViewController(const platform::ViewControllerPtr& controller, bool animated,
                                            Completion completion) = 0;
    virtual void resizeAlertViewController(const platform::ViewControllerPtr& controller, platform::Size size,
                                           bool shouldReposition, bool animated, Completion completion) = 0;

    // Overlays (coach marks) above everything in the window controller's view.
    virtual platform::ViewPtr windowView() const = 0;
    virtual void presentOverlay(const platform::ViewControllerPtr& overlay, bool animated,
                                const std::optional<std::string>& userDefaultsKeyDrivingTutorial, Completion completion) = 0;
    // An overlay not shown is ignored and its completion not called.
    virtual void dismissOverlay(const platform::ViewControllerPtr& overlay, bool animated, Completion completion) = 0;
    // The overlay shown last and still up; none by default.
    virtual platform::ViewControllerPtr topOverlay() const { return nullptr; }
};
