#pragma once

#include "Classes/app/VQUWindowViewController.h"
#include "Classes/ui/VQUWindowAlertPresenter.h"

#include <map>
#include <memory>

// Lets the user-interface foundation present its alerts on the application's window controller:
// it forwards each call, turning the foundation's delegate and cancellation flag into the window
// controller's own. The window controller is held weakly (the launch owns it); calls after it
// is gone do nothing. Main thread.
class VQUWindowAlertPresenterAdapter : public VQUWindowAlertPresenter,
                                       public std::enable_shared_from_this<VQUWindowAlertPresenterAdapter> {
public:
    static std::shared_ptr<VQUWindowAlertPresenterAdapter>
    adapterForWindowViewController(const std::shared_ptr<VQUWindowViewController>& controller);

    std::shared_ptr<VQUWindowViewController> windowViewController() const { return window_.lock(); }

    void presentAlertViewController(const platform::ViewControllerPtr& controller, platform::Size size,
                                    std::weak_ptr<VQUAlertViewControllerDelegate> alertDelegate, bool animated,
                                    Completion completion, bool cancellationPolicy) override;
    void presentAlertViewControllerInRect(const platform::ViewControllerPtr& controller, platform::Rect rect,
                                          const platform::ViewPtr& fromView,
                                          std::weak_ptr<VQUAlertViewControllerDelegate> alertDelegate, bool animated,
                                          Completion completion, bool cancellationPolicy,
                                          bool shouldAutoRepositionToCenterOnRotation) override;
    bool isAlertViewControllerPresent(const platform::ViewControllerPtr& controller) const override;
    void dismissAlertViewController(const platform::ViewControllerPtr& controller, bool animated, Completion completion) override;
    void resizeAlertViewController(const platform::ViewControllerPtr& controller, platform::Size size, bool shouldReposition,
                                   bool animated, Completion completion) override;
    platform::ViewPtr windowView() const override;
    void presentOverlay(const platform::ViewControllerPtr& overlay, bool animated,
                        const std::optional<std::string>& userDefaultsKeyDrivingTutorial, Completion completion) override;
    void dismissOverlay(const platform::ViewControllerPtr& overlay, bool animated, Completion completion) override;
    platform::ViewControllerPtr topOverlay() const override;

private:
    class DelegateBridge;

    // The window controller holds its delegates weakly: the bridge for each alert lives here
    // until the alert is dismissed.
    std::weak_ptr<VQUWindowViewControllerAlertDelegate> bridgeFor(const platform::ViewControllerPtr& controller,
                                                                  std::weak_ptr<VQUAlertViewControllerDelegate> delegate);
    void forget(const platform::ViewController* controller) { bridges_.erase(controller); }

    std::weak_ptr<VQUWindowViewController> window_;
    std::map<const platform::ViewController*, std::shared_ptr<DelegateBridge>> bridges_;
};
