/*
 * Checks a view's geometry, tree editing, hit testing, layout, animation timing, thread checks and
 * tint lookup without drawing anything. The tests build small trees from shared pointers, change
 * one property and read the result back through the public getters. Frames are expected to follow
 * from centre, bounds size, anchor point and transform, so many expected numbers are worked out
 * from those four. The animation clock switch and the application's tint are set through static
 * calls rather than on one view.
 */
#include "platform/ui/View.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <thread>

using namespace platform;

TEST(ViewTest, FrameBoundsCenterAndTransform) {
    auto view = std::make_shared<View>(Rect(10, 20, 100, 50));
    EXPECT_EQ(view->bounds(), Rect(0, 0, 100, 50));
    EXPECT_EQ(view->center(), (Point{60, 45}));
    view->setCenter({100, 100});
    EXPECT_EQ(view->frame(), Rect(50, 75, 100, 50));
    view->setTransform(AffineTransform::scale(2, 2));
    // The frame is the transformed box: 100x50 doubled about the centre (100, 100) spans x 0 to
    // 200 and y 50 to 150, while the bounds keep their size.
    EXPECT_EQ(view->frame(), Rect(0, 50, 200, 100));
    EXPECT_EQ(view->bounds().size, (Size{100, 50}));
    // Points map through the transform about the centre.
    auto parent = std::make_shared<View>(Rect(0, 0, 400, 400));
    parent->addSubview(view);
    // The origin lies (-50, -25) from the middle of the bounds; doubled, that is (-100, -50) from
    // the centre (100, 100), hence (0, 50). The next line runs the inverse: (100, 50) from the
    // centre halves to (50, 25) from the middle.
    EXPECT_EQ(view->convertPointToView({0, 0}, parent.get()), (Point{0, 50}));
    EXPECT_EQ(view->convertPointFromView({200, 150}, parent.get()), (Point{100, 50}));
}

// A menu that grows out of its top-right corner: moving the anchor keeps the centre, so the
// frame is set again; the transform then scales about that corner.
TEST(ViewTest, AnchorPointMovesTheViewAndIsTheTurningPoint) {
    auto parent = std::make_shared<View>(Rect(0, 0, 400, 400));
    auto view = std::make_shared<View>(Rect(100, 40, 80, 60));
    parent->addSubview(view);
    view->setAnchorPoint({1, 0});
    // The centre stays at (140, 70) but now marks the top-right corner, so the frame starts at x
    // 140 - 80 = 60 and y 70.
    EXPECT_EQ(view->frame(), Rect(60, 70, 80, 60));
    view->setFrame({100, 40, 80, 60});
    EXPECT_EQ(view->center(), (Point{180, 40}));
    EXPECT_EQ(view->frame(), Rect(100, 40, 80, 60));
    view->setTransform(AffineTransform::scale(0.5, 0.5));
    EXPECT_EQ(view->frame(), Rect(140, 40, 40, 30));
    EXPECT_EQ(view->convertPointToView({80, 0}, parent.get()), (Point{180, 40}));
    // The bottom-left corner is (-80, 60) from the anchor; halved to (-40, 30) and added to (180,
    // 40), it lands on (140, 70).
    EXPECT_EQ(view->convertPointToView({0, 60}, parent.get()), (Point{140, 70}));
    EXPECT_EQ(view->convertPointFromView({140, 70}, parent.get()), (Point{0, 60}));
}

// A landscape screen with the notch on the left: a full-size view takes the window's insets, a
// view clear of an edge takes none there, and one reaching partly in takes the overlap.
TEST(ViewTest, SafeAreaInsetsAreTheWindowsWhereTheViewOverlapsThem) {
    auto window = std::make_shared<Window>(Rect(0, 0, 812, 375));
    window->setSafeAreaInsets({0, 44, 21, 44});
    auto full = std::make_shared<View>(Rect(0, 0, 812, 375));
    auto inner = std::make_shared<View>(Rect(20, 10, 100, 100));
    window->addSubview(full);
    full->addSubview(inner);
    EXPECT_EQ(full->safeAreaInsets(), (EdgeInsets{0, 44, 21, 44}));
    // The left inset ends at x 44 and the view starts at x 20, so 24 points overlap. Its bottom at
    // y 110 and right edge at x 120 are well short of the other insets.
    EXPECT_EQ(inner->safeAreaInsets(), (EdgeInsets{0, 24, 0, 0}));
    inner->removeFromSuperview();
    // Once out of the window there are no insets left to overlap, so the result falls back to zero
    // rather than keeping the old 24.
    EXPECT_EQ(inner->safeAreaInsets(), (EdgeInsets{}));
}

TEST(ViewTest, AutoresizingFollowsTheMask) {
    struct Case {
        unsigned mask;
        Rect expected;
    } cases[] = {
        {AutoresizingNone, Rect(10, 10, 80, 30)},
        {AutoresizingFlexibleWidth, Rect(10, 10, 180, 30)},
        {AutoresizingFlexibleLeftMargin, Rect(110, 10, 80, 30)},
        {AutoresizingFlexibleHeight | AutoresizingFlexibleTopMargin, Rect(10, 10 + 100.0 * 10 / 40, 80, 30 + 100.0 * 30 / 40)},
        // Both margins flexible: the change is shared in proportion to the margins (10 and 10).
        {AutoresizingFlexibleLeftMargin | AutoresizingFlexibleRightMargin, Rect(60, 10, 80, 30)},
    };
    for (const Case& c : cases) {
        auto parent = std::make_shared<View>(Rect(0, 0, 100, 100));
        auto child = std::make_shared<View>(Rect(10, 10, 80, 30));
        child->setAutoresizingMask(c.mask);
        parent->addSubview(child);
        // Resizing the parent is what moves the child, so mask and parent must be set before it.
        // Each side grows by 100. With flexible height and top margin that is split 30 to 10: the
        // height gains 75 and y gains 25, giving y 35 and height 105.
        parent->setFrame({0, 0, 200, 200});
        EXPECT_EQ(child->frame(), c.expected) << c.mask;
    }
    auto parent = std::make_shared<View>(Rect(0, 0, 100, 100));
    auto child = std::make_shared<View>(Rect(10, 10, 80, 30));
    child->setAutoresizingMask(AutoresizingFlexibleWidth);
    // With this off in the parent, the child's flexible width has no effect.
    parent->setAutoresizesSubviews(false);
    parent->addSubview(child);
    parent->setFrame({0, 0, 200, 200});
    EXPECT_EQ(child->frame(), Rect(10, 10, 80, 30));
}

TEST(ViewTest, HierarchyMovesAndOrders) {
    auto a = std::make_shared<View>(), b = std::make_shared<View>();
    auto x = std::make_shared<View>(), y = std::make_shared<View>(), z = std::make_shared<View>();
    a->addSubview(x);
    a->addSubview(y);
    // Index 0 is the back: the list runs from back to front.
    a->insertSubview(z, 0);
    EXPECT_EQ(a->subviews(), (std::vector<ViewPtr>{z, x, y}));
    a->bringSubviewToFront(z);
    EXPECT_EQ(a->subviews(), (std::vector<ViewPtr>{x, y, z}));
    a->sendSubviewToBack(y);
    EXPECT_EQ(a->subviews(), (std::vector<ViewPtr>{y, x, z}));
    // y is already a subview here, so it is moved, not listed twice.
    a->insertSubviewAbove(y, z);
    EXPECT_EQ(a->subviews(), (std::vector<ViewPtr>{x, z, y}));
    b->addSubview(x); // moving takes it out of its old superview
    EXPECT_EQ(a->subviews(), (std::vector<ViewPtr>{z, y}));
    EXPECT_EQ(x->superview(), b);
    x->addSubview(a);
    // At this point b holds x and x holds a, so adding b to a would make b its own ancestor.
    a->addSubview(b); // a cycle is refused
    EXPECT_EQ(b->superview(), nullptr);
    y->setTag(7);
    // The search goes down the whole tree: y sits three levels below b, through x and a.
    EXPECT_EQ(b->viewWithTag(7), y);
    y->removeFromSuperview();
    EXPECT_EQ(y->superview(), nullptr);
    EXPECT_EQ(b->viewWithTag(7), nullptr);
}

TEST(ViewTest, HitTestingSkipsHiddenTransparentAndNonInteractiveViews) {
    auto window = std::make_shared<Window>(Rect(0, 0, 320, 480));
    window->makeKeyAndVisible();
    auto back = std::make_shared<View>(Rect(0, 0, 200, 200));
    auto front = std::make_shared<View>(Rect(50, 50, 100, 100));
    auto inner = std::make_shared<View>(Rect(10, 10, 20, 20));
    window->addSubview(back);
    back->addSubview(front);
    front->addSubview(inner);
    // In front's coordinates the point is (15, 15), within inner's 10 to 30. The next point, (50,
    // 50) there, misses inner and stops at front.
    EXPECT_EQ(window->hitTest({65, 65}), inner);
    EXPECT_EQ(window->hitTest({100, 100}), front);
    EXPECT_EQ(window->hitTest({10, 10}), back);
    EXPECT_EQ(window->hitTest({300, 300}), window);
    front->setHidden(true);
    // Hiding front takes inner out as well, so the hit falls through to back. Each state is
    // restored before the next one is tried, so that every miss has a single cause.
    EXPECT_EQ(window->hitTest({65, 65}), back);
    front->setHidden(false);
    front->setAlpha(0);
    EXPECT_EQ(window->hitTest({65, 65}), back);
    front->setAlpha(1);
    front->setUserInteractionEnabled(false);
    EXPECT_EQ(window->hitTest({65, 65}), back);
    // Subviews outside their superview are not hit.
    front->setUserInteractionEnabled(true);
    auto outside = std::make_shared<View>(Rect(150, 150, 20, 20));
    front->addSubview(outside);
    // The point is inside the new view, which covers 200 to 220 in the window, but outside both
    // front (50 to 150) and back (0 to 200).
    EXPECT_EQ(window->hitTest({210, 210}), window);
}

namespace {
struct CountingView : View {
    int layouts = 0;
    void layoutSubviews() override { ++layouts; }
};
} // namespace

TEST(ViewTest, LayoutRunsOnlyWhenNeeded) {
    auto view = std::make_shared<CountingView>();
    view->layoutIfNeeded();
    view->layoutIfNeeded();
    // A new view starts out needing layout, so the first call runs it and the second finds nothing
    // to do.
    EXPECT_EQ(view->layouts, 1);
    view->setFrame({0, 0, 10, 10}); // a new size needs layout
    view->layoutIfNeeded();
    EXPECT_EQ(view->layouts, 2);
    view->setCenter({50, 50}); // moving does not
    view->layoutIfNeeded();
    EXPECT_EQ(view->layouts, 2);
    view->addSubview(std::make_shared<View>());
    view->layoutIfNeeded();
    EXPECT_EQ(view->layouts, 3);
}

TEST(ViewTest, AnimationsFinishAtOnce) {
    auto view = std::make_shared<View>();
    bool finished = false;
    // Off the clock, both blocks run before this call returns, so the results can be checked
    // straight away.
    View::animateWithDuration(
        0.3, [&] { view->setAlpha(0.5); }, [&](bool done) { finished = done; });
    EXPECT_EQ(view->alpha(), 0.5);
    EXPECT_TRUE(finished);
}

TEST(ViewTest, AnimationsOnTheClockCompleteAfterDelayAndDuration) {
    TestEnvironment env;
    View::setAnimationsRunOnClock(true);
    auto view = std::make_shared<View>();
    std::vector<std::string> log;
    View::animateWithDuration(
        0.3, [&] { view->setAlpha(0.5); },
        [&](bool done) {
            log.push_back(done ? "first" : "first cut");
            // Starts from within the first completion, with a delay of 2 s. The blocks capture the
            // test's locals by reference, so these must outlive the last advance.
            View::animateWithDuration(
                0.3, 2.0, 0, [&] { view->setAlpha(0); }, [&](bool) { log.push_back("second"); });
        });
    EXPECT_EQ(view->alpha(), 0.5) << "the model value changes at once";
    env.advance(0.2);
    EXPECT_TRUE(log.empty());
    env.advance(0.2);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    // The second animation's change is applied at once too, though its delay has barely begun.
    EXPECT_EQ(view->alpha(), 0);
    // The time is now 2.5 s and the second is due no earlier than 0.3 + 2.3 = 2.6 s; the last step
    // to 2.7 s passes it.
    env.advance(2.1); // the second ends 2.3 s after the first
    EXPECT_EQ(log.size(), 1u);
    env.advance(0.2);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}

TEST(ViewDeathTest, ChangingTheTreeFromAnotherThreadAborts) {
    if (!SequenceChecker::kEnabled) GTEST_SKIP() << "checks are compiled out of release builds";
    // This style runs the binary afresh for each death check instead of carrying on from a fork of
    // the running process, which matters as the statements start threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto parent = std::make_shared<View>(Rect(0, 0, 100, 100));
    parent->addSubview(std::make_shared<View>());
    // The message is matched because dying for another reason must not pass. The join keeps the
    // child process waiting for the thread; destroying an unjoined thread would end it with a
    // different message.
    EXPECT_DEATH(std::thread([&] { parent->addSubview(std::make_shared<View>()); }).join(), "called on thread");
    EXPECT_DEATH(std::thread([&] { parent->setFrame(Rect(0, 0, 50, 50)); }).join(), "called on thread");
}

// A view with no tint up its tree takes the application's, in any window; its own still wins.
TEST(ViewTest, TintFallsBackToTheApplicationsAppearance) {
    auto parent = std::make_shared<View>(Rect(0, 0, 10, 10));
    auto child = std::make_shared<View>(Rect(0, 0, 5, 5));
    parent->addSubview(child);
    EXPECT_EQ(child->tintColor()->rgba().blue, 1) << "the system blue until the application sets one";
    const ColorPtr orange = Color::colorWithRed(0.97, 0.62, 0.12, 1);
    Appearance::setTintColor(orange);
    EXPECT_EQ(child->tintColor(), orange);
    const ColorPtr own = Color::redColor();
    parent->setTintColor(own);
    EXPECT_EQ(child->tintColor(), own);
    // Drops the application's orange, which would otherwise reach later tests in this process. The
    // parent's own tint must be cleared as well before the lookup gets down to the system blue.
    Appearance::resetForTesting();
    parent->setTintColor(nullptr);
    EXPECT_EQ(child->tintColor()->rgba().blue, 1);
}
