#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// A content view that notes how its touches ended.
class Finger : public View {
public:
    using View::View;
    int ended = 0;
    int cancelled = 0;
    void touchesEnded(const std::vector<Touch>&) override { ++ended; }
    void touchesCancelled(const std::vector<Touch>&) override { ++cancelled; }
};

// A window with a page that scrolls down (300 x 1000 content) holding a strip that scrolls
// sideways (a row of 600 points), each 300 wide.
struct Page {
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect{0, 0, 300, 400});
    std::shared_ptr<ScrollView> page = std::make_shared<ScrollView>(Rect{0, 0, 300, 400});
    std::shared_ptr<ScrollView> strip = std::make_shared<ScrollView>(Rect{0, 100, 300, 100});
    std::shared_ptr<Finger> content = std::make_shared<Finger>(Rect{0, 0, 300, 100});
    std::shared_ptr<Finger> stripContent = std::make_shared<Finger>(Rect{0, 0, 600, 100});
    std::shared_ptr<Button> button = Button::buttonWithType(ButtonType::Custom);
    Page() {
        window->makeKeyAndVisible();
        window->addSubview(page);
        page->setContentSize({300, 1000});
        page->addSubview(content);
        page->addSubview(strip);
        strip->setContentSize({600, 100});
        strip->addSubview(stripContent);
        button->setFrame({0, 300, 300, 50});
        page->addSubview(button);
    }
    void drag(Point from, Point to) {
        window->touchDown(from);
        window->touchMove({(from.x + to.x) / 2, (from.y + to.y) / 2});
        window->touchMove(to);
        window->touchUp(to);
    }
};

} // namespace

TEST(WindowTouch, ATouchThatWandersDragsTheScrollViewThatCanMoveThatWay) {
    const struct {
        const char* what;
        Point from, to;
        Point pageOffset, stripOffset;
        int ended, cancelled; // of the finger on the page's own content (row at the top)
    } cases[] = {
        {"a short wander stays a tap", {50, 50}, {55, 53}, {0, 0}, {0, 0}, 1, 0},
        {"up over the page scrolls it", {50, 90}, {50, 30}, {0, 60}, {0, 0}, 0, 1},
        {"up over the strip scrolls the page", {50, 190}, {50, 130}, {0, 60}, {0, 0}, 0, 0},
        {"left over the strip scrolls the strip", {250, 150}, {150, 150}, {0, 0}, {100, 0}, 0, 0},
        {"down at the top moves nothing and stays a touch", {50, 30}, {50, 90}, {0, 0}, {0, 0}, 1, 0},
        {"a drag from a control leaves it the touch", {50, 320}, {50, 260}, {0, 0}, {0, 0}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestEnvironment env;
        Page p;
        p.drag(c.from, c.to);
        EXPECT_EQ(p.page->contentOffset(), c.pageOffset);
        EXPECT_EQ(p.strip->contentOffset(), c.stripOffset);
        EXPECT_EQ(p.content->ended, c.ended);
        EXPECT_EQ(p.content->cancelled, c.cancelled);
    }
}

TEST(WindowTouch, AControlDraggedWithinItKeepsItsTouchAndIsTapped) {
    TestEnvironment env;
    Page p;
    int taps = 0;
    p.button->addTarget(
        &taps, [&](Control&) { ++taps; }, ControlEventTouchUpInside);
    p.drag({50, 320}, {50, 300});
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(p.page->contentOffset(), (Point{0, 0}));
}

TEST(WindowTouch, ATapNothingTookGoesToTheTapRecognizersUpTheTreeAndSelectsTheRowUnderIt) {
    TestEnvironment env;
    auto window = std::make_shared<Window>(Rect{0, 0, 200, 300});
    window->makeKeyAndVisible();
    auto panel = std::make_shared<View>(Rect{0, 0, 200, 100});
    auto label = std::make_shared<View>(Rect{10, 10, 50, 20});
    panel->addSubview(label);
    window->addSubview(panel);
    auto tap = std::make_shared<GestureRecognizer>(GestureKind::Tap);
    std::vector<Point> tapped;
    tap->setAction([&](GestureRecognizer& r) { tapped.push_back(r.locationInView()); });
    panel->addGestureRecognizer(tap);

    struct Rows : TableViewDataSource, TableViewDelegate {
        std::vector<IndexPath> selected;
        long numberOfRowsInSection(TableView&, long) override { return 5; }
        TableViewCellPtr cellForRowAtIndexPath(TableView&, const IndexPath&) override {
            return std::make_shared<TableViewCell>(TableViewCellStyle::Default, "row");
        }
        void didSelectRowAtIndexPath(TableView&, const IndexPath& ip) override { selected.push_back(ip); }
    };
    auto rows = std::make_shared<Rows>();
    auto table = std::make_shared<TableView>(Rect{0, 100, 200, 200});
    table->setRowHeight(40);
    table->setDataSource(rows);
    table->setDelegate(rows);
    window->addSubview(table);

    window->tap({20, 15});
    EXPECT_EQ(tapped, (std::vector<Point>{{20, 15}}));
    window->tap({100, 100 + 40 * 2 + 5}); // the third row
    EXPECT_EQ(rows->selected, (std::vector<IndexPath>{{0, 2}}));
    EXPECT_EQ(tapped.size(), 1u);

    tap->setEnabled(false);
    window->tap({20, 15});
    EXPECT_EQ(tapped.size(), 1u);
}

// A row whose parts join its content view in its constructor, before anything owns the row: a
// tap on a part reaches the row all the same, and the parts know their window.
TEST(WindowTouch, ATapOnAPartARowMadeInItsConstructorSelectsTheRow) {
    TestEnvironment env;
    struct BuiltRow : TableViewCell {
        std::shared_ptr<View> part = std::make_shared<View>(Rect{0, 0, 200, 40});
        BuiltRow() : TableViewCell(TableViewCellStyle::Default, "built") {
            auto inner = std::make_shared<View>(Rect{0, 0, 100, 40});
            part->addSubview(inner);
            contentView()->addSubview(part);
        }
    };
    struct Rows : TableViewDataSource, TableViewDelegate {
        std::vector<IndexPath> selected;
        std::vector<std::shared_ptr<BuiltRow>> made;
        long numberOfRowsInSection(TableView&, long) override { return 3; }
        TableViewCellPtr cellForRowAtIndexPath(TableView&, const IndexPath&) override {
            return made.emplace_back(std::make_shared<BuiltRow>());
        }
        void didSelectRowAtIndexPath(TableView&, const IndexPath& ip) override { selected.push_back(ip); }
    };
    auto window = std::make_shared<Window>(Rect{0, 0, 200, 300});
    window->makeKeyAndVisible();
    auto rows = std::make_shared<Rows>();
    auto table = std::make_shared<TableView>(Rect{0, 0, 200, 300});
    table->setRowHeight(40);
    table->setDataSource(rows);
    table->setDelegate(rows);
    window->addSubview(table);
    table->layoutIfNeeded();

    ViewPtr hit = window->tap({150, 40 + 20}); // the second row's part
    ASSERT_EQ(rows->made.size(), 3u);
    EXPECT_EQ(hit, rows->made[1]->part);
    EXPECT_EQ(rows->selected, (std::vector<IndexPath>{{0, 1}}));
    EXPECT_EQ(rows->made[1]->part->window(), window.get());
    EXPECT_EQ(window->tap({50, 20})->window(), window.get()); // a part of the part
    EXPECT_EQ(rows->selected.size(), 2u);
}

TEST(WindowTouch, TheWheelScrollsTheInnermostScrollViewUnderThePointerThatCanMove) {
    const struct {
        Point at, delta;
        bool scrolled;
        Point pageOffset, stripOffset;
    } cases[] = {
        {{50, 50}, {0, 40}, true, {0, 40}, {0, 0}},
        {{50, 150}, {0, 40}, true, {0, 40}, {0, 0}},  // the strip cannot go down: its page does
        {{50, 150}, {40, 0}, true, {0, 0}, {40, 0}},  // sideways: the strip
        {{50, 50}, {0, -40}, false, {0, 0}, {0, 0}},  // the page's top: nothing moves
        {{50, 50}, {0, 900}, true, {0, 600}, {0, 0}}, // clamped to the content
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.y) + " by " + std::to_string(c.delta.x) + "," + std::to_string(c.delta.y));
        TestEnvironment env;
        Page p;
        EXPECT_EQ(Window::scrollOnScreen(c.at, c.delta), c.scrolled);
        EXPECT_EQ(p.page->contentOffset(), c.pageOffset);
        EXPECT_EQ(p.strip->contentOffset(), c.stripOffset);
    }
}

TEST(WindowTouch, GoingBackDismissesWhatIsPresentedThenPopsTheNavigationStack) {
    TestEnvironment env;
    auto window = std::make_shared<Window>(Rect{0, 0, 320, 480});
    auto root = std::make_shared<ViewController>();
    auto navigation = NavigationController::withRootViewController(root);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    auto pushed = std::make_shared<ViewController>();
    navigation->pushViewController(pushed, false);
    auto sheet = std::make_shared<ViewController>();
    ASSERT_TRUE(navigation->presentViewController(sheet, false));

    EXPECT_TRUE(Window::goBack());
    env.drain();
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_TRUE(Window::goBack());
    env.drain();
    EXPECT_EQ(navigation->topViewController(), root);
    EXPECT_FALSE(Window::goBack());
}
