// The appearance roles against a table written by hand from the design tables, row for row
// (face and size, or colour text, then the roles that share it). The generated role list is
// made from resources/AppearanceRoles.txt; this table is not, so a slip in either shows here.
#include "Classes/ui/VQUIAppearanceFactory.h"

#include "Classes/ui/VQUIAppearanceRoleTable.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One font with all the roles that share it, so a single row can answer to several generated ones,
// such as the five roles at HelveticaNeue 15.
struct FontRow {
    const char* face;
    const char* fallbackFace; // nullptr when none
    int size;
    const char* roles; // separated by spaces
};

// One row for each spelling and not for each colour: 151515 and 151515ff are kept apart because
// the generated text is compared as written.
struct ColorRow {
    const char* hex;
    const char* roles;
};

// Holds a single role, unlike the rows above, as the texts are matched one to one by position.
struct TextRow {
    const char* role;
    const char* text;
};

// Neighbouring string literals are joined without anything between them, so a piece that is
// followed by another must end in a space. Without it two names would run together into one that
// the generated list does not have.
const std::vector<FontRow> kFontRows = {
    {"HelveticaNeue", nullptr, 11, "chartUnselectedTabFont"},
    {"HelveticaNeue", nullptr, 12, "cardSystemFontTagLabelRegular cardSystemFontGalleryButton"},
    {"HelveticaNeue", nullptr, 13, "writtenResponseTranscriptionFont introWelcomeViewSourceViewSubtitleFont"},
    {"HelveticaNeue", nullptr, 14,
     "cardSystemFontSocialCardLabel cardSystemFontLocationName cardSystemFontLocationLink micRequestBlockScreenSubtitleFont"},
    {"HelveticaNeue", nullptr, 15,
     "cardSystemFontPageSubtitle signInCreateButtonTitleFont introWelcomeViewSourceViewTitleFont omrListeningFontSubtitleLabel "
     "saySearchListeningFontSubtitleLabel"},
    {"HelveticaNeue", nullptr, 16, "playerTitleItemFont"},
    {"HelveticaNeue", nullptr, 17, "cardSystemFontSystemPageTitle micRequestBlockScreenTitleFont"},
    {"HelveticaNeue-Bold", nullptr, 11, "chartSelectedTabFont"},
    {"HelveticaNeue-Bold", nullptr, 12, "cardSystemFontBumperLabelBold"},
    {"HelveticaNeue-Bold", nullptr, 14, "drawerMenuItemPlayerSongBoldFont"},
    {"HelveticaNeue-Bold", nullptr, 21, "drawerMenuItemBoldFont"},
    {"HelveticaNeue-CondensedBold", "HelveticaNeue", 8, "cardSystemFontTagLabelSuperscript"},
    {"HelveticaNeue-CondensedBold", "HelveticaNeue", 10, "cardSystemFontTagLabel"},
    {"HelveticaNeue-CondensedBold", "HelveticaNeue", 12, "cardSystemFontTagLabelLarge"},
    {"HelveticaNeue-CondensedBold", nullptr, 20, "homePageTutorialTextFont"},
    {"HelveticaNeue-CondensedBold", nullptr, 27, "homePageOMRViewAtBottomTutorialTextFont"},
    {"HelveticaNeue-Light", nullptr, 9, "cardSystemFontListRowDate"},
    {"HelveticaNeue-Light", nullptr, 12,
     "cardSystemFontCardSubtitle cardSystemFontListRowSmallTitle cardSystemFontSideScrollingCellSubtitle "
     "cardSystemFontListRowSubtitle cardSystemFontDetailViewSubtitle cardSystemFontSocialCardContent "
     "cardSystemFontTrackRowArtists cardSystemFontDetailRowSubtitle cardSystemFontSmallSubtitle playerTitleAccessoryFont"},
    {"HelveticaNeue-Light", nullptr, 14,
     "cardSystemFontCardFeedSubtitle cardSystemFontVersefallNormal cardSystemFontVersefallHighlighted cardSystemFontStaticLyrics "
     "cardSystemFontLocationLabel drawerMenuItemPlayerSongFont"},
    {"HelveticaNeue-Light", nullptr, 15, "cardSystemFontPageSubtitleAttribution cardSystemFontListRowTitle"},
    {"HelveticaNeue-Light", nullptr, 16,
     "cardSystemFontCardTitleForListenOnCard cardSystemFontCardSmallTitle cardSystemFontDetailViewContent "
     "cardSystemFontDetailViewContentLink cardSystemFontSmallTitle playerTitleTimeFont"},
    {"HelveticaNeue-Light", nullptr, 17, "cardSystemFontDetailRowOrdinal cardSystemFontDetailRowTitle"},
    {"HelveticaNeue-Light", nullptr, 18, "cardSystemFontCardMediumTitle"},
    {"HelveticaNeue-Light", nullptr, 19, "signInButtonTitleFont introWelcomeSigninButtonFont"},
    {"HelveticaNeue-Light", nullptr, 21, "cardSystemFontCardTitle cardSystemFontDetailViewTitle drawerMenuItemFont"},
    {"HelveticaNeue-Light", nullptr, 24, "cardSystemFontCardFeedTitle"},
    {"HelveticaNeue-Light", "HelveticaNeue", 32, "omrListeningFontTitleLabel"},
    {"HelveticaNeue-LightItalic", nullptr, 12, "cardSystemFontTagLabelItalic"},
    {"HelveticaNeue-Medium", nullptr, 14, "micRequestBlockScreenStepsFont"},
    {"HelveticaNeue-Medium", nullptr, 16, "lyricsFontIPhone"},
    {"HelveticaNeue-Medium", nullptr, 18, "lyricsFontIPad"},
    {"HelveticaNeue-Medium", nullptr, 21, "introWelcomeCreateAccountButtonFont"},
    {"HelveticaNeue-Thin", nullptr, 21, "cardSystemFontPageTitle saySearchListeningFontTitleLabel"},
};

// The case of the digits matters here: the row CCCCCC must stay apart from cccccc, although both
// describe the same colour.
const std::vector<ColorRow> kColorRows = {
    {"151515", "cardSystemColorSearchBarBackground"},
    {"151515ff", "tutorialTextColor"},
    {"222222",
     "homeNavBarTintColor omrListeningColorAdBackground textSearchSearchingColorBackground profileHeaderColorBackground"},
    {"28aae1", "cardSystemColorSocialCardTwitterTabBackground"},
    {"2e2e2e", "homeQuilloBarTintColor"},
    {"333333", "cardSystemColorTagLabelDefault profileHeaderColorTabbedViewBackgroundUnselected"},
    {"363636", "cardSystemColorTrackVerticalDivider"},
    {"3b5998", "cardSystemColorSocialCardFacebookTabBackground"},
    {"3c3c3c", "cardSystemColorSocialCardUnselectedTabBackground"},
    {"404040", "cardSystemColorCardHighlightedBackgroundOpaque cardSystemColorDefaultRowSeparator"},
    {"4c4c4c", "profileHeaderColorTabbedViewDivider"},
    {"66553d", "cardSystemColorVersefallNormal"},
    {"666666", "cardSystemColorNavigationBarTint"},
    {"999999",
     "cardSystemColorPageSubtitleAttribution cardSystemColorCardSponsorTitle cardSystemColorListRowSubtitle "
     "cardSystemColorListRowDate cardSystemColorDetailViewSubtitle cardSystemColorDetailViewContent cardSystemColorLocationLabel "
     "cardSystemColorSocialCardLabel cardSystemColorDetailRowOrdinal cardSystemColorDetailRowSubtitle "
     "drawerColorProfileIconImage homePageLoadingLoadingColorTint profileHeaderFontColorTabbedNormal"},
    {"999999ff", "micRequestBlockScreenSubtitleColor micRequestBlockScreenStepsColor"},
    {"bababa", "cardSystemColorTagBackground cardSystemColorTagLabelBackgroundColorDefault"},
    {"cc9955", "cardSystemColorVersefallHighlighted"},
    {"cccccc",
     "cardSystemColorCardSmallTitle cardSystemColorCardMediumTitle cardSystemColorPageSubtitle cardSystemColorPageTitle "
     "cardSystemColorListRowTitle cardSystemColorListRowSmallTitle cardSystemColorDetailViewTitle cardSystemColorStaticLyrics "
     "cardSystemColorLocationName cardSystemColorSocialCardContent cardSystemColorDetailRowTitle "
     "cardSystemColorNavigationButtonTint profileHeaderFontColorTabbedSelected profileHeaderFontColorMapTitle"},
    {"CCCCCC", "omrListeningColorLabel saySearchListeningColorTitle"},
    {"f89f1e", "cardSystemColorLocationLink"},
    {"fb6134ff", "tutorialTextBackgroundColor"},
    {"fb9a34", "profileHeaderColorSelectedButtonBar"},
    {"fbc234ff", "tutorialTextYellowBackgroundColor"},
    {"ffffff", "cardSystemColorDetailViewContentLink"},
};

// Keep the order of appearance_roles::kTextRoles, since the test pairs the two by index.
const std::vector<TextRow> kTextRows = {
    {"cardSystemColorHexHomeCardBackground", "222222"},
    {"cardSystemColorHexCardTitle", "cccccc"},
    {"cardSystemColorHexCardSubtitle", "999999"},
    {"cardSystemColorHexCardBackgroundTranslucent", "222222FF"},
};

// Splits at runs of white space, so a double or trailing space adds no empty word, and an empty
// text gives an empty list. The text must not be null.
std::vector<std::string> words(const char* text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

std::string lowered(std::string text) {
    // The cast is needed because std::tolower is undefined for negative values other than EOF, and
    // a plain char can be negative.
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Writes a colour as eight lower-case digits in the order red, green, blue, alpha. The expected
// text has to be brought to this form before the two are compared.
std::string rgbaHexOf(const platform::Color& color) {
    platform::Color::RGBA c = color.rgba();
    char text[16];
    // Adding 0.5 rounds to the nearest byte, as the conversion cuts off the fraction: a channel of
    // 0.596 gives 151.98, which would become 151 but with the 0.5 becomes 152. Channels are taken
    // to lie between 0 and 1; a larger one could need more than two digits.
    auto byte = [](double v) { return unsigned(v * 255 + 0.5); };
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x", byte(c.red), byte(c.green), byte(c.blue), byte(c.alpha));
    return text;
}

// GoogleTest makes a new fixture for each test, so env exists before the body runs and lasts until
// after it, around each call to a role.
struct VQUIAppearanceRoleValuesTest : ::testing::Test {
    platform::TestEnvironment env;
};

} // namespace

TEST_F(VQUIAppearanceRoleValuesTest, FontRolesHaveTheFaceAndSizeOfTheirRow) {
    // Points at the rows of kFontRoles without copying them; that list is const and outlives the
    // test.
    std::map<std::string, const appearance_roles::FontRole*> generated;
    for (const auto& role : appearance_roles::kFontRoles) generated[role.name] = &role;
    // A set, so a role written in two rows counts once in the totals at the end.
    std::set<std::string> written;
    for (const FontRow& row : kFontRows) {
        for (const std::string& name : words(row.roles)) {
            SCOPED_TRACE(name);
            written.insert(name);
            auto found = generated.find(name);
            // Has to be an ASSERT: it leaves the test before the end iterator would be
            // dereferenced below.
            ASSERT_NE(found, generated.end()) << "missing from the generated roles";
            const auto& role = *found->second;
            EXPECT_STREQ(role.face, row.face);
            // A null pointer and an empty string differ for EXPECT_STREQ, so both sides are
            // brought to an empty string first.
            EXPECT_STREQ(role.fallbackFace ? role.fallbackFace : "", row.fallbackFace ? row.fallbackFace : "");
            EXPECT_EQ(role.size, row.size);
            platform::FontPtr font = role.role();
            ASSERT_TRUE(font);
            // Holds for rows with a fallback too: the font must come back in the first-choice
            // face, not in the fallback.
            EXPECT_EQ(font->fontName(), row.face);
            EXPECT_EQ(font->pointSize(), row.size);
        }
    }
    // Written as a number so that a role dropped from both lists is still noticed; comparing the
    // two sizes alone would not show it.
    EXPECT_EQ(written.size(), 68u);
    // Each written name was found above, so equal sizes mean that both lists hold the same names.
    EXPECT_EQ(generated.size(), written.size()) << "the generated list has roles the table lacks";
}

TEST_F(VQUIAppearanceRoleValuesTest, ColorRolesHaveTheColourOfTheirRow) {
    std::map<std::string, const appearance_roles::ColorRole*> generated;
    for (const auto& role : appearance_roles::kColorRoles) generated[role.name] = &role;
    std::set<std::string> written;
    for (const ColorRow& row : kColorRows) {
        std::string expected = lowered(row.hex);
        // Six digits carry no alpha, so an opaque one is added: CCCCCC is lowered to cccccc and
        // becomes ccccccff, while 151515ff stays as it is.
        if (expected.size() == 6) expected += "ff";
        for (const std::string& name : words(row.roles)) {
            SCOPED_TRACE(name);
            written.insert(name);
            auto found = generated.find(name);
            ASSERT_NE(found, generated.end()) << "missing from the generated roles";
            // Uses the row's own spelling and not the lowered one, so a change of case or an added
            // ff fails here even if the colour is the same.
            EXPECT_STREQ(found->second->hex, row.hex);
            platform::ColorPtr color = found->second->role();
            ASSERT_TRUE(color);
            EXPECT_EQ(rgbaHexOf(*color), expected);
        }
    }
    EXPECT_EQ(written.size(), 57u);
    EXPECT_EQ(generated.size(), written.size()) << "the generated list has roles the table lacks";
}

TEST_F(VQUIAppearanceRoleValuesTest, TextRolesHaveTheTextOfTheirRow) {
    // Stops the test when the lengths differ, so the loop cannot index past the end of the
    // generated list.
    ASSERT_EQ(appearance_roles::kTextRoles.size(), kTextRows.size());
    for (std::size_t i = 0; i < kTextRows.size(); ++i) {
        SCOPED_TRACE(kTextRows[i].role);
        EXPECT_STREQ(appearance_roles::kTextRoles[i].name, kTextRows[i].role);
        // Calls the function and compares its result exactly, so 222222FF must come back with
        // capital letters.
        EXPECT_EQ(appearance_roles::kTextRoles[i].role(), kTextRows[i].text);
    }
}
