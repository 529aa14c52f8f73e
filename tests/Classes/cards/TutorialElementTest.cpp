/*
 * Checks how tutorial elements and styled strings read their XML attributes. Most tests pass an
 * attribute dictionary straight to the initializer, while one parses a whole page to see tutorials
 * stored as shared objects. Colours are compared through helpers that turn a missing colour into
 * values no real one has.
 */
#include "Classes/Model/VQFString.h"
#include "Classes/cards/VQFDataObject.h"
#include "Classes/cards/VQFPageContentDataSource.h"
#include "Classes/cards/VQFTutorial.h"
#include "ParsedCards.h"

#include <gtest/gtest.h>

namespace {

// Values go in as strings, as XML attributes would, so numbers and flags are converted by the code
// under test. If a key is repeated, the last value wins.
platform::Dictionary tutorialAttributes(std::initializer_list<std::pair<const char*, const char*>> pairs) {
    platform::Dictionary attributes;
    for (const auto& [key, value] : pairs) attributes[key] = platform::Value(std::string(value));
    return attributes;
}

// A missing colour gives -1 in each channel, outside the 0 to 1 range, so it can't pass for black
// or another real colour.
platform::Color::RGBA tutorialRgbaOf(const platform::ColorPtr& color) {
    return color ? color->rgba() : platform::Color::RGBA{-1, -1, -1, -1};
}

// Two missing colours compare equal, so a caller that expects a colour has to check its presence
// first, as the test of the texts and colours does.
bool tutorialSameColor(const platform::ColorPtr& a, const platform::ColorPtr& b) {
    const auto x = tutorialRgbaOf(a), y = tutorialRgbaOf(b);
    return x.red == y.red && x.green == y.green && x.blue == y.blue && x.alpha == y.alpha;
}

} // namespace

TEST(TutorialElementTest, AnElementWithoutAttributesHasNoFields) {
    // The plain initializer and an empty dictionary must give the same result: each field absent,
    // not an empty text or a zero.
    for (const auto& tutorial : {VQFTutorial::init(), VQFTutorial::initWithXMLAttributes({})}) {
        EXPECT_FALSE(tutorial->title());
        EXPECT_FALSE(tutorial->subtitle());
        EXPECT_FALSE(tutorial->ctaText());
        EXPECT_FALSE(tutorial->titleColor());
        EXPECT_FALSE(tutorial->subtitleColor());
        EXPECT_FALSE(tutorial->ctaColor());
        EXPECT_FALSE(tutorial->backgroundColor());
        EXPECT_FALSE(tutorial->frequency());
    }
}

TEST(TutorialElementTest, TextsColoursAndFrequencyAreRead) {
    auto tutorial = VQFTutorial::initWithXMLAttributes(tutorialAttributes({{"title", "Say it"},
                                                                           {"subtitle", "Then listen"},
                                                                           {"cta", "Got it"},
                                                                           {"title_color", "#fb6134"},
                                                                           {"subtitle_color", "fb6134"},
                                                                           {"cta_color", "nonsense"},
                                                                           {"background_color", "151515"},
                                                                           {"num", "3"}}));
    EXPECT_EQ(tutorial->title(), "Say it");
    EXPECT_EQ(tutorial->subtitle(), "Then listen");
    EXPECT_EQ(tutorial->ctaText(), "Got it");
    ASSERT_TRUE(tutorial->titleColor());
    EXPECT_TRUE(tutorialSameColor(tutorial->titleColor(), tutorial->subtitleColor())) << "a leading # is dropped";
    // Channels are the hexadecimal byte divided by 255: fb is 251, which gives about 0.984.
    EXPECT_NEAR(tutorialRgbaOf(tutorial->titleColor()).red, 0xfb / 255.0, 1e-9);
    EXPECT_FALSE(tutorial->ctaColor()) << "a text that is no colour gives none";
    EXPECT_TRUE(tutorial->backgroundColor());
    EXPECT_EQ(tutorial->frequency(), 3u);
}

// Leading space is skipped and reading stops at the first character that is no digit, so " 12
// times" gives 12. Text without digits gives 0, not an absent value; a negative number gives an
// absent value, and one too large for 64 bits is capped at the maximum.
TEST(TutorialElementTest, FrequencyReadsLeadingDigits) {
    struct Case {
        const char* num;
        std::optional<std::uint64_t> frequency;
    };
    for (const Case& c : {Case{"3", 3}, Case{" 12 times", 12}, Case{"x", 0}, Case{"", 0}, Case{"-2", std::nullopt},
                          Case{"99999999999999999999999", UINT64_MAX}}) {
        EXPECT_EQ(VQFTutorial::initWithXMLAttributes(tutorialAttributes({{"num", c.num}}))->frequency(), c.frequency) << c.num;
    }
}

// A data object without a name is shared under its type instead, and an empty tutorial element
// still makes an object.
TEST(TutorialElementTest, PageXMLSharesATutorialUnderItsName) {
    auto parsed = parsedCardContents(R"(<page><data_objects>
        <data_object name="coach"><tutorial title="Tap" num="2"/></data_object>
        <data_object type="by_type"><tutorial/></data_object>
      </data_objects></page>)");
    auto tutorial = VQFPageObjectAs<VQFTutorial>(parsed.page->sharedObjectForKey("coach"));
    ASSERT_TRUE(tutorial);
    EXPECT_EQ(tutorial->title(), "Tap");
    EXPECT_EQ(tutorial->frequency(), 2u);
    EXPECT_TRUE(VQFPageObjectAs<VQFTutorial>(parsed.page->sharedObjectForKey("by_type")));
}

TEST(TutorialElementTest, StyledStringsReadTheirAttributes) {
    struct Case {
        platform::Dictionary attributes;
        std::optional<std::string> text;
        VQFStringTextStyle style;
        bool followUp;
        // The expected red channel: 1 for #ff0000 and for the white default, 0 for 000000. A
        // missing colour would read as -1 and fail.
        double red;
    };
    // The follow_up flag ignores letter case, so "TRUE" counts as true, while "no" or a missing
    // attribute is false. Styles are stricter: "Regular" is known and "regular" is not, just as
    // "italic" is known and "Italic" is not. An unknown style leaves the other attributes
    // unaffected.
    const Case cases[] = {
        {tutorialAttributes({{"text", "One"}, {"text_color", "#ff0000"}, {"text_style", "condensed-bold"}}), "One",
         VQFStringTextStyleCondensedBold, false, 1},
        {tutorialAttributes({{"text", "Two"}, {"follow_up", "true"}, {"text_style", "italic"}}), "Two", VQFStringTextStyleItalic,
         true, 1},
        {tutorialAttributes({{"text_style", "Regular"}, {"text_color", "000000"}}), std::nullopt, VQFStringTextStyleRegular,
         false, 0},
        // The words are compared exactly: another letter case is no style.
        {tutorialAttributes({{"text_style", "regular"}, {"follow_up", "TRUE"}}), std::nullopt, VQFStringTextStyleUnknown, true,
         1},
        {tutorialAttributes({{"text_style", "Italic"}, {"follow_up", "no"}}), std::nullopt, VQFStringTextStyleUnknown, false, 1},
        {tutorialAttributes({{"text_style", "bold"}, {"text_color", "zz"}}), std::nullopt, VQFStringTextStyleUnknown, false, 1},
    };
    for (const Case& c : cases) {
        auto string = VQFString::initWithXMLAttributes(c.attributes);
        EXPECT_EQ(string->text(), c.text);
        EXPECT_EQ(string->textStyle(), c.style);
        EXPECT_EQ(string->followUp(), c.followUp);
        EXPECT_EQ(tutorialRgbaOf(string->textColor()).red, c.red) << "white when the colour is absent or unreadable";
    }
}
