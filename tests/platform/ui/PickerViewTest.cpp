/*
 * Checks which row a PickerView holds and when its delegate hears of it. Wheel serves as both data
 * source and delegate: its counts decide the rows, and every row reported to it is recorded.
 * Selection in code must leave that record empty, while spins, taps, the mouse wheel and drags
 * must add to it, though only when the selected row changes. The last test puts the picker inside
 * a scrolling page to show which of the two takes the input.
 */
#include "platform/ui/PickerView.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct Wheel : PickerViewDataSource, PickerViewDelegate {
    // Rows per component; the length of the list is the number of components. A test may change it
    // later and then reload the picker.
    std::vector<long> counts = {5};
    // Rows the picker reported, in order, without their component.
    std::vector<long> heard;
    long numberOfComponentsInPickerView(PickerView&) override { return static_cast<long>(counts.size()); }
    long numberOfRowsInComponent(PickerView&, long component) override { return counts[static_cast<std::size_t>(component)]; }
    std::optional<std::string> titleForRow(const PickerView&, long row, long) override { return "row " + std::to_string(row); }
    void didSelectRow(PickerView&, long row, long) override { heard.push_back(row); }
};

} // namespace

TEST(PickerViewTest, SelectingInCodeStaysQuietAndRowsThatAreNotThereAreRefused) {
    TestEnvironment env;
    auto rows = std::make_shared<Wheel>();
    rows->counts = {5, 0};
    auto picker = std::make_shared<PickerView>(Rect(0, 0, 320, 216));
    picker->setDelegate(rows);
    picker->setDataSource(rows);
    EXPECT_EQ(picker->numberOfComponents(), 2);
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    EXPECT_EQ(picker->selectedRowInComponent(1), -1) << "a wheel without rows selects none";
    EXPECT_EQ(picker->selectedRowInComponent(2), -1);

    EXPECT_TRUE(picker->selectRow(3, 0, false));
    // Row 5 is one past the end of five rows, component 1 has no rows at all, and component 7 does
    // not exist. Each refusal leaves the selection at row 3.
    for (auto [row, component] : std::vector<std::pair<long, long>>{{5, 0}, {-1, 0}, {0, 1}, {0, 7}})
        EXPECT_FALSE(picker->selectRow(row, component, true)) << row << " in " << component;
    EXPECT_EQ(picker->selectedRowInComponent(0), 3);
    EXPECT_TRUE(rows->heard.empty());
    // Each component shows its selected row and its row count; the title appears only where a row
    // is selected.
    EXPECT_EQ(picker->dumpState(), "component0=3/5 'row 3' component1=-1/0");

    // Row 3 no longer exists among two rows, so the reload brings it back to row 1. The wheel that
    // was empty goes from -1 to its first row.
    rows->counts = {2, 1};
    picker->reloadAllComponents();
    EXPECT_EQ(picker->selectedRowInComponent(0), 1) << "a list that shrank keeps its last row";
    EXPECT_EQ(picker->selectedRowInComponent(1), 0);
}

TEST(PickerViewTest, TheUsersSpinTellsTheDelegateWhereTheWheelStops) {
    TestEnvironment env;
    auto window = std::make_shared<Window>(Rect(0, 0, 320, 480));
    window->makeKeyAndVisible();
    auto rows = std::make_shared<Wheel>();
    auto picker = std::make_shared<PickerView>(Rect(0, 100, 320, 216));
    window->addSubview(picker);
    picker->setDelegate(rows);
    picker->setDataSource(rows);

    // From row 0 of five, the steps lead to 2, then 12 held at 4, then 5 held at 4 again. The last
    // changes nothing, so the record has two entries.
    picker->spinComponent(0, 2);
    picker->spinComponent(0, 10); // stops at the last row
    picker->spinComponent(0, 1);  // already there: nothing to hear
    EXPECT_EQ(rows->heard, (std::vector<long>{2, 4}));

    // A tap one row above the middle turns the wheel one step up.
    window->tap({160, 100 + 108 - PickerView::kRowHeight});
    // The picker starts at y 100 and its middle is 108 below that, half of its 216 points. One row
    // height above the middle lies the row before the selected one, so 4 becomes 3.
    EXPECT_EQ(picker->selectedRowInComponent(0), 3);
    EXPECT_EQ(rows->heard.back(), 3);
}

// A picker on a sheet inside a page that scrolls: the wheel and a drag over it turn the picker,
// not the page, a row a notch and a row a row's height, and the delegate hears where it settles.
TEST(PickerViewTest, TheMouseWheelAndADragTurnTheWheelNotThePageAroundIt) {
    TestEnvironment env;
    auto window = std::make_shared<Window>(Rect(0, 0, 320, 480));
    window->makeKeyAndVisible();
    auto page = std::make_shared<ScrollView>(Rect(0, 0, 320, 480));
    // The page has far more content than its height and could scroll, so an offset that stays at
    // zero means the picker really took the input.
    page->setContentSize({320, 2000});
    window->addSubview(page);
    auto rows = std::make_shared<Wheel>();
    rows->counts = {20};
    auto picker = std::make_shared<PickerView>(Rect(0, 100, 320, 216));
    page->addSubview(picker);
    picker->setDelegate(rows);
    picker->setDataSource(rows);
    const Point middle{160, 100 + 108};

    const struct {
        const char* what;
        std::vector<double> notches; // the wheel's notches, down (negative: up)
        double dragUp;               // else a drag: points up (negative: down)
        long row;                    // from row 2
        std::vector<long> heard;
    } cases[] = {
        {"three notches down", {1, 1, 1}, 0, 5, {3, 4, 5}},
        {"a notch up", {-1}, 0, 1, {1}},
        {"half a notch, twice", {0.5, 0.5}, 0, 3, {3}},
        {"past the first row", {-1, -1, -1, -1}, 0, 0, {1, 0}},
        {"a drag up by four rows", {}, 4 * PickerView::kRowHeight, 6, {6}},
        {"a drag down by one and a half rows", {}, -1.5 * PickerView::kRowHeight, 0, {0}},
        {"a drag up past the last row", {}, 600, 19, {19}},
        {"a drag within the slop: a tap on the middle", {}, 6, 2, {}},
    };
    for (const auto& c : cases) {
        // Every case starts from row 2. Selecting in code reports nothing, but the record still
        // holds the rows of the case before and has to be emptied.
        picker->selectRow(2, 0, false);
        rows->heard.clear();
        for (double notch : c.notches) EXPECT_TRUE(Window::scrollOnScreen(middle, {0, notch * Window::kWheelNotch})) << c.what;
        if (c.notches.empty()) {
            window->touchDown(middle);
            // Four equal moves. For the 600 point drag they end at y -392, outside the window, and
            // the picker still follows the finger.
            for (int i = 1; i <= 4; ++i) window->touchMove({middle.x, middle.y - c.dragUp * i / 4});
            window->touchUp({middle.x, middle.y - c.dragUp});
        }
        EXPECT_EQ(picker->selectedRowInComponent(0), c.row) << c.what;
        EXPECT_EQ(rows->heard, c.heard) << c.what;
        EXPECT_EQ(page->contentOffset(), (Point{0, 0})) << c.what << ": the page stays";
    }
}
