/*
 * Follows a ScrollView's content offset through drags, insets and animations, and checks what its
 * delegate and the enclosing AnimationTransaction hear. The recorder writes each delegate call as
 * text, so one comparison covers both the order of the calls and the offset at each. Drags run to
 * their end within the call, while animated offsets wait for the test environment's clock. The
 * last test covers which touches a drag may take away from the content.
 */
#include "platform/ui/ScrollView.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/AnimationTransaction.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

// Writes every event with the offset it saw; may move the deceleration target.
struct ScrollRecorder : ScrollViewDelegate {
    std::vector<std::string> log;
    // When set, replaces the target the view proposes at the end of a drag; when empty, the
    // proposal stands.
    std::optional<Point> moveTargetTo;
    // Shows the vertical offset only, cut to a whole number.
    static std::string at(ScrollView& v) { return "@" + std::to_string(int(v.contentOffset().y)); }
    void scrollViewDidScroll(ScrollView& v) override { log.push_back("scroll" + at(v)); }
    void scrollViewWillBeginDragging(ScrollView& v) override { log.push_back("beginDrag" + at(v)); }
    // The target is passed by reference, so writing to it changes where the view comes to rest.
    // The log line is made first and shows the view's own proposal.
    void scrollViewWillEndDragging(ScrollView& v, Point velocity, Point& target) override {
        log.push_back("willEnd v=" + std::to_string(int(velocity.y)) + " target=" + std::to_string(int(target.y)));
        if (moveTargetTo) target = *moveTargetTo;
    }
    void scrollViewDidEndDragging(ScrollView&, bool decelerate) override {
        log.push_back(decelerate ? "endDrag decelerate" : "endDrag");
    }
    void scrollViewWillBeginDecelerating(ScrollView& v) override { log.push_back("beginDecel" + at(v)); }
    void scrollViewDidEndDecelerating(ScrollView& v) override { log.push_back("endDecel" + at(v)); }
    void scrollViewDidEndScrollingAnimation(ScrollView& v) override { log.push_back("endAnimation" + at(v)); }
};

// Content 500 high in a view 100 high lets the offset run from 0 to 400, the range behind the
// numbers in the tests.
std::shared_ptr<ScrollView> scrollView(const std::shared_ptr<ScrollRecorder>& recorder) {
    auto view = std::make_shared<ScrollView>(Rect(0, 0, 100, 100));
    view->setContentSize({100, 500});
    view->setScrollDelegate(recorder);
    return view;
}

} // namespace

TEST(ScrollViewTest, DragReportsItsStepsAndDeceleratesToTheTargetTheDelegateChose) {
    auto recorder = std::make_shared<ScrollRecorder>();
    auto view = scrollView(recorder);
    // A distance of 40 in two steps reports 20 and then 40. Without velocity the drag ends where
    // it is, and no deceleration follows.
    view->dragBy({0, 40}, {}, 2);
    EXPECT_EQ(recorder->log,
              (std::vector<std::string>{"beginDrag@0", "scroll@20", "scroll@40", "willEnd v=0 target=40", "endDrag"}));
    recorder->log.clear();
    recorder->moveTargetTo = Point{0, 900}; // beyond the content: clamped to 400
    // The drag itself ends at 0, which is also the proposed target. The velocity of -3 brings on a
    // deceleration, and the delegate's 900 sends it to 400 instead.
    view->dragBy({0, -40}, {0, -3}, 1);
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"beginDrag@40", "scroll@0", "willEnd v=-3 target=0", "endDrag decelerate",
                                                       "beginDecel@0", "scroll@400", "endDecel@400"}));
}

TEST(ScrollViewTest, InsetsWidenTheOffsetsTheContentMayTake) {
    auto recorder = std::make_shared<ScrollRecorder>();
    auto view = scrollView(recorder);
    view->setContentInset({30, 0, 20, 0});
    // The top inset lowers the minimum to -30, and the bottom inset raises the maximum from 400 to
    // 420. A scroll by -100 therefore stops at -30.
    EXPECT_EQ(view->minimumContentOffset().y, -30);
    EXPECT_EQ(view->maximumContentOffset().y, 420);
    view->scrollBy({0, -100});
    EXPECT_EQ(view->contentOffset().y, -30);
}

TEST(ScrollViewTest, AnimatedOffsetsRunOnTheClockAndHoldTheTransaction) {
    TestEnvironment env;
    View::setAnimationsRunOnClock(true);
    auto recorder = std::make_shared<ScrollRecorder>();
    auto view = scrollView(recorder);
    bool committed = false;
    AnimationTransaction::begin();
    AnimationTransaction::setCompletionBlock([&] { committed = true; });
    // Started between begin and commit, so the transaction counts this animation and keeps its
    // completion block back until the offset has arrived.
    view->setContentOffset({0, 120}, true);
    AnimationTransaction::commit();
    EXPECT_EQ(view->contentOffset().y, 0) << "nothing moves before the clock does";
    // At 0.15 seconds the offset is on its way, and at 0.35 in all it has arrived; the animation
    // must last somewhere between the two.
    env.advance(0.15);
    EXPECT_GT(view->contentOffset().y, 0);
    EXPECT_LT(view->contentOffset().y, 120);
    EXPECT_FALSE(committed);
    env.advance(0.2);
    EXPECT_EQ(view->contentOffset().y, 120);
    EXPECT_EQ(recorder->log.back(), "endAnimation@120");
    EXPECT_TRUE(committed);

    // A plain move stops an animation in flight.
    view->setContentOffset({0, 300}, true);
    env.advance(0.1);
    view->setContentOffset({0, 10});
    // Long enough for the stopped animation to have reached 300 had it still been running.
    env.advance(1);
    EXPECT_EQ(view->contentOffset().y, 10);
}

TEST(ScrollViewTest, TransactionWithoutAnimationsCompletesOnTheNextTurn) {
    TestEnvironment env;
    View::setAnimationsRunOnClock(true);
    int done = 0;
    AnimationTransaction::begin();
    AnimationTransaction::setCompletionBlock([&] { ++done; });
    AnimationTransaction::commit();
    // Even with nothing to wait for, the block does not run inside commit(); it waits until the
    // environment's pending work is drained.
    EXPECT_EQ(done, 0);
    env.drain();
    EXPECT_EQ(done, 1);
}

TEST(ScrollViewTest, DragTakesTouchesFromContentButNotFromControls) {
    auto view = std::make_shared<ScrollView>(Rect(0, 0, 100, 100));
    auto plain = std::make_shared<View>(Rect(0, 0, 50, 50));
    auto button = std::make_shared<Button>();
    view->addSubview(plain);
    view->addSubview(button);
    // The view lets the touch reach its content first; whether a later drag may take it back is a
    // separate question, asked by dragCancelsContentTouch().
    EXPECT_TRUE(view->touchDownInContent(*plain));
    EXPECT_TRUE(view->dragCancelsContentTouch(*plain));
    EXPECT_FALSE(view->dragCancelsContentTouch(*button));
    // With this off, even plain content keeps its touch once a drag starts.
    view->setCanCancelContentTouches(false);
    EXPECT_FALSE(view->dragCancelsContentTouch(*plain));
}
