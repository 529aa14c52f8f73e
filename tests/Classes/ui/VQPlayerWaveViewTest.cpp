/*
 * Drives a view that animates three coloured wave bands, with time moved by hand through the test
 * environment. Configurations give each band its colour, alpha, delay and velocity. setFrame and
 * addWaves build or size the bands, startAnimating sets them sliding and raises their wave paths a
 * little later, and pause, resume and stop lower, raise or end that motion. Whether the host has
 * the floating player's width decides how high the waves go. The full-screen flag, the built flag
 * and the application hooks are reached through the class, so they are not tied to one view.
 */
#include "Classes/ui/VQPlayerWaveView.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/system/ApplicationDelegate.h"
#include "platform/system/Device.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "support/UISnapshot.h"

#include <gtest/gtest.h>

using namespace platform;

// Keeps hold of the configurations it passes to the view, so a test can change one afterwards and
// watch the bands follow. The environment is declared first, so it is set up before the
// configurations and torn down after them.
class VQPlayerWaveViewTest : public ::testing::Test {
protected:
    std::shared_ptr<VQPlayerWaveView> makeView() {
        // Default configurations have a clear colour, so three clearly different ones are set
        // before the view is made.
        configurations =
            VQPlayerWaveConfiguration::defaultConfigurationsForBaselinePeriod(VQPlayerWaveConfiguration::defaultBaselinePeriod());
        const ColorPtr colors[3] = {Color::colorWithRed(0.9, 0.3, 0.3, 1), Color::colorWithRed(0.3, 0.8, 0.4, 1),
                                    Color::colorWithRed(0.3, 0.4, 0.9, 1)};
        for (std::size_t i = 0; i < 3; ++i) configurations[i]->setColor(colors[i]);
        return std::make_shared<VQPlayerWaveView>(configurations);
    }

    TestEnvironment environment;
    std::vector<VQPlayerWaveConfigurationPtr> configurations;
};

TEST_F(VQPlayerWaveViewTest, DefaultConfigurationsAreThreeStaggeredBands) {
    auto defaults = VQPlayerWaveConfiguration::defaultConfigurationsForBaselinePeriod(1.25);
    ASSERT_EQ(defaults.size(), 3u);
    const double velocities[3] = {-1.0, -1.35, 1.2};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(defaults[i]->delay, 1.25 * 0.3333333333333333 * double(i));
        EXPECT_EQ(defaults[i]->velocity, velocities[i]);
        EXPECT_EQ(defaults[i]->alpha, 0.8);
        EXPECT_TRUE(sameColor(defaults[i]->color(), Color::clearColor()));
    }
    EXPECT_NEAR(defaults[1]->delay, 0.416666, 1e-5);
    EXPECT_DOUBLE_EQ(defaults[2]->effectiveVelocity(), 1.2 / 1.25);
}

// setFrame drops the origin it is given and doubles the height, so {10, 20, 100, 30} becomes {0,
// 0, 100, 60}. The bands take the doubled height and are wider than the view, about 148.15 for a
// width of 100.
TEST_F(VQPlayerWaveViewTest, SetFrameDoublesTheHeightAtTheOriginAndWidensTheBands) {
    auto view = makeView();
    view->setFrame({10, 20, 100, 30});
    EXPECT_EQ(view->frame(), Rect(0, 0, 100, 60));
    ASSERT_EQ(view->waves().size(), 3u);
    for (const auto& wave : view->waves()) {
        EXPECT_NEAR(wave->frame().width(), 148.148148, 1e-5);
        EXPECT_EQ(wave->frame().height(), 60);
    }
    // Without a superview the view is not the floating player's width: full screen.
    EXPECT_TRUE(VQPlayerWaveView::isFullscreenFlagSet());
    // The view stays at an alpha of 1 even when asked for another.
    view->setAlpha(0.3);
    EXPECT_EQ(view->alpha(), 1);
}

// addWaves is called before a frame is set, so there is no width to size the bands from. The idiom
// is set first, so that it is already in force when the view is made and the bands are built.
TEST_F(VQPlayerWaveViewTest, BandsOfAViewWithoutWidthUseTheFloatingPlayerSize) {
    Device::setUserInterfaceIdiom(UserInterfaceIdiom::Pad);
    auto view = makeView();
    view->addWaves();
    ASSERT_EQ(view->waves().size(), 3u);
    EXPECT_EQ(view->waves()[0]->frame(), Rect(0, 0, 264, 123.75));
    EXPECT_TRUE(VQPlayerWaveView::areWavesBuilt());
}

TEST_F(VQPlayerWaveViewTest, AmplitudeFollowsTheBandAndThePlayerSize) {
    auto view = makeView();
    auto floating = std::make_shared<View>(Rect(0, 0, VQPlayerWaveView::floatyPlayerWidth(), 200));
    floating->addSubview(view);
    view->setFrame({0, 0, 100, 30});
    EXPECT_FALSE(VQPlayerWaveView::isFullscreenFlagSet());
    // The floating player builds no bands by itself; once built it shows reduced waves of 15.
    EXPECT_TRUE(view->waves().empty());
    view->addWaves();
    view->setFrame({0, 0, 100, 30});
    view->reduceWaveAmplitude();
    // The layer's path is already the final shape while the "path" animation runs, so it can be
    // compared without moving time.
    EXPECT_EQ(*view->layers()[0]->path(), view->waveWithAmplitude(15.0, *view->waves()[0]));
    EXPECT_EQ(view->layers()[0]->animationForKey("path")->duration, 0.2);
    view->increaseWaveAmplitude();
    // The middle factor is 2/7, which gives band 1 an amplitude of 2/7 * 60 * 0.5, about 8.57.
    const double factors[3] = {0.25, 0.2857142857142857, 1.0 / 3.0};
    for (std::size_t i = 0; i < 3; ++i) {
        const double expected = factors[i] * 60 * 0.5;
        EXPECT_DOUBLE_EQ(view->amplitudeForWaveView(*view->waves()[i]), expected);
        EXPECT_EQ(*view->layers()[i]->path(), view->waveWithAmplitude(expected, *view->waves()[i]));
        const BasicAnimation* animation = view->layers()[i]->animationForKey("path");
        ASSERT_TRUE(animation);
        EXPECT_EQ(animation->duration, 0.4);
        EXPECT_EQ(animation->timing, TimingFunction::EaseOut);
    }
    // A full-screen host scales the waves by 5/7.
    floating->setFrame({0, 0, 375, 400});
    // The height of 200 is doubled to 400, so band 2 comes to 400 / 3 * 5 / 7, about 95.24.
    view->setFrame({0, 0, 375, 200});
    EXPECT_TRUE(VQPlayerWaveView::isFullscreenFlagSet());
    EXPECT_DOUBLE_EQ(view->amplitudeForWaveView(*view->waves()[2]), 400 / 3.0 * 0.7142857142857143);
}

// At amplitude 0 the path's bounds reach from the middle to the bottom edge and are two band
// widths long, which leaves room for a slide of one width. The first band slides right, so its
// path begins at -W; the second slides left and begins at 0.
TEST_F(VQPlayerWaveViewTest, FlatWavePathTopsAtTheMiddleAndTheFirstBandStartsOnePeriodLeft) {
    auto view = makeView();
    view->addWaves();
    const View& first = *view->waves()[0];
    const View& second = *view->waves()[1];
    const BezierPath flat = view->waveWithAmplitude(0, second);
    const double W = second.frame().width(), H = second.frame().height();
    EXPECT_EQ(flat.bounds(), Rect(0, H / 2, 2 * W, H / 2));
    EXPECT_EQ(view->waveWithAmplitude(0, first).bounds().x(), -W);
    // An amplitude of 10 is split into 5 below and 5 above the middle. The four points lie 1 point
    // to either side of that edge, at a quarter and at three quarters of the band's width.
    const BezierPath high = view->waveWithAmplitude(10, second);
    // The first half period dips 5 points below the middle, the second rises 5 above it.
    EXPECT_FALSE(high.containsPoint({W / 4, H / 2 + 4}));
    EXPECT_TRUE(high.containsPoint({W / 4, H / 2 + 6}));
    EXPECT_TRUE(high.containsPoint({3 * W / 4, H / 2 - 4}));
    EXPECT_FALSE(high.containsPoint({3 * W / 4, H / 2 - 6}));
}

// The slide is stored under the key "frame" although it animates the layer's position. The view
// itself starts the next slide when a period is over, which the test shows by taking one off and
// waiting for it to return.
TEST_F(VQPlayerWaveViewTest, StartSlidesTheBandsUntilStopped) {
    auto view = makeView();
    // Started before any layout: the slides still wait their periods.
    view->setFrame({0, 0, 200, 60});
    view->startAnimating();
    ASSERT_TRUE(view->isAnimating());
    const auto& layers = view->layers();
    ASSERT_EQ(layers.size(), 3u);
    const BasicAnimation* slide = layers[0]->animationForKey("frame");
    ASSERT_TRUE(slide);
    EXPECT_EQ(slide->keyPath, "position");
    // Band 0 slides right, the others left, by one band width.
    EXPECT_EQ(slide->toRect->x(), view->waves()[0]->frame().width());
    EXPECT_EQ(layers[1]->animationForKey("frame")->toRect->x(), -view->waves()[1]->frame().width());
    EXPECT_FLOAT_EQ(float(layers[1]->animationForKey("frame")->duration), 1.62f);

    // The waves rise 0.4 s after the start, and each slide starts again after its period.
    EXPECT_EQ(*layers[0]->path(), view->waveWithAmplitude(0, *view->waves()[0]));
    // Taken off by hand so that its return can be seen. Band 1's slide lasts 1.62 s, and 0.4 + 1.3
    // = 1.7 s is just past that.
    layers[1]->removeAnimationForKey("frame");
    environment.advance(0.4);
    EXPECT_NE(*layers[0]->path(), view->waveWithAmplitude(0, *view->waves()[0]));
    environment.advance(1.3);
    EXPECT_TRUE(layers[1]->animationForKey("frame"));

    // A second start only flattens the waves.
    auto waves = view->waves();
    view->startAnimating();
    EXPECT_EQ(view->waves(), waves);
    EXPECT_EQ(*layers[2]->path(), view->waveWithAmplitude(0, *view->waves()[2]));

    view->stopAnimating();
    // Slides still on the layers are removed first, so that one found after the wait could only be
    // new.
    for (const auto& layer : layers) layer->removeAnimationForKey("frame");
    environment.advance(5);
    for (const auto& layer : layers) EXPECT_FALSE(layer->animationForKey("frame"));
}

// Pausing and stopping are different states. A pause lets the waves come down, then ends the
// slides but leaves isAnimating() true, so that a resume can pick the motion up again.
TEST_F(VQPlayerWaveViewTest, PausedBandsStandOnceFlatAndSlideAgainAsTheyRise) {
    auto view = makeView();
    view->setFrame({0, 0, 200, 60});
    view->startAnimating();
    environment.advance(0.4);
    const auto& layers = view->layers();
    // Counts the layers that have a slide and takes each slide off, so the next call counts just
    // those started in between.
    auto slides = [&] {
        std::size_t sliding = 0;
        for (const auto& layer : layers)
            if (layer->animationForKey("frame")) ++sliding, layer->removeAnimationForKey("frame");
        return sliding;
    };
    // Clears the first slides, so the ones asserted 1.7 s after the start are restarts.
    slides();
    // Sliding until their path has come down, the bands then stand, also later; a pause again
    // (each screen the player passes through pauses it anew) starts no slide.
    environment.advance(1.3);
    for (const auto& layer : layers) ASSERT_TRUE(layer->animationForKey("frame")) << "a slide under way";
    view->pauseAnimating();
    // At 0.15 s after the pause the paths are still on their way down and the slides remain; at
    // 0.25 s the slides are gone.
    environment.advance(0.15);
    for (const auto& layer : layers) EXPECT_TRUE(layer->animationForKey("frame")) << "still sliding while coming down";
    environment.advance(0.1);
    EXPECT_EQ(slides(), 0u);
    for (int again = 0; again < 3; ++again) {
        view->pauseAnimating();
        // 1.7 s is longer than the period of each band, as the count of 3 after the resume shows,
        // so a restart still pending would turn up here.
        environment.advance(1.7);
        EXPECT_EQ(slides(), 0u) << again;
    }
    environment.advance(5);
    EXPECT_EQ(slides(), 0u);
    EXPECT_TRUE(view->isAnimating());
    // A layout of the paused view (the floating player moved, the full-screen player closed)
    // leaves them flat and standing.
    const BezierPath flat = *layers[0]->path();
    view->setFrame({0, 0, 200, 60});
    environment.advance(5);
    EXPECT_EQ(slides(), 0u);
    EXPECT_EQ(*layers[0]->path(), flat);

    // Rising again, they slide at once and go on sliding.
    view->resumeAnimating();
    // No time has passed since the resume, so the call itself started the three slides.
    EXPECT_EQ(slides(), 3u);
    environment.advance(1.7);
    EXPECT_EQ(slides(), 3u);

    // Stopped, a rise brings no slide back.
    view->stopAnimating();
    view->resumeAnimating();
    environment.advance(5);
    EXPECT_EQ(slides(), 0u);
}

// The hooks capture local variables by reference, so a new value of active or playerState counts
// the next time the view asks. A start while the application is inactive is ignored. On becoming
// active the view starts by itself if the player state allows it, as 4 does and 2 does not, and
// resigning active stops it.
TEST_F(VQPlayerWaveViewTest, ApplicationStateStartsAndStopsTheWaves) {
    bool active = false;
    long playerState = 4;
    VQPlayerWaveView::setHooks({[&] { return active; }, [&] { return playerState; }});
    auto view = makeView();
    view->setFrame({0, 0, 200, 60});
    const std::size_t built = view->waves().size();
    view->startAnimating();
    EXPECT_FALSE(view->isAnimating());
    EXPECT_EQ(view->waves().size(), built);

    active = true;
    NotificationCenter::defaultCenter().post(UIApplicationDidBecomeActiveNotification);
    EXPECT_TRUE(view->isAnimating());
    NotificationCenter::defaultCenter().post(UIApplicationWillResignActiveNotification);
    EXPECT_FALSE(view->isAnimating());
    playerState = 2; // paused: becoming active changes nothing
    NotificationCenter::defaultCenter().post(UIApplicationDidBecomeActiveNotification);
    EXPECT_FALSE(view->isAnimating());
}

TEST_F(VQPlayerWaveViewTest, ChangingAConfigurationColourRecoloursTheBands) {
    auto view = makeView();
    view->setFrame({0, 0, 300, 80});
    view->layoutIfNeeded();
    configurations[1]->setColor(Color::yellowColor());
    EXPECT_TRUE(sameColor(view->waves()[1]->backgroundColor(), Color::yellowColor()->colorWithAlphaComponent(0.8)));
    EXPECT_TRUE(sameColor(view->colors()[1], Color::yellowColor()->colorWithAlphaComponent(0.8)));
    // Gone views stop listening.
    view.reset();
    // The fixture still owns this configuration after the view is gone. There is nothing left to
    // compare, so the test passes if the call returns without touching the destroyed view.
    configurations[0]->setColor(Color::redColor());
}

TEST_F(VQPlayerWaveViewTest, RenderedBandsShowWavesInTheirColours) {
    // The host is 160 high because the view turns its height of 80 into 160.
    auto host = std::make_shared<View>(Rect(0, 0, 300, 160));
    host->setBackgroundColor(Color::colorWithWhite(0.1, 1));
    auto view = makeView();
    host->addSubview(view);
    view->setFrame({0, 0, 300, 80});
    view->layoutIfNeeded();
    // Playing: the bands are rebuilt at the view's size and the waves rise.
    view->startAnimating();
    environment.advance(0.4);
    view->stopAnimating();
    testsupport::UISnapshot snapshot = testsupport::writeUISnapshot(*host, "VQPlayerWaveView", 1);
    auto image = Image::imageWithContentsOfFile(snapshot.png);
    ASSERT_TRUE(image);
    // The top quarter shows only the background; the bottom row is covered by the last band.
    auto at = [&](int x, int y) {
        // Pixels are stored row by row with 4 bytes each, so index 2 of the returned pointer is
        // blue. The snapshot is drawn at scale 1, so points and pixels agree.
        return &image->rgba()[(std::size_t(y) * std::size_t(image->pixelWidth()) + std::size_t(x)) * 4];
    };
    // The background's 0.1 white is about 26 per channel, under the bound of 40. The last band's
    // blue of 0.9 at alpha 0.8 adds about 184 by itself, over the bound of 150.
    EXPECT_LT(at(150, 10)[2], 40);
    EXPECT_GT(at(150, 158)[2], 150);
}
