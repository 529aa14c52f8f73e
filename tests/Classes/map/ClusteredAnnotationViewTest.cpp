/*
 * Takes the count badge of a map cluster view from hidden at 0 through one digit to four, then
 * checks how the view lays out and stacks its images.
 */
#include "Classes/map/SimpleMapAnnotation.h"
#include "Classes/map/VQUClusteredAnnotationView.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ClusteredAnnotationViewTest, TheBadgeSitsTopRightAndGrowsWithItsNumber) {
    platform::TestEnvironment env;
    auto view = std::make_shared<VQUClusteredAnnotationView>(
        std::make_shared<SimpleMapAnnotation>(platform::LocationCoordinate2D{1, 2}), "cluster");
    view->setImage(platform::Image::filled({64, 64}, 2, 255, 255, 255));
    view->setCounterValue(0); // a new view given 0 shows no badge
    EXPECT_TRUE(view->counterButton()->isHidden());

    ASSERT_TRUE(view->counterBackgroundImage());
    const double background = view->counterBackgroundImage()->size().width;
    view->setCounterValue(7);
    const platform::Rect seven = view->counterButton()->frame();
    EXPECT_FALSE(view->counterButton()->isHidden());
    EXPECT_FALSE(view->counterButton()->isEnabled()); // taps fall through to the cluster
    EXPECT_EQ(view->counterButton()->titleLabel()->text(), "7");
    // The right edge meets that of the 64-point image and the top is at 0, which pins the badge to
    // the corner.
    EXPECT_EQ(seven.maxX(), 64);
    EXPECT_EQ(seven.y(), 0);
    // Three quarters of the background's width, rounded down, is the least a single digit may get.
    EXPECT_GE(seven.width(), std::floor(0.75 * background));
    view->setCounterValue(1234);
    // Four digits need more room, so the width must follow the text.
    EXPECT_GT(view->counterButton()->frame().width(), seven.width());

    view->layoutSubviews();
    EXPECT_EQ(view->clusterImageView()->frame(), view->bounds());
    EXPECT_EQ(view->clusterFrameImageView()->frame(), view->bounds());
    view->setClusterImageHidden(true);
    EXPECT_TRUE(view->clusterImageHidden());
    // The badge is drawn above the art and its frame.
    EXPECT_EQ(view->subviews().back(), view->counterButton());
}

} // namespace
