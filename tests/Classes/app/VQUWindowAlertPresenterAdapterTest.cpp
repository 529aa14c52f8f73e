/*
 * Presents, resizes and dismisses alerts through the UI assistant's presenter and checks the
 * effect on the window controller behind it. The presenter takes a yes/no cancellation flag and
 * its own kind of delegate, which have to arrive as the window controller's policy and delegate
 * calls. Completions and the delegate write to one log, so a comparison checks their order too.
 * Animated dismissals need the clock moved before the log is complete.
 */
#include "AppShellTestFixture.h"

#include "Classes/app/VQUWindowAlertPresenterAdapter.h"
#include "Classes/app/VQUWindowViewController.h"
#include "Classes/ui/VQUIAssistant.h"
#include "platform/ui/View.h"

using platform::Rect;
using platform::Size;
using platform::ViewController;
using platform::ViewControllerPtr;

namespace {

// Records the foundation delegate's calls with the alert's title.
class RecordingFoundationDelegate : public VQUAlertViewControllerDelegate {
public:
    // The log is borrowed by reference and must outlive the delegate. Entries end with the alert's
    // title, so one log can tell several alerts apart.
    explicit RecordingFoundationDelegate(std::vector<std::string>& calls) : calls_(calls) {}
    void alertViewControllerWillDismissByCancellationPolicy(ViewController& a, bool policy) override {
        calls_.push_back(std::string("will by policy ") + (policy ? "yes " : "no ") + a.title());
    }
    void didDismissAlertViewController(ViewController& a) override { calls_.push_back("dismissed " + a.title()); }

private:
    std::vector<std::string>& calls_;
};

ViewControllerPtr titled(const std::string& title) {
    auto controller = std::make_shared<ViewController>();
    controller->setTitle(title);
    return controller;
}

} // namespace

// The launched application: the UI assistant's presenter is the window controller at the window's root.
class AssistantAlertTest : public AppShellTest {
protected:
    // The launch has to run first, because both the window controller and the assistant's
    // presenter are taken from the launched application. The test bodies assert that they exist.
    AssistantAlertTest() {
        launch();
        window_ = VQUWindowViewController::appWideWindowViewController();
        presenter_ = VQUIAssistant::sharedInstance()->appWideWindowViewController();
        delegate_ = std::make_shared<RecordingFoundationDelegate>(calls_);
    }
    // The callback captures the fixture, so it must not run after the test has ended.
    std::function<void()> record(const std::string& what) {
        return [this, what] { calls_.push_back(what); };
    }

    std::shared_ptr<VQUWindowViewController> window_;
    std::shared_ptr<VQUWindowAlertPresenter> presenter_;
    std::vector<std::string> calls_;
    std::shared_ptr<RecordingFoundationDelegate> delegate_;
};

TEST_F(AssistantAlertTest, AlertsPresentedThroughTheAssistantShowOnTheWindowControllerAndDismissInOrder) {
    ASSERT_TRUE(window_);
    ASSERT_TRUE(presenter_);
    EXPECT_EQ(PeravoAppDelegate::sharedInstance()->window()->rootViewController(), window_);

    auto first = titled("first");
    auto second = titled("second");
    presenter_->presentAlertViewController(first, Size{100, 50}, delegate_, false, record("shown first"), false);
    presenter_->presentAlertViewController(second, Size{80, 40}, delegate_, false, record("shown second"), false);
    EXPECT_EQ(window_->topAlertViewController(), first);
    EXPECT_TRUE(presenter_->isAlertViewControllerPresent(second)); // waiting behind the first
    EXPECT_TRUE(window_->isAlertViewControllerPresent(second));

    presenter_->resizeAlertViewController(first, Size{120, 60}, true, false, nullptr);
    const Rect bounds = window_->view()->bounds();
    // The size belongs to the container around the alert's view, which is centred again after a
    // resize. The x is rounded down: a window 375 wide would give (375 - 120) / 2 = 127.5, so 127.
    EXPECT_EQ(first->view()->superview()->frame().size, (Size{120, 60}));
    EXPECT_EQ(first->view()->superview()->frame().origin.x, std::floor((bounds.width() - 120) / 2));

    // Without animation the next alert is on top as soon as the call returns. The second dismissal
    // is animated, so its completion and delegate call are awaited below.
    presenter_->dismissAlertViewController(first, false, record("completion first"));
    EXPECT_EQ(window_->topAlertViewController(), second);
    presenter_->dismissAlertViewController(second, true, record("completion second"));
    env_.advance(VQUWindowViewController::kAnimationDuration);
    env_.drain();
    EXPECT_FALSE(window_->topAlertViewController());
    EXPECT_FALSE(presenter_->isAlertViewControllerPresent(second));
    // For each alert the completion comes before the delegate call, and "shown second" appears
    // only after the first alert has been reported as dismissed.
    EXPECT_EQ(calls_, (std::vector<std::string>{"shown first", "completion first", "dismissed first", "shown second",
                                                "completion second", "dismissed second"}));
}

// The foundation's yes/no cancellation flag decides whether a tap outside dismisses the alert.
TEST_F(AssistantAlertTest, TheCancellationFlagMapsToTheTapOutsidePolicy) {
    struct Case {
        bool cancellable;
        bool inRect;
        std::vector<std::string> calls;
    };
    // The two ways of presenting take the flag separately, so each is tried with both values. A
    // fixed alert must not even log the announcement of a dismissal.
    const std::vector<Case> cases = {
        {true, false, {"will by policy yes alert", "dismissed alert"}},
        {true, true, {"will by policy yes alert", "dismissed alert"}},
        {false, false, {}},
        {false, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cancellable ? "cancellable" : "fixed") + (c.inRect ? " in rect" : " centred"));
        // The clean-up at the end of the previous round may have logged "dismissed alert", which
        // would spoil this round's comparison.
        calls_.clear();
        auto alert = titled("alert");
        if (c.inRect)
            presenter_->presentAlertViewControllerInRect(alert, Rect(10, 20, 100, 50), nullptr, delegate_, false, nullptr,
                                                         c.cancellable, false);
        else
            presenter_->presentAlertViewController(alert, Size{100, 50}, delegate_, false, nullptr, c.cancellable);
        ASSERT_EQ(window_->topAlertViewController(), alert);
        if (c.inRect) {
            EXPECT_EQ(alert->view()->superview()->frame(), Rect(10, 20, 100, 50));
        }
        window_->handleTapOutsideAlert();
        env_.advance(VQUWindowViewController::kAnimationDuration);
        env_.drain();
        EXPECT_EQ(calls_, c.calls);
        EXPECT_EQ(window_->isAlertViewControllerPresent(alert), !c.cancellable);
        // A fixed alert is still up here and would keep the next one waiting, so it is removed
        // without animation. A cancellable one has already gone.
        presenter_->dismissAlertViewController(alert, false, nullptr);
    }
}

// A delegate released before the dismissal is not called, and a repeat presentation keeps the
// alert's first delegate.
TEST_F(AssistantAlertTest, DelegatesAreHeldWeaklyAndARepeatPresentationIsIgnored) {
    auto alert = titled("alert");
    std::vector<std::string> otherCalls;
    auto other = std::make_shared<RecordingFoundationDelegate>(otherCalls);
    presenter_->presentAlertViewController(alert, Size{100, 50}, delegate_, false, nullptr, true);
    presenter_->presentAlertViewController(alert, Size{100, 50}, other, false, record("repeat shown"), true);
    presenter_->dismissAlertViewController(alert, false, nullptr);
    // One entry shows two things: the repeat's "shown" callback was dropped along with its
    // delegate, and the first delegate was still told of the dismissal.
    EXPECT_EQ(calls_, (std::vector<std::string>{"dismissed alert"}));
    EXPECT_TRUE(otherCalls.empty());

    auto released = titled("released");
    presenter_->presentAlertViewController(released, Size{100, 50}, delegate_, false, nullptr, true);
    // This drops the last owning pointer the test has. The presenter must not keep the delegate
    // alive, so the tap below dismisses the alert without adding to the log.
    delegate_.reset();
    window_->handleTapOutsideAlert();
    env_.advance(VQUWindowViewController::kAnimationDuration);
    env_.drain();
    EXPECT_FALSE(window_->isAlertViewControllerPresent(released));
    EXPECT_EQ(calls_, (std::vector<std::string>{"dismissed alert"}));
}
