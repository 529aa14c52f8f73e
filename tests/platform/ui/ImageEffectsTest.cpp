#include "platform/ui/ImageEffects.h"
#include "support/PixmanPasses.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using platform::Image;
using platform::ImageEffects;

std::vector<std::uint8_t> pixelAt(const Image& image, int x, int y) {
    const auto i = static_cast<std::size_t>((y * image.pixelWidth() + x) * 4);
    return {image.rgba()[i], image.rgba()[i + 1], image.rgba()[i + 2], image.rgba()[i + 3]};
}

// A black image with one white pixel in the middle.
Image dot(int side) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side * side * 4), 0);
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    const auto c = static_cast<std::size_t>(((side / 2) * side + side / 2) * 4);
    rgba[c] = rgba[c + 1] = rgba[c + 2] = 255;
    return Image(side, side, 1, std::move(rgba));
}

} // namespace

TEST(ImageEffectsTest, BlurSpreadsEvenlyAndKeepsFlatImagesFlat) {
    const Image source = dot(21);
    auto blurred = ImageEffects::applyBlur(source, 2, nullptr, 1);
    ASSERT_TRUE(blurred);
    EXPECT_EQ(blurred->pixelWidth(), 21);
    EXPECT_EQ(blurred->scale(), 1);
    const int centre = pixelAt(*blurred, 10, 10)[0];
    EXPECT_LT(centre, 255);
    EXPECT_GT(centre, pixelAt(*blurred, 12, 10)[0]);
    // Symmetric on both axes, nothing far away.
    EXPECT_EQ(pixelAt(*blurred, 12, 10)[0], pixelAt(*blurred, 8, 10)[0]);
    EXPECT_EQ(pixelAt(*blurred, 10, 12)[0], pixelAt(*blurred, 10, 8)[0]);
    EXPECT_EQ(pixelAt(*blurred, 0, 0)[0], 0);
    // The light is spread, not lost (8-bit passes round away only the faintest tail).
    long total = 0;
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x) total += pixelAt(*blurred, x, y)[0];
    EXPECT_NEAR(total, 255, 26);

    // A flat image stays flat up to its edges; an empty one gives nothing.
    auto flat = ImageEffects::applyBlur(*Image::filled({8, 6}, 2, 40, 80, 120), 4, nullptr, 1);
    ASSERT_TRUE(flat);
    EXPECT_EQ(pixelAt(*flat, 0, 0), (std::vector<std::uint8_t>{40, 80, 120, 255}));
    EXPECT_EQ(pixelAt(*flat, 15, 11), (std::vector<std::uint8_t>{40, 80, 120, 255}));
    EXPECT_FALSE(ImageEffects::applyBlur(Image(0, 0, 1, {}), 4, nullptr, 1));
}

TEST(ImageEffectsTest, SaturationTintAndMask) {
    auto red = Image::filled({4, 4}, 1, 200, 40, 40);
    auto grey = ImageEffects::applyBlur(*red, 1, nullptr, 0);
    const auto g = pixelAt(*grey, 1, 1);
    EXPECT_NEAR(g[0], g[1], 1);
    EXPECT_NEAR(g[1], g[2], 1);
    auto vivid = ImageEffects::applyBlur(*red, 1, nullptr, 1.5);
    EXPECT_GT(pixelAt(*vivid, 1, 1)[0], 200);
    EXPECT_LT(pixelAt(*vivid, 1, 1)[1], 40);

    // A half-transparent white tint over black lifts it to the middle.
    auto black = Image::filled({4, 4}, 1, 0, 0, 0);
    auto tinted = ImageEffects::applyBlur(*black, 1, platform::Color::colorWithWhite(1, 0.5), 1);
    EXPECT_NEAR(pixelAt(*tinted, 2, 2)[0], 128, 1);

    // The mask's opaque left half takes the blur, the clear right half keeps the original.
    std::vector<std::uint8_t> maskBytes(4 * 4 * 4, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x) maskBytes[static_cast<std::size_t>((y * 4 + x) * 4 + 3)] = 255;
    const Image mask(4, 4, 1, maskBytes);
    auto masked = ImageEffects::applyBlur(*black, 1, platform::Color::colorWithWhite(1, 0.5), 1, &mask);
    EXPECT_NEAR(pixelAt(*masked, 0, 0)[0], 128, 1);
    EXPECT_EQ(pixelAt(*masked, 3, 0)[0], 0);

    // The dark effect lays 73% of a near-black over the picture: white turns dark grey.
    auto darkened = ImageEffects::applyDarkEffect(*Image::filled({8, 8}, 1, 255, 255, 255));
    ASSERT_TRUE(darkened);
    EXPECT_NEAR(pixelAt(*darkened, 4, 4)[0], 0.27 * 255 + 0.73 * 0.11 * 255, 2);
    EXPECT_NEAR(pixelAt(*ImageEffects::applyDarkEffect(*black), 2, 2)[0], 0.73 * 0.11 * 255, 2);
}

// The passes give what pixman's horizontal then vertical convolution give, on an image that is
// neither square nor symmetric, whose edges the kernel reaches past.
TEST(ImageEffectsTest, GaussianPassesMatchPixmansTwoConvolutionsExactly) {
    constexpr int kWidth = 37, kHeight = 23;
    constexpr double kSigma = 3;
    std::vector<std::uint32_t> pixels(kWidth * kHeight);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::uint32_t a = 128 + (i * 37 % 128), c = static_cast<std::uint32_t>(i * 2654435761u >> 8);
        const auto mul = [a](std::uint32_t v) { return (v & 0xff) * a / 255; };
        pixels[i] = a << 24 | mul(c >> 16) << 16 | mul(c >> 8) << 8 | mul(c);
    }
    std::vector<std::uint32_t> expected = pixels, scratch(pixels.size());
    pixmanpasses::pass(expected.data(), scratch.data(), pixmanpasses::kernel(kSigma, true), kWidth, kHeight);
    pixmanpasses::pass(scratch.data(), expected.data(), pixmanpasses::kernel(kSigma, false), kWidth, kHeight);

    ImageEffects::gaussianPasses(pixels.data(), kWidth, kHeight, kSigma);
    EXPECT_EQ(pixels, expected);
}
