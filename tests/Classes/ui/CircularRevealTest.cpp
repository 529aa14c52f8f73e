/*
 * Checks the circular mask and reveal by their numbers and by rendered pixels: a view is drawn to
 * an image, and the alpha at chosen points tells which parts the mask lets through. A
 * non-interactive call has finished by the time it returns. An interactive one holds its mask
 * layer at speed 0 until the speed is raised, and then shows the whole view and calls its
 * completion.
 */
#include "Classes/ui/UIView+CircularReveal.h"
#include "platform/ui/Image.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/ViewRenderer.h"
#include "support/UISnapshot.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

namespace {

// Rendering at scale 1 gives one pixel per point, so view coordinates can be passed to alphaAt()
// unchanged.
std::shared_ptr<const Image> render(View& view) {
    auto png = ViewRenderer::renderToPNGData(view, 1);
    EXPECT_TRUE(png);
    auto image = Image::imageWithData(*png);
    EXPECT_TRUE(image);
    return *image;
}

// Pixels run row by row with four bytes each, alpha last: (50, 50) in an image 100 wide reads byte
// 5050 * 4 + 3 = 20203. The point must lie inside the image.
int alphaAt(const Image& image, int x, int y) {
    return image.rgba()[(std::size_t(y) * std::size_t(image.pixelWidth()) + std::size_t(x)) * 4 + 3];
}

} // namespace

TEST(CircularRevealTest, CoverRadiusReachesTheFarthestCorner) {
    View view({0, 0, 300, 400});
    // From one corner the farthest is the opposite one: the square root of 300 * 300 + 400 * 400
    // is 500. From the centre of the square below it is half the diagonal.
    EXPECT_EQ(circularRevealCoverRadius(view, {0, 0}), 500);
    View square({0, 0, 100, 100});
    EXPECT_NEAR(circularRevealCoverRadius(square, {50, 50}), 70.7107, 1e-4);
}

TEST(CircularRevealTest, MaskClosesTheViewAndRevealOpensIt) {
    auto view = std::make_shared<View>(Rect(0, 0, 100, 100));
    view->setBackgroundColor(Color::blueColor());
    int completions = 0;
    animateCircularMask(
        *view, false, [&] { ++completions; }, {50, 50}, 0, 0.3);
    EXPECT_EQ(completions, 1);
    ASSERT_TRUE(view->maskLayer());
    const BasicAnimation* animation = view->maskLayer()->animationForKey("path");
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->duration, 0.3);
    EXPECT_EQ(animation->timing, TimingFunction::Linear);
    EXPECT_NEAR(animation->fromPath->bounds().width(), 2 * 70.7107, 1e-3);
    EXPECT_EQ(view->maskLayer()->fillRule(), ShapeLayer::FillRule::EvenOdd);
    auto closed = render(*view);
    EXPECT_EQ(alphaAt(*closed, 50, 50), 0);
    EXPECT_EQ(alphaAt(*closed, 5, 5), 0);

    animateCircularReveal(*view, false, {}, {0, 0}, 10, 0.5);
    auto opened = render(*view);
    // Diagonally opposite the reveal's centre at (0, 0), so this corner is the last to be
    // uncovered.
    EXPECT_EQ(alphaAt(*opened, 99, 99), 255);
    EXPECT_EQ(alphaAt(*opened, 50, 50), 255);
}

TEST(CircularRevealTest, InteractiveAnimationStandsAtItsStartUntilTheTransitionMovesIt) {
    auto view = std::make_shared<View>(Rect(0, 0, 120, 80));
    view->setBackgroundColor(Color::orangeColor());
    int completions = 0;
    animateCircularReveal(
        *view, true, [&] { ++completions; }, {60, 40}, 20, 0.4);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(view->maskLayer()->speed(), 0);
    // The small circle shows: the centre only.
    auto held = render(*view);
    EXPECT_EQ(alphaAt(*held, 60, 40), 255);
    // About 69 points from the centre, well outside the starting radius of 20.
    EXPECT_EQ(alphaAt(*held, 2, 2), 0);
    testsupport::writeUISnapshot(*view, "CircularRevealHeld");

    view->maskLayer()->setSpeed(1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(alphaAt(*render(*view), 2, 2), 255);
    // Setting the speed again after the end must not call the completion twice.
    view->maskLayer()->setSpeed(1);
    EXPECT_EQ(completions, 1);
}
