/*
 * Drives the typing animation of a tips view on a test clock, so each check falls at an exact
 * moment and no test waits in real time. A test starts the animation with a fixed and a typed
 * text, moves the clock, and reads the label, the state and the delegate's finish count.
 */
#include "Classes/recognition/VQUQuillonetRotatingTipsView.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/system/ApplicationDelegate.h"

#include <gtest/gtest.h>

namespace {

struct FinishCounter : VQUQuillonetRotatingTipsViewDelegate {
    int finished = 0;
    void rotatingTipsViewDidFinishAnimating(VQUQuillonetRotatingTipsView&) override { ++finished; }
};

class RotatingTipsViewTest : public ::testing::Test {
protected:
    std::string shown() const { return view_->queryLabel()->attributedText().string(); }

    // Declared first and so destroyed last: the view and its timer go while the environment still
    // exists.
    platform::TestEnvironment env_;
    std::shared_ptr<VQUQuillonetRotatingTipsView> view_ =
        std::make_shared<VQUQuillonetRotatingTipsView>(platform::Rect{0, 0, 200, 40});
    std::shared_ptr<FinishCounter> delegate_ = std::make_shared<FinishCounter>();
};

} // namespace

TEST_F(RotatingTipsViewTest, TypesHoldsAndRemovesTheTypedPartOnly) {
    view_->setDelegate(delegate_);
    view_->startAnimatingText(platform::AttributedString("Play some "), platform::AttributedString("rock"));
    EXPECT_EQ(shown(), "Play some ") << "the fixed part shows at once";
    EXPECT_TRUE(view_->isAnimating());
    // Four characters are typed within the first 0.45 s. The full text still stands at 2.85 s, has
    // lost its last letter at 2.96 s and is down to "r" at 3.04 s, so removing runs faster than
    // typing.
    env_.advance(0.15);
    EXPECT_EQ(shown(), "Play some r");
    env_.advance(0.3);
    EXPECT_EQ(shown(), "Play some rock");
    EXPECT_EQ(view_->state(), VQUQuillonetRotatingTipsView::State::Holding);
    env_.advance(2.4);
    EXPECT_EQ(shown(), "Play some rock");
    env_.advance(0.11);
    EXPECT_EQ(shown(), "Play some roc");
    env_.advance(0.08);
    EXPECT_EQ(shown(), "Play some r") << "the typed text's first character is still shown at the end";
    EXPECT_EQ(delegate_->finished, 1);
    EXPECT_FALSE(view_->isAnimating());
    EXPECT_FALSE(view_->timer());
    // A timer still running would finish a second time here.
    env_.advance(5);
    EXPECT_EQ(delegate_->finished, 1);
}

TEST_F(RotatingTipsViewTest, NothingToTypeStillFinishesAndKeepsTheFixedPart) {
    view_->setDelegate(delegate_);
    view_->startAnimatingText(platform::AttributedString("Stop"), platform::AttributedString());
    env_.advance(3);
    EXPECT_EQ(delegate_->finished, 1);
    EXPECT_EQ(shown(), "Stop");
}

TEST_F(RotatingTipsViewTest, InactiveApplicationPausesAndResumesTheState) {
    view_->setDelegate(delegate_);
    // Three characters in five UTF-8 bytes; cutting by bytes would split the first one.
    view_->startAnimatingText(platform::AttributedString(""), platform::AttributedString("\u00e9t\u00e9"));
    env_.advance(0.15);
    EXPECT_EQ(shown(), "\u00e9") << "characters, not bytes";
    auto& center = platform::NotificationCenter::defaultCenter();
    center.post(platform::UIApplicationWillResignActiveNotification);
    env_.advance(10);
    EXPECT_EQ(shown(), "\u00e9");
    center.post(platform::UIApplicationDidBecomeActiveNotification);
    // Typing goes on from the first character: the ten paused seconds count for nothing.
    env_.advance(0.25);
    EXPECT_EQ(shown(), "\u00e9t\u00e9");
}

TEST_F(RotatingTipsViewTest, StoppingClearsTheTimerAndNothingFollows) {
    view_->setDelegate(delegate_);
    view_->startAnimatingText(platform::AttributedString("a"), platform::AttributedString("bc"));
    view_->stopAnimating();
    EXPECT_FALSE(view_->timer());
    EXPECT_FALSE(view_->isAnimating());
    env_.advance(10);
    EXPECT_EQ(shown(), "a");
    EXPECT_EQ(delegate_->finished, 0);
}
