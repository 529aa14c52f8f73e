/*
 * Pins down which raw indices are accepted: faces 0 to 8, sizes 0 to 9 and colours 0 to 19 give an
 * object, and the next index up gives an empty result.
 */
#include "Classes/ui/VQUIAppearanceFontColorClass.h"

#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQUIAppearanceFontCache.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

using Classes = VQUIAppearanceFontColorClass;

TEST(VQUIAppearanceFontColorClassTest, SizeClassesAndFonts) {
    platform::TestEnvironment env;
    // Indexed by the raw value of the size class, so the order matters: 14 points sits at 0 and 10
    // points at 9.
    const double sizes[] = {14, 15, 13, 26, 22, 20, 16, 12, 32, 10};
    for (long i = 0; i < 10; ++i) EXPECT_EQ(Classes::font(0, i)->pointSize(), sizes[i]) << i;
    EXPECT_EQ(Classes::font(8, 6)->description(), "HelveticaNeue-Bold 16");
    EXPECT_EQ(Classes::font(0, 7)->description(), "HelveticaNeue 12");
    for (long face = 0; face < 9; ++face) EXPECT_TRUE(Classes::font(face, 0)) << face;
    EXPECT_EQ(Classes::font(8, 6), Classes::font(8, 6));
    EXPECT_TRUE(appearanceFontCache()->fontCacheDictionary().count("HelveticaNeue-Bold16"));
    // The factory's own cache holds its own font of the same face and size.
    EXPECT_NE(VQUIAppearanceFactory::cardSystemFontTagLabelRegular(), Classes::font(0, 7));
    EXPECT_FALSE(Classes::font(9, 0));
    EXPECT_FALSE(Classes::font(0, 10));
    // Raw values start at 0, so a negative one has to be turned down as well as one past the end.
    EXPECT_FALSE(Classes::fontSizeClassFromRawValue(-1));
    EXPECT_EQ(Classes::fontSizeClassFromRawValue(9), Classes::FontSizeClass::Size10);
}

TEST(VQUIAppearanceFontColorClassTest, ColourClasses) {
    platform::TestEnvironment env;
    EXPECT_STREQ(Classes::hexText(Classes::ColorClass(4)), "FB9834");
    platform::Color::RGBA four = Classes::color(4)->rgba(), zero = Classes::color(0)->rgba();
    // Channels run from 0 to 1, so the byte 0x98 (152) is about 0.596 and is compared with a
    // tolerance.
    EXPECT_NEAR(four.green, 0x98 / 255.0, 1e-6);
    EXPECT_NEAR(zero.green, 0x9a / 255.0, 1e-6);
    EXPECT_EQ(Classes::color(10), Classes::color(18)); // one text, one cache entry
    for (long i = 0; i < 20; ++i) EXPECT_TRUE(Classes::color(i)) << i;
    EXPECT_FALSE(Classes::color(20));
    EXPECT_FALSE(Classes::colorClassFromRawValue(20));
}
