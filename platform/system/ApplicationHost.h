#pragma once

#include "platform/foundation/Value.h"
#include "platform/system/ApplicationDelegate.h"

#include <cstddef>
#include <memory>

namespace platform {

// Runs an application without a display: it drives the delegate through launch, activation,
// background, foreground and termination in the order the platform does, keeps the
// application state and posts the platform's notification after each delegate call. Calls that
// make no sense in the current state (background twice, anything after termination) do
// nothing. Main thread only.
class ApplicationHost {
public:
    explicit ApplicationHost(std::shared_ptr<ApplicationDelegate> delegate);
    ~ApplicationHost();
    ApplicationHost(const ApplicationHost&) = delete;
    ApplicationHost& operator=(const ApplicationHost&) = delete;

    const std::shared_ptr<ApplicationDelegate>& delegate() const { return delegate_; }
    ApplicationState applicationState() const { return state_; }
    bool isLaunched() const { return launched_; }
    bool isTerminated() const { return terminated_; }

    // Finishes launching, then becomes active. False when the delegate refused the launch.
    bool launch(const Dictionary& options = {});
    void resignActive();    // active -> inactive (an alert, a call)
    void becomeActive();    // inactive -> active
    void enterBackground(); // resigns first when active
    void enterForeground(); // background -> inactive -> active
    // Goes through resign and background as needed, then will-terminate.
    void terminate();
    // Hands a URL to the launched application; false when it declined or cannot take it now.
    bool openURL(const std::string& url);

    // The state of the host that launched last, for code with no host at hand (a library inside
    // the application); Active while none has launched. Main thread.
    static ApplicationState sharedApplicationState();
    // A system question (a permission alert) over the host that launched last: it resigns while
    // the alert shows and becomes active again once answered. A host not active stays as it is.
    static void systemAlertWillShow();
    static void systemAlertDidEnd();
    static void resetForTesting();
    // Whether the screen is kept on (the system's idle timer off), as a player playing wants.
    static void setIdleTimerDisabled(bool disabled);
    static bool isIdleTimerDisabled();
    // Whether the lock-screen controls reach the application.
    static void beginReceivingRemoteControlEvents();
    static void endReceivingRemoteControlEvents();
    static bool isReceivingRemoteControlEvents();

    // Runs whatever is due on the main run loop until nothing is left; returns how many ran.
    static std::size_t runPendingMainLoopWork();

private:
    bool usable() const;
    void setState(ApplicationState state);

    std::shared_ptr<ApplicationDelegate> delegate_;
    ApplicationState state_ = ApplicationState::Inactive;
    bool launched_ = false;
    bool terminated_ = false;
    bool resignedForSystemAlert_ = false;
};

} // namespace platform
