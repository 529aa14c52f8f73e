/*
 * Declares the implementation of the connect task's service interface that is backed by the
 * application itself. Its overrides look up shared objects on demand, and the only state an
 * instance holds is its tagged alerts. Showing and dismissing an alert by tag must therefore go
 * through the same instance.
 */
#pragma once

#include "Classes/ui/VQUConnectToSpotifyServices.h"
#include "platform/ui/AlertView.h"

#include <map>
#include <memory>

// The connect task's reach into the running application: the own account and its sign-in flow,
// the session's streaming account manager, the app-wide window's alerts, the global task
// progress group and the event log. Main thread.
class VQUSessionConnectToSpotifyServices : public VQUConnectToSpotifyServices {
public:
    bool isOwnAccountLoggedIn() override;
    void doCreateSignInFlowWithoutIntroScreen(bool createAccount, std::function<void()> completion) override;
    // errorCode can be empty on failure too, for instance when the session has no account manager.
    void attemptLogin(std::function<void(bool success, std::optional<long> errorCode)> completion) override;
    bool isStreamingAccountLoggedIn() override;
    bool isPremiumUser() override;
    // Without a window only the delegate's didDismiss is called; completion is not.
    void presentAlertViewController(const platform::ViewControllerPtr& controller, platform::Size size,
                                    AlertDelegate alertDelegate, std::function<void()> completion) override;
    void dismissAlertViewController(const platform::ViewControllerPtr& controller, bool animated,
                                    std::function<void()> completion) override;
    bool isAlertViewControllerPresent(const platform::ViewControllerPtr& controller) override;
    void showAlert(const std::string& title, const std::string& message, const std::string& cancelButtonTitle, long tag,
                   std::function<void(long buttonIndex)> dismissed) override;
    void dismissAlert(long tag, bool animated) override;
    // Returns an empty string when no progress group exists, otherwise the identifier to give to
    // removeTaskProgressWithIdentifier.
    std::string addTaskProgress(long taskProgressType) override;
    void removeTaskProgressWithIdentifier(const std::string& identifier) override;
    void logUiEvent(const std::string& page, const std::string& element, const std::string& impression,
                    const std::string& itemIdentifierType, const platform::Dictionary& extra) override;
    void enterFrontPage() override;
    void setProfileAttribute(const std::string& value, const std::string& attribute) override;

private:
    // Maps a tag to the latest alert shown with it. An entry can be expired, so it has to be
    // locked and tested before use.
    std::map<long, std::weak_ptr<platform::AlertView>> alerts_;
};
