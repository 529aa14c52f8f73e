/*
 * Checks an overlay that covers the key window except for the status bar and turns with the
 * interface orientation. Orientation and bar frame come from replaceable functions held in static
 * state, so a test can set them and then post a notification to make a shown overlay read them
 * again. The static frame calculations are tested alone first, then the overlay that relies on
 * them.
 */
#include "Classes/ui/VQUSuperView.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

class VQUSuperViewTest : public ::testing::Test {
protected:
    // The functions are static and would carry over into the next test. One of them captures a
    // local variable by reference, which is gone once its test has ended.
    void TearDown() override { VQUSuperView::setStatusBar({}); }
    TestEnvironment environment;
};

TEST_F(VQUSuperViewTest, FramesLeaveRoomForTheStatusBarOnItsSide) {
    const Rect screen = Screen::bounds();
    const double W = screen.width(), H = screen.height();
    // A landscape status bar is 20 wide.
    VQUSuperView::setStatusBar({nullptr, [] { return Rect(0, 0, 20, 20); }});
    // Orientation 1 loses the bar at the top, 2 at the bottom, 3 at the right and 4 at the left.
    // Only 1 and 4 move the origin; the others just get smaller, and 0 keeps the full screen.
    struct Case {
        long orientation;
        Rect expected;
    } cases[] = {
        {1, {0, 20, W, H - 20}}, {2, {0, 0, W, H - 20}}, {3, {0, 0, W - 20, H}}, {4, {20, 0, W - 20, H}}, {0, {0, 0, W, H}}};
    for (const Case& c : cases) EXPECT_EQ(VQUSuperView::frameForInterfaceOrientation(c.orientation), c.expected) << c.orientation;

    const Rect r{10, 10, 100, 200};
    // A bar on the left moves x from 10 to 30 and cuts the width from 100 to 80, so the right edge
    // stays at 110.
    EXPECT_EQ(VQUSuperView::rectInWindowBounds(r, 4, 20), Rect(30, 10, 80, 200));
    EXPECT_EQ(VQUSuperView::rectInWindowBounds(r, 1, 20), Rect(10, 30, 100, 180));
    EXPECT_EQ(VQUSuperView::rectInWindowBounds(r, 2, 20), Rect(10, 10, 100, 180));
    EXPECT_EQ(VQUSuperView::rectInWindowBounds(r, 3, 20), Rect(10, 10, 80, 200));
}

TEST_F(VQUSuperViewTest, ShowsOverTheKeyWindowAndTurnsWithTheOrientation) {
    auto window = std::make_shared<Window>(Screen::bounds());
    window->makeKeyAndVisible();
    long orientation = 1;
    VQUSuperView::setStatusBar({[&] { return orientation; }, nullptr});
    auto overlay = VQUSuperView::blockingSuperview();
    EXPECT_EQ(overlay->lastOrientation(), -1);
    overlay->show();
    EXPECT_EQ(overlay->superview(), window);
    EXPECT_EQ(overlay->frame(), Rect(0, 20, Screen::bounds().width(), Screen::bounds().height() - 20));
    auto other = std::make_shared<View>(Rect(0, 0, 10, 10));
    window->addSubview(other);
    // Showing an overlay that is already in the window brings it back to the front, above the view
    // added in between.
    overlay->show();
    EXPECT_EQ(window->subviews().back(), overlay);

    orientation = 3;
    NotificationCenter::defaultCenter().post(VQUSuperView::kStatusBarOrientationDidChange);
    EXPECT_EQ(overlay->transform(), AffineTransform::rotation(M_PI / 2));
    EXPECT_EQ(overlay->lastOrientation(), 3);
    orientation = 7; // unknown: recorded, nothing moves
    NotificationCenter::defaultCenter().post(VQUSuperView::kStatusBarFrameDidChange);
    EXPECT_EQ(overlay->transform(), AffineTransform::rotation(M_PI / 2));
    EXPECT_EQ(overlay->lastOrientation(), 7);

    overlay->hide();
    EXPECT_EQ(overlay->superview(), nullptr);
    EXPECT_FALSE(overlay->isShowing());
    // A second hide is allowed and finds no superview to leave.
    overlay->hide();
}
