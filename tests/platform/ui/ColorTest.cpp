/*
 * Checks colour conversion, equality and the getters that refuse a colour of the wrong kind, then
 * image decoding and the difference between points and pixels, with no state shared between the
 * tests.
 */
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(ColorTest, ComponentsHueAndBrightness) {
    struct Case {
        ColorPtr color;
        // Hue is a fraction of a full turn, so green is 1/3. Brightness is the largest component
        // and saturation the spread over it: for 0.2, 0.4, 0.4 that is (0.4 - 0.2) / 0.4 = 0.5. A
        // grey has no hue and reports 0.
        double hue, saturation, brightness;
    } cases[] = {
        {Color::colorWithRed(1, 0, 0, 1), 0, 1, 1},       {Color::colorWithRed(0, 0.5, 0, 1), 1.0 / 3, 1, 0.5},
        {Color::colorWithRed(0, 0, 1, 1), 2.0 / 3, 1, 1}, {Color::colorWithRed(0.2, 0.4, 0.4, 1), 0.5, 0.5, 0.4},
        {Color::colorWithWhite(0.3, 0.5), 0, 0, 0.3},
    };
    for (const Case& c : cases) {
        Color::HSBA hsba = c.color->hsba();
        EXPECT_NEAR(hsba.hue, c.hue, 1e-9) << c.color->description();
        EXPECT_NEAR(hsba.saturation, c.saturation, 1e-9) << c.color->description();
        EXPECT_NEAR(hsba.brightness, c.brightness, 1e-9) << c.color->description();
        // Back through the hue constructor to the same RGB values.
        Color::RGBA back = Color::colorWithHue(hsba.hue, hsba.saturation, hsba.brightness, 1)->rgba();
        // Alpha is left out of the comparison, because the colour is rebuilt with alpha 1 while
        // the grey has 0.5.
        Color::RGBA rgba = c.color->rgba();
        EXPECT_NEAR(back.red, rgba.red, 1e-9);
        EXPECT_NEAR(back.green, rgba.green, 1e-9);
        EXPECT_NEAR(back.blue, rgba.blue, 1e-9);
    }
}

TEST(ColorTest, EqualityKeepsSpacesApart) {
    EXPECT_TRUE(*Color::colorWithRed(0.1, 0.2, 0.3, 1) == *Color::colorWithRed(0.1, 0.2, 0.3, 1));
    // Both are opaque white, but one is held as a grey level and the other as RGB.
    EXPECT_FALSE(*Color::colorWithWhite(1, 1) == *Color::colorWithRed(1, 1, 1, 1));
    double white = 0;
    EXPECT_FALSE(Color::redColor()->getWhite(&white, nullptr));
    EXPECT_TRUE(Color::whiteColor()->getWhite(&white, nullptr));
    auto image = Image::filled({2, 2}, 1, 0, 0, 0);
    EXPECT_TRUE(*Color::colorWithPatternImage(image) == *Color::colorWithPatternImage(image));
    EXPECT_FALSE(Color::colorWithPatternImage(image)->getRed(nullptr, nullptr, nullptr, nullptr));
    // Each component becomes two hex digits, alpha last: 0.5 * 255 = 127.5 rounds up to 128, which
    // is 80.
    EXPECT_EQ(Color::colorWithRed(1, 0.5, 0, 0.5)->description(), "#FF800080");
    EXPECT_TRUE(sameColor(nullptr, nullptr));
    EXPECT_FALSE(sameColor(Color::redColor(), nullptr));
    EXPECT_EQ(Color::redColor()->colorWithAlphaComponent(0.25)->alpha(), 0.25);
}

TEST(ColorTest, ImagesDecodeOnlyRealPNGs) {
    // Begins like a PNG signature but breaks off from it at the fifth byte, so a look at the first
    // letters is not enough.
    Data garbage = {0x89, 'P', 'N', 'G', 1, 2, 3};
    EXPECT_FALSE(Image::imageWithData(garbage));
    EXPECT_FALSE(Image::imageWithData({}));
    EXPECT_EQ(Image::imageNamed("no-such-image"), nullptr);
    auto image = Image::filled({3, 2}, 2, 1, 2, 3, 4);
    // Pixels are points times scale, 3 * 2 = 6, while size() stays in points.
    EXPECT_EQ(image->pixelWidth(), 6);
    EXPECT_EQ(image->size(), (Size{3, 2}));
}
