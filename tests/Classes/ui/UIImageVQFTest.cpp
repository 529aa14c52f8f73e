/*
 * Runs the crop, resize, rounding, compositing and tinting functions on small images made in
 * memory and checks the results pixel by pixel. The gradient helper stores each pixel's position
 * in its colour, so the first pixel of a cut tells where the cut began. Several checks compare
 * pointers rather than contents, because a call with nothing to do is expected to hand back the
 * very image it was given. The tests share no state and can run in any order.
 */
#include "Classes/ui/UIImage+VQF.h"
#include "Classes/ui/VQCoreImageUtility.h"
#include "platform/ui/ImageView.h"
#include "support/UISnapshot.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Each pixel's red is its x and green its y, so a cut shows where it came from.
ImagePtr gradient(int width, int height, double scale = 1) {
    // Four bytes per pixel, rows from the top without padding. A coordinate above 255 wraps in its
    // byte: y = 299 is stored as 43.
    std::vector<std::uint8_t> rgba(std::size_t(width * height * 4));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &rgba[std::size_t((y * width + x) * 4)];
            p[0] = std::uint8_t(x), p[1] = std::uint8_t(y), p[2] = 0, p[3] = 255;
        }
    return std::make_shared<const Image>(width, height, scale, std::move(rgba));
}

// Indexes by pixel width rather than size in points, so the scale plays no part. The pointer leads
// into the image's own bytes: the image has to outlive it, and x and y are not range-checked.
const std::uint8_t* pixel(const Image& image, int x, int y) {
    return &image.rgba()[(std::size_t(y) * std::size_t(image.pixelWidth()) + std::size_t(x)) * 4];
}

} // namespace

// The square's side is the shorter side, and the border then comes off all four edges. For 100 x
// 300 with border 1 the cut starts a tenth of the width down, at 10 rather than the middle's 100;
// the border makes that (1, 11) with side 100 - 2 = 98. A wide image is cut in the middle: (300 -
// 100) / 2 = 100.
TEST(UIImageVQFTest, SquareCropsCutNearTheTopOrTheMiddleLessTheBorder) {
    struct Case {
        int width, height;
        unsigned border;
        Rect expected;
    } cases[] = {
        {100, 300, 1, {1, 11, 98, 98}},
        {300, 100, 0, {100, 0, 100, 100}},
        {100, 120, 0, {0, 10, 100, 100}}, // (H - W) / 2 is smaller than a tenth of W
        {50, 50, 2, {2, 2, 46, 46}},
    };
    for (const Case& c : cases) {
        ImagePtr image = gradient(c.width, c.height);
        EXPECT_EQ(croppedSquareRect(*image, c.border), c.expected) << c.width << "x" << c.height;
        ImagePtr cut = croppedSquareImageRemovingPixelBorderThickness(image, c.border);
        ASSERT_TRUE(cut);
        EXPECT_EQ(cut->pixelWidth(), int(c.expected.width()));
        // The expected origin goes through the same narrowing to a byte as the gradient did, so
        // the comparison would hold even past 255.
        EXPECT_EQ(pixel(*cut, 0, 0)[0], std::uint8_t(c.expected.x()));
        EXPECT_EQ(pixel(*cut, 0, 0)[1], std::uint8_t(c.expected.y()));
    }
    ImagePtr square = gradient(40, 40);
    // Already square and without a border there is nothing to cut, so the same pointer comes back.
    EXPECT_EQ(croppedSquareImageRemovingPixelBorderThickness(square, 0), square);
    // At scale 2 the border is in pixels: 1 pixel is half a point.
    EXPECT_EQ(croppedSquareRect(*gradient(100, 300, 2), 1), Rect(0.5, 5.5, 49, 49));
}

TEST(UIImageVQFTest, AspectCropsAndSizeChangesThatReturnTheImageItself) {
    ImagePtr image = gradient(200, 100);
    // The image's ratio is 2, only 0.01 from the one asked for, which is near enough to leave it
    // uncut.
    EXPECT_EQ(croppedImageWithAspectRatio(image, 2.01, 0), image);
    ImagePtr square = croppedImageWithAspectRatio(image, 1, 0);
    ASSERT_TRUE(square);
    EXPECT_EQ(square->pixelWidth(), 100);
    // The 100 columns kept come from the middle: (200 - 100) / 2 = 50.
    EXPECT_EQ(pixel(*square, 0, 0)[0], 50);
    // This crop is centred vertically too, so it starts at row 50, where the square crop above
    // would start a tenth of the width down, at row 10.
    ImagePtr tall = croppedImageWithAspectRatio(gradient(100, 200), 1, 0);
    EXPECT_EQ(pixel(*tall, 0, 0)[1], 50);

    // One side larger than the image is enough to leave it alone: 300 exceeds the width here, and
    // 101 exceeds the height by one in the next call.
    EXPECT_EQ(resizeWithSize(image, 300, 50), image);
    EXPECT_EQ(resizeWithSize(image, 100, 101), image);
    ImagePtr smaller = resizeWithSize(image, 50, 25);
    EXPECT_EQ(smaller->pixelWidth(), 50);
    EXPECT_EQ(smaller->scale(), 1);
}

// For 200 x 100 into 100 x 100 the two factors are 0.5 and 1. Fitting takes the smaller and gives
// 100 x 50, filling takes the larger and gives 200 x 100 with nothing cut off, and without the
// kept ratio each side takes its own factor.
TEST(UIImageVQFTest, ScaleToSizeFitsOrFills) {
    ImagePtr image = gradient(200, 100);
    struct Case {
        bool keep, fill;
        Size expected;
    } cases[] = {{true, false, {100, 50}}, {true, true, {200, 100}}, {false, false, {100, 100}}};
    for (const Case& c : cases) {
        ImagePtr scaled = scaleToSize(image, {100, 100}, c.keep, c.fill);
        EXPECT_EQ(scaled->size(), c.expected) << c.keep << c.fill;
    }
    // A zero side gives an image without pixels, not a null pointer.
    EXPECT_EQ(scaleToSize(image, {0, 10}, true, false)->pixelWidth(), 0);
    ImagePtr same = scaleToSize(image, {200, 100}, true, false);
    // Unlike resizeWithSize, an unchanged size still yields a new image, with equal bytes.
    EXPECT_NE(same, image);
    EXPECT_EQ(same->rgba(), image->rgba());
}

TEST(UIImageVQFTest, RoundedCornersCompositeAndAlpha) {
    ImagePtr red = Image::filled({40, 40}, 1, 255, 0, 0);
    // Four zero factors leave no corner to round, so the image itself is returned.
    EXPECT_EQ(roundedImageWithRadiusFactor(red, 0, 0, 0, 0), red);
    // With all four factors at 1 the corner pixel is clear, while the centre and the middle of the
    // top edge stay opaque, as in a circle.
    ImagePtr circle = roundedImageWithRadiusFactor(red, 1, 1, 1, 1);
    EXPECT_EQ(pixel(*circle, 0, 0)[3], 0);
    EXPECT_EQ(pixel(*circle, 20, 20)[3], 255);
    EXPECT_EQ(pixel(*circle, 20, 1)[3], 255);

    // Square on a wide image: the sides stay transparent.
    ImagePtr wide = roundedImageWithRadiusFactor(Image::filled({80, 40}, 1, 0, 0, 255), 0.5, 0.5, 0.5, 0.5, true);
    // The 40-wide square lies in the middle of the 80 columns, from x = 20 to 59: column 5 is
    // outside it and column 40 inside.
    EXPECT_EQ(pixel(*wide, 5, 20)[3], 0);
    EXPECT_EQ(pixel(*wide, 40, 20)[3], 255);

    ImagePtr blue = Image::filled({10, 10}, 1, 0, 0, 255);
    // A missing overlay, or an empty rectangle in the next call, leaves nothing to draw, and the
    // base comes back as the same pointer.
    EXPECT_EQ(compositeOverWithImage(red, nullptr, {0, 0, 10, 10}), red);
    EXPECT_EQ(compositeOverWithImage(red, blue, {}), red);
    ImagePtr both = compositeOverWithImage(red, blue, {5, 5, 10, 10});
    // The blue square covers 5 to 14 both ways, so (8, 8) shows it and (2, 2) keeps the red base.
    EXPECT_EQ(pixel(*both, 8, 8)[2], 255);
    EXPECT_EQ(pixel(*both, 2, 2)[0], 255);

    ImagePtr faded = imageByApplyingAlpha(red, 0.5);
    // 255 * 0.5 is 127.5, hence the tolerance of 1. The red stays 255 because the colour bytes are
    // not multiplied by alpha.
    EXPECT_NEAR(pixel(*faded, 10, 10)[3], 128, 1);
    EXPECT_EQ(pixel(*faded, 10, 10)[0], 255);

    ImagePtr half = scaledImageWithScale(red, 0.5f);
    EXPECT_EQ(half->size(), Size({20, 20}));

    auto shown = std::make_shared<ImageView>(circle);
    testsupport::writeUISnapshot(*shown, "UIImageVQFRoundedCircle");
}

TEST(UIImageVQFTest, ContentModeResizeFitsFillsOrRefuses) {
    ImagePtr image = gradient(200, 100);
    // Mode 1 fits the whole image inside the box: the factor is min(0.5, 1), so 200 x 100 becomes
    // 100 x 50.
    EXPECT_EQ(resizedImageWithContentMode(1, image, {100, 100})->size(), Size({100, 50}));
    ImagePtr filled = resizedImageWithContentMode(2, image, {100, 100});
    ASSERT_TRUE(filled);
    EXPECT_EQ(filled->size(), Size({100, 100}));
    // The middle of the doubled-height drawing: x from 50 of 200 drawn pixels, i.e. source x 50.
    EXPECT_NEAR(pixel(*filled, 0, 50)[0], 50, 2);
    // Mode 0 keeps 200 x 100 whatever box is given, while a mode it doesn't know, such as 7 below,
    // throws instead of returning null.
    EXPECT_EQ(resizedImageWithContentMode(0, image, {10, 10})->size(), Size({200, 100}));
    EXPECT_THROW(resizedImageWithContentMode(7, image, {10, 10}), std::invalid_argument);
}

TEST(UIImageVQFTest, ResourceFilesAreReadByExactNameInsideTheBundleOnly) {
    EXPECT_TRUE(newImageFromResourceFileNamed("ic_arrow_head_top.png"));
    // The extension is part of the name and is not filled in. An empty name and a path that climbs
    // out of the bundle also give null.
    EXPECT_FALSE(newImageFromResourceFileNamed("ic_arrow_head_top"));
    EXPECT_FALSE(newImageFromResourceFileNamed(""));
    EXPECT_FALSE(newImageFromResourceFileNamed("../CMakeLists.txt"));
}

TEST(VQCoreImageUtilityTest, MultipliesEachChannelByTheColourAndRefusesGreys) {
    ImagePtr white = Image::filled({4, 4}, 1, 255, 255, 255);
    // Each white channel is multiplied by the matching tint component: 255 * 1 = 255, 255 * 0.5 =
    // 127.5 rounded to 128, 255 * 0 = 0, and alpha 255 * 0.5 gives 128 again.
    ImagePtr tinted = VQCoreImageUtility::createCGImageRefFromCGImageRef(white, Color::colorWithRed(1, 0.5, 0, 0.5), false);
    ASSERT_TRUE(tinted);
    EXPECT_EQ(pixel(*tinted, 1, 1)[0], 255);
    EXPECT_EQ(pixel(*tinted, 1, 1)[1], 128);
    EXPECT_EQ(pixel(*tinted, 1, 1)[2], 0);
    EXPECT_EQ(pixel(*tinted, 1, 1)[3], 128);
    // A colour made from a white level is refused with a null result, and so are a missing image
    // and a missing colour.
    EXPECT_FALSE(VQCoreImageUtility::createCGImageRefFromCGImageRef(white, Color::colorWithWhite(0.5, 1), true));
    EXPECT_FALSE(VQCoreImageUtility::createCGImageRefFromCGImageRef(nullptr, Color::redColor(), false));
    EXPECT_FALSE(VQCoreImageUtility::createCGImageRefFromCGImageRef(white, nullptr, false));
}
