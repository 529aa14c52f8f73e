#pragma once

#include "platform/foundation/Value.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// What the connect task needs from the rest of the application: the user's own account and the
// sign-in flow, the streaming account manager, the window controller's alerts, the shared task
// progress group and the event log. The application shell supplies these once the account,
// window-controller and logging pieces exist; tests supply fakes.
class VQUConnectToSpotifyServices {
public:
    virtual ~VQUConnectToSpotifyServices() = default;

    // The user's own account (an own-account controller made for the task).
    virtual bool isOwnAccountLoggedIn() = 0;
    virtual void doCreateSignInFlowWithoutIntroScreen(bool createAccount, std::function<void()> completion) = 0;

    // The streaming account manager: authorisation outside the application; the completion
    // gets the success flag and, on failure, the error code.
    virtual void attemptLogin(std::function<void(bool success, std::optional<long> errorCode)> completion) = 0;
    virtual bool isStreamingAccountLoggedIn() = 0;
    virtual bool isPremiumUser() = 0;

    // The window controller's alerts, closing on a tap outside them. The alert delegate's two
    // calls: before an alert closes by a tap outside it, and after it has closed in any way.
    struct AlertDelegate {
        std::function<void()> willDismissByCancellationPolicy;
        std::function<void()> didDismiss;
    };
    virtual void presentAlertViewController(const platform::ViewControllerPtr& controller, platform::Size size,
                                            AlertDelegate alertDelegate, std::function<void()> completion) = 0;
    virtual void dismissAlertViewController(const platform::ViewControllerPtr& controller, bool animated,
                                            std::function<void()> completion) = 0;
    virtual bool isAlertViewControllerPresent(const platform::ViewControllerPtr& controller) = 0;

    // A plain alert with one cancel button; dismissed reports the button index.
    virtual void showAlert(const std::string& title, const std::string& message, const std::string& cancelButtonTitle, long tag,
                           std::function<void(long buttonIndex)> dismissed) = 0;
    virtual void dismissAlert(long tag, bool animated) = 0;

    // The shared task progress group.
    virtual std::string addTaskProgress(long taskProgressType) = 0;
    virtual void removeTaskProgressWithIdentifier(const std::string& identifier) = 0;

    // The event log.
    virtual void logUiEvent(const std::string& page, const std::string& element, const std::string& impression,
                            const std::string& itemIdentifierType, const platform::Dictionary& extra) = 0;
    virtual void enterFrontPage() = 0;
    virtual void setProfileAttribute(const std::string& value, const std::string& attribute) = 0;
};
