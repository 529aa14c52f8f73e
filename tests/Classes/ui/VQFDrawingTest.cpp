/*
 * Tests the text measuring helpers: rounding, removing attributes, and sizes for one or several
 * lines. Expected values come from the font and from TextLayout rather than from fixed numbers, so
 * they hold for whichever font metrics are in use. Tests that need a font first create a
 * TestEnvironment.
 */
#include "Classes/ui/VQFDrawing.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/TextLayout.h"

#include <gtest/gtest.h>

using namespace platform;

// The value becomes a float before it is rounded up. Near 20 a float can't hold 20.000000001 and
// stores 20, so the result is 20, where rounding up as a double would give 21. A real fraction
// such as 0.01 still goes up to 1.
TEST(VQFDrawingTest, MeasuresRoundUpInSinglePrecision) {
    const struct {
        double points;
        double rounded;
    } cases[] = {{20.2, 21}, {20, 20}, {20.000000001, 20}, {0, 0}, {0.01, 1}};
    for (const auto& c : cases) EXPECT_EQ(VQFDrawing::roundedUp(c.points), c.rounded) << c.points;
}

// Removing attributes works run by run: a mixed string still measures each run in its own font,
// not the whole string in the last run's.
TEST(VQFDrawingTest, RemovingAttributesKeepsEachRunsLook) {
    TestEnvironment env;
    AttributedString mixed("Recognised ", {Font::systemFontOfSize(10), Color::redColor()});
    mixed.append("song", {Font::boldSystemFontOfSize(17), Color::blueColor()});
    AttributedString stripped = VQFDrawing::attributedStringByRemovingAttributes(mixed, VQFDrawing::ForegroundColor);
    // The runs stay separate after the colour is gone, since their fonts still differ.
    ASSERT_EQ(stripped.runs().size(), 2u);
    EXPECT_EQ(stripped.string(), mixed.string());
    EXPECT_FALSE(stripped.runs()[0].attributes.foregroundColor);
    EXPECT_EQ(stripped.runs()[0].attributes.font, mixed.runs()[0].attributes.font);
    EXPECT_EQ(stripped.runs()[1].attributes.font, mixed.runs()[1].attributes.font);

    AttributedString allBold(mixed.string(), {Font::boldSystemFontOfSize(17)});
    // A limit of 1000 leaves both strings on one line. The mixed one is narrower only if its first
    // run is measured at 10 points and not at the bold 17.
    EXPECT_LT(VQFDrawing::calculateSizeForMultilineDrawing(mixed, 1000).width,
              VQFDrawing::calculateSizeForMultilineDrawing(allBold, 1000).width);
    EXPECT_TRUE(VQFDrawing::attributedStringByRemovingAttributes(AttributedString(), VQFDrawing::Font).empty());
}

// Multi-line measures wrap and never truncate; the single-line one stays one line high.
TEST(VQFDrawingTest, MultiLineMeasuresWrapWhereSingleLineOnesDoNot) {
    TestEnvironment env;
    const FontPtr font = Font::systemFontOfSize(15);
    const std::string text = "A song title long enough to wrap over several lines of a narrow label";
    const double line = VQFDrawing::calculateHeightForSingleLineDrawing(font);
    EXPECT_EQ(line, std::ceil(static_cast<float>(font->lineHeight())));
    const double wrapped = VQFDrawing::calculateHeightForMultilineDrawing(text, font, 100);
    // Each single line was rounded up by less than 1 point, so three lines may really be up to 3
    // points lower than 3 * line.
    EXPECT_GE(wrapped, 3 * line - 3);
    // The total is rounded once, at the end, and not line by line.
    EXPECT_EQ(wrapped, std::ceil(static_cast<float>(TextLayout::measure(text, font, 100, 0).size.height)));

    AttributedString attributed(text, {font});
    const Size size = VQFDrawing::calculateSizeForMultilineDrawing(attributed, 100);
    EXPECT_LE(size.width, 100);
    // Plain and attributed text in the same font must agree, or a label's height would depend on
    // how its text was supplied.
    EXPECT_EQ(size.height, wrapped);
    // The width of 100 that made the text wrap above has no effect on the single-line height.
    EXPECT_EQ(VQFDrawing::calculateHeightForSingleLineDrawing(attributed, 100), line);
    // Plain text in 1000 x 1000: one line, its width not rounded.
    const Size plain = VQFDrawing::calculateSizeWithFont("Charts", font);
    // Compared exactly with the layout's own width, so any rounding would show here.
    EXPECT_EQ(plain.width, TextLayout::measure("Charts", font).size.width);
}
