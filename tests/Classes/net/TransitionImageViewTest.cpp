#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/VQUIShapeGenerator.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/ShapeLayer.h"

#include <gtest/gtest.h>

namespace {

using platform::ContentMode;
using platform::Rect;
using platform::Size;

TEST(TransitionImageView, ImagesFillTheBoundsByRescalingNotResampling) {
    platform::TestEnvironment env;
    struct Case {
        Size pixels;
        Rect bounds;
        Size shown;
        ContentMode mode;
    };
    const Case cases[] = {
        {{600, 300}, {0, 0, 100, 100}, {200, 100}, ContentMode::Center},
        {{300, 600}, {0, 0, 100, 100}, {100, 200}, ContentMode::Top},
        {{300, 300}, {0, 0, 200, 100}, {200, 200}, ContentMode::Center},
    };
    for (const Case& c : cases) {
        auto view = std::make_shared<VQUTransitionImageView>(c.bounds);
        auto image = platform::Image::filled(c.pixels, 1, 1, 2, 3);
        view->setImage(image);
        ASSERT_TRUE(view->image());
        EXPECT_EQ(view->image()->size(), c.shown);
        EXPECT_EQ(view->image()->pixelWidth(), int(c.pixels.width)); // same bitmap
        EXPECT_EQ(view->contentMode(), c.mode);
        EXPECT_EQ(view->originalImage(), image);
        EXPECT_TRUE(view->clipsToBounds());
    }
}

TEST(TransitionImageView, FallbackAndResizingOff) {
    platform::TestEnvironment env;
    auto view = std::make_shared<VQUTransitionImageView>(Rect(0, 0, 50, 50));
    auto fallback = platform::Image::filled({5, 5}, 1, 0, 0, 0);
    view->setFallbackImage(fallback);
    view->setImage(nullptr);
    EXPECT_EQ(view->image(), fallback);

    view->setImageContentMode(ContentMode::ScaleAspectFit);
    view->setResizeAndAlignImage(false);
    auto image = platform::Image::filled({100, 50}, 1, 0, 0, 0);
    view->setImage(image);
    EXPECT_EQ(view->image(), image);
    EXPECT_EQ(view->contentMode(), ContentMode::ScaleAspectFit);
}

TEST(TransitionImageView, CornerMasks) {
    platform::TestEnvironment env;
    auto view = std::make_shared<VQUTransitionImageView>(Rect(0, 0, 40, 40));
    view->maskRoundCorners(VQURectCornerAllCorners, 20);
    ASSERT_TRUE(view->maskLayer());
    EXPECT_EQ(view->maskLayer()->path(), platform::BezierPath::pathWithOvalInRect({0, 0, 40, 40}));
    view->maskRoundCorners(VQURectCornerTopLeft, 5);
    EXPECT_FALSE(view->maskLayer()->path()->containsPoint({0.5, 0.5}));
    EXPECT_TRUE(view->maskLayer()->path()->containsPoint({39.5, 0.5}));
    view->maskRoundCorners(0, 5);
    EXPECT_FALSE(view->maskLayer());
}

} // namespace
