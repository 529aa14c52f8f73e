/*
 * Drives the window's root controller in a 320 by 480 window and checks how it shows, holds,
 * resizes and dismisses alerts, stacks overlays and routes touches and the back key. Alerts wait
 * in a queue with one on screen at a time, while overlays form a stack whose top one is visible.
 * Completions and delegates append to one shared log, so comparing it checks order as well as
 * presence. Animated dismissals finish when the test clock has passed the animation time, so the
 * tests advance it before they look at the outcome.
 */
#include "AppShellTestFixture.h"

#include "Classes/app/PeravoNavigationController.h"
#include "Classes/app/VQUWindowViewController.h"
#include "Classes/net/VQLApplicationNotifications.h"
#include "Classes/ui/VQFTaskProgressGroup.h"
#include "Classes/ui/VQUTaskProgressAlertViewController.h"
#include "Classes/ui/VQUWindowOverlayController.h"
#include "platform/ui/Control.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

using platform::Rect;
using platform::Size;
using platform::ViewController;
using platform::ViewControllerPtr;

namespace {

// Two levels are needed for the lookup by type: a waiting StrictConsentAlert has to be found when
// ConsentAlert is asked for.
class ConsentAlert : public ViewController {};
class StrictConsentAlert : public ConsentAlert {};

// Records every delegate call with the alert's title.
class RecordingAlertDelegate : public VQUWindowViewControllerAlertDelegate {
public:
    // Borrows the fixture's log, which must outlive the delegate. The policy is written as a
    // number, giving entries such as "will by policy 1 tapped".
    explicit RecordingAlertDelegate(std::vector<std::string>& calls) : calls_(calls) {}
    void alertViewControllerWillDismissByCancellationPolicy(const ViewControllerPtr& a, int policy) override {
        calls_.push_back("will by policy " + std::to_string(policy) + " " + a->title());
    }
    void alertViewControllerDidDismissByCancellationPolicy(const ViewControllerPtr& a, int policy) override {
        calls_.push_back("did by policy " + std::to_string(policy) + " " + a->title());
    }
    void didDismissAlertViewController(const ViewControllerPtr& a) override { calls_.push_back("dismissed " + a->title()); }

private:
    std::vector<std::string>& calls_;
};

// Records the overlay dismissals by policy.
class RecordingOverlayDelegate : public VQUWindowViewControllerOverlayDelegate {
public:
    explicit RecordingOverlayDelegate(std::vector<std::string>& calls) : calls_(calls) {}
    void overlayWillRepositionOverlayItem(VQUWindowViewControllerOverlay&, VQUOverlayItem&, Rect&, platform::ViewPtr&) override {}
    void overlayWillDismissByCancellationPolicy(VQUWindowViewControllerOverlay&, unsigned long policy) override {
        calls_.push_back("will by policy " + std::to_string(policy));
    }
    void overlayDidDismissByCancellationPolicy(VQUWindowViewControllerOverlay&, unsigned long policy) override {
        calls_.push_back("did by policy " + std::to_string(policy));
    }

private:
    std::vector<std::string>& calls_;
};

// Being a PeravoNavigationSetUp as well as a view controller, the page is told when it enters and
// leaves the navigation. Counters, unlike flags, also reveal a call made twice.
class CountingPage : public ViewController, public PeravoNavigationSetUp {
public:
    void setUp() override { ++setUps; }
    void setDown() override { ++setDowns; }
    int setUps = 0;
    int setDowns = 0;
};

// The default argument is evaluated anew at each call, so callers that pass only a title get
// separate controllers. Passing one in gives a title to a derived type.
ViewControllerPtr titledController(const std::string& title, ViewControllerPtr controller = std::make_shared<ViewController>()) {
    controller->setTitle(title);
    return controller;
}

} // namespace

class WindowControllerTest : public AppShellTest {
protected:
    // Uses its own window instead of a launch, so the size is fixed and the expected frames can be
    // worked out by hand. The navigation sits inside the window controller, which becomes the
    // window's root. The window must be key and visible for the touches and key presses sent to
    // the screen.
    WindowControllerTest() {
        window_ = std::make_shared<platform::Window>(Rect(0, 0, 320, 480));
        navigation_ = PeravoNavigationController::initWithRootViewController(titledController("home"));
        controller_ = VQUWindowViewController::initWithRootViewController(navigation_);
        window_->setRootViewController(controller_);
        window_->makeKeyAndVisible();
        delegate_ = std::make_shared<RecordingAlertDelegate>(calls_);
    }
    // Position, size and corner radius belong to the container the controller puts around the
    // alert's view. The alert must be on screen: a dismissed or held one has no superview to ask.
    Rect containerFrame(const ViewControllerPtr& alert) { return alert->view()->superview()->frame(); }
    // A page pushed over home whose every tap is counted.
    ViewControllerPtr pushPageCountingTaps(int& taps) {
        // The control fills the page, so a touch that is let through is counted wherever it lands.
        // The counter is held by reference and must live as long as touches can arrive.
        auto page = titledController("below");
        auto below = std::make_shared<platform::Control>(Rect(0, 0, 320, 480));
        below->addTarget(
            this, [&taps](platform::Control&) { ++taps; }, platform::ControlEventTouchUpInside);
        page->view()->addSubview(below);
        navigation_->pushViewController(page, false);
        return page;
    }
    std::function<void()> record(const std::string& what) {
        return [this, what] { calls_.push_back(what); };
    }

    std::shared_ptr<platform::Window> window_;
    std::shared_ptr<PeravoNavigationController> navigation_;
    std::shared_ptr<VQUWindowViewController> controller_;
    std::vector<std::string> calls_;
    std::shared_ptr<RecordingAlertDelegate> delegate_;
};

TEST_F(WindowControllerTest, AlertsShowOneAtATimeCentredInWholePoints) {
    auto first = titledController("first");
    auto consent = titledController("consent", std::make_shared<StrictConsentAlert>());
    controller_->presentAlertViewController(first, Size{301, 341}, delegate_, false, record("shown first"), 0);
    controller_->presentAlertViewController(consent, Size{288, 340}, delegate_, false, record("shown consent"), 0);

    EXPECT_EQ(calls_, (std::vector<std::string>{"shown first"}));
    // Halves are rounded down to whole points: (320 - 301) / 2 = 9.5 gives 9, and (480 - 341) / 2
    // = 69.5 gives 69.
    EXPECT_EQ(containerFrame(first), Rect(9, 69, 301, 341));
    EXPECT_EQ(first->view()->superview()->cornerRadius(), VQUWindowViewController::kAlertCornerRadius);
    EXPECT_EQ(controller_->topAlertViewController(), first);
    EXPECT_EQ(controller_->vq_visibleViewController(), first);
    // The waiting one counts as present, by its class or a base class.
    EXPECT_TRUE(controller_->isAlertViewControllerPresent(consent));
    EXPECT_TRUE(controller_->isAlertViewControllerTypePresent<ConsentAlert>());
    EXPECT_FALSE(controller_->isAlertViewControllerTypePresent<CountingPage>());

    // An alert it does not hold is ignored, completion and all.
    controller_->dismissAlertViewController(titledController("stranger"), false, record("stranger"));
    // The completion runs before the delegate hears, then the next alert shows.
    controller_->dismissAlertViewController(first, false, record("completion first"));
    EXPECT_EQ(calls_, (std::vector<std::string>{"shown first", "completion first", "dismissed first", "shown consent"}));
    EXPECT_EQ(containerFrame(consent), Rect(16, 70, 288, 340));
    EXPECT_FALSE(controller_->isAlertViewControllerPresent(first));
    EXPECT_EQ(first->view()->superview(), nullptr);

    controller_->resizeAlertViewController(consent, Size{288, 421}, true, false, record("resized"));
    // A resize centres the alert again: a height of 421 leaves 59 points, half of which is 29.5,
    // so y is 29. The x stays at (320 - 288) / 2 = 16.
    EXPECT_EQ(containerFrame(consent), Rect(16, 29, 288, 421));
    controller_->dismissAlertViewController(consent, false, nullptr);
    EXPECT_FALSE(controller_->topAlertViewController());
    // With no alert left, the visible controller is the page on top of the navigation.
    EXPECT_EQ(controller_->vq_visibleViewController(), navigation_->topViewController());
}

// A chooser waiting on a connection steps back for the prompts the connection shows: they show at
// once and in turn while the chooser waits out of sight, and it comes back where it was once
// released, or goes for good when dismissed while held.
TEST_F(WindowControllerTest, AHeldAlertStepsBackForTheAlertsAfterItUntilReleased) {
    auto chooser = titledController("chooser");
    auto prompt = titledController("prompt");
    auto next = titledController("next");
    // Policy 1 lets a tap outside dismiss the chooser, while the prompt's 0 does not. That
    // difference shows below which of the two answers a tap while the chooser is held.
    controller_->presentAlertViewController(chooser, Size{288, 340}, delegate_, false, nullptr, 1);
    controller_->presentAlertViewController(prompt, Size{280, 360}, delegate_, false, record("shown prompt"), 0);
    EXPECT_EQ(controller_->topAlertViewController(), chooser);

    controller_->holdAlertViewController(chooser);
    EXPECT_EQ(calls_, (std::vector<std::string>{"shown prompt"})) << "the chooser's delegate hears nothing";
    EXPECT_EQ(controller_->topAlertViewController(), prompt);
    EXPECT_EQ(chooser->view()->superview(), nullptr);
    EXPECT_TRUE(controller_->isAlertViewControllerPresent(chooser)) << "still held";
    // A touch beside the prompt answers the prompt, not the chooser behind it.
    controller_->handleTapOutsideAlert();
    EXPECT_EQ(controller_->topAlertViewController(), prompt) << "the prompt has no tap-outside policy";

    // Prompts that come while it is held show before it, in turn.
    controller_->presentAlertViewController(next, Size{280, 200}, delegate_, false, record("shown next"), 0);
    controller_->dismissAlertViewController(prompt, false, nullptr);
    EXPECT_EQ(controller_->topAlertViewController(), next);
    controller_->dismissAlertViewController(next, false, nullptr);
    EXPECT_FALSE(controller_->topAlertViewController()) << "held: it stays back with nothing else to show";

    controller_->releaseAlertViewController(chooser);
    EXPECT_EQ(controller_->topAlertViewController(), chooser);
    EXPECT_EQ(containerFrame(chooser), Rect(16, 70, 288, 340));
    // The alert stops counting as present when its dismissal starts, so the check needs no clock
    // step although the animation has not run.
    controller_->handleTapOutsideAlert();
    EXPECT_FALSE(controller_->isAlertViewControllerPresent(chooser)) << "its own policy holds again once back";

    // Held with nothing waiting, then dismissed: it goes, its delegate told, and never comes back.
    auto again = titledController("again");
    controller_->presentAlertViewController(again, Size{288, 340}, delegate_, false, nullptr, 0);
    controller_->holdAlertViewController(again);
    EXPECT_FALSE(controller_->topAlertViewController());
    // Drops what the chooser and the prompts logged, so the comparison below sees just the report
    // of a held alert being dismissed.
    calls_.clear();
    controller_->dismissAlertViewController(again, false, nullptr);
    EXPECT_EQ(calls_, (std::vector<std::string>{"dismissed again"}));
    controller_->releaseAlertViewController(again);
    EXPECT_FALSE(controller_->topAlertViewController());
}

// The alert is modal: a touch beside it, or the back key, answers it by its policy and never
// reaches the page below (a tap there, a pop of its navigation).
TEST_F(WindowControllerTest, ATouchOrTheBackKeyBesideAnAlertNeverReachesThePageBelow) {
    struct Case {
        const char* name;
        int policy;
        bool escape;
        bool dismissed;
    };
    // Two inputs are crossed with two policies. The policy decides whether the alert goes, but in
    // all four cases the page's tap count stays 0 while the alert is up.
    const Case cases[] = {
        {"a touch, tap-outside policy", VQUWindowViewController::CancellationPolicyTapOutside, false, true},
        {"a touch, no policy", VQUWindowViewController::CancellationPolicyNone, false, false},
        {"the back key, tap-outside policy", VQUWindowViewController::CancellationPolicyTapOutside, true, true},
        {"the back key, no policy", VQUWindowViewController::CancellationPolicyNone, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int taps = 0;
        auto page = pushPageCountingTaps(taps);
        window_->layoutIfNeeded();
        auto alert = titledController("alert");
        // Centred, the alert covers x 60 to 260 and y 190 to 290, so the taps at (10, 400) fall
        // beside it and over the page's control.
        controller_->presentAlertViewController(alert, Size{200, 100}, delegate_, false, nullptr, c.policy);
        if (c.escape)
            EXPECT_TRUE(platform::Window::escapeOnScreen());
        else
            platform::Window::tapOnScreen({10, 400});
        // The extra 0.05 takes the clock past the end of the animation, so a dismissal has
        // finished. Where none is due, the wait gives a wrongly started one, or a pop, time to
        // show.
        env_.advance(VQUWindowViewController::kAnimationDuration + 0.05);
        EXPECT_EQ(taps, 0);
        EXPECT_EQ(navigation_->topViewController(), page) << "the page below stays";
        EXPECT_EQ(controller_->isAlertViewControllerPresent(alert), !c.dismissed);
        if (c.dismissed) {
            // Once it has gone, the page takes touches again.
            platform::Window::tapOnScreen({10, 400});
            EXPECT_EQ(taps, 1);
        } else {
            // As soon as it starts to go, touches and the back key are the page's again.
            controller_->dismissAlertViewController(alert, true, nullptr);
            platform::Window::tapOnScreen({10, 400});
            EXPECT_EQ(taps, 1) << "a touch while it goes";
            EXPECT_TRUE(platform::Window::escapeOnScreen());
            env_.advance(VQUWindowViewController::kAnimationDuration + 0.05);
            EXPECT_NE(navigation_->topViewController(), page) << "popped";
            // The back key has popped the page, so it is pushed again for the clean-up below to
            // pop. Otherwise the cases would not share one ending.
            navigation_->pushViewController(page, false);
        }
        // The alert has gone by now in all four cases if the checks held. The call keeps a failed
        // case from leaving its alert over the next one.
        controller_->dismissAlertViewController(alert, false, nullptr);
        navigation_->popViewControllerAnimated(false);
        calls_.clear();
    }
    // The task progress alert lists work under way while the user carries on: both reach the page.
    int taps = 0;
    auto page = pushPageCountingTaps(taps);
    auto progress = VQUTaskProgressAlertViewController::initWithTaskProgressGroup(std::make_shared<VQFTaskProgressGroup>());
    // The alert has no delegate and no policy, so no tap closes it. It covers x 32 to 288 and y
    // 200 to 250, which leaves (10, 400) beside it, yet here the touch has to reach the page.
    controller_->presentAlertViewControllerInRect(progress, Rect(32, 200, 256, 50), nullptr, {}, false, nullptr,
                                                  VQUWindowViewController::CancellationPolicyNone, true);
    platform::Window::tapOnScreen({10, 400});
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(platform::Window::escapeOnScreen());
    env_.advance(1);
    EXPECT_NE(navigation_->topViewController(), page) << "popped";
    controller_->dismissAlertViewController(progress, false, nullptr);
}

TEST_F(WindowControllerTest, ATapOutsideDismissesOnlyUnderTheTapOutsidePolicy) {
    auto kept = titledController("kept");
    controller_->presentAlertViewController(kept, Size{200, 100}, delegate_, false, nullptr,
                                            VQUWindowViewController::CancellationPolicyNone);
    controller_->handleTapOutsideAlert();
    // An empty log also rules out the announcement: without the policy, a tap must not even report
    // that a dismissal is coming.
    EXPECT_TRUE(calls_.empty());
    controller_->dismissAlertViewController(kept, false, nullptr);
    calls_.clear();

    auto tapped = titledController("tapped");
    controller_->presentAlertViewController(tapped, Size{200, 100}, delegate_, false, nullptr,
                                            VQUWindowViewController::CancellationPolicyTapOutside);
    controller_->handleTapOutsideAlert();
    EXPECT_EQ(calls_, (std::vector<std::string>{"will by policy 1 tapped"}));
    // The dismissal is animated: the rest follows when it is over.
    env_.advance(VQUWindowViewController::kAnimationDuration - 0.05);
    // At 0.05 before the end the log still has its one entry. The next step of 0.1 goes 0.05 past
    // the end, so the two checks enclose the moment the dismissal finishes.
    EXPECT_EQ(calls_.size(), 1u);
    env_.advance(0.1);
    EXPECT_EQ(calls_, (std::vector<std::string>{"will by policy 1 tapped", "did by policy 1 tapped", "dismissed tapped"}));
}

// An animated dismissal takes the alert out of sight at once (a progress alert whose last task
// ended has no rows left to show) and away when it is over; asked for again meanwhile, the alert
// stays shown in its new place.
TEST_F(WindowControllerTest, AnAlertGoingIsOutOfSightAndOneAskedForAgainStays) {
    auto progress = titledController("progress");
    controller_->presentAlertViewController(progress, Size{300, 50}, delegate_, false, nullptr, 0);
    // The container is kept because the alert's view loses its superview when the dismissal ends,
    // after which the container could not be reached through it.
    auto first = progress->view()->superview();
    controller_->dismissAlertViewController(progress, true, nullptr);
    EXPECT_EQ(first->alpha(), 0);
    EXPECT_EQ(first->superview(), controller_->view());
    env_.advance(VQUWindowViewController::kAnimationDuration + 0.05);
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(progress->view()->superview(), nullptr);
    EXPECT_EQ(progress->parentViewController(), nullptr);

    controller_->presentAlertViewController(progress, Size{300, 50}, delegate_, false, nullptr, 0);
    auto leaving = progress->view()->superview();
    controller_->dismissAlertViewController(progress, true, nullptr);
    // The alert is asked for again while its first container is still leaving. When that earlier
    // dismissal ends, it must remove its own container but leave the alert's view and parent
    // alone, since they now belong to the new presentation.
    controller_->presentAlertViewController(progress, Size{300, 50}, delegate_, false, nullptr, 0);
    env_.advance(VQUWindowViewController::kAnimationDuration + 0.05);
    EXPECT_EQ(leaving->superview(), nullptr);
    EXPECT_EQ(controller_->topAlertViewController(), progress);
    auto shown = progress->view()->superview();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->superview(), controller_->view());
    EXPECT_EQ(shown->alpha(), 1);
    EXPECT_EQ(progress->parentViewController(), controller_);
}

TEST_F(WindowControllerTest, OverlaysStackAndTheSessionTimeOutRemovesThem) {
    auto tutorial = titledController("tutorial");
    auto tips = titledController("tips");
    controller_->presentOverlay(tutorial, false, "tutorial_shown", record("tutorial shown"));
    controller_->presentOverlay(tips, true, std::nullopt, record("tips shown"));
    EXPECT_EQ(controller_->topOverlay(), tips);
    // The lower overlay is hidden, not removed, so it can reappear when the one above it goes.
    EXPECT_TRUE(tutorial->view()->superview()->isHidden());
    EXPECT_EQ(tips->view()->superview()->frame(), Rect(0, 0, 320, 480));
    env_.advance(VQUWindowViewController::kAnimationDuration);
    EXPECT_EQ(calls_, (std::vector<std::string>{"tutorial shown", "tips shown"}));

    // An overlay that is not on the stack is ignored together with its completion. The count at
    // the end of the test confirms that "never" was not logged.
    controller_->dismissOverlay(titledController("never shown"), false, record("never"));
    controller_->dismissOverlay(tips, false, record("tips gone"));
    EXPECT_EQ(calls_.back(), "tips gone");
    EXPECT_EQ(controller_->topOverlay(), tutorial);
    EXPECT_FALSE(tutorial->view()->superview()->isHidden());

    // Shown again, an overlay is not stacked twice.
    controller_->presentOverlay(tutorial, false, std::nullopt, nullptr);
    controller_->presentOverlay(tips, false, std::nullopt, nullptr);
    // The whole stack is emptied before the post returns, so the checks follow with no clock step
    // or drain.
    platform::NotificationCenter::defaultCenter().post(kAppSessionTimedOutNotification);
    EXPECT_FALSE(controller_->topOverlay());
    EXPECT_EQ(tutorial->view()->superview(), nullptr);
    EXPECT_EQ(std::count(calls_.begin(), calls_.end(), "never"), 0);
}

// A tutorial bubble over the window takes the touches its policy gives it; the others reach the
// page below, and the policy's touches dismiss it once, told to its delegate.
TEST_F(WindowControllerTest, AnOverlaysPolicyDecidesWhichTouchesItTakesAndWhichDismissIt) {
    auto overlayDelegate = std::make_shared<RecordingOverlayDelegate>(calls_);
    // Taking a touch and being dismissed by it are separate outcomes. The bubble spans 10 to 60
    // both ways, so (30, 30) is on it and (200, 300) is off it. Under policy 1 the touch off the
    // bubble passes to the page and still dismisses the overlay; under policy 0 it passes and the
    // overlay stays.
    const struct {
        unsigned long policy;
        platform::Point touch;
        bool taken;
        bool dismissed;
    } cases[] = {
        {0, {30, 30}, true, false}, {0, {200, 300}, false, false}, {1, {200, 300}, false, true},
        {2, {30, 30}, true, false}, {2, {200, 300}, false, true},  {7, {30, 30}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("policy " + std::to_string(c.policy));
        calls_.clear();
        auto bubble = std::make_shared<platform::View>(Rect(10, 10, 50, 50));
        auto rules = std::make_shared<VQUWindowViewControllerOverlay>(
            std::vector<std::shared_ptr<VQUOverlayItem>>{VQUOverlayItem::itemWithView(bubble)}, overlayDelegate, c.policy);
        auto overlay = std::make_shared<VQUWindowOverlayController>(rules);
        controller_->presentOverlay(overlay, false, std::nullopt, nullptr);

        // The tap returns the view it hit. Comparing that with the overlay's container tells
        // whether the overlay took the touch, and the check after it shows that a touch passed on
        // still landed somewhere.
        platform::ViewPtr hit = window_->tap(c.touch);
        EXPECT_EQ(hit == overlay->view()->superview(), c.taken);
        EXPECT_TRUE(hit);
        window_->tap(c.touch); // a second touch before the dismissal is over dismisses nothing more
        env_.advance(VQUWindowViewController::kAnimationDuration + 0.05);
        EXPECT_EQ(controller_->topOverlay() == nullptr, c.dismissed);
        const std::vector<std::string> told = {"will by policy " + std::to_string(c.policy),
                                               "did by policy " + std::to_string(c.policy)};
        EXPECT_EQ(calls_, c.dismissed ? told : std::vector<std::string>{});
        // An overlay that its touch did not dismiss is still up and would cover the next case's
        // bubble.
        controller_->dismissOverlay(overlay, false, nullptr);
    }
}

TEST_F(WindowControllerTest, TheRootNavigationTellsPushedAndPoppedPagesAndBlocksTheScreen) {
    auto first = std::make_shared<CountingPage>();
    auto second = std::make_shared<CountingPage>();
    navigation_->pushViewController(first, false);
    navigation_->pushViewController(second, false);
    EXPECT_EQ(first->setUps, 1);
    EXPECT_EQ(controller_->vq_topViewController(), second);
    // Popping to the root takes both pages off at once, and each must be told, not just the one
    // that was visible.
    navigation_->popToRootViewControllerAnimated(false);
    EXPECT_EQ(first->setDowns, 1);
    EXPECT_EQ(second->setDowns, 1);

    // Blocking adds one subview to the navigation's view and does not count requests: two calls
    // with true add a single view, and one call with false removes it.
    const std::size_t before = navigation_->view()->subviews().size();
    navigation_->setBlockUI(true);
    navigation_->setBlockUI(true);
    EXPECT_EQ(navigation_->view()->subviews().size(), before + 1);
    navigation_->setBlockUI(false);
    EXPECT_EQ(navigation_->view()->subviews().size(), before);
    EXPECT_FALSE(navigation_->isBlockingUI());
}

// Through the application: the launch puts the window controller at the window's root, and a
// session time-out after the background clears its overlays.
TEST_F(AppShellTest, TheLaunchedWindowControllerDropsOverlaysWhenTheSessionTimesOut) {
    platform::ApplicationHost& host = launch();
    auto controller = VQUWindowViewController::appWideWindowViewController();
    ASSERT_TRUE(controller);
    EXPECT_EQ(PeravoAppDelegate::sharedInstance()->window()->rootViewController(), controller);
    controller->presentOverlay(std::make_shared<ViewController>(), false, std::nullopt, nullptr);
    ASSERT_TRUE(controller->topOverlay());

    host.enterBackground();
    // Sixteen minutes are 960 seconds, against a limit of 900. The overlay is looked for after the
    // return to the foreground and a drain, so work queued by the return has run.
    env_.advance(16 * 60); // past the registered 15 minutes
    host.enterForeground();
    env_.drain();
    EXPECT_FALSE(controller->topOverlay());
}
