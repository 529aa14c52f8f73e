#include "platform/ui/PickerView.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct Wheel : PickerViewDataSource, PickerViewDelegate {
    std::vector<long> counts = {5};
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
    for (auto [row, component] : std::vector<std::pair<long, long>>{{5, 0}, {-1, 0}, {0, 1}, {0, 7}})
        EXPECT_FALSE(picker->selectRow(row, component, true)) << row << " in " << component;
    EXPECT_EQ(picker->selectedRowInComponent(0), 3);
    EXPECT_TRUE(rows->heard.empty());
    EXPECT_EQ(picker->dumpState(), "component0=3/5 'row 3' component1=-1/0");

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

    picker->spinComponent(0, 2);
    picker->spinComponent(0, 10); // stops at the last row
    picker->spinComponent(0, 1);  // already there: nothing to hear
    EXPECT_EQ(rows->heard, (std::vector<long>{2, 4}));

    // A tap one row above the middle turns the wheel one step up.
    window->tap({160, 100 + 108 - PickerView::kRowHeight});
    EXPECT_EQ(picker->selectedRowInComponent(0), 3);
    EXPECT_EQ(rows->heard.back(), 3);
}
