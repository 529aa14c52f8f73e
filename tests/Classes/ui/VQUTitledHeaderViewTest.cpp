#include "Classes/ui/VQUTitledHeaderView.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct Taps : VQUTitledHeaderViewDelegate {
    int count = 0;
    void titledHeaderViewDidSelectLeftButton(VQUTitledHeaderView&) override { ++count; }
};

} // namespace

// The title sits between equal margins of 6 + the button's width while it fits, else it runs
// left-aligned from after the button to the right edge. Without an image of the caller's the
// button has the header's own, "button-header-margin", 64 points wide.
TEST(VQUTitledHeaderViewTest, TheTitleIsCentredWhileItFitsElseLeftAligned) {
    TestEnvironment env;
    constexpr double kOwnButtonWidth = 64;
    const struct {
        std::string title;
        double buttonWidth; // 0: the header's own image
        Rect frame;
        TextAlignment alignment;
    } cases[] = {
        {"Ad", 0, {70, 0, 180, 44}, TextAlignment::Center},
        {"Ad", 40, {46, 0, 228, 44}, TextAlignment::Center},
        {"", 40, {46, 0, 228, 44}, TextAlignment::Center},
        {std::string(60, 'W'), 40, {46, 0, 274, 44}, TextAlignment::Left},
    };
    for (const auto& c : cases) {
        auto header = VQUTitledHeaderView::initWithFrame({0, 0, 320, 44});
        if (c.buttonWidth > 0)
            header->leftButtonView()->setBackgroundImage(Image::filled({c.buttonWidth, 44}, 1, 0, 0, 0), ControlStateNormal);
        header->setTitleText(c.title);
        header->setTitleTextColor(Color::whiteColor());
        header->layoutIfNeeded();
        EXPECT_EQ(header->leftButtonView()->frame(), Rect(0, 0, c.buttonWidth > 0 ? c.buttonWidth : kOwnButtonWidth, 44))
            << c.title;
        EXPECT_EQ(header->titleTextView()->frame(), c.frame) << c.title;
        EXPECT_EQ(header->titleTextView()->textAlignment(), c.alignment) << c.title;
        EXPECT_EQ(header->titleTextView()->textColor()->description(), Color::whiteColor()->description());
    }
}

TEST(VQUTitledHeaderViewTest, TheLeftButtonTellsTheDelegateAndTheHeaderIsFortyFourHigh) {
    TestEnvironment env;
    auto header = VQUTitledHeaderView::initWithFrame({0, 0, 320, 60});
    EXPECT_EQ(header->sizeThatFits({200, 500}), (Size{200, 44}));
    header->setLeftButtonText("Close");
    EXPECT_EQ(header->leftButtonText(), "Close");
    header->leftButtonView()->sendActionsForControlEvents(ControlEventTouchUpInside); // no delegate: nothing
    auto taps = std::make_shared<Taps>();
    header->setDelegate(taps);
    header->leftButtonView()->sendActionsForControlEvents(ControlEventTouchUpInside);
    EXPECT_EQ(taps->count, 1);
}
