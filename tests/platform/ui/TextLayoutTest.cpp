/*
 * Measures text with the static functions of TextLayout and checks the line counts, sizes and line
 * contents that come back. A plain string goes in with a font, width, line limit and break mode,
 * while an AttributedString carries its own runs and takes the rest from TextLayoutOptions. Sizes
 * are mostly compared with the font's line height or with a second measurement, so the tests don't
 * depend on exact glyph widths. The tests share just the constant long sentence and can run in any
 * order.
 */
#include "platform/ui/TextLayout.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {
const std::string kLong = "The quick brown fox jumps over the lazy dog while the band plays a long song about summer nights";
}

TEST(TextLayoutTest, WrapsLongTextAtWords) {
    FontPtr font = Font::fontWithName("HelveticaNeue", 17);
    TextMetrics one = TextLayout::measure("Hello", font);
    EXPECT_EQ(one.lineCount, 1);
    EXPECT_GT(one.size.width, 30);
    EXPECT_LT(one.size.width, 60);
    EXPECT_NEAR(one.size.height, font->lineHeight(), 2);

    TextMetrics wrapped = TextLayout::measure(kLong, font, 200);
    EXPECT_GE(wrapped.lineCount, 4);
    EXPECT_LE(wrapped.size.width, 200);
    EXPECT_NEAR(wrapped.size.height, wrapped.lineCount * one.size.height, 1);
    std::string rejoined;
    for (const std::string& line : wrapped.lines) {
        // The space dropped at each wrap is put back between lines, so the result equals the
        // source only if no word was lost, split or repeated.
        rejoined += (rejoined.empty() ? "" : " ") + line;
        EXPECT_NE(line.front(), ' ');
    }
    EXPECT_EQ(rejoined, kLong);
}

TEST(TextLayoutTest, LineLimitsCutOrTruncate) {
    FontPtr font = Font::fontWithName("HelveticaNeue", 17);
    struct Case {
        int lines;
        LineBreakMode mode;
        bool ellipsis;
    } cases[] = {
        {2, LineBreakMode::ByWordWrapping, false},
        {2, LineBreakMode::ByTruncatingTail, true},
        {1, LineBreakMode::ByTruncatingTail, true},
        {1, LineBreakMode::ByClipping, false},
    };
    for (const Case& c : cases) {
        TextMetrics m = TextLayout::measure(kLong, font, 200, c.lines, c.mode);
        EXPECT_EQ(m.lineCount, c.lines);
        EXPECT_TRUE(m.truncated);
        EXPECT_LE(m.size.width, 200);
        // An assertion that stops the test here keeps back() below from being called on an empty
        // vector.
        ASSERT_EQ(int(m.lines.size()), c.lines);
        EXPECT_EQ(m.lines.back().ends_with("\u2026"), c.ellipsis) << m.lines.back();
    }
}

TEST(TextLayoutTest, LineFeedsAndCharacterWrapping) {
    FontPtr font = Font::fontWithName("HelveticaNeue", 12);
    EXPECT_EQ(TextLayout::measure("one\ntwo\nthree", font).lineCount, 3);
    // The alphabet has no space to break at, so more than two lines at width 40 show that breaks
    // fall between letters. The line limit of 0 doesn't cut the text.
    TextMetrics chars = TextLayout::measure("abcdefghijklmnopqrstuvwxyz", font, 40, 0, LineBreakMode::ByCharWrapping);
    EXPECT_GT(chars.lineCount, 2);
    EXPECT_TRUE(TextLayout::measure("", font).lines.empty());
}

TEST(TextLayoutTest, RunFontsChangeTheSize) {
    FontPtr base = Font::fontWithName("HelveticaNeue", 12);
    AttributedString text;
    text.append("small ");
    TextAttributes big;
    big.font = Font::fontWithName("HelveticaNeue-Bold", 30);
    text.append("BIG", big);
    TextLayoutOptions options;
    options.font = base;
    TextMetrics mixed = TextLayout::measure(text, options);
    // The 30 point run sets the height of the whole line, although the line starts with 12 point
    // text; one unit is left for rounding.
    EXPECT_GT(mixed.size.height, big.font->lineHeight() - 1);
    EXPECT_EQ(mixed.lines, std::vector<std::string>{"small BIG"});
}

TEST(TextLayoutTest, InvalidUtf8IsMeasuredNotRejected) {
    // The literal is split because a hex escape takes in all hex digits that follow: written in
    // one piece, "\xfecd" would be read as a single escape.
    TextMetrics m = TextLayout::measure(std::string("ab\xff\xfe"
                                                    "cd"),
                                        Font::systemFontOfSize(12));
    EXPECT_EQ(m.lineCount, 1);
    EXPECT_GT(m.size.width, 0);
}

// Width, font, line limit and run attributes are varied one after another over the same
// characters, so a result remembered by text alone would fail here.
TEST(TextLayoutTest, TheSameTextLaidOutOtherwiseIsMeasuredAgain) {
    const FontPtr small = Font::fontWithName("HelveticaNeue", 12);
    const FontPtr large = Font::fontWithName("HelveticaNeue", 24);
    const TextMetrics narrow = TextLayout::measure(kLong, small, 100);
    const TextMetrics wide = TextLayout::measure(kLong, small, 2000);
    EXPECT_GT(narrow.lineCount, 3);
    EXPECT_EQ(wide.lineCount, 1);
    EXPECT_GT(TextLayout::measure(kLong, large, 2000).size.height, wide.size.height);
    EXPECT_EQ(TextLayout::measure(kLong, small, 100, 2, LineBreakMode::ByTruncatingTail).lineCount, 2);
    AttributedString bold;
    TextAttributes boldFont;
    boldFont.font = Font::fontWithName("HelveticaNeue-Bold", 12);
    bold.append(kLong, boldFont);
    TextLayoutOptions options;
    options.font = small;
    EXPECT_GT(TextLayout::measure(bold, options).size.width, TextLayout::measure(kLong, small).size.width);

    // Many other texts later, the first is still measured as before.
    for (int i = 0; i < 600; ++i) (void)TextLayout::measure(std::to_string(i), small, 100);
    const TextMetrics again = TextLayout::measure(kLong, small, 100);
    EXPECT_EQ(again.lines, narrow.lines);
    EXPECT_EQ(again.size, narrow.size);
}

TEST(TextLayoutTest, ParagraphSpacingSeparatesParagraphsNotWrappedLines) {
    const FontPtr font = Font::fontWithName("HelveticaNeue", 12);
    TextLayoutOptions options;
    options.font = font;
    options.width = 120;
    TextAttributes spaced;
    spaced.paragraphSpacing = 18;
    // The second paragraph wraps: its lines stay together.
    const std::string text = "First\n" + kLong;
    const TextMetrics plain = TextLayout::measure(AttributedString(text), options);
    const TextMetrics apart = TextLayout::measure(AttributedString(text, spaced), options);
    ASSERT_GT(plain.lineCount, 2);
    EXPECT_EQ(apart.lines, plain.lines);
    // The 18 is added once, at the single line feed, however many lines the second paragraph wraps
    // into. A text of one paragraph gains nothing, as the next check shows.
    EXPECT_DOUBLE_EQ(apart.size.height, plain.size.height + 18);
    EXPECT_DOUBLE_EQ(TextLayout::measure(AttributedString(kLong, spaced), options).size.height,
                     TextLayout::measure(AttributedString(kLong), options).size.height);
    // Only the lines that fit with the spacing count as visible.
    EXPECT_EQ(TextLayout::visibleLength(AttributedString(text, spaced), options, plain.size.height / plain.lineCount * 2),
              std::string("First\n").size());
}

TEST(TextLayoutTest, LineFragmentsCountUTF16UnitsAndSpacingSeparatesWrappedLines) {
    TextLayoutOptions options;
    options.font = Font::systemFontOfSize(16);
    options.width = 80;
    const AttributedString text("one two three four five \xF0\x9F\x8E\xB5");
    const auto tight = TextLayout::lineFragments(text, options);
    options.lineSpacing = 6;
    const auto spaced = TextLayout::lineFragments(text, options);
    ASSERT_GE(tight.size(), 2u);
    ASSERT_EQ(spaced.size(), tight.size());
    // Every unit belongs to one line, the emoji counting two.
    std::size_t units = 0;
    for (const auto& line : spaced) {
        // A line starts where the lengths before it end, so the spaces at the wraps are counted in
        // a line as well.
        EXPECT_EQ(line.location, units);
        units += line.length;
    }
    // The words and their spaces make 24 units and the emoji a surrogate pair, giving 26; the
    // UTF-8 string is 28 bytes long.
    EXPECT_EQ(units, 26u);
    EXPECT_NEAR(spaced[1].usedRect.y() - tight[1].usedRect.y(), 6, 0.5);
    // The height ends at the bottom of the last line, so no line spacing is added after it.
    EXPECT_NEAR(TextLayout::measure(text, options).size.height - spaced.back().usedRect.maxY(), 0, 0.5);
    EXPECT_TRUE(TextLayout::lineFragments(AttributedString(), options).empty());
}
