/*
 * Opens popup menus over a root view of 320 by 480 points and checks their size, their place,
 * their rows and the ways they close. A menu becomes a child controller of the root and lays a
 * dimming cover over it, and both have to go when it closes. A choice reaches the delegate with
 * its index and entry; a tap on the cover, the back key and the move to the background close the
 * menu without a call. Tests that depend on the closing time switch animations to the test clock.
 */
#include "Classes/playerscreens/controls/VQUPopupMenu.h"

#include "Classes/playerscreens/controls/VQUPopupMenuItemTableViewCell.h"
#include "Classes/ui/VQFDrawing.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/system/ApplicationDelegate.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Stores each choice with its index and the entry's pointer, so a test can tell that it got the
// very entry it passed in. An empty list means that the menu closed without a choice.
struct ChosenEntries : VQUPopupMenuDelegate {
    std::vector<std::pair<std::int64_t, VQDPopupMenuItemConfigPtr>> chosen;
    void menuItemSelectedWithIndex(std::int64_t index, const VQDPopupMenuItemConfigPtr& item) override {
        chosen.emplace_back(index, item);
    }
};

// A side of 0 means no image at all, not an empty one. The text may be absent or empty, which are
// different inputs that the width test expects to count alike.
VQDPopupMenuItemConfigPtr popupEntry(std::optional<std::string> text, double imageSide = 0, bool enabled = true) {
    auto image = imageSide > 0 ? platform::Image::filled({imageSide, imageSide}, 1, 200, 200, 200) : nullptr;
    return VQDPopupMenuItemConfig::initWithMenuItemString(std::move(text), image, enabled, nullptr);
}

class PopupMenuTest : public ::testing::Test {
protected:
    void SetUp() override { root->view()->setFrame({0, 0, 320, 480}); }
    // An open menu and its root hold each other.
    void TearDown() override {
        // Menus the test has already closed have no parent any more and are passed over; removing
        // the others breaks the cycle and frees them.
        for (auto& menu : shown)
            if (menu->parentViewController()) menu->removeMenu();
    }

    // A source view at the frame, inside a container placed at the offset in the root view.
    platform::ViewPtr sourceAt(platform::Rect frame, platform::Point offset = {0, 0}) {
        // The offset makes the source's frame differ from its position in the root view, so a menu
        // that skipped the conversion would land in the wrong place.
        auto container = std::make_shared<platform::View>(platform::Rect(offset.x, offset.y, 320, 480));
        root->view()->addSubview(container);
        auto source = std::make_shared<platform::View>(frame);
        container->addSubview(source);
        return source;
    }
    std::shared_ptr<VQUPopupMenu> show(VQUPopupMenu::Items items, const platform::ViewPtr& source) {
        auto menu = std::make_shared<VQUPopupMenu>(std::move(items), source, root);
        menu->setDelegate(delegate);
        menu->showPopupMenu();
        // Laid out at once, since the tests read frames and rows straight after this returns.
        menu->view()->layoutIfNeeded();
        shown.push_back(menu);
        return menu;
    }
    bool onScreen(const VQUPopupMenu& menu) const {
        // Both halves count: a menu that left its parent but forgot the cover would go on blocking
        // the root view.
        return menu.parentViewController() == root && menu.coverButton()->superview() == root->view();
    }

    platform::TestEnvironment env;
    platform::ViewControllerPtr root = std::make_shared<platform::ViewController>();
    std::shared_ptr<ChosenEntries> delegate = std::make_shared<ChosenEntries>();
    std::vector<std::shared_ptr<VQUPopupMenu>> shown;
};

} // namespace

TEST_F(PopupMenuTest, WidthIsTheWidestEntryWithItsMarginsRoundedUp) {
    auto font = VQDPlayerUIPlayerSwitcherPopupMenuConfiguration().menuItemFont;
    // Measured with the menu's own font, so the expected widths hold whatever that font's metrics
    // are.
    const double text = VQFDrawing::calculateSizeWithFont("Preview", font).width;
    struct Case {
        const char* name;
        VQUPopupMenu::Items items;
        double width;
    };
    // Margins of 12 stand before, between and after the parts. A 30-point image alone needs 12 +
    // 30 + 12 = 54, and the text row beside it 24 plus its text; the wider row decides. A row with
    // neither part adds no margins, so the width stays 0. Rounding comes last, on the whole sum.
    const std::vector<Case> cases = {
        {"nothing", {}, 0},
        {"neither image nor text", {popupEntry(std::nullopt), popupEntry("")}, 0},
        {"text only", {popupEntry("Preview")}, std::ceil(12 + text + 12)},
        {"image and text", {popupEntry("Preview", 20)}, std::ceil(12 + 20 + 12 + text + 12)},
        {"image only beside text", {popupEntry(std::nullopt, 30), popupEntry("Preview")}, std::ceil(std::max(54.0, 24 + text))},
    };
    for (const auto& c : cases) {
        // The width depends on the entries alone, so neither a source view nor a root is needed.
        VQUPopupMenu menu(c.items, nullptr, nullptr);
        EXPECT_EQ(menu.menuWidth(), c.width) << c.name;
    }
}

TEST_F(PopupMenuTest, WithoutEntriesTheCoverStillDimsAndATapClosesIt) {
    auto menu = show({}, sourceAt({100, 100, 44, 44}));
    EXPECT_EQ(menu->view()->frame().size, (platform::Size{0, 0}));
    EXPECT_EQ(menu->coverButton()->frame(), root->view()->bounds());
    ASSERT_TRUE(menu->coverButton()->backgroundColor());
    EXPECT_DOUBLE_EQ(menu->coverButton()->backgroundColor()->rgba().alpha, 0.5);
    // Animations are not put on the clock here, so the cover and the menu are expected to be gone
    // as soon as the tap returns.
    menu->coverButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_FALSE(onScreen(*menu));
    EXPECT_FALSE(menu->view()->superview());
    EXPECT_TRUE(delegate->chosen.empty());
}

// One 20-point image entry: the menu is 44 by 50.
TEST_F(PopupMenuTest, GrowsOutOfTheCornerNextToTheSource) {
    struct Case {
        const char* name;
        platform::Rect source;
        platform::Point offset;
        platform::Rect frame;
        platform::Point anchor;
    };
    // Normally the menu's right edge lies 12 inside the source's and its top 10 below: 200 + 44 -
    // 12 - 44 = 188 and 100 + 10 = 110. For the source at the left edge this gives 20 - 12 - 44 =
    // -36, so the menu starts 12 from the source's left instead. With 17 the result is exactly 5,
    // which is still accepted. From 440 it would end at 500, past 480, so it ends 10 above the
    // source's bottom: 470 - 10 - 50 = 410.
    const std::vector<Case> cases = {
        {"left of the source's right edge, below its top", {200, 100, 44, 44}, {0, 0}, {188, 110, 44, 50}, {1, 0}},
        {"near the left edge", {0, 100, 20, 20}, {0, 0}, {12, 110, 44, 50}, {0, 0}},
        {"exactly 5 from the left stays", {17, 100, 44, 44}, {0, 0}, {5, 110, 44, 50}, {1, 0}},
        {"near the bottom grows upward", {200, 440, 44, 30}, {0, 0}, {188, 410, 44, 50}, {1, 1}},
        {"source in a moved container", {190, 90, 44, 44}, {10, 10}, {188, 110, 44, 50}, {1, 0}},
    };
    for (const auto& c : cases) {
        auto menu = show({popupEntry(std::nullopt, 20)}, sourceAt(c.source, c.offset));
        EXPECT_EQ(menu->view()->frame(), c.frame) << c.name;
        // The anchor is the corner the menu grows from, so it has to change sides together with
        // the placement.
        EXPECT_EQ(menu->view()->anchorPoint(), c.anchor) << c.name;
        EXPECT_DOUBLE_EQ(menu->view()->alpha(), 1) << c.name;
        // Closed before the next case, so that menus and covers do not pile up on the shared root.
        menu->removeMenu();
    }
}

TEST_F(PopupMenuTest, RowsAreFiftyHighFadedWhenDisabledAndTheLastHasNoSeparator) {
    auto menu =
        show({popupEntry("Preview", 20), popupEntry("Library", 20, false), popupEntry("YouTube")}, sourceAt({200, 100, 44, 44}));
    auto table = menu->tableView();
    EXPECT_EQ(menu->view()->frame().height(), 150);
    std::vector<std::shared_ptr<VQUPopupMenuItemTableViewCell>> rows;
    for (long row = 0; row < 3; ++row) {
        rows.push_back(std::dynamic_pointer_cast<VQUPopupMenuItemTableViewCell>(table->cellForRowAtIndexPath({0, row})));
        ASSERT_TRUE(rows.back()) << row;
        rows.back()->layoutIfNeeded();
        EXPECT_EQ(rows.back()->frame().height(), 50) << row;
    }
    EXPECT_FALSE(rows[0]->separatorLayer()->isHidden());
    EXPECT_TRUE(rows[0]->showSeparator());
    EXPECT_TRUE(rows[2]->separatorLayer()->isHidden());
    EXPECT_FALSE(rows[2]->showSeparator());
    // Six points are left free at both ends, and the line fills the last point of the 50-point
    // row, hence 49.
    EXPECT_EQ(rows[0]->separatorLayer()->frame(), platform::Rect(6, 49, menu->view()->bounds().width() - 12, 1));
    // Image at the margin, centred; the text after a second margin.
    EXPECT_EQ(rows[0]->leftAccessoryView()->frame(), platform::Rect(12, 15, 20, 20));
    EXPECT_EQ(rows[0]->lblMenuItemName()->frame().x(), 44);
    EXPECT_EQ(rows[2]->lblMenuItemName()->frame().x(), 12);
    EXPECT_DOUBLE_EQ(rows[1]->lblMenuItemName()->alpha(), 0.2);
    EXPECT_DOUBLE_EQ(rows[1]->leftAccessoryView()->alpha(), 0.2);
    EXPECT_DOUBLE_EQ(rows[0]->lblMenuItemName()->alpha(), 1);

    // Choosing the disabled row neither reports anything nor closes the menu.
    table->selectRowByUser({0, 1});
    EXPECT_TRUE(delegate->chosen.empty());
    EXPECT_TRUE(onScreen(*menu));
}

TEST_F(PopupMenuTest, AChoiceReachesTheDelegateAtOnceWhileTheMenuClosesInAFraction) {
    platform::View::setAnimationsRunOnClock(true);
    auto entries = VQUPopupMenu::Items{popupEntry("Preview"), popupEntry("YouTube")};
    auto menu = show(entries, sourceAt({200, 100, 44, 44}));
    // Gives the opening animation its time, so that only the closing one is measured below.
    env.advance(0.15);
    menu->tableView()->selectRowByUser({0, 1});
    ASSERT_EQ(delegate->chosen.size(), 1u);
    EXPECT_EQ(delegate->chosen[0].first, 1);
    EXPECT_EQ(delegate->chosen[0].second, entries[1]);
    EXPECT_TRUE(onScreen(*menu));
    // The two steps add up to 0.15 s: the menu is still there 0.001 s before the end and gone on
    // it.
    env.advance(0.149);
    EXPECT_TRUE(onScreen(*menu));
    env.advance(0.001);
    EXPECT_FALSE(onScreen(*menu));
}

TEST_F(PopupMenuTest, GoingToTheBackgroundRemovesItAtOnceWithoutAWord) {
    platform::View::setAnimationsRunOnClock(true);
    auto menu = show({popupEntry("Preview")}, sourceAt({200, 100, 44, 44}));
    platform::NotificationCenter::defaultCenter().post(platform::UIApplicationDidEnterBackgroundNotification);
    // Only queued work runs here and the clock stands still, so an animated removal would leave
    // the menu on screen.
    env.drain();
    EXPECT_FALSE(onScreen(*menu));
    EXPECT_TRUE(delegate->chosen.empty());
}

// Over a presented screen (the full-screen player's "…"), the back key closes the menu first and
// the screen only at the next press.
TEST_F(PopupMenuTest, TheBackKeyClosesTheMenuBeforeTheScreenUnderIt) {
    auto window = std::make_shared<platform::Window>(platform::Rect(0, 0, 320, 480));
    auto home = std::make_shared<platform::ViewController>();
    window->setRootViewController(home);
    window->makeKeyAndVisible();
    // The root is itself presented, so the back key has two things it could close, and the order
    // can be seen.
    ASSERT_TRUE(home->presentViewController(root, false));
    auto menu = show({popupEntry("Favorite"), popupEntry("Share")}, sourceAt({270, 20, 44, 44}));
    ASSERT_TRUE(onScreen(*menu));

    // The first press is used up by the menu: the presented screen stays, and the delegate hears
    // of no choice.
    EXPECT_TRUE(platform::Window::escapeOnScreen());
    env.drain();
    EXPECT_FALSE(onScreen(*menu));
    EXPECT_EQ(home->presentedViewController(), root);
    EXPECT_TRUE(delegate->chosen.empty());

    EXPECT_TRUE(platform::Window::escapeOnScreen());
    env.drain();
    EXPECT_EQ(home->presentedViewController(), nullptr);
}
