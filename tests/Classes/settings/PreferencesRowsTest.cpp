/*
 * Checks the preference row views, the picker popover helpers and the base preferences screen.
 * Rows are built bare at a fixed size and laid out by hand, so their frames can be compared with
 * exact numbers. The popover test passes in a delegate that records selections, and the screen
 * tests show a real controller in a key window and count the change notifications it posts.
 */
#include "Classes/net/VQPreferences.h"
#include "Classes/settings/PreferencesButtonRowView.h"
#include "Classes/settings/PreferencesSwitchRowView.h"
#include "Classes/settings/PreferencesTextRowView.h"
#include "Classes/settings/PreferencesViewController.h"
#include "Classes/settings/UIPopoverController+Preferences.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

namespace {

// One component with three rows makes 0 to 2 the valid selections. They are kept in order of
// arrival, so a test can tell which row a new popover picked by itself.
class RecordingPicker : public VQUPickerSheetViewDelegate {
public:
    long numberOfComponentsInPickerView(platform::PickerView&) override { return 1; }
    long numberOfRowsInComponent(platform::PickerView&, long) override { return 3; }
    void didSelectRow(platform::PickerView&, long row, long) override { selected.push_back(row); }
    std::vector<long> selected;
};

std::shared_ptr<platform::View> fixedView(double w, double h) {
    return std::make_shared<platform::View>(platform::Rect{0, 0, w, h});
}

} // namespace

TEST(PreferencesRowViewTest, LaysOutLabelsBetweenTheEndViews) {
    auto made = std::make_shared<PreferencesRowView>(platform::Rect{0, 0, 300, 44});
    auto& row = *made;
    row.label()->setText("Label");
    row.layoutIfNeeded();
    EXPECT_EQ(row.label()->frame().x(), 6); // no left view
    const double alone = row.label()->frame().y();
    // Positions are floored to whole points: a label 21 high in this 44 point row would sit at
    // floor(11.5) = 11.
    EXPECT_EQ(alone, std::floor((44 - row.label()->frame().height()) / 2)); // empty sub-label: centred alone

    row.subLabel()->setText("Sub");
    row.setLeftView(fixedView(29, 29));
    row.setRightView(fixedView(40, 20));
    row.layoutIfNeeded();
    // The left view stands 2 points in, and (44 - 29) / 2 = 7.5 is floored to 7. The right view
    // below mirrors this with x = 258 and (44 - 20) / 2 = 12.
    EXPECT_EQ(row.leftView()->frame(), platform::Rect(2, 7, 29, 29));
    EXPECT_EQ(row.rightView()->frame(), platform::Rect(300 - 2 - 40, 12, 40, 20));
    EXPECT_EQ(row.label()->frame().x(), 2 + 29 + 6);
    // With text in the sub-label the two labels stack without a gap, so the upper one has to move
    // up from its centred place.
    EXPECT_LT(row.label()->frame().y(), alone);
    EXPECT_EQ(row.subLabel()->frame().y(), row.label()->frame().maxY());
    // The upper bound is 219 points, what remains between the end views after the margins; a wider
    // label would run under the right view.
    EXPECT_LE(row.label()->frame().width(), 300 - 8 - 29 - 4 - 40);

    // The same view again changes nothing, not even the layout flag.
    auto left = row.leftView();
    // The pass above has cleared the layout flag, so a set flag here could come only from this
    // call. Setting the view already in place must not detach it or ask for another layout.
    row.setLeftView(left);
    EXPECT_FALSE(row.needsLayout());
    EXPECT_EQ(left->superview().get(), &row);

    EXPECT_FALSE(row.isLabelBold());
    row.setIsLabelBold(true);
    EXPECT_TRUE(row.isLabelBold());
}

TEST(PreferencesRowViewTest, ButtonRowShowsTheTriangleWhileAsked) {
    auto made = std::make_shared<PreferencesButtonRowView>(platform::Rect{0, 0, 300, 48});
    auto& row = *made;
    row.setButtonTitle("15 min");
    EXPECT_EQ(row.button()->titleForState(platform::ControlStateNormal), "15 min \u25BE");
    // Hiding the triangle also removes the space before it. The row rebuilds the title from the
    // text it was given, so the caller need not set it again.
    row.setShowActionTriangle(false);
    EXPECT_EQ(row.button()->titleForState(platform::ControlStateNormal), "15 min");
    row.layoutIfNeeded();
    // The button reaches the row's right edge, without the 2 point margin a right view gets in the
    // plain row.
    EXPECT_EQ(row.button()->frame().maxX(), 300);
}

TEST(PreferencesRowViewTest, DisabledSwitchStaysOffWhenEnabledAgain) {
    auto made = std::make_shared<PreferencesSwitchRowView>(platform::Rect{0, 0, 300, 44});
    auto& row = *made;
    EXPECT_TRUE(row.rowSwitch()->isOn());
    EXPECT_EQ(row.rightView(), row.rowSwitch());
    // Disabling also turns the switch off, and the earlier state is not remembered: enabling makes
    // it tappable again but leaves it off until someone taps.
    row.setIsEnabled(false);
    EXPECT_FALSE(row.rowSwitch()->isOn());
    EXPECT_FALSE(row.rowSwitch()->tap());
    row.setIsEnabled(true);
    EXPECT_FALSE(row.rowSwitch()->isOn());
    int changes = 0;
    // Added after the steps above, so the count covers the one tap that follows.
    row.rowSwitch()->addTarget(
        nullptr, [&](platform::Control&) { ++changes; }, platform::ControlEventValueChanged);
    EXPECT_TRUE(row.rowSwitch()->tap());
    EXPECT_TRUE(row.rowSwitch()->isOn());
    EXPECT_EQ(changes, 1);
}

TEST(PreferencesPopoverTest, NotFoundSelectsRowZeroAndItemsNeedTargetAndAction) {
    auto picker = std::make_shared<RecordingPicker>();
    auto popover = pickerPopoverWithPickerViewTag(vqu_fourCharCode("port"), VQUPickerSheetView::kNotFound, picker);
    // The popover reports its initial selection through the delegate while it is being built.
    // Having no known row falls back to row 0 rather than selecting nothing.
    EXPECT_EQ(picker->selected, std::vector<long>{0});
    EXPECT_EQ(pickerPopoverTag(*popover), vqu_fourCharCode("port"));
    EXPECT_EQ(popover->popoverContentSize(), (platform::Size{320, 244}));
    EXPECT_FALSE(toolbarItemForTag(*popover, VQUPickerSheetView::kPreviousTag)->isEnabled());
    EXPECT_FALSE(toolbarItemForTag(*popover, VQUPickerSheetView::kNextTag)->isEnabled());
    int done = 0;
    // An action without a target does not enable the item. The Done item gets both and runs, and
    // the final count of 1 comes from it alone.
    setTargetActionForToolbarItemTag(
        *popover, nullptr, [&] { ++done; }, VQUPickerSheetView::kNextTag);
    EXPECT_FALSE(toolbarItemForTag(*popover, VQUPickerSheetView::kNextTag)->isEnabled());
    setTargetActionForToolbarItemTag(
        *popover, picker.get(), [&] { ++done; }, VQUPickerSheetView::kDoneTag);
    toolbarItemForTag(*popover, VQUPickerSheetView::kDoneTag)->trigger();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(pickerPopoverWithPickerViewTag(1, 2, picker)->contentViewController() != nullptr, true);
    // Index 2 is the last of the recorder's three rows and is passed on unchanged.
    EXPECT_EQ(picker->selected.back(), 2);
}

class PreferencesViewControllerTest : public ::testing::Test {
protected:
    PreferencesViewControllerTest() {
        window_ = std::make_shared<platform::Window>(platform::Rect(0, 0, 375, 667));
        screen_ = std::make_shared<PreferencesViewController>();
        window_->setRootViewController(screen_);
        window_->makeKeyAndVisible();
        // Registered after the screen is on show, so notifications posted while it loads are not
        // counted.
        posts_ = platform::NotificationCenter::defaultCenter().addObserver(kVQPreferencesDidChangeNotification, nullptr,
                                                                           [this](const platform::Notification&) { ++posted_; });
    }
    // The observer's closure holds a plain pointer to this fixture, and the notification centre
    // outlives it. Without the removal, a post in a later test would reach a destroyed object.
    ~PreferencesViewControllerTest() override { platform::NotificationCenter::defaultCenter().removeObserver(posts_); }

    platform::TestEnvironment env_;
    std::shared_ptr<platform::Window> window_;
    std::shared_ptr<PreferencesViewController> screen_;
    platform::ObserverToken posts_;
    int posted_ = 0;
};

TEST_F(PreferencesViewControllerTest, DarkTextRowStoresOnceOnReturnAndWaitsForAnOpenPicker) {
    auto row = screen_->createDarkTextRowView({0, 0, 300, 44}, std::nullopt, 1);
    EXPECT_EQ(row->tag(), kPreferencesRowTag);
    EXPECT_TRUE(row->textField()->placeholder().empty());
    // The row was created outside any view tree; in the table it belongs to the key window, where
    // its text field can take focus.
    screen_->tableView()->addSubview(row);

    // While a picker popover is set, text fields refuse to begin editing. Dismissing the sheet
    // clears it and lets the same field be edited.
    screen_->setPickerPopover(pickerPopoverWithPickerViewTag(1, 0, std::make_shared<RecordingPicker>()));
    EXPECT_FALSE(screen_->textFieldShouldBeginEditing(*row->textField()));
    screen_->handleDismissPickerSheet();
    EXPECT_TRUE(screen_->textFieldShouldBeginEditing(*row->textField()));

    ASSERT_TRUE(row->textField()->becomeFirstResponder());
    row->textField()->keyDown(platform::KeyEvent::typed("Ann"));
    // Return ends editing and stores the text. Either event could trigger a store, so the single
    // notification shows that the two do not both do it.
    row->textField()->keyDown(platform::KeyEvent::press(platform::KeyEvent::Key::Return));
    EXPECT_FALSE(row->textField()->isFirstResponder());
    EXPECT_EQ(posted_, 1);
    EXPECT_EQ(row->text(), "Ann");
}

TEST_F(PreferencesViewControllerTest, TableSitsOnTheDarkBackground) {
    const auto& table = screen_->tableView();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->style(), platform::TableViewStyle::Grouped);
    EXPECT_EQ(screen_->scrollView(), table);
    EXPECT_EQ(table->numberOfSections(), 1);
    // The base screen has one section without rows; content is left to derived screens.
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
}
