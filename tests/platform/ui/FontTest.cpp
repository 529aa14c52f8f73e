#include "platform/ui/Font.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/FontRegistry.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(FontTest, EveryFaceOfTheTableIsInstalled) {
    for (const FontFace& face : fontFaces()) {
        FontPtr font = Font::fontWithName(face.name, 12);
        ASSERT_TRUE(font) << face.name << " needs " << (FontRegistry::fontDirectory() / face.file);
        EXPECT_EQ(font->fontName(), face.name);
        EXPECT_GT(font->capHeight(), 0);
        EXPECT_LT(font->capHeight(), font->ascender());
        EXPECT_LT(font->descender(), 0);
    }
}

// A launch builds its views without drawing; the font files wait for the first text measured.
TEST(FontTest, FontFilesAreReadOnTheFirstTextMeasured) {
    TestEnvironment env; // a registry and a layout cache of this test's own
    Label label;
    label.setText("Listen");
    ASSERT_TRUE(Font::boldSystemFontOfSize(17));
    EXPECT_FALSE(FontRegistry::shared().loaded());

    const Size fitting = label.sizeThatFits({375, 100});
    EXPECT_TRUE(FontRegistry::shared().loaded());
    EXPECT_GT(fitting.width, 0);
    EXPECT_NEAR(fitting.height, label.font()->lineHeight(), 1.0);
}

// The window reads the fonts while it opens: the reading completes with nothing measured, and
// text measured while it runs waits for it and measures as it would have otherwise.
TEST(FontTest, FontFilesReadInBackground) {
    auto measure = [] {
        Label label;
        label.setText("Listen to the song");
        label.setFont(Font::boldSystemFontOfSize(17));
        return label.sizeThatFits({375, 100});
    };
    Size alone;
    {
        TestEnvironment env;
        alone = measure();
    }
    {
        TestEnvironment env;
        FontRegistry::readInBackground();
        EXPECT_TRUE(env.runUntil([] { return FontRegistry::shared().loaded(); }));
    }
    TestEnvironment env;
    ASSERT_FALSE(FontRegistry::shared().loaded());
    FontRegistry::readInBackground();
    EXPECT_EQ(measure(), alone);
    EXPECT_TRUE(FontRegistry::shared().loaded());
}

TEST(FontTest, UnknownFaceAndBadSizeGiveNoFont) {
    EXPECT_FALSE(Font::fontWithName("HelveticaNeue-Nonexistent", 12));
    EXPECT_FALSE(Font::fontWithName("helveticaneue", 12)); // names are exact
    EXPECT_FALSE(Font::fontWithName("HelveticaNeue", 0));
}

TEST(FontTest, MetricsScaleWithSize) {
    FontPtr small = Font::fontWithName("HelveticaNeue", 10);
    FontPtr large = Font::fontWithName("HelveticaNeue", 20);
    EXPECT_DOUBLE_EQ(large->lineHeight(), 2 * small->lineHeight());
    EXPECT_DOUBLE_EQ(large->ascender(), 2 * small->ascender());
    EXPECT_NEAR(small->lineHeight(), small->ascender() - small->descender() + small->leading(), 1e-9);
    // A 17-point system font has a line of about 20 points.
    EXPECT_NEAR(Font::systemFontOfSize(17)->lineHeight(), 20, 1.0);
}

TEST(FontTest, TraitsAndTraitChanges) {
    FontPtr light = Font::fontWithName("HelveticaNeue-Light", 14);
    EXPECT_FALSE(light->isBold());
    FontPtr bold = light->fontWithSymbolicTraits(Font::Bold);
    ASSERT_TRUE(bold);
    EXPECT_EQ(bold->fontName(), "HelveticaNeue-Bold");
    EXPECT_EQ(bold->pointSize(), 14);
    EXPECT_TRUE(bold->isBold());
    // Bold alone drops the condensed and italic traits.
    EXPECT_EQ(Font::fontWithName("HelveticaNeue-CondensedBold", 10)->fontWithSymbolicTraits(Font::Bold)->fontName(),
              "HelveticaNeue-Bold");
    EXPECT_EQ(Font::fontWithName("GillSans", 10)->fontWithSymbolicTraits(Font::Bold)->fontName(), "GillSans-Bold");
    EXPECT_EQ(light->fontWithSize(20)->description(), "HelveticaNeue-Light 20");
}
