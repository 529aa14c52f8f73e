#include "Classes/ui/SearchTimeView.h"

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
