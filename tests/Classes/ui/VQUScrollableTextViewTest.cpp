/*
 * Checks a label that scrolls by itself when its text is too wide for the view. Setting such a
 * text starts a delay animation, whose end starts a single scrolling pass, whose end gives
 * scrolling back to the user. The tests move a controlled clock through these stages and look up
 * each animation by its key. A second copy of the text, placed after a gap, is shown while this
 * runs.
 */
#include "Classes/ui/VQUScrollableTextView.h"

#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

const std::string kLong = "A title far too long for the room it has on the card";

// The large bold font makes kLong wider than the 100 point view. The text is left unset because
// setting it starts the scrolling, so the insets and font must come first.
std::shared_ptr<VQUScrollableTextView> makeView(EdgeInsets insets = {}) {
    auto view = VQUScrollableTextView::create({0, 0, 100, 20});
    view->setContentInsets(insets);
    view->setFont(Font::boldSystemFontOfSize(26));
    return view;
}

} // namespace

// One start: a 5 s pause, one pass to the tail copy at 25 points per second, then user scrolling.
TEST(VQUScrollableTextViewTest, WaitsThenScrollsOncePastTheTextThenHandsOverToTheUser) {
    TestEnvironment env;
    View::setAnimationsRunOnClock(true);
    for (double left : {0.0, 12.0}) {
        auto view = makeView({0, left, 0, 0});
        view->setText(kLong);
        const double width = view->label()->bounds().width();
        ASSERT_GT(width, 100);
        // The copy starts 60 points after the end of the first text.
        EXPECT_EQ(view->tailLabel()->frame().x(), width + 60);
        EXPECT_FALSE(view->tailLabel()->isHidden());
        EXPECT_TRUE(view->isAutoScrolling());
        EXPECT_FALSE(view->scrollView()->isScrollEnabled());
        const LayerAnimation* wait = view->scrollView()->animationForKey("titleScrollDelay");
        ASSERT_TRUE(wait);
        EXPECT_EQ(wait->duration, 5);
        EXPECT_EQ(wait->valueForKey("p_animation_key"), 1);

        env.advance(4.99);
        EXPECT_FALSE(view->scrollView()->animationForKey("titleScroll"));
        // Brings the clock to 5.01, just past the 5 second wait; the check before it was made at
        // 4.99.
        env.advance(0.02);
        EXPECT_FALSE(view->scrollView()->animationForKey("titleScrollDelay"));
        const LayerAnimation* pass = view->scrollView()->animationForKey("titleScroll");
        ASSERT_TRUE(pass);
        // A left inset shortens the pass. With a text 700 wide and an inset of 12 the distance is
        // 700 + 60 - 12 = 748, and at 0.04 seconds per point it takes 29.92 seconds.
        const double distance = width + 60 - left;
        EXPECT_NEAR(pass->duration, distance * 0.04, 1e-9);
        EXPECT_EQ(pass->valueForKey("p_animation_key"), 2);
        ASSERT_EQ(pass->group.size(), 1u);
        EXPECT_EQ(pass->group[0].keyPath, "bounds.origin.x");
        EXPECT_EQ(pass->group[0].values, (std::vector<double>{0, distance}));
        // The stored offset stays at its start during the pass; the animation does the moving, so
        // nothing has to be reset afterwards.
        EXPECT_EQ(view->scrollView()->contentOffset(), (Point{-left, 0}));
        // Both copies and the gap count as content during the pass. Once it ends, the width
        // shrinks to one text, so the user cannot scroll to the copy.
        EXPECT_EQ(view->scrollView()->contentSize().width, 2 * width + 60);

        env.advance(pass->duration + 0.01);
        EXPECT_FALSE(view->scrollView()->animationForKey("titleScroll"));
        EXPECT_FALSE(view->isAutoScrolling());
        EXPECT_TRUE(view->scrollView()->isScrollEnabled());
        EXPECT_EQ(view->scrollView()->contentSize().width, width);
        EXPECT_EQ(view->scrollView()->contentOffset(), (Point{-left, 0}));
        env.advance(60);
        EXPECT_FALSE(view->isAutoScrolling()) << "one start, one pass";
    }
}

// Stopping, a new text that fits, or the view going end the scrolling wherever it is.
TEST(VQUScrollableTextViewTest, StopsAtAnyPointAndLeavesAFittingTextInPlace) {
    TestEnvironment env;
    View::setAnimationsRunOnClock(true);
    auto view = makeView();
    view->setText(kLong);
    // One second into the pass, so stopping has a running animation to remove and not just the
    // wait.
    env.advance(6);
    ASSERT_TRUE(view->scrollView()->animationForKey("titleScroll"));
    view->stopAutoScrolling();
    EXPECT_EQ(view->scrollView()->animationCount(), 0u);
    EXPECT_FALSE(view->isAutoScrolling());
    EXPECT_TRUE(view->scrollView()->isScrollEnabled());

    // Begins a new wait, so the short text below has to cancel a start that is still pending.
    view->startAutoScrolling();
    view->setTextAlignment(TextAlignment::Center);
    view->setText("Fits");
    EXPECT_FALSE(view->isAutoScrolling());
    EXPECT_EQ(view->scrollView()->animationCount(), 0u);
    EXPECT_TRUE(view->tailLabel()->isHidden());
    view->layoutIfNeeded();
    const Rect label = view->label()->frame();
    EXPECT_DOUBLE_EQ(label.x(), (100 - label.width()) / 2);
    EXPECT_EQ(view->scrollView()->contentSize(), (Size{100, 20}));
    // Asking for scrolling has no effect while the text fits.
    view->startAutoScrolling();
    EXPECT_FALSE(view->isAutoScrolling());

    // A view dropped while it waits: its pending end never runs.
    std::weak_ptr<VQUScrollableTextView> gone;
    {
        auto dropped = makeView();
        dropped->setText(kLong);
        gone = dropped;
    }
    // The pending wait must not own the view, or it would still be alive here. The clock then runs
    // past the 5 second mark, where the end of the wait would have fallen.
    EXPECT_TRUE(gone.expired());
    env.advance(30);
}
