/*
 * Checks two spinners: an indicator made by factories from a numbered style or a list of frame
 * images, and an overlay that turns a ring inside a box. The factories return null for style 8 and
 * for an empty image list. Starting a rotating indicator shows it and adds a single animation;
 * stopping removes the animation and hides the view. The overlay moves in quarter turns that
 * follow one another while it is on screen, so its test steps the clock by hand.
 */
#include "Classes/ui/VQUActivityIndicatorView.h"
#include "Classes/ui/VQUCustomActivityIndicatorView.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(VQUActivityIndicatorViewTest, StylesPickTheirImageAndSpeedsTheirTurn) {
    TestEnvironment env;
    struct Case {
        long style, speed;
        const char* image;
        double turn;
    };
    const Case cases[] = {
        {4, 0, "ios7_ic-loading-rotating-small", 0.8},
        {3, 2, "ios7_ic-navbar-sync", 0.7},
        {0, 1, "ios7_ic-sync-rotating-big", 0.85},
        {7, 5, "ic_player_buffering_small", 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        auto view = std::dynamic_pointer_cast<VQUActivityIndicatorViewRotateAnimation>(
            VQUActivityIndicatorView::activityIndicatorWithStyle(c.style, c.speed, nullptr));
        ASSERT_TRUE(view);
        EXPECT_EQ(view->imageView()->image()->name(), c.image);
        EXPECT_EQ(view->animationDuration(), c.turn);
        EXPECT_TRUE(view->isHidden()) << "hidden until started";
    }
    EXPECT_FALSE(VQUActivityIndicatorView::activityIndicatorWithStyle(8, nullptr));
    EXPECT_FALSE(VQUActivityIndicatorView::initWithArrayOfFrameImages({}, nullptr, 1));
}

// Start and stop may each be called twice in a row, and the second start adds no second animation.
// The rotation ends at 6.2831855, two pi, which is one full turn.
TEST(VQUActivityIndicatorViewTest, RotationStartsOnceAndStopsHidden) {
    TestEnvironment env;
    auto view = VQUActivityIndicatorView::activityIndicatorWithStyle(4, nullptr);
    ASSERT_TRUE(view);
    view->startAnimating();
    view->startAnimating();
    EXPECT_FALSE(view->isHidden());
    EXPECT_TRUE(view->isAnimating());
    EXPECT_EQ(view->imageView()->animationCount(), 1u);
    const LayerAnimation* spin = view->imageView()->animationForKey("rotationAnimation");
    ASSERT_TRUE(spin);
    EXPECT_EQ(spin->keyPath, "transform.rotation.z");
    EXPECT_FLOAT_EQ(float(spin->values.back()), 6.2831855f);
    view->stopAnimating();
    view->stopAnimating();
    EXPECT_TRUE(view->isHidden());
    EXPECT_EQ(view->imageView()->animationCount(), 0u);
}

// The limit is taken per side, the largest width (20, from the first image) and the largest height
// (24, from the second), so it need not be the size of one image. The origin is kept.
TEST(VQUActivityIndicatorViewTest, FrameIsClippedToTheLargestImage) {
    TestEnvironment env;
    auto a = Image::filled({20, 10}, 1, 0, 0, 0), b = Image::filled({12, 24}, 1, 0, 0, 0);
    auto view = VQUActivityIndicatorView::initWithArrayOfFrameImages({a, b}, nullptr, 1);
    ASSERT_TRUE(view);
    view->setFrame({5, 6, 100, 100});
    EXPECT_EQ(view->frame(), Rect(5, 6, 20, 24));
    EXPECT_FALSE(view->isHidden()) << "a frame indicator stays visible";
}

TEST(VQUActivityIndicatorViewTest, TintShowsOnlyTheImageShapeInTheTint) {
    TestEnvironment env;
    // A 4 x 4 image: opaque red on the left half, transparent on the right.
    std::vector<std::uint8_t> rgba(4 * 4 * 4, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x) {
            // Pixels are stored row by row with 4 bytes each, red first and alpha last. Bytes not
            // written here stay 0, which makes the right half transparent.
            std::uint8_t* p = &rgba[std::size_t(y * 4 + x) * 4];
            p[0] = 255;
            p[3] = 255;
        }
    auto image = std::make_shared<Image>(4, 4, 1, rgba);
    auto view = VQUActivityIndicatorView::initWithArrayOfFrameImages({image}, Color::blueColor(), 1);
    ASSERT_TRUE(view);
    auto png = ViewRenderer::renderToPNGData(*view, 1);
    ASSERT_TRUE(png.ok());
    auto shown = Image::imageWithData(*png);
    ASSERT_TRUE(shown.ok());
    const auto& px = (*shown)->rgba();
    EXPECT_EQ(px[0], 0);   // no red: the image's colours are not shown
    EXPECT_EQ(px[2], 255); // the tint
    EXPECT_EQ(px[3], 255);
    // The alpha of the fourth pixel in the top row: 3 pixels of 4 bytes, then 3 bytes further.
    EXPECT_EQ(px[3 * 4 + 3], 0) << "transparent where the image is";
}

// The overlay is made with an empty frame and places its box once it is in the window: the box is
// 126 wide, so x is (375 - 126) / 2 = 124.5.
TEST(VQUActivityIndicatorViewTest, OverlayPlacesItsBoxAndTurnsOnTheClock) {
    TestEnvironment env;
    View::setAnimationsRunOnClock(true);
    auto window = std::make_shared<Window>(Rect(0, 0, 375, 667));
    window->setBackgroundColor(Color::whiteColor());
    auto overlay = VQUCustomActivityIndicatorView::initWithFrame({});
    window->addSubview(overlay);
    EXPECT_EQ(overlay->containerView()->frame(), Rect(124.5, 164, 126, 100));
    EXPECT_EQ(overlay->containerView()->alpha(), 0.8);
    const auto ring = overlay->customActivityIndicator();
    EXPECT_EQ(ring->image()->name(), "ios7_ic-loading-rotating-medium");
    // Applied to (1, 0), a rotation gives the sine of its angle as y. The transform already holds
    // the end of the turn under way, so it reads 1 for 90 degrees; two turns of 0.4 s later it
    // holds 270 degrees and reads -1.
    EXPECT_NEAR(ring->transform().apply({1, 0}).y, 1, 1e-9) << "the first quarter turn is under way";
    env.advance(0.8); // two more
    EXPECT_NEAR(ring->transform().apply({1, 0}).y, -1, 1e-9);

    overlay->setStyle(2);
    EXPECT_EQ(ring->image()->name(), "ios7_ic-loading-success-medium");
    AffineTransform still = ring->transform();
    overlay->setStyle(2);
    EXPECT_EQ(ring->transform(), still) << "the same style changes nothing";
    overlay->removeFromSuperview();
    env.advance(0.4); // the turn under way ends and, off screen, starts no other
    // A turn that went on starting the next one would leave a deadline in the run loop.
    EXPECT_FALSE(RunLoop::main().nextDeadline().has_value());
}
