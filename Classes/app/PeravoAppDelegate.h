#pragma once

#include "Classes/app/PeravoLaunchStep.h"
#include "Classes/app/VarnelloController.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/ApplicationDelegate.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {
class Window;
}
class PeravoAppServerClient;
class VQUWindowViewController;

// The application delegate: runs the launch sequence and re-broadcasts the life cycle as the
// application's own notifications. Main thread.
class PeravoAppDelegate : public platform::ApplicationDelegate,
                          public VarnelloControllerDelegate,
                          public std::enable_shared_from_this<PeravoAppDelegate> {
public:
    static constexpr const char* kCurrentRunTypeKey = "current_run_type";
    // The version the previous launch ran, to tell an update from a fresh install.
    static constexpr const char* kLastRunVersionKey = "last_run_app_version";
    static constexpr const char* kBackgroundTimeoutKey = "background_timeout";
    static constexpr const char* kSocialDidMigrateKey = "Social.didMigrate";
    static constexpr const char* kVQFacebookAccountHandleOpenURLNotificationCompleted =
        "kVQFacebookAccountHandleOpenURLNotificationCompleted";
    // A background time-out of this many minutes or more never ends the session.
    static constexpr double kNeverTimeOutMinutes = 999999;

    static std::shared_ptr<PeravoAppDelegate> sharedInstance();
    static void resetForTesting();

    // Writes "current_run_type" (0 nothing stored, 1 another version, 2 the same) and stores
    // this version for the next launch; returns the run type.
    static int recordRunType(platform::UserDefaults& defaults, const std::string& version);

    bool didFinishLaunchingWithOptions(platform::ApplicationHost& application, const platform::Dictionary& options) override;
    void willResignActive(platform::ApplicationHost& application) override;
    void didBecomeActive(platform::ApplicationHost& application) override;
    void didEnterBackground(platform::ApplicationHost& application) override;
    void willEnterForeground(platform::ApplicationHost& application) override;
    void willTerminate(platform::ApplicationHost& application) override;
    // The application's own links go to the central controller.
    bool openURL(platform::ApplicationHost& application, const std::string& url) override;

    // Pops the root navigation controller to its root.
    void varnelloControllerDidRequestNewSearch(VarnelloController& controller) override;

    // The first-launch permission page, which the settings area installs: the audio step runs it
    // after setting up audio. None: nothing is shown.
    static void setPermissionPreScreenPresenter(std::function<void()> presenter);
    // The account screens' configuration fetch, which their area installs; none: nothing is fetched.
    static void setRegistrationUIConfigurationFetcher(std::function<void()> fetcher);
    // The assistant's voice, made afresh whenever the audio pipeline is rebuilt; the assistant
    // installs it. None: nothing to reset.
    static void setSpeechSynthesizerReset(std::function<void()> reset);
    // What listens when the launch finds the user's setting "search_on_startup" on, run once the
    // launched application is first active (its audio is only then set up); the interactive
    // launch installs it. None: a launch never listens.
    static void setLaunchListener(std::function<void()> listen);
    // The permission page is done: the home screen may run its deferred intro.
    void dismissLaunchScreen() { launchScreenDismissed_ = true; }
    bool isLaunchScreenDismissed() const { return launchScreenDismissed_; }

    std::shared_ptr<platform::Window> window() const { return window_; }
    // The window's root: the app-wide window controller over the root navigation controller.
    std::shared_ptr<VQUWindowViewController> windowViewController() const { return windowViewController_; }
    int runType() const { return runType_; }
    // The steps the last launch ran, in order.
    const std::vector<PeravoLaunchStep>& completedLaunchSteps() const { return completedSteps_; }

    // The signed-in account's cookies, kept across launches; a command that syncs without
    // launching opens them too.
    static void openCookieJar();

private:
    using Step = std::pair<PeravoLaunchStep, std::function<void()>>;
    std::vector<Step> launchSteps();

    static void setUpSocialNetworks();
    static bool offerURLToSocialNetworks(const std::string& url);
    static void setAccountsBaseURL();
    void openUserLog();
    void registerAndMigrateDefaults();
    static void setApplicationUserAgentInfo();
    void makeWindow();
    void buildRootControllers();
    static void configureServerClient(PeravoAppServerClient& client);
    void setUpAudio();
    static std::function<void()>& permissionPreScreenPresenter();
    static std::function<void()>& registrationUIConfigurationFetcher();
    static std::function<void()>& speechSynthesizerReset();
    static std::function<void()>& launchListener();
    void postDidLaunch();
    bool sessionTimedOut(platform::Date now) const;

    std::shared_ptr<platform::Window> window_;
    std::shared_ptr<VQUWindowViewController> windowViewController_;
    int runType_ = 0;
    bool launchScreenDismissed_ = false;
    bool becameActiveOnce_ = false;
    std::vector<PeravoLaunchStep> completedSteps_;
    std::optional<platform::Date> backgroundSince_;
    // Each new session document lets the mini player's dismissal hint show again.
    platform::ScopedObserver sessionRefreshObserver_;
    // As the platform last told it; the audio manager asks from its own thread.
    std::atomic<platform::ApplicationState> applicationState_{platform::ApplicationState::Inactive};
};
