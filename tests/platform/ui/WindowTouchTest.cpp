/*
 * Sends touches, wheel moves and back presses to windows and checks which view, control, scroll
 * view or recognizer takes them. Helper views, delegates and controllers count or log what they
 * hear, and small structs build a ready tree of window, page and content. Holds, long presses,
 * double taps and springs depend on the test environment's clock, so a test gives its input,
 * advances the clock and then reads the counters. Tests that run through a table of cases build a
 * new window for each case, which keeps offsets and counters from carrying over.
 */
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/BackKeyDismissal.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace platform;

namespace {

// A content view that notes how its touches ended.
class Finger : public View {
public:
    using View::View;
    // A touch that stays a tap shows up as ended; one taken over by a drag or a recognizer shows
    // up as cancelled. The tests read the pair to see who won the touch.
    int ended = 0;
    int cancelled = 0;
    void touchesEnded(const std::vector<Touch>&) override { ++ended; }
    void touchesCancelled(const std::vector<Touch>&) override { ++cancelled; }
};

// Plain rows that note which were selected.
struct SelectableRows : TableViewDataSource, TableViewDelegate {
    explicit SelectableRows(long count) : count(count) {}
    long count;
    // Selections are appended in order and repeats are kept, so a row selected twice would be
    // noticed.
    std::vector<IndexPath> selected;
    long numberOfRowsInSection(TableView&, long) override { return count; }
    TableViewCellPtr cellForRowAtIndexPath(TableView&, const IndexPath&) override {
        return std::make_shared<TableViewCell>(TableViewCellStyle::Default, "row");
    }
    void didSelectRowAtIndexPath(TableView&, const IndexPath& ip) override { selected.push_back(ip); }
};

// The rows in a table of 40-point rows, in the window.
std::shared_ptr<TableView> addRowsTable(Window& window, const std::shared_ptr<SelectableRows>& rows, Rect frame) {
    auto table = std::make_shared<TableView>(frame);
    // With this height, row n of an unscrolled table covers the points from 40n up to 40n + 40
    // below the table's top, which is how the tests pick the row to tap.
    table->setRowHeight(40);
    table->setDataSource(rows);
    table->setDelegate(rows);
    window.addSubview(table);
    return table;
}

// A window with a page that scrolls down (300 x 1000 content) holding a strip that scrolls
// sideways (a row of 600 points), each 300 wide.
struct Page {
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect{0, 0, 300, 400});
    std::shared_ptr<ScrollView> page = std::make_shared<ScrollView>(Rect{0, 0, 300, 400});
    std::shared_ptr<ScrollView> strip = std::make_shared<ScrollView>(Rect{0, 100, 300, 100});
    std::shared_ptr<Finger> content = std::make_shared<Finger>(Rect{0, 0, 300, 100});
    std::shared_ptr<Finger> stripContent = std::make_shared<Finger>(Rect{0, 0, 600, 100});
    std::shared_ptr<Button> button = Button::buttonWithType(ButtonType::Custom);
    // The parts do not overlap, so the starting height of a touch picks its target: content from 0
    // to 100, the strip from 100 to 200, the button from 300 to 350. The page can scroll down by
    // 1000 - 400 = 600 and the strip sideways by 600 - 300 = 300.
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
    // The finger passes the halfway point before the end, so a drag has two moves. From (50, 90)
    // to (50, 30) it goes by way of (50, 60).
    void drag(Point from, Point to) {
        window->touchDown(from);
        window->touchMove({(from.x + to.x) / 2, (from.y + to.y) / 2});
        window->touchMove(to);
        window->touchUp(to);
    }
};

} // namespace

TEST(WindowTouch, ATouchThatWandersDragsTheScrollViewThatCanMoveThatWay) {
    // The content follows the finger, so the offset grows by the distance moved the other way:
    // from 90 up to 30 gives the page an offset of 60, and from 250 left to 150 gives the strip
    // 100. A strip with no room to move vertically leaves that drag to the page around it.
    const struct {
        const char* what;
        Point from, to;
        Point pageOffset, stripOffset;
        // Both stay zero where the finger starts on the strip or the button, since the content at
        // the top gets no touch then. In the downward case nothing scrolls, yet the touch is
        // cancelled: the distance decides what is a tap, not whether anything moved.
        int ended, cancelled; // of the finger on the page's own content (row at the top)
    } cases[] = {
        {"a short wander stays a tap", {50, 50}, {55, 53}, {0, 0}, {0, 0}, 1, 0},
        {"up over the page scrolls it", {50, 90}, {50, 30}, {0, 60}, {0, 0}, 0, 1},
        {"up over the strip scrolls the page", {50, 190}, {50, 130}, {0, 60}, {0, 0}, 0, 0},
        {"left over the strip scrolls the strip", {250, 150}, {150, 150}, {0, 0}, {100, 0}, 0, 0},
        {"down at the top moves nothing, yet is a drag and no tap", {50, 30}, {50, 90}, {0, 0}, {0, 0}, 0, 1},
        {"a drag from a control leaves it the touch", {50, 320}, {50, 260}, {0, 0}, {0, 0}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The environment is declared before the page, so it is also destroyed after it.
        TestEnvironment env;
        Page p;
        p.drag(c.from, c.to);
        EXPECT_EQ(p.page->contentOffset(), c.pageOffset);
        EXPECT_EQ(p.strip->contentOffset(), c.stripOffset);
        EXPECT_EQ(p.content->ended, c.ended);
        EXPECT_EQ(p.content->cancelled, c.cancelled);
    }
}

// What a scroll view's delegate hears of a finger's drag, and the furthest it was pulled.
struct DragLog : ScrollViewDelegate {
    std::vector<std::string> heard;
    // Starting at zero, this records only pulls above the top. A scroll further into the content
    // has positive offsets and leaves it alone.
    double lowest = 0;
    void scrollViewDidScroll(ScrollView& view) override { lowest = std::min(lowest, view.contentOffset().y); }
    void scrollViewWillBeginDragging(ScrollView&) override { heard.push_back("begin"); }
    void scrollViewDidEndDragging(ScrollView& view, bool) override {
        heard.push_back("end at " + std::to_string(int(view.contentOffset().y)));
    }
};

TEST(WindowTouch, ADragDownAtTheTopPullsAScrollViewThatAlwaysBouncesAndItSpringsBack) {
    // The pull is half of the finger's way: down by 80 gives an offset of -40. A drag up by 20
    // within the content scrolls the full 20. Without bouncing, the delegate hears nothing of a
    // drag down at the top, but the content still loses its touch.
    const struct {
        const char* what;
        bool bounces;
        Point from, to;
        double lowest;
        std::vector<std::string> heard;
        int ended, cancelled;
    } cases[] = {
        {"down by 80 at the top pulls it by half, told at the drag's end",
         true,
         {50, 30},
         {50, 110},
         -40,
         {"begin", "end at -40"},
         0,
         1},
        {"a drag up scrolls, told the same", true, {50, 30}, {50, 10}, 0, {"begin", "end at 20"}, 0, 1},
        {"one that does not bounce is not pulled, nor tapped", false, {50, 30}, {50, 110}, 0, {}, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestEnvironment env;
        Page p;
        auto log = std::make_shared<DragLog>();
        p.page->setScrollDelegate(log);
        p.page->setAlwaysBounceVertical(c.bounces);
        // No time passes during the drag, so the lowest offset belongs to the pull itself and not
        // to the spring back.
        p.drag(c.from, c.to);
        EXPECT_EQ(log->lowest, c.lowest);
        EXPECT_EQ(log->heard, c.heard);
        EXPECT_EQ(p.content->ended, c.ended);
        EXPECT_EQ(p.content->cancelled, c.cancelled);
        // The spring runs on the clock; after a second the offset must have come back from -40.
        env.advance(1);
        EXPECT_GE(p.page->contentOffset().y, 0); // back inside the content
    }
}

TEST(WindowTouch, AControlDraggedWithinItKeepsItsTouchAndIsTapped) {
    TestEnvironment env;
    Page p;
    int taps = 0;
    p.button->addTarget(
        &taps, [&](Control&) { ++taps; }, ControlEventTouchUpInside);
    // The same 20 points scroll the page when they start on its content. Here they run from the
    // middle of the button to its top edge at 300, which still counts as inside.
    p.drag({50, 320}, {50, 300});
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(p.page->contentOffset(), (Point{0, 0}));
}

TEST(WindowTouch, ATapNothingTookGoesToTheTapRecognizersUpTheTreeAndSelectsTheRowUnderIt) {
    TestEnvironment env;
    auto window = std::make_shared<Window>(Rect{0, 0, 200, 300});
    window->makeKeyAndVisible();
    auto panel = std::make_shared<View>(Rect{0, 0, 200, 100});
    // The label lies inside the panel and has no recognizer of its own, so a tap on it has to
    // climb to the panel's recognizer.
    auto label = std::make_shared<View>(Rect{10, 10, 50, 20});
    panel->addSubview(label);
    window->addSubview(panel);
    auto tap = std::make_shared<GestureRecognizer>(GestureKind::Tap);
    std::vector<Point> tapped;
    // Locations come in the coordinates of the recognizer's own view. The panel sits at the
    // window's origin, so they equal the tapped point here.
    tap->setAction([&](GestureRecognizer& r) { tapped.push_back(r.locationInView()); });
    panel->addGestureRecognizer(tap);

    auto rows = std::make_shared<SelectableRows>(5);
    addRowsTable(*window, rows, {0, 100, 200, 200});

    window->tap({20, 15});
    EXPECT_EQ(tapped, (std::vector<Point>{{20, 15}}));
    // The height is 100 + 80 + 5 = 185, five points into the third row, which has index 2. The
    // panel ends at 100, so its recognizer must not hear of this tap.
    window->tap({100, 100 + 40 * 2 + 5}); // the third row
    EXPECT_EQ(rows->selected, (std::vector<IndexPath>{{0, 2}}));
    EXPECT_EQ(tapped.size(), 1u);

    // Once disabled, the recognizer is passed over, and the count of taps stays at one.
    tap->setEnabled(false);
    window->tap({20, 15});
    EXPECT_EQ(tapped.size(), 1u);
}

// A table whose rows all fit takes no drag, yet a drag on it is no tap: no row is selected.
TEST(WindowTouch, ADragOnATableTooShortToScrollSelectsNoRow) {
    // Three rows of 40 points fill 120 of the table's 300, so there is no room to scroll in any
    // direction. A selection therefore depends on how far the finger went and not on whether the
    // table moved.
    const struct {
        const char* what;
        Point to; // from the middle of the second row, at (100, 60)
        std::vector<IndexPath> selected;
    } cases[] = {
        {"a tap selects the row", {100, 60}, {{0, 1}}},
        {"a wander within the slop is a tap", {106, 66}, {{0, 1}}},
        {"a drag up", {100, 20}, {}},
        {"a drag down", {100, 110}, {}},
        {"a drag sideways", {40, 60}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestEnvironment env;
        auto window = std::make_shared<Window>(Rect{0, 0, 200, 300});
        window->makeKeyAndVisible();
        auto rows = std::make_shared<SelectableRows>(3);
        auto table = addRowsTable(*window, rows, {0, 0, 200, 300});

        window->touchDown({100, 60});
        // The halfway move comes first, as in a page drag. For the wander it is (103, 63) and then
        // (106, 66), both still close enough to the start for a tap.
        window->touchMove({(100 + c.to.x) / 2, (60 + c.to.y) / 2});
        window->touchMove(c.to);
        window->touchUp(c.to);
        EXPECT_EQ(rows->selected, c.selected);
        EXPECT_EQ(table->contentOffset(), (Point{0, 0}));
    }
}

// A row whose parts join its content view in its constructor, before anything owns the row: a
// tap on a part reaches the row all the same, and the parts know their window.
TEST(WindowTouch, ATapOnAPartARowMadeInItsConstructorSelectsTheRow) {
    TestEnvironment env;
    struct BuiltRow : TableViewCell {
        std::shared_ptr<View> part = std::make_shared<View>(Rect{0, 0, 200, 40});
        // While this constructor runs no shared pointer owns the row yet, so shared_from_this
        // cannot hand one out. The way up from the parts to their row must therefore work without
        // having been fixed at this moment.
        BuiltRow() : TableViewCell(TableViewCellStyle::Default, "built") {
            // The inner view covers the left half of the part. A tap at 150 across hits the part
            // itself and one at 50 hits the inner view, so two depths of nesting are tried.
            auto inner = std::make_shared<View>(Rect{0, 0, 100, 40});
            part->addSubview(inner);
            contentView()->addSubview(part);
        }
    };
    struct Rows : TableViewDataSource, TableViewDelegate {
        std::vector<IndexPath> selected;
        // Keeping the rows lets the test compare the tapped view with the part of a particular
        // row. The index matches the row number as long as rows are asked for in order.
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
    // Layout makes the rows before the tap. The count of three checked below also shows that the
    // tap did not make them again.
    table->layoutIfNeeded();

    ViewPtr hit = window->tap({150, 40 + 20}); // the second row's part
    ASSERT_EQ(rows->made.size(), 3u);
    EXPECT_EQ(hit, rows->made[1]->part);
    EXPECT_EQ(rows->selected, (std::vector<IndexPath>{{0, 1}}));
    EXPECT_EQ(rows->made[1]->part->window(), window.get());
    // This tap lands in the first row, on the inner view, and adds the second selection counted
    // below.
    EXPECT_EQ(window->tap({50, 20})->window(), window.get()); // a part of the part
    EXPECT_EQ(rows->selected.size(), 2u);
}

TEST(WindowTouch, TheWheelScrollsTheInnermostScrollViewUnderThePointerThatCanMove) {
    // A positive delta raises the offset, down or to the right. The amount is cut to the room
    // there is: 900 asked of the page gives 600, because 1000 points of content are seen through
    // 400.
    const struct {
        Point at, delta;
        // The result tells whether any scroll view moved, so a wheel turned upwards at the top of
        // the page reports false.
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
        // The wheel is given to the screen rather than to a window, so finding the window is part
        // of what is checked.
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
    // The state before the first press is a stack of two pages with a sheet presented over it,
    // which gives the back key two separate things to undo.
    navigation->pushViewController(pushed, false);
    auto sheet = std::make_shared<ViewController>();
    ASSERT_TRUE(navigation->presentViewController(sheet, false));

    EXPECT_TRUE(Window::goBack());
    // The rest of the dismissal is queued work; without draining, the sheet could still count as
    // presented.
    env.drain();
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
    // The first press must leave the stack alone and take away only the sheet.
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_TRUE(Window::goBack());
    env.drain();
    EXPECT_EQ(navigation->topViewController(), root);
    // The root page cannot be popped, so the press reports that it found nothing to do.
    EXPECT_FALSE(Window::goBack());
}

TEST(WindowTouch, GoingBackClosesAnOverlayOnScreenBeforeWhatIsPresented) {
    TestEnvironment env;
    auto window = std::make_shared<Window>(Rect{0, 0, 320, 480});
    auto root = std::make_shared<ViewController>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    auto sheet = std::make_shared<ViewController>();
    sheet->setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
    ASSERT_TRUE(root->presentViewController(sheet, false));
    // Two overlays over the root's view, not presented; the later one is on top. A third one set
    // but taken off the screen by other means is passed over.
    std::vector<std::string> closed;
    // Makes a screen whose handler notes its name and takes its own view off the screen. Taking
    // the view off matters, since otherwise the next press would find the same overlay on top
    // again.
    auto overlay = [&](const std::string& name, bool onScreen) {
        auto screen = std::make_shared<ViewController>();
        if (onScreen) root->view()->addSubview(screen->view());
        // The handler is stored for the screen, so it holds the screen weakly; a strong pointer
        // could keep the screen alive through its own handler.
        BackKeyDismissal::setOverlayHandler(screen, [&closed, name, weak = std::weak_ptr(screen)] {
            closed.push_back(name);
            if (auto s = weak.lock()) s->view()->removeFromSuperview();
        });
        return screen;
    };
    // The returned pointers stay in local variables because the view tree takes only the views. A
    // handler whose screen had been destroyed could no longer remove its view.
    auto lower = overlay("lower", true);
    auto upper = overlay("upper", true);
    auto gone = overlay("gone", false);

    // Nothing is drained between the two presses, so an overlay must be gone as soon as its press
    // returns.
    EXPECT_TRUE(Window::goBack());
    EXPECT_TRUE(Window::goBack());
    EXPECT_EQ(closed, (std::vector<std::string>{"upper", "lower"}));
    // Both presses went to overlays, so the sheet is still presented although it was there first.
    EXPECT_EQ(root->presentedViewController(), sheet);
    // No overlay left: the back key dismisses the presented screen, once.
    EXPECT_TRUE(Window::goBack());
    env.drain();
    EXPECT_EQ(root->presentedViewController(), nullptr);
    // The count stays at two: the third overlay was off the screen, and its handler must not have
    // run.
    EXPECT_EQ(closed.size(), 2u);
}

namespace {

// Notes every state a pan went through, with its translation and speed at that moment.
struct PanLog {
    std::vector<GestureState> states;
    std::vector<double> translations;
    double lastVelocity = 0;
};

} // namespace

TEST(WindowTouch, ADragFromTheLeftEdgeDrivesTheEdgePanUpTheTreeInsteadOfTheTouchedView) {
    TestEnvironment env;
    // Starting at 5 across is near enough to the edge and starting at 60 is not. The last case
    // starts at the edge but moves 10 across and 120 down, so the direction is checked as well as
    // the start.
    const struct {
        const char* what;
        Point from, to;
        bool drives;
    } cases[] = {
        {"from the edge, rightwards", {5, 200}, {125, 210}, true},
        {"from the middle", {60, 200}, {180, 200}, false},
        {"from the edge, but downwards", {5, 200}, {15, 320}, false},
    };
    for (const auto& c : cases) {
        auto window = std::make_shared<Window>(Rect{0, 0, 300, 400});
        window->makeKeyAndVisible();
        auto page = std::make_shared<View>(Rect{0, 0, 300, 400});
        auto content = std::make_shared<Finger>(Rect{0, 0, 300, 400});
        content->setUserInteractionEnabled(true);
        window->addSubview(page);
        page->addSubview(content);
        auto pan = std::make_shared<GestureRecognizer>(GestureKind::Pan);
        pan->setEdges(RectEdgeLeft);
        PanLog log;
        // The action runs once for each change of state, so the lists show the whole course of the
        // pan and not just its end.
        pan->setAction([&log](GestureRecognizer& r) {
            log.states.push_back(r.state());
            log.translations.push_back(r.translationInView().x);
            log.lastVelocity = r.velocityInView().x;
        });
        page->addGestureRecognizer(pan);

        window->touchDown(c.from);
        // Time has to pass between the moves, or there would be no speed to measure.
        env.advance(0.05);
        window->touchMove({(c.from.x + c.to.x) / 2, (c.from.y + c.to.y) / 2});
        env.advance(0.05);
        window->touchMove(c.to);
        // The finger lifts without further delay, so the speed at the end is still that of the
        // last move: 60 points in 0.05 seconds, or 1200 a second.
        window->touchUp(c.to);
        // A drag the recognizer does not take stays with the touched view. There is no scroll view
        // in this tree to claim it, so it ends normally even after 120 points.
        if (!c.drives) {
            EXPECT_TRUE(log.states.empty()) << c.what;
            EXPECT_EQ(content->ended, 1) << c.what;
            continue;
        }
        // The halfway move begins the pan, the second move changes it and lifting the finger ends
        // it, one entry for each.
        ASSERT_EQ(log.states, (std::vector<GestureState>{GestureState::Began, GestureState::Changed, GestureState::Ended}))
            << c.what;
        EXPECT_EQ(log.translations.back(), c.to.x - c.from.x) << "measured on the screen, not in the page that moves";
        EXPECT_NEAR(log.lastVelocity, (c.to.x - c.from.x) / 2 / 0.05, 1e-6) << "the speed of the last move";
        EXPECT_EQ(content->cancelled, 1) << "the touched view lets go of the touch";
        EXPECT_EQ(content->ended, 0);
        EXPECT_EQ(pan->state(), GestureState::Possible) << "ready for the next pan";
    }
}

namespace {

// A navigation stack whose pops run through one animator that the test finishes by hand.
class HeldPop : public ViewControllerAnimatedTransitioning {
public:
    double transitionDuration(const ViewControllerContextTransitioning*) const override { return 0.35; }
    void animateTransition(ViewControllerContextTransitioning& context) override {
        // The page being returned to goes in at the bottom, so the leaving page covers it while
        // the pop runs.
        context.containerView()->insertSubview(context.toViewController()->view(), 0);
        // Keeping the context and returning leaves the transition open. It goes on until someone
        // completes it, which lets the test look at the stack halfway.
        running = context.shared_from_this();
    }
    std::shared_ptr<ViewControllerContextTransitioning> running;
};

class AnimatedPops : public NavigationController {
public:
    std::shared_ptr<HeldPop> animator = std::make_shared<HeldPop>();
    // One entry per call, so a pop that was reported twice, or reported after being cancelled, can
    // be told apart.
    std::vector<std::vector<ViewControllerPtr>> pops;

protected:
    std::shared_ptr<ViewControllerAnimatedTransitioning> animationControllerForPop(const ViewControllerPtr&,
                                                                                   const ViewControllerPtr&) override {
        // The same animator serves any pop, so the test reaches the running transition through it.
        return animator;
    }
    void didPopViewControllers(const std::vector<ViewControllerPtr>& popped) override { pops.push_back(popped); }
};

// Counts its appearance calls.
class Counted : public ViewController {
public:
    // Counting both ways lets a test see a page that appeared again, which its final state alone
    // would not show.
    int appeared = 0, disappeared = 0;
    void viewDidAppear(bool animated) override {
        ViewController::viewDidAppear(animated);
        ++appeared;
    }
    void viewDidDisappear(bool animated) override {
        ViewController::viewDidDisappear(animated);
        ++disappeared;
    }
};

} // namespace

TEST(NavigationCustomPop, BothPagesShowWhileItRunsThenThePopCompletesOrEverythingStaysAsItWas) {
    TestEnvironment env;
    // How the pop ends: its animator completes it, cancels it, or a push comes first.
    enum class End { Completes, Cancels, PushedOver };
    // The three endings share one start: root below, top above it, both shown once and root gone
    // once.
    for (const End end : {End::Completes, End::Cancels, End::PushedOver}) {
        auto window = std::make_shared<Window>(Rect{0, 0, 320, 480});
        auto root = std::make_shared<Counted>();
        auto navigation = std::make_shared<AnimatedPops>();
        navigation->setViewControllers({root}, false);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        auto top = std::make_shared<Counted>();
        navigation->pushViewController(top, false);
        // This is the baseline for the counts at the end: root has disappeared once under the
        // pushed page, before any pop.
        ASSERT_EQ(root->disappeared, 1);

        // The call names the page being popped at once, although that page stays in the stack
        // until the transition is completed.
        EXPECT_EQ(navigation->popViewControllerAnimated(true), top);
        ASSERT_TRUE(navigation->animator->running);
        EXPECT_TRUE(navigation->isPopTransitionRunning());
        EXPECT_EQ(navigation->viewControllers().size(), 2u) << "the popped page stays until the end";
        EXPECT_EQ(top->view()->superview(), navigation->view());
        EXPECT_EQ(root->view()->superview(), navigation->view());
        EXPECT_EQ(root->appearanceState(), ViewController::AppearanceState::Appearing) << "it shows under the leaving one";
        EXPECT_EQ(top->appearanceState(), ViewController::AppearanceState::Disappearing);
        // The subclass hears of the pop only when it is final, because it may still be cancelled.
        EXPECT_TRUE(navigation->pops.empty());

        auto next = std::make_shared<Counted>();
        if (end == End::PushedOver) {
            // A push while the pop is running has to finish it first. If it did not, the new page
            // would be stacked on one that is leaving; instead the stack goes from root and top to
            // root and next.
            navigation->pushViewController(next, false);
            EXPECT_TRUE(navigation->animator->running->isCompleted()) << "the stack changes on a completed pop";
            EXPECT_EQ(navigation->viewControllers(), (std::vector<ViewControllerPtr>{root, next}));
            EXPECT_EQ(navigation->pops.size(), 1u);
            EXPECT_FALSE(top->view()->superview());
            EXPECT_EQ(next->view()->superview(), navigation->view());
            EXPECT_FALSE(navigation->isPopTransitionRunning());
            // The push has already completed this transition, so it must not be completed again by
            // hand.
            continue;
        }
        const bool completes = end == End::Completes;
        // True makes the pop final and false takes it back. After false, the stack, the views and
        // the appearance counts must fit a pop that never happened, apart from both pages having
        // been told to appear or disappear once more.
        navigation->animator->running->completeTransition(completes);
        EXPECT_FALSE(navigation->isPopTransitionRunning());
        if (completes) {
            EXPECT_EQ(navigation->viewControllers(), (std::vector<ViewControllerPtr>{root}));
            ASSERT_EQ(navigation->pops.size(), 1u);
            EXPECT_EQ(navigation->pops[0], (std::vector<ViewControllerPtr>{top}));
            EXPECT_FALSE(top->view()->superview());
            EXPECT_EQ(top->disappeared, 1);
            // Once for its first showing and once for coming back.
            EXPECT_EQ(root->appeared, 2);
            EXPECT_FALSE(top->parentViewController());
        } else {
            EXPECT_EQ(navigation->topViewController(), top);
            EXPECT_TRUE(navigation->pops.empty());
            EXPECT_EQ(top->view()->superview(), navigation->view());
            EXPECT_EQ(top->view()->frame().x(), 0);
            EXPECT_FALSE(root->view()->superview()) << "the page below leaves again";
            EXPECT_EQ(root->disappeared, 2);
            // The page was on its way out but never got there, so it counts no disappearance, only
            // a second appearance.
            EXPECT_EQ(top->disappeared, 0);
            EXPECT_EQ(top->appeared, 2) << "the page that stays shows again, its own bar with it";
        }
    }
}

namespace {

// A root screen and a page presented over it, each with a button over the same spot that counts
// its taps; the page's button dismisses the page, animated.
struct PageOverRoot {
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect{0, 0, 320, 480});
    std::shared_ptr<ViewController> root = std::make_shared<ViewController>();
    std::shared_ptr<ViewController> page = std::make_shared<ViewController>();
    // The button actions hold references to these counters and the page's action holds this
    // object, so the struct has to stay where it was built while the buttons live.
    int rootTaps = 0;
    int pageTaps = 0;
    PageOverRoot() {
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        addButton(*root, rootTaps, nullptr);
        // The dismissal is animated in both rounds of the test, whether or not the presentation
        // was.
        addButton(*page, pageTaps, [this] { page->dismissViewControllerAnimated(true); });
    }
    void addButton(ViewController& screen, int& taps, std::function<void()> then) {
        auto button = Button::buttonWithType(ButtonType::Custom);
        button->setFrame({100, 400, 120, 50});
        button->addTarget(
            this,
            [&taps, then](Control&) {
                // The tap is counted before the follow-up runs, so a tap that dismisses the page
                // is still on record.
                ++taps;
                if (then) then();
            },
            ControlEventTouchUpInside);
        screen.view()->addSubview(button);
    }
};

} // namespace

// A phone takes no touch while a presented screen comes or goes: a tap given during an
// animated presentation or dismissal is dropped, not handed to the screen under the one
// leaving; one after the transition's time lands. Without animation nothing is held.
TEST(WindowTouch, TouchesDuringAnAnimatedPresentationOrDismissalAreDropped) {
    // The middle of either button: 100 + 60 across and 400 + 25 down. A dropped tap can therefore
    // not be explained by a miss.
    const Point spot{160, 425};
    for (bool animated : {true, false}) {
        SCOPED_TRACE(animated ? "animated" : "not animated");
        TestEnvironment env;
        PageOverRoot s;
        ASSERT_TRUE(s.root->presentViewController(s.page, animated));
        // The hold begins with the call itself and not with the first frame of the animation.
        EXPECT_EQ(Window::areTouchesHeld(), animated);
        Window::tapOnScreen(spot);
        EXPECT_EQ(s.pageTaps, animated ? 0 : 1) << "a tap while the page comes in";
        if (animated) {
            // Exactly the transition's time is enough; the tap right after it must land.
            env.advance(ViewController::kModalTransitionDuration);
            Window::tapOnScreen(spot);
            EXPECT_EQ(s.pageTaps, 1) << "a tap once the page is in place";
        }
        // Whichever way the page came in, it has been tapped once by now, and that tap has started
        // an animated dismissal. The hold checked next applies to both rounds.
        ASSERT_EQ(s.root->presentedViewController(), nullptr) << "the page's button dismisses it";
        // The double click's second click, at once: the root's button under the page stays untouched.
        Window::tapOnScreen(spot);
        // The page already counts as dismissed, so only the hold keeps this tap from the root's
        // button.
        EXPECT_EQ(s.rootTaps, 0);
        env.advance(ViewController::kModalTransitionDuration);
        Window::tapOnScreen(spot);
        EXPECT_EQ(s.rootTaps, 1) << "a tap once the page has gone";
    }
}

// The window's driver hears a hold begin once, however often it is made longer, and its end once
// the clock has passed the longest.
TEST(WindowTouch, TheHoldObserverHearsTheBeginningAndTheEndOfTheLongestHold) {
    TestEnvironment env;
    std::vector<bool> told;
    Window::setTouchHoldObserver([&told](bool held) { told.push_back(held); });
    // The hold runs to 0.3. At 0.2 it is made longer, to 0.5, and the shorter one asked for then
    // would end at 0.3, so it must not bring the end forward.
    Window::holdTouchesFor(0.3);
    env.advance(0.2);
    Window::holdTouchesFor(0.3); // until 0.5
    Window::holdTouchesFor(0.1); // shorter: changes nothing
    // The clock is now at 0.4, past the first hold's end but before the longest one's. An end
    // reported here would mean that the first deadline was still in force.
    env.advance(0.2);
    // The observer may be told through queued work, so the queue is emptied before its list is
    // read.
    env.drain();
    EXPECT_EQ(told, (std::vector<bool>{true}));
    EXPECT_TRUE(Window::areTouchesHeld());
    // This reaches 0.5, and the one end of the whole hold must now be told.
    env.advance(0.1);
    env.drain();
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    EXPECT_FALSE(Window::areTouchesHeld());
}

namespace {

// A window whose page holds a recognizer and, under it, a content view that notes its touches.
struct GesturePage {
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect{0, 0, 300, 400});
    // The page starts 50 points down, so locations in its coordinates differ from those in the
    // window and a mix-up of the two would show.
    std::shared_ptr<View> page = std::make_shared<View>(Rect{0, 50, 300, 350});
    std::shared_ptr<Finger> content = std::make_shared<Finger>(Rect{0, 0, 300, 350});
    std::vector<GestureState> states;
    std::vector<Point> locations; // in the page's coordinates
    GesturePage() {
        window->makeKeyAndVisible();
        window->addSubview(page);
        page->addSubview(content);
    }
    // The recognizer goes on the page while the finger lands on the content inside it, so it has
    // to pick up touches meant for a view further down. Its action writes into this struct, which
    // must stay in place while the recognizer can fire.
    std::shared_ptr<GestureRecognizer> add(GestureKind kind) {
        auto recognizer = std::make_shared<GestureRecognizer>(kind);
        recognizer->setAction([this](GestureRecognizer& r) {
            states.push_back(r.state());
            locations.push_back(r.locationInView());
        });
        page->addGestureRecognizer(recognizer);
        return recognizer;
    }
};

} // namespace

TEST(WindowTouch, EachRecognizerKindDecidesFromTheWindowsTouches) {
    using S = GestureState;
    // The press begins during the wait, before any move; the four moves then give four changes and
    // lifting the finger ends it.
    const std::vector<S> pressThenMoves{S::Began, S::Changed, S::Changed, S::Changed, S::Changed, S::Ended};
    // The finger makes the same four even moves in each case, and only distance, direction and
    // time vary. A pan begins at the first move, which leaves three changes, while a swipe reports
    // a single state when it is recognized. A drag of 60 to the right and 80 down is no swipe to
    // the right, and neither is one of 40 points, nor one of 100 points spread over 2.4 seconds.
    const struct {
        const char* what;
        GestureKind kind;
        unsigned direction;
        // With 0.6 seconds a still touch becomes a long press and with 0.3 it does not. The last
        // case lasts 0.8 seconds in all, which would be long enough, but it has moved 10 points
        // after the first 0.2 and is ruled out.
        double held;    // seconds the touch stays still before it moves
        Point to;       // where four even moves take it from (150, 200)
        double perMove; // seconds each move takes
        std::vector<S> states;
    } cases[] = {
        {"pan: a drag", GestureKind::Pan, 0, 0, {150, 100}, 0.02, {S::Began, S::Changed, S::Changed, S::Changed, S::Ended}},
        {"pan: a wobble within the slop", GestureKind::Pan, 0, 0, {156, 204}, 0.02, {}},
        {"swipe up", GestureKind::Swipe, SwipeDirectionUp, 0, {160, 100}, 0.02, {S::Ended}},
        {"swipe down", GestureKind::Swipe, SwipeDirectionDown, 0, {140, 300}, 0.02, {S::Ended}},
        {"swipe left", GestureKind::Swipe, SwipeDirectionLeft, 0, {60, 210}, 0.02, {S::Ended}},
        {"swipe right", GestureKind::Swipe, SwipeDirectionRight, 0, {240, 190}, 0.02, {S::Ended}},
        {"swipe up, but the drag goes down", GestureKind::Swipe, SwipeDirectionUp, 0, {150, 300}, 0.02, {}},
        {"swipe right, more across than along", GestureKind::Swipe, SwipeDirectionRight, 0, {210, 280}, 0.02, {}},
        {"swipe right, too short", GestureKind::Swipe, SwipeDirectionRight, 0, {190, 200}, 0.02, {}},
        {"swipe right, too slow", GestureKind::Swipe, SwipeDirectionRight, 0, {250, 200}, 0.6, {}},
        {"long press held still", GestureKind::LongPress, 0, 0.6, {150, 200}, 0, {S::Began, S::Ended}},
        {"long press, then moved", GestureKind::LongPress, 0, 0.6, {150, 260}, 0.02, pressThenMoves},
        {"long press let go too soon", GestureKind::LongPress, 0, 0.3, {150, 200}, 0, {}},
        {"long press moved before its time", GestureKind::LongPress, 0, 0, {150, 240}, 0.2, {}},
    };
    for (const auto& c : cases) {
        TestEnvironment env;
        GesturePage page;
        auto recognizer = page.add(c.kind);
        // A direction of zero leaves the recognizer's own setting alone.
        if (c.direction) recognizer->setDirection(c.direction);
        const Point from{150, 200};
        page.window->touchDown(from);
        // The clock moves while the finger is down and still, so a long press has to begin from
        // time alone.
        env.advance(c.held);
        for (int i = 1; i <= 4; ++i) {
            env.advance(c.perMove);
            // When the target equals the start, these are four moves to the same point. They must
            // add no changes, which is why the still long press goes straight from begun to ended.
            page.window->touchMove({from.x + (c.to.x - from.x) * i / 4, from.y + (c.to.y - from.y) * i / 4});
        }
        page.window->touchUp(c.to);
        EXPECT_EQ(page.states, c.states) << c.what;
        EXPECT_EQ(recognizer->state(), S::Possible) << c.what << ": ready for the next touch";
        const bool recognized = !c.states.empty();
        // Exactly one of the two counters is 1 afterwards. An unrecognized drag, however long,
        // still ends as an ordinary touch on the content.
        EXPECT_EQ(page.content->cancelled, recognized ? 1 : 0) << c.what << ": the touched view lets go of a recognized touch";
        EXPECT_EQ(page.content->ended, recognized ? 0 : 1) << c.what;
        if (c.kind == GestureKind::Swipe && recognized) {
            // The location is that of the touch's start, (150, 200) in the window, which is (150,
            // 150) in the page.
            EXPECT_EQ(page.locations.front().x, from.x) << c.what << ": told where it started, in the page";
            EXPECT_EQ(page.locations.front().y, from.y - 50) << c.what;
        }
        if (c.kind == GestureKind::Pan && recognized) {
            // The translation can still be read after the pan has ended and gone back to its
            // waiting state; here it is -100.
            EXPECT_EQ(recognizer->translationInView().y, c.to.y - from.y) << c.what;
        }
    }
}

TEST(WindowTouch, TwoTapsWithinTheIntervalAreADoubleTapAndTheSingleTapWaitsForIt) {
    // With three quick taps, the first two make the double tap and the third starts a new count,
    // which turns into a single tap when no fourth comes. Taps half a second apart, or 100 points
    // apart, do not pair up and give two single taps.
    const struct {
        const char* what;
        int taps;       // taps in all: the first at (150, 200), the others at `next`
        double gap;     // seconds between a tap's end and the next one's start
        Point next;     // where the taps after the first land
        bool doubleTap; // whether the view has a double tap the single one waits for
        int singles, doubles;
    } cases[] = {
        {"one tap: the single tap, once the interval is over", 1, 0, {}, true, 1, 0},
        {"two quick taps at one place", 2, 0.1, {152, 203}, true, 0, 1},
        {"three quick taps: a double, then a single", 3, 0.1, {152, 203}, true, 1, 1},
        {"two taps too far apart in time", 2, 0.5, {150, 200}, true, 2, 0},
        {"two quick taps too far apart on the screen", 2, 0.1, {250, 200}, true, 2, 0},
        {"two quick taps with no double tap: two single taps at once", 2, 0.1, {152, 203}, false, 2, 0},
    };
    for (const auto& c : cases) {
        TestEnvironment env;
        auto window = std::make_shared<Window>(Rect{0, 0, 300, 400});
        window->makeKeyAndVisible();
        auto view = std::make_shared<View>(Rect{0, 0, 300, 400});
        window->addSubview(view);
        auto single = std::make_shared<GestureRecognizer>(GestureKind::Tap);
        auto twice = std::make_shared<GestureRecognizer>(GestureKind::Tap);
        twice->setNumberOfTapsRequired(2);
        // This link is what makes the single tap wait. Without it the single tap would fire at
        // once, as the last case shows.
        if (c.doubleTap) single->requireGestureRecognizerToFail(twice);
        int singles = 0, doubles = 0;
        single->setAction([&](GestureRecognizer&) { ++singles; });
        twice->setAction([&](GestureRecognizer&) { ++doubles; });
        view->addGestureRecognizer(single);
        // In the case without a double tap this recognizer is never attached, so its count has to
        // stay at zero.
        if (c.doubleTap) view->addGestureRecognizer(twice);
        window->tap({150, 200});
        EXPECT_EQ(singles, c.doubleTap ? 0 : 1) << c.what << ": the single tap waits only for a double tap";
        // The first tap has been given above, so the loop adds the remaining ones, with the gap
        // before each.
        for (int i = 1; i < c.taps; ++i) {
            env.advance(c.gap);
            window->tap(c.next);
        }
        // This is checked before the clock moves on, which proves that the taps fired without
        // waiting.
        if (!c.doubleTap) {
            EXPECT_EQ(singles, c.singles) << c.what << ": each at once";
        }
        // Just over the interval, so that a single tap still waiting for a second one gives up and
        // fires.
        env.advance(GestureRecognizer::kMultipleTapInterval + 0.01);
        EXPECT_EQ(singles, c.singles) << c.what;
        EXPECT_EQ(doubles, c.doubles) << c.what;
    }
}

TEST(WindowTouch, ARecognizerNearerTheTouchThanAScrollViewTakesTheDragAndOneAboveItLetsItGo) {
    TestEnvironment env;
    Page page;
    // A vertical pan on the page's content, and one on the window above the page.
    auto near = std::make_shared<GestureRecognizer>(GestureKind::Pan);
    auto above = std::make_shared<GestureRecognizer>(GestureKind::Pan);
    int nearHeard = 0, aboveHeard = 0;
    near->setAction([&](GestureRecognizer&) { ++nearHeard; });
    above->setAction([&](GestureRecognizer&) { ++aboveHeard; });
    // The scroll view lies between this recognizer and the touched content, so the scroll view
    // gets to claim the drag first.
    page.window->addGestureRecognizer(above);

    page.drag({150, 80}, {150, 20});
    EXPECT_EQ(aboveHeard, 0) << "the page scrolls instead";
    EXPECT_GT(page.page->contentOffset().y, 0);

    // The first drag left the page scrolled. Putting it back makes the second drag start on the
    // same spot of the content and gives the final check a known offset.
    page.page->setContentOffset({0, 0});
    // Now the nearest taker of the drag is the content's own recognizer, ahead of both the scroll
    // view and the window's recognizer, which must still have heard nothing.
    page.content->addGestureRecognizer(near);
    page.drag({150, 80}, {150, 20});
    EXPECT_GT(nearHeard, 0);
    EXPECT_EQ(aboveHeard, 0);
    EXPECT_EQ(page.page->contentOffset().y, 0) << "the content's pan took the drag";
}

TEST(WindowTouch, ASlidersDragGoesBeforeTheSwipesAroundIt) {
    TestEnvironment env;
    GesturePage page;
    // The recognizer sits on the page that holds the slider, and its direction is the one the
    // thumb is dragged in, so the two compete for the same movement.
    page.add(GestureKind::Swipe)->setDirection(SwipeDirectionRight);
    auto slider = std::make_shared<Slider>(Rect{20, 100, 260, 30});
    page.page->addSubview(slider);
    // The start is given in the slider's own coordinates, near its left end, and turned into the
    // window's, which is what the touch calls take.
    const Point from = slider->convertPointToView({10, 15}, nullptr);
    page.window->touchDown(from);
    // Four steps of 50 points go 200 to the right in a straight line with no time passing, which
    // is far and fast enough for a swipe. Only the slider's claim keeps the swipe out.
    for (int i = 1; i <= 4; ++i) page.window->touchMove({from.x + 50.0 * i, from.y});
    page.window->touchUp({from.x + 200, from.y});
    EXPECT_TRUE(page.states.empty()) << "the swipe stays out";
    // The drag starts 10 points into a slider 260 wide and covers 200, so the thumb has to end
    // beyond the middle.
    EXPECT_GT(slider->value(), 0.5) << "the thumb followed the finger";
}
