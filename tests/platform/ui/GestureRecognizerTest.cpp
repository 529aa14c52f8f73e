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
