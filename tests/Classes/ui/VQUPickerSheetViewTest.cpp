/*
 * Checks a sheet that stacks a toolbar over a picker and is built in one call from a tag, a
 * starting row, a flag for the Previous and Next buttons, and a delegate. The delegate supplies
 * the rows and is told of the initial selection while the sheet is being built. Toolbar items are
 * found again through fixed numeric tags, and those tags are also how a caller attaches a target
 * and action to a button.
 */
#include "Classes/ui/VQUPickerSheetView.h"

#include "Classes/ui/VQULocalizedString.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// A one-column data source that records the reported rows in order, so a test can check both which
// row was announced and how many times.
struct Rows : VQUPickerSheetViewDelegate {
    long count = 4;
    std::vector<long> heard;
    long numberOfComponentsInPickerView(PickerView&) override { return 1; }
    long numberOfRowsInComponent(PickerView&, long) override { return count; }
    void didSelectRow(PickerView&, long row, long component) override {
        EXPECT_EQ(component, 0);
        heard.push_back(row);
    }
};

// Reduces the toolbar to its titles in order, with a marker for the flexible space, so that layout
// and wording can be compared in one step.
std::vector<std::string> titles(const VQUPickerSheetView& view) {
    std::vector<std::string> out;
    for (const auto& item : view.toolbar()->items())
        out.push_back(item->space() == BarButtonItem::Space::Flexible ? "<flexible>" : item->title());
    return out;
}

} // namespace

TEST(VQUPickerSheetViewTest, BuildsAPickerUnderAToolbarWithTheCallersTag) {
    TestEnvironment env;
    auto rows = std::make_shared<Rows>();
    auto view = VQUPickerSheetView::pickerSheetViewWithTag(42, 2, true, rows);
    const double w = Screen::bounds().width();
    // The height is the 44 point toolbar plus the 216 point picker, 260 in total.
    EXPECT_EQ(view->frame(), Rect(0, 0, w, 260));
    EXPECT_EQ(VQUPickerSheetView::totalPickerHeight(), 260);
    EXPECT_EQ(view->pickerView()->frame(), Rect(0, 44, w, 216));
    EXPECT_TRUE(view->pickerView()->showsSelectionIndicator());
    EXPECT_EQ(view->toolbar()->frame(), Rect(0, 0, w, 44));
    EXPECT_EQ(view->toolbar()->barStyle(), BarStyle::Black);
    EXPECT_EQ(view->subviews().front(), view->pickerView()) << "the picker goes in before the toolbar";
    EXPECT_EQ(view->tag(), 42) << "the picker's tag, though the view's own is never set";
    // The lookup returns the sheet and not the picker inside it, because the sheet answers to the
    // same tag.
    EXPECT_EQ(view->viewWithTag(42), view);
    EXPECT_EQ(view->toolbar()->tag(), 1953460076);
    EXPECT_EQ(titles(*view), (std::vector<std::string>{VQULocalizedString::generalPreviousButtonTitleStringKey(),
                                                       VQULocalizedString::generalNextButtonTitleStringKey(), "<flexible>",
                                                       VQULocalizedString::generalDoneButtonTitleStringKey()}));
    EXPECT_EQ(view->toolbarItemForTag(1886545270), view->toolbar()->items()[0]);
    EXPECT_EQ(view->toolbarItemForTag(1852143732), view->toolbar()->items()[1]);
    // Done is at index 3, not 2, because the flexible space is an item of the toolbar too.
    EXPECT_EQ(view->toolbarItemForTag(1685024357), view->toolbar()->items()[3]);
    EXPECT_FALSE(view->toolbarItemForTag(7));

    auto plain = VQUPickerSheetView::pickerSheetViewWithTag(1, 0, false, rows);
    EXPECT_EQ(titles(*plain), (std::vector<std::string>{"<flexible>", VQULocalizedString::generalDoneButtonTitleStringKey()}));
    // With the flag off the Previous button is not created, so its tag finds nothing; callers must
    // allow for an empty result.
    EXPECT_FALSE(plain->toolbarItemForTag(VQUPickerSheetView::kPreviousTag));
}

// The delegate hears the first row at once; a row that is not there starts on the first.
TEST(VQUPickerSheetViewTest, TheInitialRowIsSelectedAndHeardWithRowsOutOfRangeStartingAtTheFirst) {
    TestEnvironment env;
    const struct {
        long index;
        // With four rows the valid indexes are 0 to 3, so 3 is the last one kept and 4 is the
        // first to fall back to 0.
        long expected;
    } cases[] = {{2, 2}, {3, 3}, {VQUPickerSheetView::kNotFound, 0}, {4, 0}, {-1, 0}};
    for (const auto& c : cases) {
        auto rows = std::make_shared<Rows>();
        auto view = VQUPickerSheetView::pickerSheetViewWithTag(5, c.index, false, rows);
        EXPECT_EQ(view->pickerView()->selectedRowInComponent(0), c.expected) << c.index;
        // One entry and no more: an index out of range is corrected before the delegate is told.
        // For index 4 it hears 0 alone, never 4 followed by 0.
        EXPECT_EQ(rows->heard, std::vector<long>{c.expected}) << c.index;
    }
    auto empty = std::make_shared<Rows>();
    // Must be set before the sheet is built, as the initial selection happens during creation.
    empty->count = 0;
    VQUPickerSheetView::pickerSheetViewWithTag(5, 0, false, empty);
    EXPECT_TRUE(empty->heard.empty()) << "no rows: no row to report";
}

TEST(VQUPickerSheetViewTest, AToolbarButtonIsEnabledExactlyWithBothTargetAndAction) {
    TestEnvironment env;
    auto rows = std::make_shared<Rows>();
    auto view = VQUPickerSheetView::pickerSheetViewWithTag(5, 0, true, rows);
    int done = 0;
    // Only the address is used, as a non-null target.
    const int target = 0;
    auto doneItem = view->toolbarItemForTag(VQUPickerSheetView::kDoneTag);
    view->setTargetActionForToolbarItemTag(&target, {}, VQUPickerSheetView::kDoneTag);
    EXPECT_FALSE(doneItem->isEnabled());
    // The target from the previous call must not be remembered. Each call replaces the pair as a
    // whole; were the halves merged, the old target and this action would enable the button.
    view->setTargetActionForToolbarItemTag(
        nullptr, [&] { ++done; }, VQUPickerSheetView::kDoneTag);
    EXPECT_FALSE(doneItem->isEnabled());
    view->setTargetActionForToolbarItemTag(
        &target, [&] { ++done; }, VQUPickerSheetView::kDoneTag);
    EXPECT_TRUE(doneItem->isEnabled());
    doneItem->trigger();
    EXPECT_EQ(done, 1);

    view->setTargetActionForToolbarItemTag(
        &target, [&] { ++done; }, 12345); // an unknown tag
    // Done already has its action from above, so it is left out; the other items must still have
    // none, which shows that an unknown tag does not fall through to some other button.
    for (const auto& item : view->toolbar()->items())
        if (item != doneItem) {
            EXPECT_FALSE(item->hasAction());
        }
}
