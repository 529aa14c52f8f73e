#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenRefresh.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numbers>

using namespace platform;

namespace {

BasicAnimation keptAnimation(const std::string& keyPath, double duration) {
    BasicAnimation animation;
    animation.keyPath = keyPath;
    animation.duration = duration;
    animation.timing = TimingFunction::Linear;
    animation.fillForwards = true;
    animation.removedOnCompletion = false;
    return animation;
}

} // namespace

// On the clock a shape layer shows its animations part way; their ends stay when filled forwards.
TEST(LayerPresentationTest, ShapeLayerValuesFollowTheClockAndStayFilledForwards) {
    TestEnvironment env;
    View::setAnimationsRunOnClock(true);
    auto layer = std::make_shared<ShapeLayer>();
    layer->setFrame({0, 0, 20, 20});
    BasicAnimation bounds = keptAnimation("bounds", 1);
    bounds.fromRect = Rect{0, 0, 20, 20};
    bounds.toRect = Rect{0, 0, 60, 60};
    BasicAnimation fade = keptAnimation("opacity", 1);
    fade.fromValue = 0.3;
    fade.toValue = 0;
    BasicAnimation path = keptAnimation("path", 1);
    path.fromPath = BezierPath::pathWithOvalInRect({0, 0, 20, 20});
    path.toPath = BezierPath::pathWithOvalInRect({0, 0, 60, 60});
    layer->addAnimation(bounds, "bounds");
    layer->addAnimation(fade, "opacity");
    layer->addAnimation(path, "path");
    env.advance(0.25);
    EXPECT_NEAR(layer->presentationBounds().width(), 30, 1e-9);
    EXPECT_NEAR(layer->presentationOpacity(), 0.225, 1e-9);
    EXPECT_NEAR(layer->presentationPath()->bounds().width(), 30, 1e-9);
    env.advance(2);
    EXPECT_NEAR(layer->presentationBounds().width(), 60, 1e-9);
    EXPECT_NEAR(layer->presentationOpacity(), 0, 1e-9);
    // The model was never changed.
    EXPECT_EQ(layer->bounds().width(), 20);
}

// A didStop hears once: finished at the end, not finished when replaced or removed first; off
// the clock the end comes at the next turn of the main loop.
TEST(LayerPresentationTest, ShapeLayerDidStopReportsEachEndOnce) {
    TestEnvironment env;
    View::setAnimationsRunOnClock(true);
    auto layer = std::make_shared<ShapeLayer>();
    std::vector<std::pair<std::string, bool>> stops;
    auto reporting = [&](const std::string& name, double duration) {
        BasicAnimation animation = keptAnimation("bounds", duration);
        animation.didStop = [&stops, name](bool finished) { stops.emplace_back(name, finished); };
        return animation;
    };
    layer->addAnimation(reporting("first", 1), "bounds");
    layer->addAnimation(reporting("second", 1), "bounds");
    env.advance(1.5);
    layer->addAnimation(reporting("third", 1), "other");
    layer->removeAnimationForKey("other");
    env.advance(2);
    EXPECT_EQ(stops, (std::vector<std::pair<std::string, bool>>{{"first", false}, {"second", true}, {"third", false}}));

    View::setAnimationsRunOnClock(false);
    stops.clear();
    layer->addAnimation(reporting("headless", 5), "bounds");
    EXPECT_TRUE(stops.empty());
    env.drain();
    EXPECT_EQ(stops, (std::vector<std::pair<std::string, bool>>{{"headless", true}}));
}

// Number-valued layer animations of a view: keyframes at their key times, cumulative repeats.
TEST(LayerPresentationTest, ViewValuesFollowKeyframesAndCumulativeRepeats) {
    TestEnvironment env;
    View::setAnimationsRunOnClock(true);
    auto view = std::make_shared<View>(Rect{0, 0, 10, 10});
    LayerAnimation spin;
    spin.keyPath = "transform.rotation.z";
    spin.values = {std::numbers::pi / 2};
    spin.duration = 1;
    spin.cumulative = true;
    spin.timingFunction = "linear";
    spin.repeatCount = LayerAnimation::forever();
    view->addAnimation(spin, "spin");
    env.advance(1.5);
    EXPECT_NEAR(view->presentationValue("transform.rotation.z"), 0.75 * std::numbers::pi, 1e-9);

    LayerAnimation steps;
    steps.keyPath = "transform.scale";
    steps.values = {1, 2, 4};
    steps.keyTimes = {0, 0.8, 1};
    steps.duration = 1;
    steps.timingFunction = "linear";
    steps.fillMode = "forwards";
    steps.removedOnCompletion = false;
    view->addAnimation(steps, "scale");
    env.advance(0.4);
    EXPECT_NEAR(view->presentationValue("transform.scale"), 1.5, 1e-9);
    env.advance(0.5);
    EXPECT_NEAR(view->presentationValue("transform.scale"), 3, 1e-9);
    env.advance(1);
    EXPECT_NEAR(view->presentationValue("transform.scale"), 4, 1e-9);
    view->removeAnimationForKey("scale");
    EXPECT_NEAR(view->presentationValue("transform.scale"), 1, 1e-9);
}

// Sublayers stack in the order asked, leave their view when removed, and are drawn.
TEST(LayerPresentationTest, SublayersStackAndDraw) {
    TestEnvironment env;
    auto view = std::make_shared<View>(Rect{0, 0, 40, 40});
    auto disc = std::make_shared<ShapeLayer>();
    disc->setFrame({10, 10, 20, 20});
    disc->setPath(BezierPath::pathWithOvalInRect({0, 0, 20, 20}));
    disc->setFillColor(Color::colorWithRed(1, 0, 0, 1));
    auto ripple = std::make_shared<ShapeLayer>();
    auto top = std::make_shared<ShapeLayer>();
    view->addSublayer(disc);
    view->insertSublayerBelow(ripple, disc.get());
    view->insertSublayerAbove(top, disc.get());
    EXPECT_EQ(view->sublayers(), (std::vector<std::shared_ptr<ShapeLayer>>{ripple, disc, top}));
    ripple->removeFromSuperlayer();
    EXPECT_EQ(ripple->superlayerView(), nullptr);
    EXPECT_EQ(view->sublayers().size(), 2u);

    auto png = ViewRenderer::renderToPNGData(*view, 1);
    ASSERT_TRUE(png);
    auto image = Image::imageWithData(*png);
    ASSERT_TRUE(image);
    const auto& rgba = (*image)->rgba();
    auto red = [&](int x, int y) { return rgba[(y * 40 + x) * 4]; };
    EXPECT_GT(red(20, 20), 200);
    EXPECT_EQ(red(2, 2), 0);
}

TEST(LayerPresentationTest, WindowsListInTheOrderMade) {
    TestEnvironment env;
    auto first = std::make_shared<Window>(Rect{0, 0, 10, 10});
    auto second = std::make_shared<Window>(Rect{0, 0, 10, 10});
    auto listed = Window::windows();
    auto at = [&](const std::shared_ptr<Window>& w) { return std::find(listed.begin(), listed.end(), w) - listed.begin(); };
    EXPECT_LT(at(first), at(second));
    EXPECT_LT(at(second), static_cast<long>(listed.size()));
    const Window* gone = first.get();
    listed.clear();
    first.reset();
    for (const auto& window : Window::windows()) EXPECT_NE(window.get(), gone);
}

// Shown on the clock (as in the window), the renderer draws running animations where they are
// now (a mask sliding on its "position", a view fading) and asks for the next frame only while
// one is under way.
TEST(LayerPresentationTest, RendererDrawsAnimationsPartWayAndAsksForFramesOnlyWhileTheyRun) {
    TestEnvironment env;
    View::setAnimationsShownOnClock(true);
    // The application's completions keep their headless timing.
    bool completed = false;
    View::animateWithDuration(
        1, [] {}, [&](bool) { completed = true; });
    EXPECT_TRUE(completed);
    auto root = std::make_shared<View>(Rect{0, 0, 40, 40});
    auto band = std::make_shared<View>(Rect{0, 0, 40, 20});
    band->setBackgroundColor(Color::colorWithRed(1, 0, 0, 1));
    auto mask = std::make_shared<ShapeLayer>();
    mask->setPath(BezierPath::pathWithRect({0, 0, 20, 20}));
    band->setMaskLayer(mask);
    BasicAnimation slide;
    slide.keyPath = "position";
    slide.duration = 1;
    slide.timing = TimingFunction::Linear;
    slide.fromRect = Rect{0, 0, 0, 0};
    slide.toRect = Rect{20, 0, 0, 0};
    mask->addAnimation(slide, "slide");
    auto fading = std::make_shared<View>(Rect{0, 20, 40, 20});
    fading->setBackgroundColor(Color::colorWithRed(0, 0, 1, 1));
    LayerAnimation fade;
    fade.keyPath = "opacity";
    fade.values = {0, 1};
    fade.duration = 2;
    fade.timingFunction = "linear";
    fading->addAnimation(fade, "fade");
    root->addSubview(band);
    root->addSubview(fading);

    auto pixel = [&](int x, int y) {
        auto png = ViewRenderer::renderToPNGData(*root, 1);
        EXPECT_TRUE(png);
        auto image = Image::imageWithData(*png);
        EXPECT_TRUE(image);
        const auto& rgba = (*image)->rgba();
        const std::size_t at = (std::size_t(y) * 40 + std::size_t(x)) * 4;
        return std::array<int, 4>{rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
    };
    (void)ScreenRefresh::takeAnimationFrame();
    env.advance(0.5);
    // Half way the mask has moved 10 points: red from x 10 to 30.
    EXPECT_EQ(pixel(5, 10)[0], 0);
    EXPECT_GT(pixel(25, 10)[0], 200);
    EXPECT_EQ(pixel(35, 10)[0], 0);
    // A quarter into the fade the blue shows at a quarter.
    EXPECT_NEAR(pixel(20, 30)[3], 64, 3);
    EXPECT_TRUE(ScreenRefresh::takeAnimationFrame());

    // The slide is over (the mask back where its model is), the fade goes on.
    env.advance(1);
    EXPECT_GT(pixel(5, 10)[0], 200);
    EXPECT_EQ(pixel(25, 10)[0], 0);
    EXPECT_TRUE(ScreenRefresh::takeAnimationFrame());

    // Nothing runs: the view shows its model (opaque) and no frame is asked for.
    env.advance(1);
    EXPECT_EQ(pixel(20, 30)[3], 255);
    EXPECT_FALSE(ScreenRefresh::takeAnimationFrame());
    // An animation on a hidden view asks for none either.
    fading->addAnimation(fade, "fade");
    fading->setHidden(true);
    (void)pixel(0, 0);
    EXPECT_FALSE(ScreenRefresh::takeAnimationFrame());
}

// A turning view is drawn turned about its anchor point while the turn runs.
TEST(LayerPresentationTest, RendererTurnsAViewWithItsRotationAnimation) {
    TestEnvironment env;
    View::setAnimationsShownOnClock(true);
    auto root = std::make_shared<View>(Rect{0, 0, 40, 40});
    // A bar across the middle, 40 x 4 points.
    auto bar = std::make_shared<View>(Rect{0, 18, 40, 4});
    bar->setBackgroundColor(Color::colorWithRed(0, 1, 0, 1));
    root->addSubview(bar);
    LayerAnimation turn;
    turn.keyPath = "transform.rotation.z";
    turn.values = {0, 2 * std::numbers::pi};
    turn.duration = 1;
    turn.timingFunction = "linear";
    bar->addAnimation(turn, "turn");
    env.advance(0.25);
    auto png = ViewRenderer::renderToPNGData(*root, 1);
    ASSERT_TRUE(png);
    auto image = Image::imageWithData(*png);
    ASSERT_TRUE(image);
    const auto& rgba = (*image)->rgba();
    auto green = [&](int x, int y) { return rgba[(std::size_t(y) * 40 + std::size_t(x)) * 4 + 1]; };
    // A quarter turn: the bar stands upright.
    EXPECT_GT(green(20, 4), 200);
    EXPECT_EQ(green(4, 20), 0);
    EXPECT_TRUE(ScreenRefresh::takeAnimationFrame());
}
