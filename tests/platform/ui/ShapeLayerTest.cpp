/*
 * Tests the geometry of BezierPath, then how ShapeLayer animations hold back a transaction and
 * change the path a layer presents. A layer's speed is the switch in the later tests: at 0 its
 * animations are held, and a speed above 0 lets them finish at once.
 */
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/AnimationTransaction.h"
#include "platform/ui/BezierPath.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

TEST(BezierPathTest, ArcsAndOvalsFillWhereExpected) {
    BezierPath pie;
    pie.moveTo({50, 50});
    pie.addArc({50, 50}, 40, 0, M_PI / 2, true); // clockwise on screen: right to bottom
    pie.closePath();
    EXPECT_TRUE(pie.containsPoint({70, 70}));
    EXPECT_FALSE(pie.containsPoint({30, 70}));
    EXPECT_FALSE(pie.containsPoint({70, 30}));
    // Closing the path brings the current point back to where it began, the centre.
    EXPECT_NEAR(pie.currentPoint().x, 50, 1e-9);

    BezierPath other;
    other.addArc({50, 50}, 40, 0, M_PI / 2, false); // the long way round
    other.closePath();
    EXPECT_TRUE(other.containsPoint({30, 30}));
    // The path is closed by the straight line from (50, 90) to (90, 50), where x + y is 140. This
    // point lies within the radius but adds up to 145, so it is on the side cut off.
    EXPECT_FALSE(other.containsPoint({70, 75}));

    BezierPath oval = BezierPath::pathWithOvalInRect({0, 0, 100, 50});
    EXPECT_TRUE(oval.containsPoint({50, 25}));
    EXPECT_FALSE(oval.containsPoint({3, 3}));
    EXPECT_EQ(oval.bounds(), Rect(0, 0, 100, 50));

    // Even-odd: a ring.
    BezierPath ring = BezierPath::pathWithOvalInRect({0, 0, 100, 100});
    ring.appendPath(BezierPath::pathWithOvalInRect({25, 25, 50, 50}));
    // Both ovals enclose the centre. The default rule counts it as inside; the even-odd rule sees
    // two outlines and leaves a hole.
    EXPECT_TRUE(ring.containsPoint({50, 50}));
    EXPECT_FALSE(ring.containsPoint({50, 50}, true));
    EXPECT_TRUE(ring.containsPoint({10, 50}, true));
}

TEST(AnimationTransactionTest, CompletionWaitsForHeldLayersOnly) {
    int done = 0;
    auto free = std::make_shared<ShapeLayer>();
    AnimationTransaction::begin();
    AnimationTransaction::setCompletionBlock([&] { ++done; });
    BasicAnimation animation;
    animation.keyPath = "path";
    free->addAnimation(animation, "path");
    AnimationTransaction::commit();
    // The layer runs at its normal speed, so nothing delays the completion beyond commit().
    EXPECT_EQ(done, 1);

    auto first = std::make_shared<ShapeLayer>(), second = std::make_shared<ShapeLayer>();
    first->setSpeed(0);
    second->setSpeed(0);
    AnimationTransaction::begin();
    AnimationTransaction::setCompletionBlock([&] { ++done; });
    first->addAnimation(animation, "path");
    // A nested transaction keeps its own completion.
    AnimationTransaction::begin();
    AnimationTransaction::setCompletionBlock([&] { done += 10; });
    AnimationTransaction::commit();
    // The nested transaction adds its 10 although the outer one is still open and already has a
    // held animation.
    EXPECT_EQ(done, 11);
    second->addAnimation(animation, "path");
    AnimationTransaction::commit();
    EXPECT_EQ(done, 11);
    first->setSpeed(1);
    // One layer let go is not enough; the outer completion waits for the second as well.
    EXPECT_EQ(done, 11);
    second->setSpeed(2);
    EXPECT_EQ(done, 12);
    // Let go animations that are removed on completion are gone.
    EXPECT_FALSE(second->animationForKey("path"));
}

TEST(ShapeLayerTest, PresentationShowsTheAnimationsStartWhileHeldAndItsKeptEnd) {
    auto layer = std::make_shared<ShapeLayer>();
    BezierPath small = BezierPath::pathWithRect({0, 0, 1, 1}), large = BezierPath::pathWithRect({0, 0, 9, 9});
    layer->setPath(small);
    BasicAnimation grow;
    grow.keyPath = "path";
    grow.fromPath = small;
    grow.toPath = large;
    // Together with fillForwards this keeps the end state on show after the animation has
    // finished.
    grow.removedOnCompletion = false;
    grow.fillForwards = true;
    // Set before the animation is added, so that it is held at its start.
    layer->setSpeed(0);
    layer->addAnimation(grow, "path");
    EXPECT_EQ(*layer->presentationPath(), small);
    layer->setSpeed(1);
    EXPECT_EQ(*layer->presentationPath(), large);
    // The animation changes only what is presented; the layer's own path stays small, and shows
    // again once the animations are removed.
    EXPECT_EQ(*layer->path(), small);
    layer->removeAllAnimations();
    EXPECT_EQ(*layer->presentationPath(), small);
}
