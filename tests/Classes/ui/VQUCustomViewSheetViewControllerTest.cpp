/*
 * Presents sheets in a 375 x 667 window and checks their layout, their cancelling and the value
 * they hand back. The fixture presents a hosted controller from the root, and a recording delegate
 * collects what each dismissal returns. Dismissal results are read only after the environment has
 * been drained.
 */
#include "Classes/ui/VQUCustomViewSheetViewController.h"
#include "Classes/ui/VQUSubjectSelectionNavigationController.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Stands in for a sheet's content with a height chosen by the test. The link back to the sheet is
// weak, so the content does not keep its sheet alive, and the getter gives null once the sheet is
// gone.
struct Hosted : ViewController, VQUCustomViewControllerParentSheetViewController {
    std::optional<double> wanted;
    std::weak_ptr<VQUCustomViewSheetViewController> sheet;
    std::shared_ptr<VQUCustomViewSheetViewController> parentSheetViewController() const override { return sheet.lock(); }
    void setParentSheetViewController(std::weak_ptr<VQUCustomViewSheetViewController> s) override { sheet = std::move(s); }
    std::optional<double> preferredHeight() const override { return wanted; }
};

// Keeps one entry per dismissal, with an empty optional for a cancel, so the tests can check both
// the value and that the delegate was told exactly once.
struct Outcomes : VQUCustomViewSheetViewControllerDelegate {
    std::vector<std::optional<Value>> returned;
    void dismissed(VQUCustomViewSheetViewController&, const std::optional<Value>& object) override { returned.push_back(object); }
};

struct SheetFixture {
    TestEnvironment env;
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect(0, 0, 375, 667));
    std::shared_ptr<ViewController> root = std::make_shared<ViewController>();
    std::shared_ptr<Outcomes> outcomes = std::make_shared<Outcomes>();
    SheetFixture() {
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }
    std::shared_ptr<VQUCustomViewSheetViewController> present(ViewControllerPtr hosted) {
        auto sheet = VQUCustomViewSheetViewController::initWithCustomViewController(std::move(hosted));
        sheet->setDelegate(outcomes);
        EXPECT_TRUE(sheet->presentFrom(*root));
        // Layout is forced here so that callers can compare frames as soon as the sheet is
        // returned.
        window->layoutIfNeeded();
        return sheet;
    }
};

TEST(VQUCustomViewSheetViewControllerTest, TheCardSitsAboveTheCancelButtonCutToTheRoom) {
    struct Case {
        double wanted;
        EdgeInsets safe;
        Rect card;
    };
    // The card ends 8 above the cancel button. Without insets the button starts at 667 - 12 - 50 =
    // 605, so the card ends at 597 and a wanted height of 294 starts at 303. In the last case the
    // button starts at 571, the card ends at 563, and the top inset of 44 leaves 519 of the wanted
    // 2000.
    const Case cases[] = {
        {294, {}, {16, 303, 343, 294}},
        {2000, {}, {16, 0, 343, 597}},
        {2000, {44, 0, 34, 0}, {16, 44, 343, 519}},
    };
    for (const Case& c : cases) {
        SheetFixture f;
        // The insets must be in place before present(), which does the layout that the frames
        // below are read from.
        f.window->setSafeAreaInsets(c.safe);
        auto hosted = std::make_shared<Hosted>();
        hosted->wanted = c.wanted;
        auto sheet = f.present(hosted);
        EXPECT_EQ(sheet->cancelButton()->frame(), Rect(16, 667 - (c.safe.bottom + 12) - 50, 343, 50)) << c.wanted;
        EXPECT_EQ(hosted->view()->frame(), c.card) << c.wanted;
        EXPECT_EQ(sheet->dimmingView()->alpha(), VQUCustomViewSheetViewController::kDimmedAlpha);
        EXPECT_EQ(hosted->parentSheetViewController(), sheet);
    }
}

TEST(VQUCustomViewSheetViewControllerTest, ATapOutsideTheCardCancelsWithNothing) {
    SheetFixture f;
    auto hosted = std::make_shared<Hosted>();
    hosted->wanted = 100;
    auto sheet = f.present(hosted);
    // A card 100 high covers y from 497 to 597, so a tap at y = 50 lands well outside it.
    f.window->tap({100, 50});
    f.env.drain();
    ASSERT_EQ(f.outcomes->returned.size(), 1u);
    EXPECT_FALSE(f.outcomes->returned[0]);
    EXPECT_FALSE(f.root->presentedViewController());
    EXPECT_EQ(sheet->dimmingView()->alpha(), 0);
}

TEST(VQUCustomViewSheetViewControllerTest, TheSubjectPickerGivesTheLeafsSubjectOrNothingOnCancel) {
    // A node without a child list is a leaf. "Recognition" has children and opens a second level,
    // while its second child, "No result", is the subject picked below.
    const std::vector<SubjectTreeNode> tree = {
        {"Recognition", std::vector<SubjectTreeNode>{{"Wrong song", std::nullopt}, {"No result", std::nullopt}}},
        {"Account", std::nullopt},
    };
    for (bool cancel : {false, true}) {
        SheetFixture f;
        auto level = std::make_shared<VQUSubjectSelectionViewController>("Choose a subject", tree);
        auto navigation = VQUSubjectSelectionNavigationController::initWithRootViewController(level);
        auto sheet = f.present(navigation);
        EXPECT_EQ(navigation->view()->frame().height(), VQUSubjectSelectionNavigationController::kHeight);
        EXPECT_EQ(level->tableView()->numberOfRowsInSection(0), 2);
        EXPECT_FALSE(level->tableView()->cellForRowAtIndexPath({0, 0})->viewWithTag(2)->isHidden()) << "a chevron opens more";
        level->tableView()->selectRowByUser({0, 0});
        auto second = std::dynamic_pointer_cast<VQUSubjectSelectionViewController>(navigation->topViewController());
        // Stops the test if the tap did not push a second level, since the lines below use the
        // pointer.
        ASSERT_TRUE(second);
        EXPECT_EQ(second->title(), "Recognition");
        f.window->layoutIfNeeded();
        if (cancel)
            sheet->cancelButtonTapped();
        else
            second->tableView()->selectRowByUser({0, 1});
        f.env.drain();
        ASSERT_EQ(f.outcomes->returned.size(), 1u);
        // Cancelling from the second level must return nothing at all, not the "Recognition" row
        // that was already tapped.
        EXPECT_EQ(f.outcomes->returned[0], cancel ? std::nullopt : std::optional<Value>(Value("No result")));
    }
}

} // namespace
