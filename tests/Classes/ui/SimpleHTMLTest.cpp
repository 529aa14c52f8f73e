/*
 * Turns small HTML fragments into attributed strings and checks the runs, fonts and colours that
 * result. Text without tags, and markup that cannot be parsed, comes back unchanged as one run in
 * the base font, which expectPlain verifies. Two further tests cover a font measurement and the
 * user log, whose lines reach both an observer and a file.
 */
#include "Classes/ui/NSString+VQ_HTML.h"

#include "Classes/ui/DebugLog.h"
#include "Classes/ui/LoggingManager.h"
#include "Classes/ui/UIFont+VQFAdditions.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>

using platform::AttributedString;
using platform::Font;
using platform::TextRun;

namespace {

const platform::FontPtr kHTMLBaseFont = Font::fontWithName("HelveticaNeue", 18);

void expectPlain(const AttributedString& result, const std::string& text) {
    // The assertion stops only this helper, before runs()[0] is read; the calling test carries on.
    ASSERT_EQ(result.runs().size(), 1u) << text;
    EXPECT_EQ(result.string(), text);
    EXPECT_EQ(result.runs()[0].attributes.font, kHTMLBaseFont);
}

} // namespace

TEST(SimpleHTMLTest, TextWithoutTagsIsOneRunInTheBaseFont) {
    expectPlain(vq_attributedStringFromSimpleHTMLWithBaseFont("Plain & simple", kHTMLBaseFont), "Plain & simple");
}

TEST(SimpleHTMLTest, TagsBecomeAttributes) {
    AttributedString result = vq_attributedStringFromSimpleHTMLWithBaseFont("one <b>two</b> three", kHTMLBaseFont);
    ASSERT_EQ(result.runs().size(), 3u);
    // Once a string has tags, the text outside them carries no attributes at all, not even the
    // base font. Only a string that falls back to plain text gets the base font on its run.
    EXPECT_TRUE(result.runs()[0].attributes.empty());
    EXPECT_EQ(result.runs()[1].text, "two");
    EXPECT_EQ(result.runs()[1].attributes.font->description(), "HelveticaNeue-Bold 18");
    EXPECT_TRUE(result.runs()[2].attributes.empty());

    struct Case {
        const char* html;
        const char* font; // expected font of the text "x", or "" for none
    } cases[] = {
        {"<small>x</small>", "HelveticaNeue 12"},
        {"<big>x</big>", "HelveticaNeue 21.6"},
        {"<big><b>x</b></big>", "HelveticaNeue-Bold 18"}, // the inner font wins
        {"<b><big>x</big></b>", "HelveticaNeue 21.6"},
        {"<font size=\"20\" weight=\"medium\">x</font>", "HelveticaNeue-Medium 20"},
        {"<font size=\"20.7\">x</font>", "HelveticaNeue 20"},
        {"<font>x</font>", "HelveticaNeue 18"},
        {"<font face=\"x\" size=\"0\">x</font>", ""}, // no font of size 0: left out
        {"<B>x</B>", ""},                             // names are case-sensitive
        {"<p>x</p>", ""},
    };
    // Fonts are derived from the base of 18, as <big> shows: 18 * 1.2 = 21.6. Nested font tags do
    // not combine: <b> inside <big> starts again from the base and gives bold 18. A fractional
    // size is cut, so 20.7 becomes 20, and a missing size means 18.
    for (const Case& c : cases) {
        AttributedString r = vq_attributedStringFromSimpleHTMLWithBaseFont(c.html, kHTMLBaseFont);
        ASSERT_EQ(r.string(), "x") << c.html;
        const auto& font = r.runs()[0].attributes.font;
        EXPECT_EQ(font ? font->description() : "", c.font) << c.html;
    }
}

TEST(SimpleHTMLTest, FontColourUnderlineAndSuperscript) {
    AttributedString r = vq_attributedStringFromSimpleHTMLWithBaseFont(
        "<font color=\"#FB9834\" size=\"20\" weight=\"medium\"><u>a<sup>2</sup></u></font><font color=\"zz\">b</font>",
        Font::fontWithName("HelveticaNeue-Bold", 14));
    ASSERT_EQ(r.runs().size(), 3u);
    const auto& a = r.runs()[0].attributes;
    // The tag's weight and size replace the bold 14 of the base font instead of adding to it.
    EXPECT_EQ(a.font->description(), "HelveticaNeue-Medium 20");
    EXPECT_EQ(a.foregroundColor->description(), "#FB9834FF");
    EXPECT_EQ(a.underlineStyle, 1);
    EXPECT_FALSE(a.superscript);
    // Attributes other than the font add up through the nesting: the "2" is superscript and still
    // has the underline of the enclosing <u>.
    EXPECT_EQ(r.runs()[1].attributes.superscript, 1);
    EXPECT_EQ(r.runs()[1].attributes.underlineStyle, 1);
    EXPECT_FALSE(r.runs()[2].attributes.foregroundColor); // unreadable colour: none
}

TEST(SimpleHTMLTest, EntitiesAndBadMarkup) {
    AttributedString amp = vq_attributedStringFromSimpleHTMLWithBaseFont("<b>A &amp; B &#233;</b><br/>", kHTMLBaseFont);
    // <br/> adds neither a run nor a line break, so only the bold run remains.
    ASSERT_EQ(amp.runs().size(), 1u);
    EXPECT_EQ(amp.string(), "A & B \u00e9");
    // One error anywhere discards the parse of the whole string, so even the well-formed <b> tags
    // show up as text. &nbsp; fails because XML predefines only amp, lt, gt, quot and apos.
    for (const char* bad : {"<b>no&nbsp;break</b>", "a < b <b>c</b>", "<b>open", "x & <b>y</b>", "<b>x</i>"})
        expectPlain(vq_attributedStringFromSimpleHTMLWithBaseFont(bad, kHTMLBaseFont), bad);
    // Markup cannot reach outside the wrapper or pull in other documents.
    for (const char* hostile : {"</xml><xml>x", "<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><b>&e;</b>"})
        expectPlain(vq_attributedStringFromSimpleHTMLWithBaseFont(hostile, kHTMLBaseFont), hostile);
    // Nesting deeper than any text needs is not followed (each run would merge every open tag).
    for (std::size_t depth : {255u, 100'000u}) {
        std::string deep;
        for (std::size_t i = 0; i < depth; ++i) deep += "<b>x";
        for (std::size_t i = 0; i < depth; ++i) deep += "</b>";
        AttributedString result = vq_attributedStringFromSimpleHTMLWithBaseFont(deep, kHTMLBaseFont);
        if (depth < 256) {
            // The 255 pieces of text have equal attributes, so they are joined into a single run.
            EXPECT_EQ(result.runs().size(), 1u);
            EXPECT_EQ(result.string(), std::string(depth, 'x'));
        } else {
            expectPlain(result, deep);
        }
    }
}

TEST(SimpleHTMLTest, CapGapIsAscenderMinusCapHeight) {
    // The pointer keeps the font alive for the reference taken below.
    platform::FontPtr light = Font::fontWithName("HelveticaNeue-Light", 20);
    const Font& font = *light;
    EXPECT_DOUBLE_EQ(vqf_gapBetweenTopOfCapAndAscender(font), font.ascender() - font.capHeight());
    EXPECT_GT(vqf_gapBetweenTopOfCapAndAscender(font), 0);
}

TEST(SimpleHTMLTest, UserLogHandsOverOneFormattedLine) {
    platform::TestEnvironment environment;
    std::vector<std::string> lines;
    LoggingManager::setObserverForTesting([&](const std::string& line) { lines.push_back(line); });
    // %@ takes a std::string and %s a C string. 42.25 is exact in binary and lies halfway, so it
    // rounds to the even digit: 42.2.
    DebugLog::userLog("%@ played %d songs (%.1f%%) at %s", std::string("Ann"), 3, 42.25, "noon");
    // A specifier without an argument prints as nothing.
    DebugLog::userLog("no arguments %d");
    // The observer holds a reference to lines, so it is removed before that vector goes out of
    // scope. The log file can still be read afterwards.
    LoggingManager::resetForTesting();
    EXPECT_EQ(lines, (std::vector<std::string>{"Ann played 3 songs (42.2%) at noon", "no arguments "}));
    std::ifstream file(LoggingManager::userLogPath());
    std::string first;
    std::getline(file, first);
    EXPECT_EQ(first, "Ann played 3 songs (42.2%) at noon");
}
