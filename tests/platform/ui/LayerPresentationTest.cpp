#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Image.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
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
