/*
 * Checks where bar button items are laid out in toolbars and navigation bars and which item a tap
 * at a given point runs. Items made by the two helpers add their title to a vector when they run,
 * so a test can read off which ones ran and in what order. Frames are compared exactly, which is
 * why most buttons get a set width. The later tests put a navigation controller in a window to
 * follow the back arrow through pushes and pops, and read pixels to see what the bar paints above
 * itself.
 */
#include "platform/ui/BarItemRow.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Toolbar.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Image.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// The item keeps its own copy of the title but just a pointer to `taps`, so the vector must live
// for as long as the item can still be tapped.
std::shared_ptr<BarButtonItem> button(const std::string& title, std::vector<std::string>* taps) {
    return std::make_shared<BarButtonItem>(title, BarButtonItem::Style::Plain,
                                           [title, taps](BarButtonItem&) { taps->push_back(title); });
}

// A set width keeps the expected frames free of how wide the font draws the title.
std::shared_ptr<BarButtonItem> wide(double width, std::vector<std::string>* taps, const std::string& title) {
    auto item = button(title, taps);
    item->setWidth(width);
    return item;
}

// A navigation controller over `root`, shown in a 320 x 480 window.
struct ShownStack {
    std::shared_ptr<Window> window;
    std::shared_ptr<NavigationController> navigation;
};
ShownStack showStack(const ViewControllerPtr& root) {
    ShownStack shown{std::make_shared<Window>(Rect(0, 0, 320, 480)), NavigationController::withRootViewController(root)};
    shown.window->setRootViewController(shown.navigation);
    shown.window->makeKeyAndVisible();
    return shown;
}

} // namespace

// Buttons keep their widths, fixed spaces theirs, and the flexible spaces share the rest evenly;
// with no room left they take nothing.
TEST(BarItemsTest, FlexibleSpacesShareWhatTheButtonsAndFixedSpacesLeave) {
    std::vector<std::string> taps;
    const BarButtonItems items = {wide(60, &taps, "a"), BarButtonItem::flexibleSpace(), BarButtonItem::fixedSpace(20),
                                  BarButtonItem::flexibleSpace(), wide(40, &taps, "b")};
    // The row runs from 8 to 308. Buttons and the fixed space take 60 + 20 + 40 = 120 of the 300
    // points, and the two flexible spaces get half of the remaining 180 each. The starts are then
    // 8, 8 + 60 = 68, 68 + 90 = 158, 158 + 20 = 178 and 178 + 90 = 268.
    const std::vector<Rect> frames = BarItemRow::frames(items, 8, 300, 44);
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames[0], Rect(8, 0, 60, 44));
    EXPECT_EQ(frames[1], Rect(68, 0, 90, 44));
    EXPECT_EQ(frames[2], Rect(158, 0, 20, 44));
    EXPECT_EQ(frames[3], Rect(178, 0, 90, 44));
    EXPECT_EQ(frames[4], Rect(268, 0, 40, 44)) << "the last button ends at the row's end";

    // Now 120 points are wanted and 100 are there. Nothing with a width of its own shrinks: the
    // last button starts at 60 + 20 = 80 and ends at 120, past the row's end.
    const std::vector<Rect> crowded = BarItemRow::frames(items, 0, 100, 44);
    EXPECT_EQ(crowded[1].width(), 0);
    EXPECT_EQ(crowded[4], Rect(80, 0, 40, 44));

    auto titled = button("Done", &taps);
    EXPECT_GT(BarItemRow::naturalWidth(*titled), 2 * BarItemRow::kTitlePadding);
    // An empty title is 0 wide and does not even get the padding.
    EXPECT_EQ(BarItemRow::naturalWidth(*button("", &taps)), 0);
    EXPECT_EQ(BarItemRow::describe(items), "[a|<flexible>|<20>|<flexible>|b]");
}

TEST(BarItemsTest, AToolbarTapRunsTheEnabledButtonUnderTheFingerOnly) {
    TestEnvironment env;
    auto window = std::make_shared<Window>(Rect(0, 0, 320, 480));
    window->makeKeyAndVisible();
    auto toolbar = std::make_shared<Toolbar>(Rect(0, 436, 320, 44));
    window->addSubview(toolbar);
    std::vector<std::string> taps;
    auto done = wide(60, &taps, "Done");
    toolbar->setItems({wide(60, &taps, "Prev"), BarButtonItem::flexibleSpace(), done});
    toolbar->layoutIfNeeded();
    // The last button ends at 244 + 60 = 304, 16 points short of the toolbar's right edge. In the
    // navigation bar tested further down that gap is 8 points.
    EXPECT_EQ(toolbar->itemFrames()[2], Rect(244, 0, 60, 44));

    // Taps are in window coordinates: y 450 is 14 points down the toolbar, which starts at 436,
    // and x 280 lies in the 244 to 304 of "Done".
    window->tap({280, 450});
    window->tap({150, 450}); // the flexible space
    window->tap({20, 450});
    EXPECT_EQ(taps, (std::vector<std::string>{"Done", "Prev"}));

    done->setEnabled(false);
    window->tap({280, 450});
    EXPECT_EQ(taps.size(), 2u) << "a disabled button runs nothing";
    EXPECT_NE(toolbar->dumpState().find("items=[Prev|<flexible>|Done(off)]"), std::string::npos);

    auto custom = std::make_shared<View>(Rect(0, 0, 30, 30));
    toolbar->setItems({BarButtonItem::flexibleSpace(), std::make_shared<BarButtonItem>(custom)});
    toolbar->layoutIfNeeded();
    EXPECT_EQ(custom->superview(), toolbar);
    // The view keeps its own size. It ends at 274 + 30 = 304, as the last button did, and is
    // centred in the height: (44 - 30) / 2 = 7.
    EXPECT_EQ(custom->frame(), Rect(274, 7, 30, 30));
    // The custom view leaves its superview at the layout after the items change, so the layout has
    // to run before the check.
    toolbar->setItems({});
    toolbar->layoutIfNeeded();
    EXPECT_FALSE(custom->superview()) << "a custom view leaves with its item";
}

// A side's row wins over its single item; the rows sit at the edges and take their taps.
TEST(BarItemsTest, TheNavigationBarShowsTheTopItemsRowsAtItsEdges) {
    TestEnvironment env;
    auto window = std::make_shared<Window>(Rect(0, 0, 320, 480));
    window->makeKeyAndVisible();
    auto bar = std::make_shared<NavigationBar>(Rect(0, 20, 320, 44));
    window->addSubview(bar);
    std::vector<std::string> taps;
    NavigationItem item;
    item.title = "Title";
    item.leftBarButtonItem = wide(50, &taps, "single");
    item.rightBarButtonItem = wide(50, &taps, "ignored");
    item.rightBarButtonItems = {wide(40, &taps, "share"), BarButtonItem::fixedSpace(10), wide(40, &taps, "more")};
    bar->setItems({item});
    bar->layoutIfNeeded();
    ASSERT_EQ(bar->leftItems().size(), 1u);
    EXPECT_EQ(bar->leftItemFrames()[0], Rect(8, 0, 50, 44));
    ASSERT_EQ(bar->rightItems().size(), 3u);
    // The right row is 40 + 10 + 40 = 90 wide and ends at 312, 8 points from the edge. It
    // therefore starts at 222, and its last button at 222 + 40 + 10 = 272.
    EXPECT_EQ(bar->rightItemFrames()[0], Rect(222, 0, 40, 44));
    EXPECT_EQ(bar->rightItemFrames()[2], Rect(272, 0, 40, 44));

    window->tap({300, 40});
    window->tap({20, 40});
    window->tap({266, 40}); // the fixed space
    EXPECT_EQ(taps, (std::vector<std::string>{"more", "single"}));
    EXPECT_NE(bar->dumpState().find("right=[share|<10>|more]"), std::string::npos);
}

TEST(BarItemsTest, ATitleViewIsCentredButNarrowedToTheRoomBetweenTheRows) {
    TestEnvironment env;
    auto bar = std::make_shared<NavigationBar>(Rect(0, 20, 320, 44));
    std::vector<std::string> taps;
    struct Case {
        double width;
        Rect expected;
    };
    // Right row 262..312 (a 50-point button): the room ends 8 points before it.
    for (const Case& c : {Case{100, {110, 2, 100, 40}}, Case{300, {8, 2, 246, 40}}, Case{240, {14, 2, 240, 40}}}) {
        auto title = std::make_shared<View>(Rect(0, 0, c.width, 40));
        NavigationItem item;
        item.titleView = title;
        item.rightBarButtonItem = wide(50, &taps, "cancel");
        bar->setItems({item});
        bar->layoutIfNeeded();
        EXPECT_EQ(title->frame(), c.expected) << c.width;
    }
}

// A page pushed over another shows the back arrow unless it has left items of its own or hides
// it; the arrow pops the page, or runs the page below's own back button when it has one.
TEST(BarItemsTest, APushedPageShowsABackArrowThatTakesItBack) {
    TestEnvironment env;
    auto first = std::make_shared<ViewController>();
    auto [window, navigation] = showStack(first);
    auto bar = navigation->navigationBar();
    bar->layoutIfNeeded();
    EXPECT_EQ(bar->shownBackButton(), nullptr); // the root

    std::vector<std::string> taps;
    struct Case {
        const char* name;
        bool ownLeftItem, hides, belowHasButton;
        bool shown;
        std::vector<std::string> taps;
        std::size_t pagesAfterTap;
    };
    for (const Case& c : {Case{"a plain page", false, false, false, true, {}, 1},
                          Case{"the page below's own back button", false, false, true, true, {"below's back"}, 2},
                          Case{"its own left item", true, false, false, false, {"own"}, 2},
                          Case{"a page that hides it", false, true, false, false, {}, 2}}) {
        taps.clear();
        // The button is set on the lower page, not on the one pushed. `first` is used in every
        // round, so the null matters too: it clears the button left by an earlier case.
        first->navigationItem().backBarButtonItem = c.belowHasButton ? button("below's back", &taps) : nullptr;
        auto second = std::make_shared<ViewController>();
        if (c.ownLeftItem) second->navigationItem().leftBarButtonItem = wide(40, &taps, "own");
        second->navigationItem().hidesBackButton = c.hides;
        navigation->pushViewController(second, false);
        bar->layoutIfNeeded();
        EXPECT_EQ(bar->shownBackButton() != nullptr, c.shown) << c.name;
        // The point is 22 points down a bar whose top is at y 20. It falls on the arrow or on the
        // page's own 40-point left item, whichever is there, and on no button when the arrow is
        // hidden.
        window->tap({24, 20 + 22});
        EXPECT_EQ(taps, c.taps) << c.name;
        // One page left means the arrow popped the pushed page. Two means the tap ran another
        // button or nothing.
        EXPECT_EQ(navigation->viewControllers().size(), c.pagesAfterTap) << c.name;
        // Takes off a page the tap left in place, so the next case again starts with the root
        // alone.
        navigation->popToRootViewControllerAnimated(false);
    }
}

// A page's content scrolled up under the bar stays out of the status strip above it: a bar at
// the window's top paints the strip in its own tint; a bar lower down (in a sheet) leaves what
// lies above it alone.
TEST(BarItemsTest, TheBarUnderTheStatusStripPaintsTheStripOverThePage) {
    TestEnvironment env;
    auto page = std::make_shared<ViewController>();
    auto [window, navigation] = showStack(page);
    navigation->navigationBar()->setBarTintColor(Color::colorWithRed(0, 0, 1, 1));
    // The red row fills the page's top 100 points, so without the bar's blue paint the strip would
    // show red. At y 70 it is in plain view, just below the bar's end at 20 + 44 = 64.
    auto row = std::make_shared<View>(Rect(0, 0, 320, 100));
    row->setBackgroundColor(Color::colorWithRed(1, 0, 0, 1));
    page->view()->addSubview(row);

    auto pixel = [&](int x, int y) {
        // A new snapshot is taken on each call, so the lambda also sees the layout after the
        // navigation view has moved. Scale 1 makes window points and pixels the same.
        std::shared_ptr<const Image> shot = ViewRenderer::snapshotImage(*window, 1);
        const auto i = static_cast<std::size_t>((y * shot->pixelWidth() + x) * 4);
        return std::vector<int>{shot->rgba()[i], shot->rgba()[i + 1], shot->rgba()[i + 2]};
    };
    for (int x : {0, 160, 319}) EXPECT_EQ(pixel(x, 10), (std::vector<int>{0, 0, 255})) << "the strip at x " << x;
    EXPECT_EQ(pixel(160, 70), (std::vector<int>{255, 0, 0})) << "the row below the bar";

    // The page now starts at y 100 in the window, so y 110 is 10 points into it, the same depth as
    // the strip checked before. It must now keep the row's red.
    navigation->view()->setFrame({0, 100, 320, 380});
    window->layoutIfNeeded();
    EXPECT_EQ(pixel(160, 110), (std::vector<int>{255, 0, 0})) << "above a bar that is not at the top";
}
