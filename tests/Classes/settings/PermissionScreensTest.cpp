#include "Classes/app/AppShellTestFixture.h"
#include "Classes/app/PeravoAppDelegate.h"
#include "Classes/app/VQUWindowViewController.h"
#include "Classes/settings/PermissionPrescreenAlertViewController.h"
#include "Classes/settings/SettingsInstaller.h"
#include "Classes/settings/VQUMicrophonePermissionRequestViewController.h"
#include "Classes/settings/VQUPermissionsAlertViewController.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "tests/support/LoggedEvents.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/AudioSession.h"
#include "platform/system/ApplicationDelegate.h"
#include "platform/system/ApplicationHost.h"
#include "platform/system/LocationManager.h"
#include "platform/system/UserNotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

using platform::LocationAuthorizationStatus;

namespace {

// Presents the page on a bare root controller, so "the page has closed" can be read as root_
// having no presented controller.
class PermissionPageTest : public ::testing::Test {
protected:
    PermissionPageTest() {
        platform::AlertView::resetForTesting();
        platform::UserNotificationCenter::resetForTesting();
        platform::LocationManager::resetForTesting();
        // Undetermined is the state in which the system can still put its microphone question.
        // With Granted or Denied the matter would be settled before the page asked, and the answer
        // set on the next line would play no part.
        platform::AudioSession::sharedInstance().setRecordPermission(platform::RecordPermission::Undetermined);
        platform::AudioSession::sharedInstance().setPermissionRequestAnswer(true);
        window_ = std::make_shared<platform::Window>(platform::Rect(0, 0, 375, 667));
        window_->setRootViewController(root_);
        window_->makeKeyAndVisible();
        root_->presentViewController(page_, false);
        // Presentation and layout are finished here, so a test can use the page's switches and
        // button at once.
        settle();
    }
    // Both objects are shared by the whole process, so counts and answers left by one test would
    // reach the next.
    ~PermissionPageTest() override {
        platform::UserNotificationCenter::resetForTesting();
        platform::LocationManager::resetForTesting();
    }
    // Drains before laying out, so that the layout pass sees the views as the queued work left
    // them.
    void settle() {
        env_.drain();
        window_->layoutIfNeeded();
    }
    // The location request gives up on the test clock when no fix comes.
    bool finished() {
        // Each poll moves the clock by one before draining, so a timer that falls due in this step
        // has taken effect when the presented controller is read. Calling this therefore changes
        // state; it is not a plain query.
        env_.advance(1);
        settle();
        return !root_->presentedViewController();
    }
    // Keeps the order of logging and any repeats, so positions in the result can be compared as
    // "earlier" and "later" and std::count gives the number of times an element was logged.
    std::vector<std::string> elements() {
        std::vector<std::string> found;
        for (const auto& event : events_.all()) found.push_back(event["uiElement"]);
        return found;
    }

    // Members are built in this order and before the constructor body, so root_ and page_ already
    // exist when the body resets the shared objects. The environment comes first and is therefore
    // destroyed last, after the page and window that run under it.
    platform::TestEnvironment env_;
    testsupport::LoggedEvents events_;
    std::shared_ptr<platform::Window> window_;
    std::shared_ptr<platform::ViewController> root_ = std::make_shared<platform::ViewController>();
    std::shared_ptr<VQUPermissionsAlertViewController> page_ = std::make_shared<VQUPermissionsAlertViewController>();
};

} // namespace

TEST_F(PermissionPageTest, AsksForEverythingInOrderThenCloses) {
    platform::LocationManager::setPromptAnswer(LocationAuthorizationStatus::AuthorizedWhenInUse);
    // The session is shared and may have been activated before, so the test compares against this
    // starting count and not against zero.
    const int activations = platform::AudioSession::sharedInstance().activationCount();
    page_->requestAvailablePermissions();
    ASSERT_TRUE(env_.runUntil([&] { return finished(); }));
    EXPECT_TRUE(PeravoAppDelegate::sharedInstance()->isLaunchScreenDismissed());
    EXPECT_TRUE(
        platform::UserDefaults::standardUserDefaults().boolForKey(VQUPermissionsAlertViewController::kHasRequestedMicPermKey));
    // Waited for separately, because the page having closed does not show that the audio has been
    // set up too.
    EXPECT_TRUE(env_.runUntil([&] { // the granted microphone sets the audio up
        env_.drain();
        return platform::AudioSession::sharedInstance().activationCount() > activations;
    }));
    EXPECT_EQ(platform::UserNotificationCenter::currentNotificationCenter().authorizationRequestCount(), 1u);
    EXPECT_EQ(platform::UserNotificationCenter::currentNotificationCenter().remoteRegistrationCount(), 1u);
    EXPECT_EQ(platform::LocationManager::promptCount(), 1);
    const auto logged = elements();
    // Gives the position of the first match, or logged.size() when there is none. The left name of
    // a comparison must therefore have been logged for it to hold: positions 0 and 2 pass as 0 <
    // 2, while a missing left name gives the largest possible value and fails.
    const auto at = [&](const char* element) { return std::find(logged.begin(), logged.end(), element) - logged.begin(); };
    EXPECT_LT(at("microphoneAllow"), at("preScreenPushAllow"));
    EXPECT_LT(at("preScreenPushAllow"), at("preScreenLocationAllow"));
    EXPECT_EQ(std::count(logged.begin(), logged.end(), "preScreenPushDontAllow"), 0); // the answer is logged, not the question
    EXPECT_FALSE(page_->button()->isEnabled());
}

// One tap on each of the three rows turns it off. The page then explains itself in an alert before
// it asks, and the microphone is the only permission still asked for.
TEST_F(PermissionPageTest, MicrophoneOffExplainsFirstThenStillAsks) {
    page_->permissionTap(0);
    page_->permissionTap(1);
    page_->permissionTap(2);
    EXPECT_FALSE(page_->switches()[1]->isHighlighted());
    platform::AudioSession::sharedInstance().setPermissionRequestAnswer(false);
    const int activations = platform::AudioSession::sharedInstance().activationCount();
    page_->requestAvailablePermissions();
    auto alerts = platform::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    // Checked while the alert is up: nothing has been requested behind it.
    EXPECT_EQ(platform::UserNotificationCenter::currentNotificationCenter().authorizationRequestCount(), 0u);
    // The sequence waits for this tap; only then does the microphone question go out and get the
    // refusal set above.
    alerts[0]->tapButton(0);
    ASSERT_TRUE(env_.runUntil([&] { return finished(); }));
    EXPECT_FALSE(
        platform::UserDefaults::standardUserDefaults().boolForKey(VQUPermissionsAlertViewController::kHasRequestedMicPermKey));
    // boolForKey also gives false for a key that was never stored. The object must be present as
    // well, which tells "asked and refused" from "not asked yet"; the launch test below relies on
    // the same difference.
    EXPECT_FALSE(platform::UserDefaults::standardUserDefaults()
                     .objectForKey(VQUPermissionsAlertViewController::kHasRequestedMicPermKey)
                     .isNull());
    EXPECT_EQ(platform::UserNotificationCenter::currentNotificationCenter().authorizationRequestCount(), 0u);
    EXPECT_EQ(platform::LocationManager::promptCount(), 0);
    // One more drain lets late work run, so the unchanged activation count is not just read too
    // early.
    env_.drain();
    EXPECT_EQ(platform::AudioSession::sharedInstance().activationCount(), activations); // no audio set-up
    EXPECT_TRUE(PeravoAppDelegate::sharedInstance()->isLaunchScreenDismissed());
    const auto logged = elements();
    EXPECT_NE(std::find(logged.begin(), logged.end(), "microphoneDontAllow"), logged.end());
}

// Denied is already an answer, so the page must skip the location prompt and still reach its end.
TEST_F(PermissionPageTest, ADecidedLocationIsNotAskedAgain) {
    platform::LocationManager::setAuthorizationStatus(LocationAuthorizationStatus::Denied);
    page_->requestAvailablePermissions();
    ASSERT_TRUE(env_.runUntil([&] { return finished(); }));
    EXPECT_EQ(platform::LocationManager::promptCount(), 0);
}

TEST_F(PermissionPageTest, TheLocationQuestionResignsTheApplicationUntilAnswered) {
    struct ActivityRecorder : platform::ApplicationDelegate {
        std::vector<std::string> calls;
        void willResignActive(platform::ApplicationHost&) override { calls.push_back("resign"); }
        void didBecomeActive(platform::ApplicationHost&) override { calls.push_back("active"); }
    };
    auto recorder = std::make_shared<ActivityRecorder>();
    // The host reports activity changes to the recorder, so it has to exist and be launched before
    // the question is put.
    platform::ApplicationHost host(recorder);
    ASSERT_TRUE(host.launch());
    // Launching makes activity calls of its own; dropping them leaves those caused by the
    // question.
    recorder->calls.clear();
    platform::LocationManager::setPromptAnswer(LocationAuthorizationStatus::AuthorizedWhenInUse);
    bool done = false;
    // Calls the single step directly, so the test waits for its completion callback and not for
    // the page to close.
    page_->requestLocationPermission([&] { done = true; });
    ASSERT_TRUE(env_.runUntil([&] {
        env_.advance(1);
        settle();
        return done;
    }));
    // Compares the whole list, so a second resign, a missing return or the reverse order would
    // fail.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"resign", "active"}));
    EXPECT_EQ(host.applicationState(), platform::ApplicationState::Active);
    EXPECT_EQ(platform::LocationManager::promptCount(), 1);
}

// With size 100 by 40 and a corner radius of 4, the outline starts at (4, 0), just past the top
// left corner. The top right corner bends around (100, 0) and ends at (100, 4). Ten elements fit
// one move, four edges, four curves and a close.
TEST_F(PermissionPageTest, ButtonBorderIsARoundedRectangle) {
    auto layer = VQUPermissionsAlertViewController::buttonBorder({100, 40});
    ASSERT_TRUE(layer->path());
    const auto& elements = layer->path()->elements();
    ASSERT_EQ(elements.size(), 10u);
    EXPECT_EQ(elements[0].points[0], (platform::Point{4, 0}));
    EXPECT_EQ(elements[2].points[0], (platform::Point{100, 0})); // the control point
    EXPECT_EQ(elements[2].points[1], (platform::Point{100, 4}));
}

// Here the prescreen is an alert held by the window controller, not a presented controller, so
// shown() looks at the top alert.
class PermissionAlertTest : public ::testing::Test {
protected:
    PermissionAlertTest() {
        platform::UserNotificationCenter::resetForTesting();
        platform::LocationManager::resetForTesting();
        window_ = std::make_shared<platform::Window>(platform::Rect(0, 0, 375, 667));
        windowController_ = VQUWindowViewController::initWithRootViewController(std::make_shared<platform::ViewController>());
        // Code that looks up the app-wide window controller gets the same one that present() uses
        // and shown() reads.
        VQUWindowViewController::setAppWideWindowViewController(windowController_);
        window_->setRootViewController(windowController_);
        window_->makeKeyAndVisible();
    }
    // Type 0 leads to the notification question and type 1 to the location question, as the tests
    // below show. The log is cleared after the drain, so events from the presentation itself are
    // not counted and each call starts from zero.
    std::shared_ptr<PermissionPrescreenAlertViewController> present(std::int32_t type) {
        auto alert = PermissionPrescreenAlertViewController::initWithAlertType(type);
        windowController_->presentAlertViewController(alert, VQUIAppearanceFactory::permissionPreScreenAlertSize(), {}, false, {},
                                                      VQUWindowViewController::CancellationPolicyNone);
        env_.drain();
        events_.clear();
        return alert;
    }
    // Moves the clock and drains first, giving a closing alert time to go; true means one is still
    // up.
    bool shown() {
        env_.advance(1);
        env_.drain();
        return windowController_->topAlertViewController() != nullptr;
    }

    platform::TestEnvironment env_;
    testsupport::LoggedEvents events_;
    std::shared_ptr<platform::Window> window_;
    std::shared_ptr<VQUWindowViewController> windowController_;
};

TEST_F(PermissionAlertTest, CloseDeclineAndAcceptLogZeroOneAndThreeEvents) {
    present(0)->closeButtonPressed();
    EXPECT_EQ(events_.all().size(), 0u);
    EXPECT_FALSE(shown());

    present(0)->declineButtonPressed();
    ASSERT_EQ(events_.all().size(), 1u);
    EXPECT_EQ(events_.all()[0]["uiElement"], "preScreenPushDontAllow");
    EXPECT_FALSE(shown());

    auto location = present(1);
    EXPECT_FALSE(location->titleLabel()->text().empty());
    location->acceptButtonPressed();
    EXPECT_EQ(events_.all().size(), 3u);
    EXPECT_FALSE(shown());
    // Read after shown() has moved the clock, so a prompt put off until the alert closes is
    // counted.
    EXPECT_EQ(platform::LocationManager::promptCount(), 1);
}

TEST_F(PermissionAlertTest, AcceptInTheBackgroundOnlyCloses) {
    platform::ApplicationHost host(std::make_shared<platform::ApplicationDelegate>());
    ASSERT_TRUE(host.launch());
    // The application must be in the background before the tap, since that is what turns accepting
    // into a plain close: no event and no request.
    host.enterBackground();
    auto alert = present(0);
    alert->acceptButtonPressed();
    EXPECT_EQ(events_.all().size(), 0u);
    EXPECT_EQ(platform::UserNotificationCenter::currentNotificationCenter().authorizationRequestCount(), 0u);
    EXPECT_FALSE(shown());
}

using PermissionLaunchTest = AppShellTest;

// Runs two launches, one without the stored key and one with it. The stored value is false, so
// what keeps the page away is the key's presence. The second pass expects nothing to appear and so
// uses up its whole limit, which is why it gets 2 where the first gets 10.
TEST_F(PermissionLaunchTest, TheLaunchShowsThePageUntilTheMicrophoneWasAskedFor) {
    for (const bool asked : {false, true}) {
        resetShell();
        // A refused microphone was asked for all the same.
        if (asked) defaults().setBool(false, VQUPermissionsAlertViewController::kHasRequestedMicPermKey);
        // The key has to be in place before this and the launch.
        SettingsInstaller::installPermissionPreScreen();
        launch();
        auto window = platform::Window::keyWindow();
        ASSERT_TRUE(window && window->rootViewController()) << asked;
        // Looked up afresh on each poll, because the presented controller changes during the
        // launch. The cast gives null for any other screen, so the migration screen does not count
        // as the page.
        const auto page = [&] {
            return std::dynamic_pointer_cast<VQUPermissionsAlertViewController>(
                window->rootViewController()->presentedViewController());
        };
        // The first launch's migration screen goes first; the page follows it.
        EXPECT_EQ(env_.runUntil(
                      [&] {
                          env_.advance(0.5);
                          env_.drain();
                          return page() != nullptr;
                      },
                      asked ? 2 : 10),
                  !asked);
    }
}

namespace {

// The screen is presented from the key window, so the constructor must make this window key before
// present() is called.
class MicrophonePermissionScreenTest : public ::testing::Test {
protected:
    MicrophonePermissionScreenTest() {
        window_->setRootViewController(root_);
        window_->makeKeyAndVisible();
    }
    // The audio session is shared, so later tests find the microphone granted whatever state this
    // test left.
    ~MicrophonePermissionScreenTest() override {
        platform::AudioSession::sharedInstance().setRecordPermission(platform::RecordPermission::Granted);
    }
    // The permission is set first because it decides which form the screen takes. The result is
    // null when nothing, or another kind of controller, is presented.
    std::shared_ptr<VQUMicrophonePermissionRequestViewController> present(platform::RecordPermission permission) {
        platform::AudioSession::sharedInstance().setRecordPermission(permission);
        VQUMicrophonePermissionRequestViewController::presentFromKeyWindow(nullptr);
        env_.drain();
        window_->layoutIfNeeded();
        return std::dynamic_pointer_cast<VQUMicrophonePermissionRequestViewController>(root_->presentedViewController());
    }
    bool closed() {
        env_.drain();
        return !root_->presentedViewController();
    }

    platform::TestEnvironment env_;
    std::shared_ptr<platform::Window> window_ = std::make_shared<platform::Window>(platform::Rect(0, 0, 375, 667));
    std::shared_ptr<platform::ViewController> root_ = std::make_shared<platform::ViewController>();
};

} // namespace

TEST_F(MicrophonePermissionScreenTest, NeverAskedOffersToAskAndClosesOnceGranted) {
    platform::AudioSession::sharedInstance().setPermissionRequestAnswer(true);
    auto screen = present(platform::RecordPermission::Undetermined);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->offersToAsk());
    EXPECT_FALSE(screen->grantButton()->isHidden());
    EXPECT_EQ(screen->titleLabel()->text(), "Let Varnello hear the music");
    // Sends the touch event instead of calling the handler, so the button's connection to it is
    // tested too.
    screen->grantButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_TRUE(env_.runUntil([&] { return closed(); }));
    EXPECT_EQ(platform::AudioSession::sharedInstance().recordPermission(), platform::RecordPermission::Granted);
}

TEST_F(MicrophonePermissionScreenTest, ARefusalTurnsTheScreenIntoTheStepsThatSwitchItOn) {
    platform::AudioSession::sharedInstance().setPermissionRequestAnswer(false);
    auto screen = present(platform::RecordPermission::Undetermined);
    ASSERT_TRUE(screen);
    screen->grantTapped();
    // The refusal comes back through the queue, so the texts are read only after the screen has
    // stopped offering to ask.
    ASSERT_TRUE(env_.runUntil([&] {
        env_.drain();
        return !screen->offersToAsk();
    }));
    EXPECT_TRUE(screen->grantButton()->isHidden());
    EXPECT_EQ(screen->titleLabel()->text(), "The microphone is off");
    EXPECT_EQ(screen->lines().front()->text(), "1. Go to Settings");
    EXPECT_EQ(root_->presentedViewController(), screen); // still shown: nothing was granted

    // Switched on in the system's settings: coming back closes the screen.
    platform::AudioSession::sharedInstance().setRecordPermission(platform::RecordPermission::Granted);
    // Posted after the permission has changed, so the screen finds Granted when it hears that the
    // application is active again.
    platform::NotificationCenter::defaultCenter().post(platform::UIApplicationDidBecomeActiveNotification);
    EXPECT_TRUE(env_.runUntil([&] { return closed(); }));
}

TEST_F(MicrophonePermissionScreenTest, DeclineClosesAndAPresentedScreenMakesWayFirst) {
    auto other = std::make_shared<platform::ViewController>();
    // Occupies the root first. A controller presents one other at a time, so finding the
    // microphone screen there afterwards shows that this one was dismissed.
    root_->presentViewController(other, false);
    env_.drain();
    platform::AudioSession::sharedInstance().setRecordPermission(platform::RecordPermission::Denied);
    VQUMicrophonePermissionRequestViewController::presentFromKeyWindow(root_);
    env_.drain();
    auto screen = std::dynamic_pointer_cast<VQUMicrophonePermissionRequestViewController>(root_->presentedViewController());
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->offersToAsk());
    screen->declineButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_TRUE(env_.runUntil([&] { return closed(); }));
}
