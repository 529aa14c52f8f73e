/*
 * Drives the Spotify connection task through its sign-in prompt, authorisation, success popup and
 * failure alert, against a fake that replaces its services. The fake parks the sign-in, login and
 * alert-dismissal callbacks in fields, and a test fires them by hand to move the task one step on.
 * Account flags must be set before the step that reads them, because they choose the path. Results
 * are read from the task's own state, the delegate's counters, the completion count and whatever
 * the fake recorded. The last test runs the same task under the real global task controller.
 */
#include "Classes/ui/VQUGlobalUITaskConnectToSpotify.h"
#include "Classes/ui/VQUGlobalTaskViewController.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"
#include "support/UISnapshot.h"

#include <gtest/gtest.h>

#include <map>

using namespace platform;

namespace {

// Filled by position in logUiEvent, so the member order has to match the order used there.
struct Event {
    std::string page, element, impression, itemIdentifierType;
    Dictionary extra;
};

// Stands in for the account pieces, the window controller, the progress group and the log.
class FakeServices : public VQUConnectToSpotifyServices {
public:
    // Chooses the path at start(): false shows the account prompt, true goes directly to the
    // authorisation. It is read again when the sign-in flow returns.
    bool ownLoggedIn = false;
    // Matters when a login fails: if this is true by then, the task ends without an alert.
    bool streamingLoggedIn = false;
    bool premium = false;
    bool signInLeavesUserSignedIn = true;
    // Holds the login completion until a test calls it with the result and an optional error code.
    // While it is empty, no login has been attempted, which some tests check.
    std::function<void(bool, std::optional<long>)> pendingLogin;
    std::function<void()> pendingSignIn;
    std::optional<bool> signInCreatedAccount;
    struct Presented {
        ViewControllerPtr controller;
        AlertDelegate delegate;
    };
    // Used as a stack: the last entry is the top alert, the one tapOutside closes.
    std::vector<Presented> alerts;
    // Maps a record's identifier to its type. An entry exists only between adding and removing, so
    // an empty map means that no progress is showing.
    std::map<std::string, long> progress;
    int nextProgress = 0;
    std::vector<Event> events;
    int frontPageEntries = 0;
    std::map<std::string, std::string> profile;
    std::optional<std::string> alertMessage;
    std::function<void(long)> alertDismissed;
    int alertDismissedByOwner = 0;

    bool isOwnAccountLoggedIn() override { return ownLoggedIn; }
    void doCreateSignInFlowWithoutIntroScreen(bool createAccount, std::function<void()> completion) override {
        signInCreatedAccount = createAccount;
        pendingSignIn = std::move(completion);
    }
    void attemptLogin(std::function<void(bool, std::optional<long>)> completion) override {
        pendingLogin = std::move(completion);
    }
    bool isStreamingAccountLoggedIn() override { return streamingLoggedIn; }
    bool isPremiumUser() override { return premium; }
    void presentAlertViewController(const ViewControllerPtr& controller, Size, AlertDelegate delegate,
                                    std::function<void()> completion) override {
        alerts.push_back({controller, std::move(delegate)});
        if (completion) completion();
    }
    void dismissAlertViewController(const ViewControllerPtr& controller, bool, std::function<void()> completion) override {
        // A controller that isn't presented is ignored, and its completion doesn't run either.
        auto it = std::find_if(alerts.begin(), alerts.end(), [&](const Presented& p) { return p.controller == controller; });
        if (it == alerts.end()) return;
        // Copied and erased before the callbacks run. A callback that asks
        // isAlertViewControllerPresent then gets false, and one that presents or dismisses another
        // alert can't invalidate the iterator or the delegate in use.
        Presented gone = *it;
        alerts.erase(it);
        if (completion) completion();
        if (gone.delegate.didDismiss) gone.delegate.didDismiss();
    }
    bool isAlertViewControllerPresent(const ViewControllerPtr& controller) override {
        return std::any_of(alerts.begin(), alerts.end(), [&](const Presented& p) { return p.controller == controller; });
    }
    // The window controller closing the top alert after a tap outside it.
    void tapOutside() {
        // Needs at least one presented alert, since back() on an empty vector is undefined. The
        // copy keeps the delegate usable after the entry has been popped.
        Presented top = alerts.back();
        // This hook belongs to the tap outside alone; dismissAlertViewController doesn't call it.
        // It runs while the alert is still in the list, and didDismiss runs once it is gone.
        if (top.delegate.willDismissByCancellationPolicy) top.delegate.willDismissByCancellationPolicy();
        alerts.pop_back();
        if (top.delegate.didDismiss) top.delegate.didDismiss();
    }
    void showAlert(const std::string&, const std::string& message, const std::string&, long tag,
                   std::function<void(long)> dismissed) override {
        // Checked here so that every test that raises the failure alert also verifies its tag.
        EXPECT_EQ(tag, 2);
        alertMessage = message;
        alertDismissed = std::move(dismissed);
    }
    void dismissAlert(long, bool) override {
        ++alertDismissedByOwner;
        // Reports the dismissal at once, from inside the call, as if button 0 had closed the
        // alert. The task therefore hears about a dismissal it asked for itself, and the
        // cancellation test depends on that.
        if (alertDismissed) alertDismissed(0);
    }
    std::string addTaskProgress(long type) override {
        // Counts up before use, so the first identifier is "progress-1" and none is reused within
        // one fake.
        std::string id = "progress-" + std::to_string(++nextProgress);
        progress[id] = type;
        return id;
    }
    // Erasing an identifier that is not in the map does nothing, so a second removal passes
    // unnoticed.
    void removeTaskProgressWithIdentifier(const std::string& identifier) override { progress.erase(identifier); }
    void logUiEvent(const std::string& page, const std::string& element, const std::string& impression,
                    const std::string& itemIdentifierType, const Dictionary& extra) override {
        events.push_back({page, element, impression, itemIdentifierType, extra});
    }
    void enterFrontPage() override { ++frontPageEntries; }
    void setProfileAttribute(const std::string& value, const std::string& attribute) override { profile[attribute] = value; }
};

struct RecordingDelegate : VQUGlobalUITaskConnectToSpotifyDelegate {
    int succeeded = 0, failed = 0;
    void globalUITaskConnectToSpotifyDidSucceed(VQUGlobalUITaskConnectToSpotify&) override { ++succeeded; }
    void globalUITaskConnectToSpotifyDidFail(VQUGlobalUITaskConnectToSpotify&) override { ++failed; }
};

// The static cast is unchecked, so the controller must really be a streaming service connect
// controller. The dynamic cast gives null when the tagged view is missing or isn't a button, which
// lets tests assert on the result.
std::shared_ptr<Button> buttonTagged(const ViewControllerPtr& controller, long tag) {
    auto area = std::static_pointer_cast<VQUStreamingServiceConnectViewController>(controller)->configuration().buttonAreaView;
    return std::dynamic_pointer_cast<Button>(area->viewWithTag(tag));
}

} // namespace

class VQUGlobalUITaskConnectToSpotifyTest : public ::testing::Test {
protected:
    // Also called by hand inside tests to start a new round. It replaces the services, delegate
    // and task and zeroes the count, but the environment stays the same for the whole test.
    void SetUp() override {
        completions = 0;
        services = std::make_shared<FakeServices>();
        delegate = std::make_shared<RecordingDelegate>();
        task = std::make_shared<VQUGlobalUITaskConnectToSpotify>(services, std::string());
        task->setDelegate(delegate);
        task->setCompletionBlock([this] { ++completions; });
    }

    TestEnvironment environment;
    std::shared_ptr<FakeServices> services;
    std::shared_ptr<RecordingDelegate> delegate;
    std::shared_ptr<VQUGlobalUITaskConnectToSpotify> task;
    int completions = 0;
};

TEST_F(VQUGlobalUITaskConnectToSpotifyTest, SignedInUserGoesStraightToTheAuthorisationWithAProgressRecord) {
    services->ownLoggedIn = true;
    EXPECT_FALSE(task->trackIDToForAddingAfterConnection());
    EXPECT_EQ(task->executionType(), 0);
    EXPECT_FALSE(task->persistsAfterFastAppSwitchingTimeout());
    task->start();
    EXPECT_TRUE(task->isExecuting());
    EXPECT_TRUE(services->alerts.empty());
    // One record exists while the login is pending, and it goes away as soon as the login callback
    // arrives.
    ASSERT_EQ(services->progress.size(), 1u);
    EXPECT_EQ(services->progress.begin()->second, 9);
    EXPECT_EQ(task->flowState(), VQUGlobalUITaskConnectToSpotify::Authorising);
    EXPECT_TRUE(task->isUIConnectingToSpotify());

    // Set before the callback fires, because the success popup's display event reports it: true
    // gives "paid" here, while the default false gives "free" in the next test.
    services->premium = true;
    services->pendingLogin(true, std::nullopt);
    EXPECT_TRUE(services->progress.empty());
    EXPECT_FALSE(task->isUIConnectingToSpotify());
    EXPECT_EQ(services->profile["youTubeEnabled"], "No");
    // The playback choice goes to two places, the profile attribute here and the user defaults in
    // the next check.
    EXPECT_EQ(services->profile["playback settings"], "Spotify");
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey("playback settings"), "Spotify");
    ASSERT_EQ(services->alerts.size(), 1u);
    // The success popup's display event carries the prompt's page name and the subscription.
    const Event& display = services->events.back();
    EXPECT_EQ(display.page, "VQAccountNeeded");
    EXPECT_EQ(display.impression, "display");
    EXPECT_EQ(display.extra.at("subscriptionType").stringValue(), "paid");
    EXPECT_EQ(display.extra.at("streamingService").stringValue(), "spotify");

    // The button logs under the popup's own page and closes it: success and the end.
    buttonTagged(services->alerts[0].controller, 1)->sendActionsForControlEvents(ControlEventTouchUpInside);
    EXPECT_EQ(services->events.back().page, "connectedPopup");
    EXPECT_EQ(services->events.back().element, "select");
    EXPECT_EQ(delegate->succeeded, 1);
    EXPECT_TRUE(task->isFinished());
    EXPECT_EQ(completions, 1);
    // The finished task no longer holds the popup.
    EXPECT_FALSE(task->successfulSpotifyConnectionViewController());
}

TEST_F(VQUGlobalUITaskConnectToSpotifyTest, EveryWayOfClosingTheSuccessPopupSucceeds) {
    // Inside this test the enumerator Button hides platform::Button, so the plain name means a way
    // of closing.
    enum Close { Button, DismissAction, TapOutside };
    for (Close close : {Button, DismissAction, TapOutside}) {
        // Each round needs new counters: with a shared delegate the second closing would read 2
        // successes instead of 1.
        SetUp();
        services->ownLoggedIn = true;
        task->start();
        services->pendingLogin(true, std::nullopt);
        // Keeps the popup alive while closing it removes the fake's own entry.
        auto popup = std::static_pointer_cast<VQUStreamingServiceConnectViewController>(services->alerts.at(0).controller);
        EXPECT_EQ(services->events.back().extra.at("subscriptionType").stringValue(), "free");
        if (close == Button) buttonTagged(popup, 1)->sendActionsForControlEvents(ControlEventTouchUpInside);
        if (close == DismissAction) {
            popup->dismissButtonTapped();
            EXPECT_EQ(services->events.back().page, "connectedPopup");
            EXPECT_EQ(services->events.back().element, "dismiss");
        }
        if (close == TapOutside) services->tapOutside();
        EXPECT_EQ(delegate->succeeded, 1) << close;
        EXPECT_TRUE(task->isFinished()) << close;
        // The front page is entered exactly once, whichever way the popup was closed.
        EXPECT_EQ(services->frontPageEntries, 1) << close;
    }
}

TEST_F(VQUGlobalUITaskConnectToSpotifyTest, SignedOutUserSeesThePromptAndATapOutsideEndsTheTask) {
    auto window = std::make_shared<Window>(Rect(0, 0, 375, 667));
    task->start();
    ASSERT_EQ(services->alerts.size(), 1u);
    // Held by the test, so the prompt can still be drawn in a window although only the fake
    // presented it.
    auto prompt = task->currentSpotifyLinkToVarnelloVC();
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->logGAEventPageIdentity(), "VQAccountNeeded");
    EXPECT_EQ(task->flowState(), VQUGlobalUITaskConnectToSpotify::AccountPrompt);
    ASSERT_TRUE(buttonTagged(prompt, 1));
    ASSERT_TRUE(buttonTagged(prompt, 2));
    EXPECT_EQ(buttonTagged(prompt, 1)->frame().height(), 37);
    // Showing the prompt logs a single display event; the later check relies on this count staying
    // at 1.
    ASSERT_EQ(services->events.size(), 1u);
    EXPECT_EQ(services->events[0].element, "popup");
    EXPECT_EQ(services->events[0].extra.at("subscriptionType").stringValue(), "");
    window->setRootViewController(prompt);
    window->makeKeyAndVisible();
    testsupport::writeUISnapshot(*window, "VQUConnectToSpotifyAccountPrompt", 1);
    Window::resetForTesting();

    services->tapOutside();
    EXPECT_EQ(services->events.size(), 1u); // no event besides the display
    EXPECT_EQ(services->frontPageEntries, 1);
    EXPECT_TRUE(task->isFinished());
    EXPECT_FALSE(task->currentSpotifyLinkToVarnelloVC());
    EXPECT_EQ(completions, 1);
}

TEST_F(VQUGlobalUITaskConnectToSpotifyTest, SignInFromThePromptContinuesOrEnds) {
    for (bool signedIn : {true, false}) {
        SetUp();
        task->start();
        auto prompt = task->currentSpotifyLinkToVarnelloVC();
        // Tag 2 signs in to an existing account and tag 1 creates a new one, so the recorded
        // createAccount flag is the opposite of signedIn.
        buttonTagged(prompt, signedIn ? 2 : 1)->sendActionsForControlEvents(ControlEventTouchUpInside);
        EXPECT_EQ(services->signInCreatedAccount, !signedIn);
        // Must come before the completion. That callback takes no arguments, so the task learns
        // the outcome by asking for the login state again.
        services->ownLoggedIn = signedIn;
        services->pendingSignIn();
        EXPECT_TRUE(services->alerts.empty());
        EXPECT_FALSE(task->currentSpotifyLinkToVarnelloVC());
        if (signedIn) {
            EXPECT_EQ(task->flowState(), VQUGlobalUITaskConnectToSpotify::Authorising);
            EXPECT_FALSE(task->isFinished());
        } else {
            EXPECT_TRUE(task->isFinished());
            // Without a signed-in user the task ends before any authorisation is attempted.
            EXPECT_FALSE(services->pendingLogin);
        }
    }
}

TEST_F(VQUGlobalUITaskConnectToSpotifyTest, FailuresEndQuietlyOrThroughTheAlert) {
    // Code 3 appears twice to separate the two conditions: it raises the alert when the streaming
    // account is signed out, but ends quietly when that account turns out to be signed in. Code 9
    // ends quietly even when signed out.
    struct Case {
        const char* name;
        bool streamingLoggedIn;
        std::optional<long> code;
        bool alert;
    } cases[] = {
        {"user came back without finishing", false, 9, false},
        {"manager signed in after all", true, 3, false},
        {"any other failure", false, 3, true},
    };
    for (const Case& c : cases) {
        SetUp();
        services->ownLoggedIn = true;
        task->start();
        services->streamingLoggedIn = c.streamingLoggedIn;
        services->pendingLogin(false, c.code);
        EXPECT_TRUE(services->progress.empty()) << c.name;
        // The delegate hears of a failure only in the case that shows the alert; a quiet ending
        // reports nothing.
        EXPECT_EQ(delegate->failed, c.alert ? 1 : 0) << c.name;
        EXPECT_EQ(services->alertMessage.has_value(), c.alert) << c.name;
        // With an alert up, the task is still unfinished. It ends when the alert's dismissal
        // callback runs, as the block below does by hand.
        EXPECT_EQ(task->isFinished(), !c.alert) << c.name;
        if (c.alert) {
            EXPECT_EQ(*services->alertMessage, "Unable to connect to Spotify. Please try again later.");
            services->alertDismissed(0);
            EXPECT_TRUE(task->isFinished());
            EXPECT_EQ(completions, 1);
        }
    }
}

TEST_F(VQUGlobalUITaskConnectToSpotifyTest, CancellingTakesThePromptDownButNotARunningAuthorisation) {
    task->start();
    task->cancelAnimated(true);
    EXPECT_TRUE(services->alerts.empty());
    EXPECT_TRUE(task->isCancelled());
    EXPECT_EQ(task->flowState(), VQUGlobalUITaskConnectToSpotify::Idle);
    EXPECT_EQ(completions, 1);
    // A second cancel changes nothing: the completion block has run once and must not run again.
    task->cancelAnimated(true);
    EXPECT_EQ(completions, 1);

    SetUp();
    services->ownLoggedIn = true;
    task->start();
    // A login already under way can't be withdrawn, so cancelling only removes the progress
    // record. The task is neither cancelled nor finished until the login callback arrives.
    task->cancelAnimated(false);
    EXPECT_TRUE(services->progress.empty());
    EXPECT_FALSE(task->isCancelled());
    EXPECT_FALSE(task->isFinished());
    services->pendingLogin(false, 9);
    EXPECT_TRUE(task->isFinished());

    // The failure alert is taken down with the task, without its dismissal finishing it.
    SetUp();
    services->ownLoggedIn = true;
    task->start();
    services->pendingLogin(false, 1);
    ASSERT_TRUE(task->isShowingFailureAlert());
    // The fake answers the task's dismissAlert with the alert's dismissal callback straight away.
    // If the task took that for an ordinary dismissal, it would also count as finished or complete
    // twice; it must end as cancelled, with one completion.
    task->cancelAnimated(false);
    EXPECT_EQ(services->alertDismissedByOwner, 1);
    EXPECT_TRUE(task->isCancelled());
    EXPECT_FALSE(task->isFinished());
    EXPECT_EQ(completions, 1);
}

// Run by the global task controller: it starts the task, drops a second connection task while
// the first runs, and hears the end of the first through the task's flags.
TEST_F(VQUGlobalUITaskConnectToSpotifyTest, TheGlobalTaskControllerRunsItAsOneUniqueTask) {
    auto controller = VQUGlobalTaskViewController::initWithLocalRootViewController(std::make_shared<ViewController>());
    int controllerBlocks = 0;
    // Separate from the block installed in SetUp. Both must run once, which the counts at the end
    // confirm.
    task->setCompletionBlockNoRetainCycle([&] { ++controllerBlocks; });
    services->ownLoggedIn = true;
    ASSERT_TRUE(controller->submitUniqueGlobalUITask(task));
    // Lets the controller's queued work run; the task need not be executing before that.
    environment.drain();
    EXPECT_TRUE(task->isExecuting());
    EXPECT_TRUE(controller->isExecutingTaskOfClass<VQUGlobalUITaskConnectToSpotify>());
    ASSERT_TRUE(services->pendingLogin);

    auto second = std::make_shared<VQUGlobalUITaskConnectToSpotify>(services);
    int secondCompletions = 0;
    second->setCompletionBlockNoRetainCycle([&] { ++secondCompletions; });
    // The rejected task is cancelled during the submit call itself, and its block runs then, so
    // whoever submitted it still hears an end.
    EXPECT_FALSE(controller->submitUniqueGlobalUITask(second));
    EXPECT_TRUE(second->isCancelled());
    EXPECT_EQ(secondCompletions, 1);

    // Code 9 ends the task without an alert, so one callback and a drain are enough to empty the
    // controller's list.
    services->pendingLogin(false, 9);
    environment.drain();
    EXPECT_TRUE(task->isFinished());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(controllerBlocks, 1);
    EXPECT_TRUE(controller->arrayOfExecutingGlobalUITasks().empty());
}
