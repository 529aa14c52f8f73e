#include "Classes/ui/ScalableImage.h"

#include "platform/foundation/FileManager.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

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
