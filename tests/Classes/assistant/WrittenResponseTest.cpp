/*
 * Drives the written response overlay through a simulated screen and clock, checking what it shows
 * and what makes it close. The fixture puts a key window with one tappable button underneath, and
 * its show helper opens an overlay on top and hands back its controller. The tests then advance
 * the clock, post taps, keys or a notification, and read the overlay's state. Closing work is
 * queued, so the main queue must be drained, or the clock advanced, before a test checks that the
 * overlay has gone. The current overlay window and the held-open setting are static, so they are
 * shared by successive overlays.
 */
#include "Classes/assistant/VQDQuilloManager.h"
#include "Classes/assistant/VQUTextToSpeech.h"
#include "Classes/assistant/VQUWrittenResponseViewController.h"
#include "Classes/net/VQLApplicationNotifications.h"
#include "Classes/ui/VQUSegmentedLabel.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/SpeechSynthesizer.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

using namespace platform;
using Overlay = VQUWrittenResponseViewController;

namespace {

class WrittenResponseTest : public ::testing::Test {
protected:
    // Both settings are switched on and the fake synthesizer is installed before any test speaks.
    // At 100 samples per character and a rate of 100, "abcd" lasts 400 / 100 = 4 seconds, which is
    // what the clock steps in the speech tests are built around.
    WrittenResponseTest() {
        SpeechSynthesizer::setSynthesisForTesting([](const std::string& text, const std::string&, unsigned& rate) {
            rate = 100;
            return std::vector<std::int16_t>(text.size() * 100, 1); // a second per character
        });
        UserDefaults::standardUserDefaults().setBool(true, VQDQuilloManager::kSpokenResponseEnabledKey);
        UserDefaults::standardUserDefaults().setBool(true, VQDQuilloManager::kEnabledByServerKey);
        below_->setRootViewController(screen_);
        below_->makeKeyAndVisible();
        // Counts the taps that get past the overlay. The handler captures the fixture, which owns
        // both the button and the counter.
        button_->addTarget(
            this, [this](Control&) { ++belowTaps_; }, ControlEventTouchUpInside);
        screen_->view()->addSubview(button_);
    }
    // The controller is fetched before the drain, while its window is certain to be the current
    // one. The layout pass gives the cells real frames, and the drain lets queued opening work
    // finish. The returned pointer keeps the controller alive, so a test can still question it
    // after it has closed or been replaced.
    std::shared_ptr<Overlay> show(std::optional<std::string> transcription, std::optional<std::string> written) {
        Overlay::showWrittenResponse(std::move(transcription), std::move(written), screen_);
        auto overlay = std::dynamic_pointer_cast<Overlay>(Overlay::currentWindow()->rootViewController());
        Overlay::currentWindow()->layoutIfNeeded();
        env_.drain();
        return overlay;
    }

    // Declared first so that it is built before the window and views and destroyed after them.
    TestEnvironment env_;
    std::shared_ptr<Window> below_ = std::make_shared<Window>(Screen::bounds());
    std::shared_ptr<ViewController> screen_ = std::make_shared<ViewController>();
    // Covers y 500 to 560 across 320 points, so the tests' tap at (100, 520) lands on it, well
    // below the panel.
    std::shared_ptr<Button> button_ = std::make_shared<Button>(Rect{0, 500, 320, 60});
    int belowTaps_ = 0;
};

TEST_F(WrittenResponseTest, OpensAboveTheStatusBarWithItsSections) {
    auto overlay = show("play jazz", "Playing jazz");
    auto window = Overlay::currentWindow();
    EXPECT_EQ(window->windowLevel(), Window::kWindowLevelStatusBar + 1);
    EXPECT_FALSE(window->isHidden());
    EXPECT_TRUE(Overlay::writtenResponseShown());
    EXPECT_EQ(overlay->numberOfSections(), 2);
    EXPECT_EQ(overlay->tableView()->frame().y(), 0); // came down
    auto label =
        std::dynamic_pointer_cast<VQUSegmentedLabel>(overlay->editTranscriptionCell()->viewWithTag(Overlay::segmentedLabelTag));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->labelAtIndex(0)->text(), "\"play jazz\"");
    EXPECT_GT(label->frame().width(), 200) << overlay->tableView()->frame().width() << " " << overlay->view()->frame().width()
                                           << " " << overlay->editTranscriptionCell()->frame().width();

    // Taking the written text away from an open overlay drops its section in place, from two to
    // one.
    Overlay::updateWrittenResponse(std::nullopt);
    EXPECT_EQ(overlay->numberOfSections(), 1);
    struct Case {
        std::optional<std::string> transcription, written;
        int sections;
        bool firstIsTranscription;
    };
    // Each text that is supplied gets its own section, so either one alone gives a count of 1.
    // Each pass also replaces the overlay left by the one before.
    for (const Case& c : {Case{"t", std::nullopt, 1, true}, Case{std::nullopt, "w", 1, false}})
        EXPECT_EQ(show(c.transcription, c.written)->numberOfSections(), c.sections);
}

TEST_F(WrittenResponseTest, RowsMakeRoomForATallStatusBar) {
    StatusBar::setFrame({0, 0, Screen::bounds().width(), 44});
    auto overlay = show("play jazz", "Playing jazz");
    // Only the top row lies under the status bar. With a bar 44 high it needs at least 83 + 44 =
    // 127, while the second row stays between 83 and 127.
    EXPECT_GE(overlay->heightForRowInSection(0), 127);
    EXPECT_GE(overlay->heightForRowInSection(1), 83);
    EXPECT_LT(overlay->heightForRowInSection(1), 127);
    // The top label is pushed down by the full height of the bar, and the lower one starts at the
    // top of its own row.
    EXPECT_EQ(overlay->editTranscriptionCell()->viewWithTag(Overlay::segmentedLabelTag)->frame().y(), 44);
    EXPECT_EQ(overlay->writtenResponseCell()->viewWithTag(Overlay::segmentedLabelTag)->frame().y(), 0);
    // A bar 20 high adds nothing to the 83 minimum. The height is read from a newly shown overlay.
    StatusBar::setFrame({0, 0, Screen::bounds().width(), 20});
    EXPECT_EQ(show("play jazz", "x")->heightForRowInSection(0), 83);
}

TEST_F(WrittenResponseTest, StaysUpWhileTheAnswerIsSpokenThenCloses) {
    auto overlay = show("play jazz", "Playing jazz");
    // Four seconds of speech against a shorter timer: at 1 second both are running, at 2.5 only
    // the speech is, and at 4.5 both are over. The overlay has to survive the second check and be
    // gone by the third.
    VQUTextToSpeech::sharedInstance()->textToSpeech("abcd", nullptr);
    env_.advance(1);
    EXPECT_TRUE(overlay->hasDismissTimer()); // a speech notification while the timer runs keeps it
    env_.advance(1.5);
    EXPECT_TRUE(Overlay::writtenResponseShown()); // the timer fired mid-speech
    env_.advance(2);
    EXPECT_FALSE(Overlay::writtenResponseShown());
    EXPECT_FALSE(Overlay::currentWindow());

    show("x", "y");
    env_.advance(2.5);
    EXPECT_FALSE(Overlay::writtenResponseShown()); // nothing spoken: the timer closes it
}

// Held open (as the screen command draws it), the panel outlasts its timer and the spoken answer,
// a touch still closes it, and let go, a panel whose time passed closes.
TEST_F(WrittenResponseTest, HeldOpenItStaysPastItsTimeAndClosesWhenLetGo) {
    // Set before the overlay opens, so that it is held from the start.
    Overlay::setHeldOpen(true);
    auto overlay = show("play jazz", "Playing jazz");
    VQUTextToSpeech::sharedInstance()->textToSpeech("abc", nullptr);
    env_.advance(2.5);
    EXPECT_FALSE(overlay->isDueToClose()); // still speaking
    // Now 3.5 seconds in, past both the timer and the 3 seconds of "abc". The hold alone keeps the
    // panel up, and it reports that it is due to close.
    env_.advance(1);
    EXPECT_TRUE(Overlay::writtenResponseShown());
    EXPECT_TRUE(overlay->isDueToClose());
    Overlay::setHeldOpen(false);
    // Letting go closes an overdue panel through queued work, hence the drain.
    env_.drain();
    EXPECT_FALSE(Overlay::writtenResponseShown());

    Overlay::setHeldOpen(true);
    overlay = show("play jazz", "Playing jazz");
    EXPECT_FALSE(overlay->isDueToClose());
    Overlay::setHeldOpen(false); // its time has not passed: the timer closes it
    EXPECT_TRUE(Overlay::writtenResponseShown());
    env_.advance(2.5);
    EXPECT_FALSE(Overlay::writtenResponseShown());

    Overlay::setHeldOpen(true);
    show("play jazz", "Playing jazz");
    env_.advance(2.5);
    Window::tapOnScreen({100, 520});
    env_.drain();
    EXPECT_FALSE(Overlay::writtenResponseShown());
    // The setting outlives the overlay that the touch closed, so it is put back for whatever is
    // shown next.
    Overlay::setHeldOpen(false);
}

TEST_F(WrittenResponseTest, ATouchOutsideClosesItAndReachesTheScreenBelowUntilPinned) {
    auto overlay = show("play jazz", "Playing jazz");
    EXPECT_NE(Window::tapOnScreen({20, 10}), nullptr); // on the panel
    EXPECT_TRUE(Overlay::writtenResponseShown());
    // A single tap does two things: the button below receives it at once, and the overlay closes
    // once the queue is drained.
    Window::tapOnScreen({100, 520});
    EXPECT_EQ(belowTaps_, 1);
    env_.drain();
    EXPECT_FALSE(Overlay::writtenResponseShown());

    overlay = show("play jazz", "Playing jazz");
    auto& pan = *overlay->panGestureRecognizer();
    // Translation and velocity are in place before the first state change, so each state is
    // entered with the same downward pull.
    pan.setTranslation({0, 30});
    pan.setVelocity({0, 50}); // pulled down
    pan.setState(GestureState::Began);
    pan.setState(GestureState::Changed);
    // A 30 point pull leaves the table at y 0: the panel does not follow the finger below its
    // resting place.
    EXPECT_EQ(overlay->tableView()->frame().y(), 0); // held at its resting place
    pan.setState(GestureState::Ended);
    env_.drain();
    ASSERT_TRUE(Overlay::currentWindow());
    // Pinned, the overlay stops letting touches through. The same tap as before leaves the count
    // at 1 and no longer closes the panel.
    EXPECT_FALSE(Overlay::currentWindow()->allowTouchesToPassthrough());
    Window::tapOnScreen({100, 520});
    EXPECT_EQ(belowTaps_, 1);
    EXPECT_TRUE(Overlay::writtenResponseShown());
}

// The transcription's text runs the row's width, over its Edit and close buttons: a tap on either
// reaches the button, not the text. Edited, the text takes the keys typed, though the overlay's
// window is not the key window, and the return key closes the overlay.
TEST_F(WrittenResponseTest, TheTranscriptionsEditAndCloseButtonsTakeTheirTaps) {
    // Looks for the button by title among the cell's direct subviews and taps its centre. The
    // frame is in the superview's coordinates, so the point is converted from there before the
    // tap. The result is true only if the tap landed on that very button; a missing title, or
    // another view lying over it, gives false.
    const auto tapOn = [](const std::shared_ptr<Overlay>& overlay, const std::string& title) {
        for (const auto& view : overlay->editTranscriptionCell()->subviews()) {
            auto button = std::dynamic_pointer_cast<Button>(view);
            if (!button || button->titleForState(ControlStateNormal) != title) continue;
            const Rect frame = button->frame();
            const Point centre{frame.x() + frame.width() / 2, frame.y() + frame.height() / 2};
            return Window::tapOnScreen(button->superview()->convertPointToView(centre, nullptr)) == button;
        }
        return false;
    };
    auto overlay = show("play jazz", "Playing jazz");
    EXPECT_TRUE(tapOn(overlay, "Edit"));
    env_.drain();
    EXPECT_EQ(overlay->numberOfSections(), 1) << "editing shows the transcription alone";
    auto text = std::dynamic_pointer_cast<TextView>(overlay->editTranscriptionCell()->viewWithTag(Overlay::textFieldTag));
    ASSERT_TRUE(text);
    EXPECT_TRUE(Window::keyOnScreen(KeyEvent::typed("!")));
    EXPECT_EQ(text->text(), "play jazz!");
    EXPECT_TRUE(Overlay::writtenResponseShown());
    Window::keyOnScreen(KeyEvent::press(KeyEvent::Key::Return));
    env_.drain();
    EXPECT_FALSE(Overlay::writtenResponseShown());

    overlay = show("play jazz", "Playing jazz");
    EXPECT_TRUE(tapOn(overlay, "\u2715"));
    env_.drain();
    EXPECT_FALSE(Overlay::writtenResponseShown());
}

// The replaced overlay goes with its timer: it cannot close the one that took its place.
TEST_F(WrittenResponseTest, AReplacedOverlaysTimerLeavesTheNewOneAlone) {
    auto first = show("one", "first");
    env_.advance(1.5);
    auto second = show("two", "second");
    // The test still holds the first controller, so the timer has to be dropped by the replacement
    // itself and not by the controller's destruction.
    EXPECT_FALSE(first->hasDismissTimer());
    // The clock is at 2.5 seconds, long enough for a timer started with the first overlay to have
    // fired, while the second overlay is only 1 second old.
    env_.advance(1);
    EXPECT_TRUE(Overlay::writtenResponseShown());
    EXPECT_EQ(Overlay::currentWindow()->rootViewController(), second);
    first->dismissAnimated(true); // a late dismissal of the old one
    env_.drain();
    EXPECT_EQ(Overlay::currentWindow()->rootViewController(), second);
    // A session timeout closes the current overlay without waiting for its timer.
    NotificationCenter::defaultCenter().post(kAppSessionTimedOutNotification);
    env_.drain();
    EXPECT_FALSE(Overlay::writtenResponseShown());
}

} // namespace
