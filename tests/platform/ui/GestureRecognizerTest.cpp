/*
 * Exercises gesture recognizers alone and attached to views: switching off, questions to the
 * delegate, tap counts and one recognizer waiting for another to fail. Actions write to local
 * lists or counters, so a test sees which recognizers fired and in what order. Touches come in
 * either straight through recognizeTaps or through a view's simulated taps and swipes, which give
 * 0 when nothing recognizes them.
 */
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;

namespace {

struct Recording {
    std::vector<GestureState> heard;
    // The action keeps a pointer to this object, so the recording must stay alive and in place for
    // as long as the recognizer can fire.
    void attach(GestureRecognizer& recognizer) {
        recognizer.setAction([this](GestureRecognizer& r) { heard.push_back(r.state()); });
    }
};

} // namespace

TEST(GestureRecognizerTest, SwitchingOffCancelsOnlyAGestureInProgress) {
    // Only Began and Changed count as in progress. A gesture that has not started or has already
    // ended keeps its state and its action is not called.
    const struct {
        GestureState before;
        GestureState after;
        bool cancelled;
    } cases[] = {
        {GestureState::Possible, GestureState::Possible, false},
        {GestureState::Began, GestureState::Cancelled, true},
        {GestureState::Changed, GestureState::Cancelled, true},
        {GestureState::Ended, GestureState::Ended, false},
    };
    for (const auto& c : cases) {
        GestureRecognizer press(GestureKind::LongPress);
        press.setState(c.before);
        Recording recording;
        // Attached after the starting state is set, so the list holds only what switching off
        // causes.
        recording.attach(press);
        press.setEnabled(false);
        EXPECT_EQ(press.state(), c.after) << int(c.before);
        EXPECT_EQ(recording.heard.size(), c.cancelled ? 1u : 0u) << int(c.before);
        press.setEnabled(true);
        EXPECT_EQ(press.state(), c.after) << "switching on again changes nothing";
    }
}

TEST(GestureRecognizerTest, OffRecognizesNothingAndNoDelegateAnswersNo) {
    GestureRecognizer tap(GestureKind::Tap);
    Recording recording;
    recording.attach(tap);
    tap.setEnabled(false);
    // While the recognizer is off the new state is dropped: it stays at Possible and no action
    // runs.
    tap.setState(GestureState::Ended);
    EXPECT_EQ(tap.state(), GestureState::Possible);
    EXPECT_TRUE(recording.heard.empty());

    GestureRecognizer other(GestureKind::Pan);
    EXPECT_FALSE(tap.shouldRecognizeSimultaneouslyWith(other));
    EXPECT_FALSE(tap.shouldRequireFailureOf(other));
    // Overrides one question only, so the other still gets the default answer from the delegate's
    // base class.
    struct Yes : GestureRecognizerDelegate {
        bool gestureRecognizerShouldRecognizeSimultaneouslyWith(GestureRecognizer&, GestureRecognizer&) override { return true; }
    };
    auto yes = std::make_shared<Yes>();
    tap.setDelegate(yes);
    EXPECT_TRUE(tap.shouldRecognizeSimultaneouslyWith(other));
    EXPECT_FALSE(tap.shouldRequireFailureOf(other)) << "the delegate's default";
    yes.reset();
    EXPECT_FALSE(tap.shouldRecognizeSimultaneouslyWith(other)) << "held weakly";
}

namespace {

// Takes touches only in the left half of its view.
struct LeftHalfOnly : GestureRecognizerDelegate {
    // The views here are 100 wide, so x = 49 is taken and x = 50 is already refused.
    bool gestureRecognizerShouldReceiveTouch(GestureRecognizer&, Point location) override { return location.x < 50; }
};

} // namespace

TEST(GestureRecognizerTest, AViewHoldsItsRecognizersInOrderAndTapsReachThemByCountAndWaiting) {
    auto parent = std::make_shared<View>(Rect{0, 0, 300, 300});
    auto view = std::make_shared<View>(Rect{10, 20, 100, 100});
    parent->addSubview(view);
    auto single = std::make_shared<GestureRecognizer>(GestureKind::Tap);
    auto twice = std::make_shared<GestureRecognizer>(GestureKind::Tap);
    twice->setNumberOfTapsRequired(2);
    auto swipe = std::make_shared<GestureRecognizer>(GestureKind::Swipe);
    swipe->setDirection(SwipeDirectionDown);
    for (const auto& r : {single, twice, swipe}) view->addGestureRecognizer(r);
    // The list keeps the order in which the recognizers were added.
    EXPECT_EQ(view->gestureRecognizers(), (std::vector<std::shared_ptr<GestureRecognizer>>{single, twice, swipe}));
    EXPECT_EQ(single->view(), view);
    std::vector<std::string> heard;
    single->setAction([&](GestureRecognizer&) { heard.push_back("single"); });
    twice->setAction([&](GestureRecognizer& r) {
        heard.push_back("double");
        // The tap at (5, 5) is in the view's own coordinates. The view sits at (10, 20) in its
        // parent, so the parent sees it at (15, 25).
        EXPECT_EQ(r.locationInView(parent.get()), (Point{15, 25}));
    });
    swipe->setAction([&](GestureRecognizer&) { heard.push_back("swipe"); });
    // Without waiting the single tap fires on the first tap of a double one too.
    view->simulateTap({5, 5}, 2);
    EXPECT_EQ(heard, (std::vector<std::string>{"single", "double"}));
    heard.clear();
    // From here the single tap holds back until the double one has failed. Two taps then give only
    // "double", and one tap gives "single".
    single->requireGestureRecognizerToFail(twice);
    view->simulateTap({5, 5}, 2);
    view->simulateTap({5, 5}, 1);
    // The recognizer was set to the downward direction, so an upward swipe reaches nobody and adds
    // nothing to the list.
    EXPECT_EQ(view->simulateSwipe({5, 5}, SwipeDirectionUp), 0);
    view->simulateSwipe({5, 5}, SwipeDirectionDown);
    EXPECT_EQ(heard, (std::vector<std::string>{"double", "single", "swipe"}));
    // Moving a recognizer to another view takes it off the first.
    parent->addGestureRecognizer(single);
    EXPECT_EQ(view->gestureRecognizers().size(), 2u);
    EXPECT_EQ(single->view(), parent);
    // Removal goes by the identity of the object. The single tap has already moved to the parent,
    // so only the swipe is left.
    view->removeGestureRecognizer(twice.get());
    EXPECT_EQ(view->gestureRecognizers(), (std::vector<std::shared_ptr<GestureRecognizer>>{swipe}));
}

TEST(GestureRecognizerTest, TheDelegateDecidesWhichTouchesReachTheRecognizer) {
    auto view = std::make_shared<View>(Rect{0, 0, 100, 100});
    auto tap = std::make_shared<GestureRecognizer>(GestureKind::Tap);
    auto delegate = std::make_shared<LeftHalfOnly>();
    tap->setDelegate(delegate);
    view->addGestureRecognizer(tap);
    int taps = 0;
    tap->setAction([&](GestureRecognizer&) { ++taps; });
    // The point x = 80 lies in the right half, so the delegate keeps the touch from the recognizer
    // and the action does not run.
    EXPECT_EQ(view->simulateTap({80, 10}), 0);
    EXPECT_EQ(view->simulateTap({20, 10}), 1);
    tap->setEnabled(false);
    // The same point was accepted a moment ago; being switched off wins over the delegate's
    // consent, so the count stays at 1.
    EXPECT_EQ(view->simulateTap({20, 10}), 0);
    EXPECT_EQ(taps, 1);
}

TEST(GestureRecognizerTest, TapsRecognizeTheirCountAndWaitForTheRecognizerThatMustFail) {
    auto single = std::make_shared<GestureRecognizer>(GestureKind::Tap);
    auto twice = std::make_shared<GestureRecognizer>(GestureKind::Tap);
    twice->setNumberOfTapsRequired(2);
    // The wait is set on the recognizer that holds back, not on the one it waits for.
    single->requireGestureRecognizerToFail(twice);
    std::vector<Point> heard;
    twice->setAction([&](GestureRecognizer& g) { heard.push_back(g.locationInView()); });
    // One tap is short of the two required, so nothing is recognized and the action stays silent.
    EXPECT_FALSE(twice->recognizeTaps({1, 2}, 1));
    EXPECT_TRUE(twice->recognizeTaps({3, 4}, 2));
    EXPECT_FALSE(single->recognizeTaps({5, 6}, 2)); // the double tap took them
    EXPECT_TRUE(single->recognizeTaps({5, 6}, 1));
    // Recognition does not leave the state at Ended; the recognizer returns to its start by
    // itself.
    EXPECT_EQ(twice->state(), GestureState::Possible); // ready for the next taps
    // One entry proves that the single tap tried first did not run the action. Its x of 3 is the
    // point passed with the two taps, given back unchanged since no view is attached.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].x, 3);
    twice->setEnabled(false);
    EXPECT_FALSE(twice->recognizeTaps({3, 4}, 2));
}
