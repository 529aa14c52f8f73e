/*
 * Checks a Slider's value and the control events it sends, first through its drag calls and then
 * through touches. SliderEvents listens to four kinds of event and keeps their names in order, so
 * a test can compare a whole drag at once. Values set in code change the slider without any event.
 */
#include "platform/ui/Slider.h"

#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <vector>

namespace {

struct SliderEvents {
    std::vector<std::string> names;
    // The handlers hold a pointer to this object, so it must stay in place and alive while the
    // slider can send events.
    explicit SliderEvents(platform::Slider& slider) {
        const std::pair<unsigned, const char*> kinds[] = {{platform::ControlEventValueChanged, "changed"},
                                                          {platform::ControlEventTouchUpInside, "up"},
                                                          {platform::ControlEventTouchUpOutside, "up-outside"},
                                                          {platform::ControlEventTouchCancel, "cancel"}};
        for (const auto& [event, name] : kinds)
            slider.addTarget(
                this, [this, name = std::string(name)](platform::Control&) { names.push_back(name); }, event);
    }
};

} // namespace

TEST(SliderTest, ADragSendsEachMoveThenItsEnd) {
    auto shared = std::make_shared<platform::Slider>(platform::Rect{0, 0, 200, 31});
    auto& slider = *shared;
    SliderEvents events(slider);
    ASSERT_TRUE(slider.beginDrag());
    EXPECT_TRUE(slider.dragTo(0.25f));
    // Beyond the end: the value stops at 1, and the move still counts as a change.
    EXPECT_TRUE(slider.dragTo(1.5f));
    EXPECT_EQ(slider.value(), 1.0f);
    EXPECT_TRUE(slider.endDrag(false));
    // The drag is over, so the move is refused and sends no event.
    EXPECT_FALSE(slider.dragTo(0.5f));
    EXPECT_EQ(events.names, (std::vector<std::string>{"changed", "changed", "up-outside"}));

    events.names.clear();
    slider.beginDrag();
    slider.cancelDrag();
    EXPECT_EQ(events.names, (std::vector<std::string>{"cancel"}));
}

TEST(SliderTest, ADisabledSliderIgnoresDragsAndSettingTheValueSendsNothing) {
    auto shared = std::make_shared<platform::Slider>(platform::Rect{0, 0, 200, 31});
    auto& slider = *shared;
    SliderEvents events(slider);
    slider.setEnabled(false);
    EXPECT_FALSE(slider.beginDrag());
    EXPECT_FALSE(slider.dragTo(0.5f));
    slider.setValue(0.4f);
    // Held at the lower end, 0, even while the slider is disabled.
    slider.setValue(-1.0f);
    EXPECT_EQ(slider.value(), 0.0f);
    EXPECT_TRUE(events.names.empty());
    EXPECT_EQ(slider.dumpState(), "value=0.000 disabled");
}

// A finger's drag: the thumb goes under it (its centre travels a thumb's half-width in from each
// end), follows it to either end and no further, and the lift ends the drag; a disabled slider
// does not move.
TEST(SliderTest, AFingerPutsTheThumbUnderItAndDragsItToEitherEnd) {
    auto shared = std::make_shared<platform::Slider>(platform::Rect{0, 0, 200, 31});
    auto& slider = *shared;
    SliderEvents events(slider);
    const auto at = [](double x) { return std::vector<platform::Touch>{{{x, 15}}}; };
    slider.touchesBegan(at(100));
    EXPECT_TRUE(slider.isTracking());
    // The middle of the 200 point slider gives one half whatever the thumb's width.
    EXPECT_FLOAT_EQ(slider.value(), 0.5f);
    slider.touchesMoved(at(186));
    EXPECT_FLOAT_EQ(slider.value(), 1.0f);
    slider.touchesMoved(at(-40));
    EXPECT_FLOAT_EQ(slider.value(), 0.0f);
    // With a thumb half-width of 14 the centre travels from 14 to 186, a way of 172 points. At x
    // 57 the value is (57 - 14) / 172 = 0.25.
    slider.touchesMoved(at(57));
    slider.touchesEnded(at(57));
    EXPECT_FALSE(slider.isTracking());
    EXPECT_FLOAT_EQ(slider.value(), 0.25f);
    // One change for the first touch and one for each of the three moves. The lift at the same
    // place adds only "up".
    EXPECT_EQ(events.names, (std::vector<std::string>{"changed", "changed", "changed", "changed", "up"}));

    slider.setEnabled(false);
    slider.touchesBegan(at(150));
    slider.touchesEnded(at(150));
    EXPECT_FLOAT_EQ(slider.value(), 0.25f);
}
