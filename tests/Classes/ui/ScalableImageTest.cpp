/*
 * Decodes image files and bytes, then checks how a ScalableImage is scaled and cropped. The
 * scaling and cropping tests draw on scalableGradient, whose pixels record their own coordinates,
 * and cut reads a crop's origin back from them. Scales are fractions of the pixel size, so
 * fitToSize changes what size() reports, and edge insets are measured in those scaled points.
 */
#include "Classes/ui/ScalableImage.h"

#include "platform/foundation/FileManager.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>

using platform::Data;
using platform::FileManager;

namespace {
const std::string kFixtures = std::string(VARNELLO_SOURCE_DIR) + "/tests/fixtures/images/";
} // namespace

TEST(ScalableImage, DecodesFilesAndData) {
    platform::TestEnvironment env;
    EXPECT_FALSE(ScalableImage::CreateCGImageRefWithContentsOfFile(std::nullopt));
    EXPECT_FALSE(ScalableImage::CreateCGImageRefWithContentsOfFile((env.dataRoot() / "missing.png").string()));
    auto notImage = env.dataRoot() / "text.png";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the decoder opens it.
    std::ofstream(notImage) << "not an image";
    EXPECT_FALSE(ScalableImage::CreateCGImageRefWithContentsOfFile(notImage.string()));
    auto bitmap = ScalableImage::CreateCGImageRefWithContentsOfFile(kFixtures + "red-4x3.png");
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->pixelWidth(), 4);
    EXPECT_EQ(bitmap->rgba().size(), 4u * 3u * 4u);

    EXPECT_FALSE(ScalableImage::imageWithData(Data{'x'}));
    auto image = ScalableImage::imageWithData(*FileManager::contentsOfFile(kFixtures + "blue-8x6.jpg"));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->CGImage()->pixelHeight(), 6);
    EXPECT_EQ(image->horizontalScale(), 1.0);
    EXPECT_EQ(image->verticalScale(), 1.0);
    EXPECT_FALSE(ScalableImage::initWithCGImage(nullptr));
}

namespace {

// A w x h bitmap whose pixel (x, y) has red x and green y, so a crop shows where it was cut.
std::shared_ptr<ScalableImage> scalableGradient(int w, int h) {
    // Coordinates are stored in single bytes, so w and h can be at most 256 before positions
    // repeat.
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0, 255});
    return ScalableImage::initWithCGImage(std::make_shared<const platform::Image>(w, h, 2.0, std::move(rgba)));
}

// The crop's pixel size and the source position of its first pixel.
std::array<long, 4> cut(const std::shared_ptr<ScalableImage>& image) {
    const auto& bitmap = *image->CGImage();
    return {bitmap.rgba()[0], bitmap.rgba()[1], bitmap.pixelWidth(), bitmap.pixelHeight()};
}

} // namespace

TEST(ScalableImage, FitsWithAndWithoutTheAspectRatioAndExpanding) {
    struct Case {
        double width, height;
        bool aspect, expand;
        double xscale, yscale;
    };
    // The ratios are width / 200 and height / 100. Keeping the aspect uses the smaller for both:
    // {50, 50} gives 0.25 and 0.5, so 0.25. Without expanding, a ratio above 1 is held at 1, as
    // 400 / 200 = 2 is in the second case.
    for (const Case& c :
         {Case{50, 50, true, true, 0.25, 0.25}, Case{400, 50, false, false, 1, 0.5}, Case{400, 50, false, true, 2, 0.5},
          Case{400, 400, true, false, 1, 1}, Case{400, 400, true, true, 2, 2}}) {
        auto image = scalableGradient(200, 100); // the bitmap's own scale of 2 is not the image's
        image->fitToSize({c.width, c.height}, c.aspect, c.expand);
        EXPECT_EQ(image->horizontalScale(), c.xscale) << c.width << "x" << c.height;
        EXPECT_EQ(image->verticalScale(), c.yscale) << c.width << "x" << c.height;
    }
    auto image = scalableGradient(200, 100);
    image->fitToSize({50, 50});
    EXPECT_EQ(image->size(), (platform::Size{50, 25}));
}

TEST(ScalableImage, CropsToASizeCentredAcrossAndToEdgeInsetsInScaledPoints) {
    // Spare width is cut evenly; only a tenth of the spare height comes off the top.
    auto wide = scalableGradient(240, 200)->imageCroppedToSize({100, 100});
    ASSERT_TRUE(wide);
    // Filling 100 x 100 from 240 x 200 needs scale 0.5, which leaves 20 points of spare width: 10
    // points, or 20 pixels, go from each side.
    EXPECT_EQ(cut(wide), (std::array<long, 4>{20, 0, 200, 200}));
    EXPECT_EQ(wide->size(), (platform::Size{100, 100}));
    auto tall = scalableGradient(200, 250)->imageCroppedToSize({100, 100});
    ASSERT_TRUE(tall);
    // At scale 0.5 the height is 125 points; a tenth of the spare 25 is 2.5 points, or 5 pixels.
    EXPECT_EQ(cut(tall), (std::array<long, 4>{0, 5, 200, 200}));
    EXPECT_FALSE(scalableGradient(20, 20)->imageCroppedToSize({0, 10}));

    auto image = scalableGradient(200, 100);
    image->fitToSize({100, 100}); // scales 0.5
    auto inset = image->imageCroppedToEdgeInsets({5, 10, 5, 10});
    ASSERT_TRUE(inset);
    // Insets are divided by the scale: 10 / 0.5 = 20 pixels off left and right, 5 / 0.5 = 10 off
    // top and bottom, leaving 160 x 80.
    EXPECT_EQ(cut(inset), (std::array<long, 4>{20, 10, 160, 80}));
    EXPECT_EQ(inset->horizontalScale(), 1.0);
    EXPECT_FALSE(image->imageCroppedToEdgeInsets({60, 0, 60, 0})) << "nothing left";
}
