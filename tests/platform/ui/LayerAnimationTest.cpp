#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct Stops : LayerAnimationDelegate {
    std::vector<std::pair<std::string, bool>> calls;
    void animationDidStop(const LayerAnimation& animation, bool finished) override {
        calls.emplace_back(animation.keyPath, finished);
    }
};

LayerAnimation animation(const std::string& keyPath, double duration, std::shared_ptr<Stops> delegate) {
    LayerAnimation a;
    a.keyPath = keyPath;
    a.duration = duration;
    a.delegate = std::move(delegate);
    return a;
}

} // namespace

// On the clock an animation ends after its duration times its repeats; removing or replacing
// one first says it did not finish, and its end never comes.
TEST(LayerAnimationTest, DidStopFollowsTheClockRemovalAndReplacement) {
    TestEnvironment env;
    View::setAnimationsRunOnClock(true);
    auto stops = std::make_shared<Stops>();
    auto view = std::make_shared<View>(Rect{0, 0, 10, 10});
    LayerAnimation twice = animation("opacity", 1, stops);
    twice.repeatCount = 2;
    view->addAnimation(twice, "fade");
    LayerAnimation kept = animation("position", 0.5, stops);
    kept.removedOnCompletion = false;
    view->addAnimation(kept, "move");
    env.advance(0.6);
    EXPECT_EQ(stops->calls, (std::vector<std::pair<std::string, bool>>{{"position", true}}));
    EXPECT_TRUE(view->animationForKey("move"));
    env.advance(1.5);
    EXPECT_EQ(stops->calls.back(), (std::pair<std::string, bool>{"opacity", true}));
    EXPECT_FALSE(view->animationForKey("fade"));

    stops->calls.clear();
    view->addAnimation(animation("opacity", 1, stops), "fade");
    view->addAnimation(animation("bounds", 1, stops), "fade");
    view->addAnimation(animation("path", 1, stops), "draw");
    view->removeAnimationForKey("draw");
    env.advance(1.1);
    EXPECT_EQ(stops->calls, (std::vector<std::pair<std::string, bool>>{{"opacity", false}, {"path", false}, {"bounds", true}}));

    // Forever never ends; a view that goes takes its pending ends with it.
    LayerAnimation spin = animation("transform.rotation", 1, stops);
    spin.repeatCount = LayerAnimation::forever();
    view->addAnimation(spin, "spin");
    view->addAnimation(animation("opacity", 1, stops), "fade");
    stops->calls.clear();
    view.reset();
    env.advance(100);
    EXPECT_TRUE(stops->calls.empty());
}

// Off the clock an animation is a record until it is removed.
TEST(LayerAnimationTest, OffTheClockAnAnimationStaysUntilRemoved) {
    TestEnvironment env;
    auto stops = std::make_shared<Stops>();
    View view({0, 0, 10, 10});
    view.addAnimation(animation("opacity", 0.3, stops), "fade");
    env.advance(10);
    EXPECT_TRUE(view.animationForKey("fade"));
    EXPECT_TRUE(stops->calls.empty());
    view.removeAllAnimations();
    EXPECT_EQ(stops->calls, (std::vector<std::pair<std::string, bool>>{{"opacity", false}}));
}
