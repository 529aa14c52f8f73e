#include "Classes/net/VQFImageManager.h"
#include "Classes/net/VQUFadingImageTransitionView.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/VQUIShapeGenerator.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/AnimationTransaction.h"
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

// A gallery's view re-used for a smaller picture: the mode the alignment chose must not stay,
// or the next picture shows at its own size, cut to its middle.
TEST(TransitionImageView, ResizingOffRestoresTheModeFromBeforeTheAlignment) {
    platform::TestEnvironment env;
    auto view = std::make_shared<VQUTransitionImageView>(Rect(0, 0, 100, 100));
    view->setResizeAndAlignImage(false);
    view->setContentMode(ContentMode::ScaleToFill);
    view->setResizeAndAlignImage(true);
    view->setImage(platform::Image::filled({300, 600}, 1, 0, 0, 0));
    EXPECT_EQ(view->contentMode(), ContentMode::Top);
    view->setResizeAndAlignImage(false);
    EXPECT_EQ(view->contentMode(), ContentMode::ScaleToFill);
    auto image = platform::Image::filled({360, 420}, 1, 0, 0, 0);
    view->setImage(image);
    EXPECT_EQ(view->image(), image);
    EXPECT_EQ(view->contentMode(), ContentMode::ScaleToFill);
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
    // A banner with its four corners rounded shows its whole picture, not a dot of twice the
    // radius at its top-left corner.
    auto banner = std::make_shared<VQUTransitionImageView>(Rect(0, 0, 375, 117));
    banner->maskRoundCorners(VQURectCornerTopLeft | VQURectCornerTopRight | VQURectCornerBottomLeft | VQURectCornerBottomRight,
                             2);
    ASSERT_TRUE(banner->maskLayer());
    for (platform::Point inside : {platform::Point{187, 58}, platform::Point{370, 2}, platform::Point{5, 115}})
        EXPECT_TRUE(banner->maskLayer()->path()->containsPoint(inside)) << inside.x << "," << inside.y;
    EXPECT_FALSE(banner->maskLayer()->path()->containsPoint({0.2, 0.2}));
    EXPECT_FALSE(banner->maskLayer()->path()->containsPoint({374.8, 116.8}));
}

// Runs the work inside a transaction whose completion sets ended: it ends when the animations
// the work started have run their time on the clock.
void inTransaction(const std::function<void()>& work, bool& ended) {
    ended = false;
    platform::AnimationTransaction::begin();
    platform::AnimationTransaction::setCompletionBlock([&ended] { ended = true; });
    work();
    platform::AnimationTransaction::commit();
}

// Whether the transaction is still open just before the time and over just after it.
void expectEndsAfter(platform::TestEnvironment& env, const bool& ended, double seconds) {
    env.drain();
    if (seconds > 0) {
        env.advance(seconds - 0.01);
        env.drain();
        EXPECT_FALSE(ended) << "before " << seconds;
        env.advance(0.02);
        env.drain();
    }
    EXPECT_TRUE(ended) << "after " << seconds;
}

TEST(TransitionImageView, NetworkImagesCrossDissolveAndCachedOnesShowAtOnce) {
    platform::TestEnvironment env;
    platform::View::setAnimationsRunOnClock(true);
    auto manager = VQFImageManager::instance();
    auto view = std::make_shared<VQUTransitionImageView>(Rect(0, 0, 50, 50));
    auto image = platform::Image::filled({50, 50}, 1, 9, 9, 9);
    bool ended = false;
    inTransaction([&] { view->imageManagerDidDownloadImage(*manager, image, "u", false); }, ended);
    expectEndsAfter(env, ended, 0.2);
    EXPECT_EQ(view->originalImage(), image);
    EXPECT_FALSE(view->animatedImageChange()) << "one cross-dissolve per download";
    inTransaction([&] { view->imageManagerDidDownloadImage(*manager, image, "u", true); }, ended);
    expectEndsAfter(env, ended, 0);
    EXPECT_EQ(view->originalImage(), image);
}

TEST(FadingImageTransitionView, PortionSetsTheImagesOpacityByFadeType) {
    platform::TestEnvironment env;
    struct Case {
        long fadeType;
        double startOpacity, portion, storedPortion, opacity;
    };
    const Case cases[] = {
        {0, 0, 0.25, 0.25, 0.25}, {1, 1, 0.25, 0.25, 0.75}, {1, 1, 1.4, 1, 0}, {0, 0, -3, 0, 0}, {0, 0, 7, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fadeType) + " " + std::to_string(c.portion));
        auto view = VQUFadingImageTransitionView::initWithFrame({0, 0, 40, 30}, c.fadeType);
        EXPECT_EQ(view->transitionPortion(), 0);
        EXPECT_EQ(view->imageView()->alpha(), c.startOpacity);
        view->transitionToPortion(c.portion, 0.3, false);
        EXPECT_EQ(view->transitionPortion(), c.storedPortion);
        EXPECT_EQ(view->imageView()->alpha(), c.opacity);
        EXPECT_FALSE(view->imageView()->animationForKey(VQUFadingImageTransitionView::kAnimationKey));
    }
    // The image view fills the view and follows its size.
    auto view = VQUFadingImageTransitionView::initWithFrame({0, 0, 40, 30});
    EXPECT_EQ(view->imageView()->superview(), view);
    view->setFrame({0, 0, 80, 60});
    EXPECT_EQ(view->imageView()->frame(), Rect(0, 0, 80, 60));
}

TEST(FadingImageTransitionView, AnimatedFadeEasesInAndRunsItsDurationOnTheClock) {
    platform::TestEnvironment env;
    platform::View::setAnimationsRunOnClock(true);
    auto view = VQUFadingImageTransitionView::initWithFrame({0, 0, 40, 30});
    const auto* key = VQUFadingImageTransitionView::kAnimationKey;
    bool ended = false;
    inTransaction([&] { view->transitionToPortion(0.5, 0.3, true); }, ended);
    expectEndsAfter(env, ended, 0.3);
    EXPECT_EQ(view->imageView()->alpha(), 0.5);

    view->transitionToPortion(0.8, 0.3, true);
    const platform::LayerAnimation* fade = view->imageView()->animationForKey(key);
    ASSERT_TRUE(fade);
    EXPECT_EQ(fade->keyPath, "opacity");
    EXPECT_EQ(fade->values, (std::vector<double>{0.5, 0.8}));
    EXPECT_EQ(fade->duration, 0.3);
    EXPECT_EQ(fade->timingFunction, "easeIn");
    env.advance(0.2);
    // A fade started half way through replaces the first, which must not take it away when its own time is up.
    view->transitionToPortion(0.1, 0.3, true);
    env.advance(0.15);
    ASSERT_TRUE(view->imageView()->animationForKey(key));
    EXPECT_EQ(view->imageView()->animationForKey(key)->values, (std::vector<double>{0.8, 0.1}));
    env.advance(0.2);
    EXPECT_FALSE(view->imageView()->animationForKey(key));
    EXPECT_EQ(view->imageView()->alpha(), 0.1);
}

} // namespace
