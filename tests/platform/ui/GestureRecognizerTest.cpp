#include "platform/ui/GestureRecognizer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;

namespace {

struct Recording {
    std::vector<GestureState> heard;
    void attach(GestureRecognizer& recognizer) {
        recognizer.setAction([this](GestureRecognizer& r) { heard.push_back(r.state()); });
    }
};

} // namespace

TEST(GestureRecognizerTest, SwitchingOffCancelsOnlyAGestureInProgress) {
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
    tap.setState(GestureState::Ended);
    EXPECT_EQ(tap.state(), GestureState::Possible);
    EXPECT_TRUE(recording.heard.empty());

    GestureRecognizer other(GestureKind::Pan);
    EXPECT_FALSE(tap.shouldRecognizeSimultaneouslyWith(other));
    EXPECT_FALSE(tap.shouldRequireFailureOf(other));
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

TEST(GestureRecognizerTest, TapsRecognizeTheirCountAndWaitForTheRecognizerThatMustFail) {
    auto single = std::make_shared<GestureRecognizer>(GestureKind::Tap);
    auto twice = std::make_shared<GestureRecognizer>(GestureKind::Tap);
    twice->setNumberOfTapsRequired(2);
    single->requireGestureRecognizerToFail(twice);
    std::vector<Point> heard;
    twice->setAction([&](GestureRecognizer& g) { heard.push_back(g.locationInView()); });
    EXPECT_FALSE(twice->recognizeTaps({1, 2}, 1));
    EXPECT_TRUE(twice->recognizeTaps({3, 4}, 2));
    EXPECT_FALSE(single->recognizeTaps({5, 6}, 2)); // the double tap took them
    EXPECT_TRUE(single->recognizeTaps({5, 6}, 1));
    EXPECT_EQ(twice->state(), GestureState::Possible); // ready for the next taps
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].x, 3);
    twice->setEnabled(false);
    EXPECT_FALSE(twice->recognizeTaps({3, 4}, 2));
}
