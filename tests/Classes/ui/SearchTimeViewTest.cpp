#include "Classes/ui/SearchTimeView.h"

#include "platform/ui/TextLayout.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

TEST(SearchTimeViewTest, ShowsTheTimeAfterAnAtSignAndLetsTouchesThrough) {
    auto cell = std::make_shared<platform::View>(platform::Rect{0, 0, 200, 40});
    auto time = std::make_shared<SearchTimeView>(platform::Rect{0, 0, 200, 20}, true);
    cell->addSubview(time);
    for (const auto& [given, shown] : std::vector<std::pair<std::string, std::string>>{{"3:41 PM", "@ 3:41 PM"}, {"", "@ "}}) {
        time->setText(given);
        EXPECT_EQ(time->text(), shown);
    }
    // The shown text differs from the cell's own, so a cell comparing them sets it again.
    EXPECT_NE(time->text(), "");
    EXPECT_EQ(cell->hitTest({10, 10}), cell);
    EXPECT_EQ(time->accessibilityTraits(), SearchTimeView::kAccessibilityTraitStaticText);
    EXPECT_EQ(time->font()->pointSize(), 12);
}

TEST(SearchTimeViewTest, SizesToItsWholeLine) {
    // A cell makes the view small and sizes it to its text: every character of the time shows.
    auto time = std::make_shared<SearchTimeView>(platform::Rect{0, 0, 10, 10}, true);
    time->setText("13:38");
    time->sizeToFit();
    const auto whole = platform::TextLayout::measure("@ 13:38", time->font(), 0, 1);
    EXPECT_EQ(time->frame().width(), whole.size.width);
    EXPECT_GT(time->frame().width(), platform::TextLayout::measure("@ 1", time->font(), 0, 1).size.width);
    EXPECT_FALSE(whole.truncated);
}
