/*
 * Shows toasts in a parent view and moves the test clock to check their box, their text and when
 * they go away. The first test covers a toast that hides itself and one that stays, the second a
 * parent destroyed while the hiding is still pending.
 */
#include "Classes/ui/VQUToast.h"
#include "Classes/ui/VQUTaskProgressTableCell.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(VQUToastTest, CentresItsBoxFadesInAndWithAutohideLeavesAfterOnePointEightSeconds) {
    TestEnvironment env;
    View::setAnimationsRunOnClock(true);
    auto parent = std::make_shared<View>(Rect(0, 0, 320, 568));
    auto toast = VQUToast::initWithText("Saved");
    toast->showIn(*parent, true);
    EXPECT_EQ(toast->frame(), Rect(0, 0, 320, 568));
    // The 250 by 60 box is centred: (320 - 250) / 2 = 35 and (568 - 60) / 2 = 254.
    EXPECT_EQ(toast->tableView()->frame(), Rect(35, 254, 250, 60));
    EXPECT_EQ(toast->alpha(), 1);
    toast->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<VQUTaskProgressTableCell>(toast->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->progressTextLabel()->text(), "Saved");
    EXPECT_EQ(cell->progressTextLabel()->textAlignment(), TextAlignment::Center);
    // Just short of the 1.8 s; the next step takes the clock to 1.81.
    env.advance(1.79);
    EXPECT_EQ(toast->superview(), parent);
    env.advance(0.02);
    EXPECT_FALSE(toast->superview());

    auto narrow = VQUToast::initWithText("No result");
    narrow->showIn(*parent, false, 100);
    EXPECT_EQ(narrow->tableView()->frame(), Rect(110, 254, 100, 60));
    env.advance(5);
    EXPECT_EQ(narrow->superview(), parent) << "without autohide it stays";
}

TEST(VQUToastTest, AToastWhoseParentWentIsLeftAlone) {
    TestEnvironment env;
    View::setAnimationsRunOnClock(true);
    auto toast = VQUToast::initWithText("Gone");
    {
        // Owned by this block, so the parent is gone before the clock moves. The alpha of 1 below
        // shows that no fade-out was applied.
        auto parent = std::make_shared<View>(Rect(0, 0, 320, 568));
        toast->showIn(*parent, true);
    }
    env.advance(2);
    EXPECT_FALSE(toast->superview());
    EXPECT_EQ(toast->alpha(), 1);
}

} // namespace
