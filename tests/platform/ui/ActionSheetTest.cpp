/*
 * Shows an action sheet, picks its buttons by index and checks what its delegate hears and whether
 * the sheet still counts as visible. The recording delegate writes its calls as strings into one
 * vector, so a single comparison covers both which calls came and their order. The same sheet is
 * shown in a view and, once dismissed, again from a rectangle.
 */
#include "platform/ui/ActionSheet.h"
#include "platform/ui/View.h"

#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct SheetChoices : ActionSheetDelegate {
    std::vector<std::string> heard;
    void actionSheetClickedButtonAtIndex(ActionSheet&, long index) override { heard.push_back("click " + std::to_string(index)); }
    void actionSheetDidDismissWithButtonIndex(ActionSheet&, long index) override {
        heard.push_back("dismiss " + std::to_string(index));
    }
};

} // namespace

TEST(ActionSheetTest, ShownSheetsAreTappedOrDismissedByIndex) {
    TestEnvironment env;
    auto choices = std::make_shared<SheetChoices>();
    auto sheet = std::make_shared<ActionSheet>(std::nullopt, choices);
    sheet->addButtonWithTitle("Help");
    // addButtonWithTitle returns the new button's index. "Help" took 0, so the cancel index
    // becomes 1, which is the "dismiss 1" heard at the end.
    sheet->setCancelButtonIndex(sheet->addButtonWithTitle("Cancel"));
    auto host = std::make_shared<View>(Rect{0, 0, 320, 88});
    sheet->tapButton(0);
    EXPECT_TRUE(choices->heard.empty()) << "a sheet not shown takes no taps";
    sheet->showInView(host);
    EXPECT_EQ(ActionSheet::visibleSheets().size(), 1u);
    EXPECT_EQ(sheet->shownInView(), host);
    EXPECT_FALSE(sheet->shownFromRect());
    sheet->tapButton(0);
    EXPECT_EQ(choices->heard, (std::vector<std::string>{"click 0", "dismiss 0"}));
    EXPECT_TRUE(ActionSheet::visibleSheets().empty());

    sheet->showFromRect({0, 0, 10, 10}, host, true);
    EXPECT_EQ(sheet->shownFromRect(), (Rect{0, 0, 10, 10}));
    sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex(), false);
    EXPECT_EQ(choices->heard.back(), "dismiss 1");
    EXPECT_FALSE(sheet->isVisible());
}
