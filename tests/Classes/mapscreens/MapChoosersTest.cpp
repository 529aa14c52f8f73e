/*
 * Checks the layout and selection of the map kind chooser, made of a button and a list, and the
 * size of the search view. Each test makes its view with a fixed frame, forces a layout where
 * frames matter and compares the numbers. The list draws its row count and titles from a delegate
 * and reports a user's choice back through it.
 */
#include "Classes/mapscreens/MapSearchView.h"
#include "Classes/mapscreens/VQUMapKindChooserButton.h"
#include "Classes/mapscreens/VQUMapKindChooserListView.h"
#include "Classes/mapscreens/VQUMapKindChooserTableCell.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQUTableViewCellSelectionIndicatorView.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

namespace {

// Keeps every reported index in order, so a test sees both which row was chosen and how often that
// was told.
class KindListDelegate : public VQUMapKindChooserListViewDelegate {
public:
    std::size_t mapKindChooserNumberOfListItems(VQUMapKindChooserListView&) override { return 2; }
    std::string mapKindChooserTitleForIndex(VQUMapKindChooserListView&, std::size_t index) override {
        return index == 0 ? "World" : "Mine";
    }
    void mapKindChooserDidSelectItemAtIndex(VQUMapKindChooserListView&, std::size_t index) override { chosen.push_back(index); }
    std::vector<std::size_t> chosen;
};

TEST(MapKindChooserButtonTest, TitleAndTriangleStayInsideAndTheTriangleFollowsSelection) {
    auto made = VQUMapKindChooserButton::make({0, 0, 180, 40});
    auto& button = *made;
    button.textButton()->setTitle("World", platform::ControlStateNormal);
    button.textButton()->titleLabel()->setFont(platform::Font::boldSystemFontOfSize(17));
    button.layoutIfNeeded();
    const platform::Rect text = button.textButton()->frame();
    const platform::Rect triangle = button.currentIndicator()->frame();
    // 170 is the room left for the title in a button 180 wide, after a gap of 2 and a triangle of
    // 8. "World" needs less, so the triangle follows directly behind the text.
    EXPECT_LT(text.width(), 170);
    EXPECT_DOUBLE_EQ(triangle.x(), text.x() + text.width() + 2);
    EXPECT_EQ(button.currentIndicator()->superview().get(), &button);

    button.textButton()->setTitle(std::string(80, 'W'), platform::ControlStateNormal);
    EXPECT_TRUE(button.needsLayout()); // the title change asks for a layout
    button.layoutIfNeeded();
    // Eighty wide letters cannot fit, so the title is cut to 170. The triangle then starts at 172
    // and ends exactly at the button's edge of 180.
    EXPECT_DOUBLE_EQ(button.textButton()->frame().width(), 180 - 2 - 8);
    EXPECT_LE(button.currentIndicator()->frame().x() + 8, 180);
    EXPECT_DOUBLE_EQ(button.currentIndicator()->frame().y(), 16);

    button.setSelected(true);
    EXPECT_EQ(static_cast<const VQUTableViewCellSelectionIndicatorView&>(*button.currentIndicator()).style(),
              VQUTableViewCellSelectionIndicatorView::TriangleUp);
    // Selecting must not leave the old triangle beside the new one, so the indicators among the
    // subviews are counted.
    int triangles = 0;
    for (const auto& v : button.subviews()) triangles += v->className() == "VQUTableViewCellSelectionIndicatorView";
    EXPECT_EQ(triangles, 1);
}

TEST(MapKindChooserListTest, RowsTintTheCurrentKindAndReportAnotherOnce) {
    auto delegate = std::make_shared<KindListDelegate>();
    auto list = VQUMapKindChooserListView::make({0, 0, 375, VQUMapKindChooserListView::requiredHeight()});
    list->setDelegate(delegate);
    list->setSelectedIndex(0);
    auto& table = *list->tableView();
    table.layoutIfNeeded();
    EXPECT_DOUBLE_EQ(table.rectForRowAtIndexPath({0, 0}).height(), 48);
    EXPECT_DOUBLE_EQ(table.rectForRowAtIndexPath({0, 1}).height(), 50);

    // Lays out first, because a table has cells only for rows it has laid out. The result is null
    // when there is no cell or it has another type. Cells are fetched again after a selection
    // instead of being reused.
    auto cellAt = [&](long row) {
        table.layoutIfNeeded();
        return std::dynamic_pointer_cast<VQUMapKindChooserTableCell>(table.cellForRowAtIndexPath({0, row}));
    };
    auto world = cellAt(0);
    ASSERT_TRUE(world);
    EXPECT_EQ(world->listTextLabel()->text(), "World");
    // Both sides are dereferenced to compare the colours themselves, not the pointers.
    EXPECT_EQ(*world->listTextLabel()->textColor(), *VQUIAppearanceFactory::globalTintColor());
    ASSERT_TRUE(world->selectionIndicatorView());
    world->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(world->selectionIndicatorView()->frame().x(), world->listTextLabel()->frame().x() - 5 - 4);
    EXPECT_FALSE(cellAt(1)->selectionIndicatorView());

    table.selectRowByUser({0, 1});
    // Holding just the 1 also shows that setSelectedIndex(0) above was not reported: only a user's
    // choice reaches the delegate.
    EXPECT_EQ(delegate->chosen, std::vector<std::size_t>{1});
    EXPECT_EQ(list->selectedIndex(), 1u);
    EXPECT_TRUE(cellAt(1)->selectionIndicatorView());
    EXPECT_FALSE(cellAt(0)->selectionIndicatorView());
}

TEST(MapSearchViewTest, SizeIsAtLeastAHundredWideAndFiftyHigh) {
    auto made = MapSearchView::make({0, 0, 200, 44});
    auto& view = *made;
    // The width is the proposed one but at least 100, so 99 becomes 100 and 320 stays. The height
    // is 50 whatever is proposed, here 10.
    for (const auto& [proposed, width] : std::vector<std::pair<double, double>>{{0, 100}, {99, 100}, {320, 320}}) {
        const platform::Size size = view.sizeThatFits({proposed, 10});
        EXPECT_DOUBLE_EQ(size.width, width);
        EXPECT_DOUBLE_EQ(size.height, 50);
    }
    EXPECT_EQ(view.textField()->barStyle(), 1);
    EXPECT_FALSE(view.textField()->showsBackground());
}

} // namespace
