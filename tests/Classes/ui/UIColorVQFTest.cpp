/*
 * Parses colours from prefixed strings and from hex strings, compares them across colour spaces,
 * and loads pattern colours from images in a bundle. In a prefixed string the first letter picks
 * the kind of colour and the second the number format, and unreadable strings give null. The
 * pattern test writes its own image and points the main bundle at it, a process-wide setting that
 * it resets afterwards.
 */
#include "Classes/ui/UIColor+VQF.h"

#include "platform/system/Bundle.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

using platform::Color;

namespace {

// Rows for invalid strings give only the text and false; the defaults fill in the rest and are not
// compared.
struct Expected {
    const char* text;
    bool valid;
    double r = 0, g = 0, b = 0, a = 0;
    Color::Space space = Color::Space::RGB;
};

} // namespace

TEST(UIColorVQFTest, ColourStrings) {
    const double grey = 0x59 / 255.0;
    const Expected cases[] = {
        {"ch,595959", true, grey, grey, grey, 1},
        {"ch,737373D8", true, 0x73 / 255.0, 0x73 / 255.0, 0x73 / 255.0, 0xD8 / 255.0},
        {"ch,737373d8", true, 0x73 / 255.0, 0x73 / 255.0, 0x73 / 255.0, 0xD8 / 255.0},
        {"ch,595959,extra", true, grey, grey, grey, 1},
        {"chextra,595959", true, grey, grey, grey, 1},
        {"ch,#595959", false},
        {"595959", false},
        {"c,595959", false},
        {"CH,595959", false},
        {"ch,59595", false},
        {"ch,GGGGGG", false}, // nothing hexadecimal to read
        {"ch,", false},
        {"ch", false},
        {"", false},
        {"ci,255,128,0", true, 1, 128 / 255.0, 0, 1},
        {"ci,255,128,0,128", true, 1, 128 / 255.0, 0, 128 / 255.0},
        {"ci,255,128,0,128,7", true, 1, 128 / 255.0, 0, 1},
        {"cp,100,50,0,50", true, 1, 0.5, 0, 0.5},
        {"cf,0.2,0.4,0.6", true, 0.2, 0.4, 0.6, 1},
        {"cf, .5e0,abc,-1", true, 0.5, 0, 0, 1},
        {"ci,300,-5,0", true, 1, 0, 0, 1},
        {"ci,1,2", false},
        {"cx,1,2,3", false},
        {"mi,89", true, 89 / 255.0, 89 / 255.0, 89 / 255.0, 1, Color::Space::Monochrome},
        {"mp,35,50", true, 0.35, 0.35, 0.35, 0.5, Color::Space::Monochrome},
        {"mf,0.5,0.25,0.1", true, 0.5, 0.5, 0.5, 1, Color::Space::Monochrome},
        {"mh,595959", false},
        {"ix,card_background", false},
        {"xx,1", false},
    };
    // "ci" channels are divided by 255, "cp" by 100, and "cf" is taken as it stands; results are
    // held to 0..1, so 300 becomes 1 and -5 becomes 0. A channel that is no number reads as 0, but
    // too few make the string invalid. Alpha counts only as the exact last value: "ci" with five
    // numbers ignores the fourth and is opaque.
    for (const Expected& c : cases) {
        platform::ColorPtr color = vqf_colorFromString(std::string_view(c.text));
        ASSERT_EQ(color != nullptr, c.valid) << c.text;
        if (!color) continue;
        Color::RGBA rgba = color->rgba();
        EXPECT_EQ(color->space(), c.space) << c.text;
        // Channels go through single precision.
        EXPECT_NEAR(rgba.red, c.r, 1e-6) << c.text;
        EXPECT_NEAR(rgba.green, c.g, 1e-6) << c.text;
        EXPECT_NEAR(rgba.blue, c.b, 1e-6) << c.text;
        EXPECT_NEAR(rgba.alpha, c.a, 1e-6) << c.text;
    }
    EXPECT_EQ(vqf_colorFromString(std::nullopt), nullptr);
}

TEST(UIColorVQFTest, HexStringsAndTheirChecks) {
    EXPECT_TRUE(isEqualToColor(*vqf_colorFromHexString("#595959"), *vqf_colorFromString("ch,595959")));
    // The # is dropped wherever it stands, not only at the front.
    EXPECT_TRUE(isEqualToColor(*vqf_colorFromHexString("59#5959"), *vqf_colorFromString("ch,595959")));
    platform::ColorPtr clear = vqf_colorFromHexString(vqf_hexStringForClearColor());
    ASSERT_TRUE(clear);
    EXPECT_EQ(clear->alpha(), 0);
    EXPECT_EQ(vqf_colorFromHexString(std::nullopt), nullptr);

    // The length is counted with the #, and 7 or 9 characters pass. So "1234567" is accepted
    // without one, while "A1B2C3" has only 6 and "#A1B2C3D" has 8.
    for (const char* good : {"#A1B2C3", "#a1b2c3d4", "1234567", "A1#B2C3"}) EXPECT_TRUE(properHexString(good)) << good;
    for (const char* bad : {"A1B2C3", "#GGGGGG", "#A1B2C", "#A1B2C3D", ""}) EXPECT_FALSE(properHexString(bad)) << bad;
    // An empty string holds no wrong character, so it passes here although properHexString refuses
    // it for its length.
    EXPECT_TRUE(properHexCharacters(""));
    EXPECT_FALSE(properHexCharacters("0x12"));
}

TEST(UIColorVQFTest, GreysEqualTheRGBColourOfTheirLevel) {
    platform::ColorPtr grey = vqf_colorFromString("mf,0.5");
    platform::ColorPtr rgb = Color::colorWithRed(0.5, 0.5, 0.5, 1);
    EXPECT_FALSE(*grey == *rgb); // the platform's own equality tells the spaces apart
    // This comparison goes by channel values, so grey 0.5 equals red, green and blue of 0.5. Alpha
    // counts as well, as the next check shows.
    EXPECT_TRUE(isEqualToColor(*grey, *rgb));
    EXPECT_FALSE(isEqualToColor(*grey, *Color::colorWithRed(0.5, 0.5, 0.5, 0.9)));
}

TEST(UIColorVQFTest, PatternColoursComeFromBundleImages) {
    // The process id keeps test runs at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("colour-bundle-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        // A PNG of one pixel.
        static const unsigned char png[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
                                            0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
                                            0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78,
                                            0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00, 0x01, 0xff, 0x89, 0x99,
                                            0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
        FILE* f = std::fopen((folder / "card_background.png").c_str(), "wb");
        std::fwrite(png, 1, sizeof png, f);
        // Closing writes out the buffered bytes, which must be on disk before the bundle looks for
        // the image.
        std::fclose(f);
    }
    platform::Bundle::setMainResourcePath(folder);
    // The name is given without its extension, and the lookup finds card_background.png.
    platform::ColorPtr pattern = vqf_colorFromString("in,card_background");
    ASSERT_TRUE(pattern);
    EXPECT_EQ(pattern->space(), Color::Space::Pattern);
    ASSERT_TRUE(pattern->patternImage());
    EXPECT_EQ(pattern->patternImage()->pixelWidth(), 1);
    EXPECT_EQ(vqf_colorFromString("in,no_such_image"), nullptr);
    // The bundle stops pointing at the folder before the folder is deleted.
    platform::Bundle::resetForTesting();
    std::filesystem::remove_all(folder);
}
