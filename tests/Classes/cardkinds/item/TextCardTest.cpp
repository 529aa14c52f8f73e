/*
 * Tests the text card's content and the two text rows, without a page. Content is built by
 * textCard(), which feeds in XML attributes, then a link and, if wanted, a style dictionary, just
 * as separate parsed objects would arrive. From there the tests follow the colour, height,
 * subtitle font and markup, and check what survives an update and an archive. The row tests
 * measure heights and cut long text to the screen.
 */
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/cardkinds/CardKindsInstaller.h"
#include "Classes/cardkinds/item/VQFTextCardContentDataSource.h"
#include "Classes/cardkinds/pages/VQUTwoLineQuotedTextRow.h"
#include "Classes/cards/VQFCardContentDataSourceRegistry.h"
#include "Classes/cards/VQFDataObject.h"
#include "Classes/cards/VQUTextCardRow.h"
#include "Classes/ui/UIColor+VQF.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/system/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

namespace text_card_test {

platform::Dictionary attrs(std::initializer_list<std::pair<const char*, const char*>> pairs) {
    platform::Dictionary out;
    for (const auto& [key, value] : pairs) out[key] = platform::Value(value);
    return out;
}

// Wraps a parsed object with its type, since the content chooses by the type whether it takes the
// object as a link or as a style. The two must therefore agree.
std::shared_ptr<VQFDataObject> dataObject(VQFDataObjectDataType type, VQFPageObject object) {
    auto d = VQFDataObject::initWithXMLAttributes({});
    d->setParsedDataType(type);
    d->setParsedDataObject(std::move(object));
    return d;
}

// Builds a text card's content in up to three steps: attributes, link, style. Title and subtitle
// must not be null, because both become attribute values.
std::shared_ptr<VQFTextCardContentDataSource> textCard(const platform::Dictionary& attributes, const char* title,
                                                       const char* subtitle, const platform::Dictionary& style = {}) {
    auto content = std::make_shared<VQFTextCardContentDataSource>();
    content->initWithXMLAttributes(attributes);
    content->setParsedDataObject(dataObject(VQFDataObjectDataTypeExternalLinks,
                                            std::static_pointer_cast<platform::Archivable>(PeravoExternalLink::initWithAttributes(
                                                attrs({{"title", title}, {"subtitle", subtitle}})))));
    // The style arrives as a second parsed object and does not displace the link set before it. An
    // empty one is not sent at all, so the content keeps its defaults.
    if (!style.empty()) content->setParsedDataObject(dataObject(VQFDataObjectDataTypeDictionary, style));
    return content;
}

// Writes a colour as six hex digits for easy comparison, or "none" for a null pointer. Alpha is
// left out, so two colours that differ only in alpha look equal.
std::string hexOf(const platform::ColorPtr& color) {
    if (!color) return "none";
    const auto c = color->rgba();
    char text[8];
    // Adding 0.5 rounds to the nearest step before the cut to int. FB is 251, and 251 / 255 * 255
    // may come out just below 251, which would otherwise print as FA.
    std::snprintf(text, sizeof text, "%02X%02X%02X", int(c.red * 255 + 0.5), int(c.green * 255 + 0.5), int(c.blue * 255 + 0.5));
    return text;
}

class TextCardTest : public ::testing::Test {
protected:
    // gtest makes a new fixture for each test, so the environment is set up before the body runs
    // and goes away after it.
    platform::TestEnvironment env;
};

TEST_F(TextCardTest, CardAttributesGiveColourHeightAndLink) {
    CardKindsInstaller::install(); // as the launch does: every card kind registers its content
    auto hashed = textCard(attrs({{"type", "text_card"}, {"text_color", "#FB9834"}, {"height", "40"}}), "Title", "Sub");
    auto bare = textCard(attrs({{"type", "text_card"}, {"text_color", "FB9834"}}), "Title", "Sub");
    EXPECT_EQ(hexOf(hashed->textColor()), "FB9834");
    EXPECT_EQ(hexOf(bare->textColor()), "FB9834");
    EXPECT_EQ(hashed->height(), 40u);
    // A card without a height attribute reports 0, which differs from the 40 read from the
    // attribute above.
    EXPECT_EQ(bare->height(), 0u);
    EXPECT_EQ(textCard({}, "T", "S")->textColor(), nullptr);
    // Text that is no colour gives a null pointer, the same as a missing attribute, so callers
    // have one case to handle and not two.
    EXPECT_EQ(textCard(attrs({{"text_color", "nonsense"}}), "T", "S")->textColor(), nullptr);
    EXPECT_EQ(hashed->externalLink()->title(), "Title");

    // The registry makes this class for the text card type.
    auto made = VQFCardContentDataSourceRegistry::makeWithClassName(VQFTextCardContentDataSource::kClassName);
    EXPECT_TRUE(std::dynamic_pointer_cast<VQFTextCardContentDataSource>(made));

    // An update brings the other's link only.
    auto other = textCard(attrs({{"text_color", "000000"}, {"height", "90"}}), "New", "Newer");
    // The other content differs in colour and height too, 000000 and 90, so the checks below would
    // notice if more than the link were taken over.
    hashed->updateWithDataSourceObject(other);
    EXPECT_EQ(hashed->externalLink()->title(), "New");
    EXPECT_EQ(hexOf(hashed->textColor()), "FB9834");
    EXPECT_EQ(hashed->height(), 40u);
}

TEST_F(TextCardTest, ArchiveKeepsColourAndLinkOnly) {
    // The content gets a height and a subtitle size on purpose: both are set before archiving, so
    // finding them at their defaults afterwards proves that they were not stored.
    auto content = textCard(attrs({{"type", "text_card"}, {"text_color", "#FB9834"}, {"height", "40"}}), "Title", "Sub",
                            attrs({{"subtitle_text_size", "18"}}));
    content->setTitle("Card");
    // The list names the classes the unarchiver may create. It has to cover the objects nested in
    // the content as well, not just the content itself.
    auto decoded = platform::KeyedUnarchiver::unarchiveObject(
        platform::KeyedArchiver::archivedData(platform::ArchiveNode(std::static_pointer_cast<platform::Archivable>(content))),
        {VQFTextCardContentDataSource::kClassName, PeravoExternalLink::kClassName, "VQFCardAppearanceDataSource"});
    ASSERT_TRUE(decoded.ok());
    auto back = std::dynamic_pointer_cast<VQFTextCardContentDataSource>(*decoded);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->title(), "Card");
    EXPECT_EQ(hexOf(back->textColor()), "FB9834");
    ASSERT_TRUE(back->externalLink());
    EXPECT_EQ(back->externalLink()->subtitle(), "Sub");
    EXPECT_EQ(back->height(), 0u);
    EXPECT_TRUE(back->subtitleAttributes().empty());
}

// Size and style fall back separately. A size that is missing, empty, zero or no number becomes
// 12, and a style that is missing, empty or unknown becomes Light. So "20" with "unknown" still
// gives Light 20, and "abc" with "regular" gives the regular font at 12.
TEST_F(TextCardTest, StyleDictionaryPicksTheSubtitleFont) {
    const auto d = VQUTextCardRow::subtitleDefaultFont();
    ASSERT_TRUE(d);
    struct Case {
        const char* size;
        const char* style;
        std::string font;
    };
    const Case cases[] = {
        {nullptr, nullptr, "HelveticaNeue-Light 12"},
        {"", "", "HelveticaNeue-Light 12"},
        {nullptr, "bold", "HelveticaNeue-Bold 12"},
        {"18", nullptr, "HelveticaNeue-Light 18"},
        {"0", "light", "HelveticaNeue-Light 12"},
        {"14", "light", "HelveticaNeue-Light 14"},
        {"abc", "regular", "HelveticaNeue 12"},
        {nullptr, "italic", "HelveticaNeue-Italic 12"},
        {nullptr, "condensed-bold", "HelveticaNeue-CondensedBold 12"},
        {"20", "unknown", "HelveticaNeue-Light 20"},
    };
    for (const auto& c : cases) {
        platform::Dictionary style;
        // A null pointer leaves the key out, while an empty string stores an empty value. The
        // first two cases use this to cover both ways of having no setting.
        if (c.size) style["subtitle_text_size"] = platform::Value(c.size);
        if (c.style) style["subtitle_text_style"] = platform::Value(c.style);
        auto content = textCard({}, "T", "S", style);
        const auto font = content->subtitleBaseFont();
        ASSERT_TRUE(font);
        // All cases share this line, so the size and style are added to the message to tell which
        // one failed.
        EXPECT_EQ(font->description(), c.font) << (c.size ? c.size : "-") << " " << (c.style ? c.style : "-");
    }
}

// The tags vanish from both strings, but in the subtitle each run ends up in the card's base font.
// Bold and big therefore have no effect there, while the underline, which is not part of the font,
// stays.
TEST_F(TextCardTest, SubtitleMarkupKeepsTheBaseFontButNotItsOtherAttributes) {
    auto content =
        textCard({}, "A <b>bold</b> title", "plain <big><b>loud</b></big> <u>under</u>", attrs({{"subtitle_text_size", "14"}}));
    const auto& title = content->externalLinkTitle();
    EXPECT_EQ(title.string(), "A bold title");
    // Held by reference and not copied, because the last check compares addresses.
    const auto& subtitle = content->externalLinkSubtitle();
    EXPECT_EQ(subtitle.string(), "plain loud under");
    bool underlined = false;
    for (const auto& run : subtitle.runs()) {
        ASSERT_TRUE(run.attributes.font);
        EXPECT_EQ(run.attributes.font->description(), "HelveticaNeue-Light 14") << run.text;
        // Only the run whose text is exactly "under" is looked at, so the flag also stays false if
        // the underlined word is not a run of its own.
        if (run.text == "under") underlined = run.attributes.underlineStyle == 1;
    }
    EXPECT_TRUE(underlined);
    // Made once: the same object on later requests.
    EXPECT_EQ(&content->externalLinkSubtitle(), &subtitle);
}

TEST_F(TextCardTest, TextRowHeightAndColour) {
    const platform::AttributedString title("Title");
    const platform::AttributedString shortText("One line");
    std::string words;
    // Sixty words of six characters give 360 characters, enough to need several lines at a width
    // of 375.
    for (int i = 0; i < 60; ++i) words += "lyric ";
    const platform::AttributedString longText(words);
    const double one = VQUTextCardRow::rowHeightWithTitle(title, shortText, 375);
    const double many = VQUTextCardRow::rowHeightWithTitle(title, longText, 375);
    // A height equal to its own floor is a whole number of points.
    EXPECT_EQ(one, std::floor(one));
    // The lower bound counts 18 points and one title line, so the total must exceed it by whatever
    // the subtitle takes.
    EXPECT_GT(one, 18 + VQUTextCardRow::titleDefaultFont()->lineHeight());
    EXPECT_GT(many, one);
    // Narrower rows wrap more.
    EXPECT_GT(VQUTextCardRow::rowHeightWithTitle(title, longText, 200), VQUTextCardRow::rowHeightWithTitle(title, longText, 375));

    auto row = VQUCardRow::create<VQUTextCardRow>("text");
    EXPECT_EQ(hexOf(row->titleLabel()->textColor()), "CCCCCC");
    EXPECT_EQ(hexOf(row->subtitleLabel()->textColor()), "CCCCCC");
    row->setTextColor(vqf_colorFromHexString("FB9834"));
    EXPECT_EQ(hexOf(row->subtitleLabel()->textColor()), "FB9834");
    // A null colour brings the default back and does not leave the last one in place, which
    // matters when a row is used again for a card without a colour.
    row->setTextColor(nullptr);
    EXPECT_EQ(hexOf(row->titleLabel()->textColor()), "CCCCCC");
    row->setFrame({0, 0, 375, 80});
    row->layoutIfNeeded();
    EXPECT_EQ(row->labels()->frame().x(), 12);
    // The labels keep 12 points free on both sides: 375 - 24 = 351.
    EXPECT_EQ(row->labels()->frame().width(), 375 - 24);
}

TEST_F(TextCardTest, QuotedTextFitsTwoLinesOfTheScreenWidth) {
    // No text stays no text: the result is an empty optional, not an empty string or an ellipsis.
    EXPECT_EQ(VQUTwoLineQuotedTextRow::styledDisplayStringForString(std::nullopt), std::nullopt);
    EXPECT_EQ(VQUTwoLineQuotedTextRow::styledDisplayStringForString("A short biography."), "A short biography.");

    std::string longText;
    // The number makes every word different, so a matching prefix can only come from the start of
    // the text.
    for (int i = 0; i < 80; ++i) longText += "word" + std::to_string(i) + " ";
    const auto cut = VQUTwoLineQuotedTextRow::styledDisplayStringForString(longText);
    ASSERT_TRUE(cut);
    ASSERT_GT(cut->size(), 3u);
    EXPECT_EQ(cut->substr(cut->size() - 3), "...");
    // Takes off the three dots to get the part of the text that was kept. The size check above
    // ensures that something is left, so back() below has a character to read.
    const std::string kept = cut->substr(0, cut->size() - 3);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the kept part is a prefix.
    EXPECT_EQ(longText.rfind(kept, 0), 0u) << "a prefix of the text";
    EXPECT_NE(kept.back(), ' ') << "trimmed";
    // The text has 550 characters, ten words of 6 and seventy of 7 with their spaces, so fewer
    // than 275 may remain.
    EXPECT_LT(kept.size(), longText.size() / 2);

    // Blank lines only: nothing left but the ellipsis.
    EXPECT_EQ(VQUTwoLineQuotedTextRow::styledDisplayStringForString(std::string(200, '\n')), "...");

    // A wider screen keeps more, whatever the row's own width.
    platform::Device::setUserInterfaceIdiom(platform::UserInterfaceIdiom::Pad);
    // The same text is cut again after the change of device, so the result follows the screen at
    // the time of the call.
    const auto wide = VQUTwoLineQuotedTextRow::styledDisplayStringForString(longText);
    ASSERT_TRUE(wide);
    EXPECT_GT(wide->size(), cut->size());

    auto row = VQUCardRow::create<VQUTwoLineQuotedTextRow>("quote");
    row->setTitle("Biography");
    row->setSubtitle(longText);
    // The row cuts the subtitle itself when it is set. It was given the whole text and has no
    // frame yet, but shows the same string as the static method.
    EXPECT_EQ(row->subtitleLabel()->text(), *wide);
    EXPECT_EQ(hexOf(row->titleLabel()->textColor()), "CCCCCC");
    const double h = VQUTwoLineQuotedTextRow::rowHeightWithTitle("Biography", *wide, 375);
    EXPECT_EQ(h, std::floor(h));
    // Doubling the text must not make the row lower. The added 1 turns the strict comparison into
    // one that also accepts equal whole heights, as when both texts fill the same number of lines.
    EXPECT_LT(h, VQUTwoLineQuotedTextRow::rowHeightWithTitle("Biography", longText + longText, 375) + 1);
}

} // namespace text_card_test
