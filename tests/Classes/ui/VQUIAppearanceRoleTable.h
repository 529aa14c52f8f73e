/*
 * Holds lists that pair a role's name with the VQUIAppearanceFactory function behind it, so that a
 * test can walk the roles in a loop. Rows of the first three lists also carry the expected literal
 * values; the two lists of pairs carry a name and a function, and the last list carries names
 * alone. Building the lists calls none of the functions: a font, colour or text is asked for when
 * a caller invokes the stored pointer, which VQUIAppearanceRoleValuesTest does while its
 * TestEnvironment is alive.
 */
#pragma once

// Generated from the appearance tables: every role and, where the table gives one, its value.

#include "Classes/ui/VQUIAppearanceFactory.h"

#include <string>
#include <vector>

namespace appearance_roles {

// A font role with the values its font must have. Rows are filled by position, so the order of the
// fields is part of the format: face and fallbackFace are both text pointers, and swapping them
// would still compile.
struct FontRole {
    // The font test files each row in a map under this name, so it must be unique in the list; a
    // later row of the same name would take the place of the earlier one.
    const char* name;
    // A plain function pointer, so it fits a static member function without parameters and needs
    // no factory object. The test checks that the result is set before it reads the font through
    // it.
    platform::FontPtr (*role)();
    // The full name with its weight, such as HelveticaNeue-Light, not the family alone. The test
    // holds it against the hand-written row, and then holds that row against fontName() of the
    // font.
    const char* face;
    // Compared as text only; no font is requested by this name in the test. The test reads nullptr
    // as an empty string on both sides, so those two count as equal there.
    const char* fallbackFace; // nullptr when none
    // Whole points. The test compares it with the hand-written size, which pointSize() must match
    // in turn, so a role with a fractional size could not be described by this field.
    int size;
};

// A colour role with its hex text. The test checks the two separately: hex must match the
// hand-written row letter for letter, while the colour that role returns is turned back into
// digits and compared in one common form.
struct ColorRole {
    // Must be spelt as in the hand-written table and hold no spaces, because that table lists its
    // roles in one string that is split at white space.
    const char* name;
    // Returns a pointer that the test reads through to get the channels. An empty result ends that
    // test at once, so the roles after it are not checked in that run.
    platform::ColorPtr (*role)();
    // Six digits for red, green and blue, or eight with alpha last; six stand for an alpha of ff.
    // Letter case is kept as given, so cccccc and CCCCCC are one colour but two different texts.
    const char* hex;
};

// For roles that hand out the hex digits themselves and not a colour made from them. A separate
// type is needed because the function pointer has another return type than the one in ColorRole.
struct TextRole {
    // Checked by position and not looked up in a map, so a row that is out of place fails on its
    // name even when its function is right.
    const char* name;
    // Returns the string by value, so the caller owns its copy. The test compares it exactly,
    // without lowering the case or adding an alpha as it does for colours.
    std::string (*role)();
    // The case of the digits is part of the value, and so is the presence of alpha: 222222,
    // 222222ff and 222222FF are three different texts.
    const char* text;
};

// Sorted by face name and then by rising size, so roles that share a font stand together;
// HelveticaNeue 12, for example, has two. The font test looks rows up by name, so this order
// serves the reader only. That test expects 68 distinct names, so adding or removing a role also
// means changing kFontRows and that number. A fallback cannot be worked out from the face: the
// condensed bold rows at 8, 10 and 12 points name one, those at 20 and 27 do not, and among the
// light rows only the one at 32 does.
inline const std::vector<FontRole> kFontRoles = {
    {"chartUnselectedTabFont", &VQUIAppearanceFactory::chartUnselectedTabFont, "HelveticaNeue", nullptr, 11},
    {"cardSystemFontTagLabelRegular", &VQUIAppearanceFactory::cardSystemFontTagLabelRegular, "HelveticaNeue", nullptr, 12},
    {"cardSystemFontGalleryButton", &VQUIAppearanceFactory::cardSystemFontGalleryButton, "HelveticaNeue", nullptr, 12},
    {"writtenResponseTranscriptionFont", &VQUIAppearanceFactory::writtenResponseTranscriptionFont, "HelveticaNeue", nullptr, 13},
    {"introWelcomeViewSourceViewSubtitleFont", &VQUIAppearanceFactory::introWelcomeViewSourceViewSubtitleFont, "HelveticaNeue", nullptr, 13},
    {"cardSystemFontSocialCardLabel", &VQUIAppearanceFactory::cardSystemFontSocialCardLabel, "HelveticaNeue", nullptr, 14},
    {"cardSystemFontLocationName", &VQUIAppearanceFactory::cardSystemFontLocationName, "HelveticaNeue", nullptr, 14},
    {"cardSystemFontLocationLink", &VQUIAppearanceFactory::cardSystemFontLocationLink, "HelveticaNeue", nullptr, 14},
    {"micRequestBlockScreenSubtitleFont", &VQUIAppearanceFactory::micRequestBlockScreenSubtitleFont, "HelveticaNeue", nullptr, 14},
    {"cardSystemFontPageSubtitle", &VQUIAppearanceFactory::cardSystemFontPageSubtitle, "HelveticaNeue", nullptr, 15},
    {"signInCreateButtonTitleFont", &VQUIAppearanceFactory::signInCreateButtonTitleFont, "HelveticaNeue", nullptr, 15},
    {"introWelcomeViewSourceViewTitleFont", &VQUIAppearanceFactory::introWelcomeViewSourceViewTitleFont, "HelveticaNeue", nullptr, 15},
    {"omrListeningFontSubtitleLabel", &VQUIAppearanceFactory::omrListeningFontSubtitleLabel, "HelveticaNeue", nullptr, 15},
    {"saySearchListeningFontSubtitleLabel", &VQUIAppearanceFactory::saySearchListeningFontSubtitleLabel, "HelveticaNeue", nullptr, 15},
    {"playerTitleItemFont", &VQUIAppearanceFactory::playerTitleItemFont, "HelveticaNeue", nullptr, 16},
    {"cardSystemFontSystemPageTitle", &VQUIAppearanceFactory::cardSystemFontSystemPageTitle, "HelveticaNeue", nullptr, 17},
    {"micRequestBlockScreenTitleFont", &VQUIAppearanceFactory::micRequestBlockScreenTitleFont, "HelveticaNeue", nullptr, 17},
    {"chartSelectedTabFont", &VQUIAppearanceFactory::chartSelectedTabFont, "HelveticaNeue-Bold", nullptr, 11},
    {"cardSystemFontBumperLabelBold", &VQUIAppearanceFactory::cardSystemFontBumperLabelBold, "HelveticaNeue-Bold", nullptr, 12},
    {"drawerMenuItemPlayerSongBoldFont", &VQUIAppearanceFactory::drawerMenuItemPlayerSongBoldFont, "HelveticaNeue-Bold", nullptr, 14},
    {"drawerMenuItemBoldFont", &VQUIAppearanceFactory::drawerMenuItemBoldFont, "HelveticaNeue-Bold", nullptr, 21},
    {"cardSystemFontTagLabelSuperscript", &VQUIAppearanceFactory::cardSystemFontTagLabelSuperscript, "HelveticaNeue-CondensedBold", "HelveticaNeue", 8},
    {"cardSystemFontTagLabel", &VQUIAppearanceFactory::cardSystemFontTagLabel, "HelveticaNeue-CondensedBold", "HelveticaNeue", 10},
    {"cardSystemFontTagLabelLarge", &VQUIAppearanceFactory::cardSystemFontTagLabelLarge, "HelveticaNeue-CondensedBold", "HelveticaNeue", 12},
    {"homePageTutorialTextFont", &VQUIAppearanceFactory::homePageTutorialTextFont, "HelveticaNeue-CondensedBold", nullptr, 20},
    {"homePageOMRViewAtBottomTutorialTextFont", &VQUIAppearanceFactory::homePageOMRViewAtBottomTutorialTextFont, "HelveticaNeue-CondensedBold", nullptr, 27},
    {"cardSystemFontListRowDate", &VQUIAppearanceFactory::cardSystemFontListRowDate, "HelveticaNeue-Light", nullptr, 9},
    {"cardSystemFontCardSubtitle", &VQUIAppearanceFactory::cardSystemFontCardSubtitle, "HelveticaNeue-Light", nullptr, 12},
    {"cardSystemFontListRowSmallTitle", &VQUIAppearanceFactory::cardSystemFontListRowSmallTitle, "HelveticaNeue-Light", nullptr, 12},
    {"cardSystemFontSideScrollingCellSubtitle", &VQUIAppearanceFactory::cardSystemFontSideScrollingCellSubtitle, "HelveticaNeue-Light", nullptr, 12},
    {"cardSystemFontListRowSubtitle", &VQUIAppearanceFactory::cardSystemFontListRowSubtitle, "HelveticaNeue-Light", nullptr, 12},
    {"cardSystemFontDetailViewSubtitle", &VQUIAppearanceFactory::cardSystemFontDetailViewSubtitle, "HelveticaNeue-Light", nullptr, 12},
    {"cardSystemFontSocialCardContent", &VQUIAppearanceFactory::cardSystemFontSocialCardContent, "HelveticaNeue-Light", nullptr, 12},
    {"cardSystemFontTrackRowArtists", &VQUIAppearanceFactory::cardSystemFontTrackRowArtists, "HelveticaNeue-Light", nullptr, 12},
    {"cardSystemFontDetailRowSubtitle", &VQUIAppearanceFactory::cardSystemFontDetailRowSubtitle, "HelveticaNeue-Light", nullptr, 12},
    {"cardSystemFontSmallSubtitle", &VQUIAppearanceFactory::cardSystemFontSmallSubtitle, "HelveticaNeue-Light", nullptr, 12},
    {"playerTitleAccessoryFont", &VQUIAppearanceFactory::playerTitleAccessoryFont, "HelveticaNeue-Light", nullptr, 12},
    {"cardSystemFontCardFeedSubtitle", &VQUIAppearanceFactory::cardSystemFontCardFeedSubtitle, "HelveticaNeue-Light", nullptr, 14},
    {"cardSystemFontVersefallNormal", &VQUIAppearanceFactory::cardSystemFontVersefallNormal, "HelveticaNeue-Light", nullptr, 14},
    {"cardSystemFontVersefallHighlighted", &VQUIAppearanceFactory::cardSystemFontVersefallHighlighted, "HelveticaNeue-Light", nullptr, 14},
    {"cardSystemFontStaticLyrics", &VQUIAppearanceFactory::cardSystemFontStaticLyrics, "HelveticaNeue-Light", nullptr, 14},
    {"cardSystemFontLocationLabel", &VQUIAppearanceFactory::cardSystemFontLocationLabel, "HelveticaNeue-Light", nullptr, 14},
    {"drawerMenuItemPlayerSongFont", &VQUIAppearanceFactory::drawerMenuItemPlayerSongFont, "HelveticaNeue-Light", nullptr, 14},
    {"cardSystemFontPageSubtitleAttribution", &VQUIAppearanceFactory::cardSystemFontPageSubtitleAttribution, "HelveticaNeue-Light", nullptr, 15},
    {"cardSystemFontListRowTitle", &VQUIAppearanceFactory::cardSystemFontListRowTitle, "HelveticaNeue-Light", nullptr, 15},
    {"cardSystemFontCardTitleForListenOnCard", &VQUIAppearanceFactory::cardSystemFontCardTitleForListenOnCard, "HelveticaNeue-Light", nullptr, 16},
    {"cardSystemFontCardSmallTitle", &VQUIAppearanceFactory::cardSystemFontCardSmallTitle, "HelveticaNeue-Light", nullptr, 16},
    {"cardSystemFontDetailViewContent", &VQUIAppearanceFactory::cardSystemFontDetailViewContent, "HelveticaNeue-Light", nullptr, 16},
    {"cardSystemFontDetailViewContentLink", &VQUIAppearanceFactory::cardSystemFontDetailViewContentLink, "HelveticaNeue-Light", nullptr, 16},
    {"cardSystemFontSmallTitle", &VQUIAppearanceFactory::cardSystemFontSmallTitle, "HelveticaNeue-Light", nullptr, 16},
    {"playerTitleTimeFont", &VQUIAppearanceFactory::playerTitleTimeFont, "HelveticaNeue-Light", nullptr, 16},
    {"cardSystemFontDetailRowOrdinal", &VQUIAppearanceFactory::cardSystemFontDetailRowOrdinal, "HelveticaNeue-Light", nullptr, 17},
    {"cardSystemFontDetailRowTitle", &VQUIAppearanceFactory::cardSystemFontDetailRowTitle, "HelveticaNeue-Light", nullptr, 17},
    {"cardSystemFontCardMediumTitle", &VQUIAppearanceFactory::cardSystemFontCardMediumTitle, "HelveticaNeue-Light", nullptr, 18},
    {"signInButtonTitleFont", &VQUIAppearanceFactory::signInButtonTitleFont, "HelveticaNeue-Light", nullptr, 19},
    {"introWelcomeSigninButtonFont", &VQUIAppearanceFactory::introWelcomeSigninButtonFont, "HelveticaNeue-Light", nullptr, 19},
    {"cardSystemFontCardTitle", &VQUIAppearanceFactory::cardSystemFontCardTitle, "HelveticaNeue-Light", nullptr, 21},
    {"cardSystemFontDetailViewTitle", &VQUIAppearanceFactory::cardSystemFontDetailViewTitle, "HelveticaNeue-Light", nullptr, 21},
    {"drawerMenuItemFont", &VQUIAppearanceFactory::drawerMenuItemFont, "HelveticaNeue-Light", nullptr, 21},
    {"cardSystemFontCardFeedTitle", &VQUIAppearanceFactory::cardSystemFontCardFeedTitle, "HelveticaNeue-Light", nullptr, 24},
    {"omrListeningFontTitleLabel", &VQUIAppearanceFactory::omrListeningFontTitleLabel, "HelveticaNeue-Light", "HelveticaNeue", 32},
    {"cardSystemFontTagLabelItalic", &VQUIAppearanceFactory::cardSystemFontTagLabelItalic, "HelveticaNeue-LightItalic", nullptr, 12},
    {"micRequestBlockScreenStepsFont", &VQUIAppearanceFactory::micRequestBlockScreenStepsFont, "HelveticaNeue-Medium", nullptr, 14},
    {"lyricsFontIPhone", &VQUIAppearanceFactory::lyricsFontIPhone, "HelveticaNeue-Medium", nullptr, 16},
    {"lyricsFontIPad", &VQUIAppearanceFactory::lyricsFontIPad, "HelveticaNeue-Medium", nullptr, 18},
    {"introWelcomeCreateAccountButtonFont", &VQUIAppearanceFactory::introWelcomeCreateAccountButtonFont, "HelveticaNeue-Medium", nullptr, 21},
    {"cardSystemFontPageTitle", &VQUIAppearanceFactory::cardSystemFontPageTitle, "HelveticaNeue-Thin", nullptr, 21},
    {"saySearchListeningFontTitleLabel", &VQUIAppearanceFactory::saySearchListeningFontTitleLabel, "HelveticaNeue-Thin", nullptr, 21},
};

// Sorted by hex text without regard to case, which puts cccccc next to CCCCCC. Texts that mean the
// same colour, such as 999999 and 999999ff, must not be merged into one spelling, because the test
// compares hex as written with kColorRows before it looks at the colour itself. It expects 57
// distinct names, so a role added here also needs a place in that table and a new count. Similar
// names can sit in different lists: cardSystemColorCardSmallTitle is here with a value, while
// cardSystemColorCardTitle is in kOtherColorRoles without one.
inline const std::vector<ColorRole> kColorRoles = {
    {"cardSystemColorSearchBarBackground", &VQUIAppearanceFactory::cardSystemColorSearchBarBackground, "151515"},
    {"tutorialTextColor", &VQUIAppearanceFactory::tutorialTextColor, "151515ff"},
    {"homeNavBarTintColor", &VQUIAppearanceFactory::homeNavBarTintColor, "222222"},
    {"omrListeningColorAdBackground", &VQUIAppearanceFactory::omrListeningColorAdBackground, "222222"},
    {"textSearchSearchingColorBackground", &VQUIAppearanceFactory::textSearchSearchingColorBackground, "222222"},
    {"profileHeaderColorBackground", &VQUIAppearanceFactory::profileHeaderColorBackground, "222222"},
    {"cardSystemColorSocialCardTwitterTabBackground", &VQUIAppearanceFactory::cardSystemColorSocialCardTwitterTabBackground, "28aae1"},
    {"homeQuilloBarTintColor", &VQUIAppearanceFactory::homeQuilloBarTintColor, "2e2e2e"},
    {"cardSystemColorTagLabelDefault", &VQUIAppearanceFactory::cardSystemColorTagLabelDefault, "333333"},
    {"profileHeaderColorTabbedViewBackgroundUnselected", &VQUIAppearanceFactory::profileHeaderColorTabbedViewBackgroundUnselected, "333333"},
    {"cardSystemColorTrackVerticalDivider", &VQUIAppearanceFactory::cardSystemColorTrackVerticalDivider, "363636"},
    {"cardSystemColorSocialCardFacebookTabBackground", &VQUIAppearanceFactory::cardSystemColorSocialCardFacebookTabBackground, "3b5998"},
    {"cardSystemColorSocialCardUnselectedTabBackground", &VQUIAppearanceFactory::cardSystemColorSocialCardUnselectedTabBackground, "3c3c3c"},
    {"cardSystemColorCardHighlightedBackgroundOpaque", &VQUIAppearanceFactory::cardSystemColorCardHighlightedBackgroundOpaque, "404040"},
    {"cardSystemColorDefaultRowSeparator", &VQUIAppearanceFactory::cardSystemColorDefaultRowSeparator, "404040"},
    {"profileHeaderColorTabbedViewDivider", &VQUIAppearanceFactory::profileHeaderColorTabbedViewDivider, "4c4c4c"},
    {"cardSystemColorVersefallNormal", &VQUIAppearanceFactory::cardSystemColorVersefallNormal, "66553d"},
    {"cardSystemColorNavigationBarTint", &VQUIAppearanceFactory::cardSystemColorNavigationBarTint, "666666"},
    {"cardSystemColorPageSubtitleAttribution", &VQUIAppearanceFactory::cardSystemColorPageSubtitleAttribution, "999999"},
    {"cardSystemColorCardSponsorTitle", &VQUIAppearanceFactory::cardSystemColorCardSponsorTitle, "999999"},
    {"cardSystemColorListRowSubtitle", &VQUIAppearanceFactory::cardSystemColorListRowSubtitle, "999999"},
    {"cardSystemColorListRowDate", &VQUIAppearanceFactory::cardSystemColorListRowDate, "999999"},
    {"cardSystemColorDetailViewSubtitle", &VQUIAppearanceFactory::cardSystemColorDetailViewSubtitle, "999999"},
    {"cardSystemColorDetailViewContent", &VQUIAppearanceFactory::cardSystemColorDetailViewContent, "999999"},
    {"cardSystemColorLocationLabel", &VQUIAppearanceFactory::cardSystemColorLocationLabel, "999999"},
    {"cardSystemColorSocialCardLabel", &VQUIAppearanceFactory::cardSystemColorSocialCardLabel, "999999"},
    {"cardSystemColorDetailRowOrdinal", &VQUIAppearanceFactory::cardSystemColorDetailRowOrdinal, "999999"},
    {"cardSystemColorDetailRowSubtitle", &VQUIAppearanceFactory::cardSystemColorDetailRowSubtitle, "999999"},
    {"drawerColorProfileIconImage", &VQUIAppearanceFactory::drawerColorProfileIconImage, "999999"},
    {"homePageLoadingLoadingColorTint", &VQUIAppearanceFactory::homePageLoadingLoadingColorTint, "999999"},
    {"profileHeaderFontColorTabbedNormal", &VQUIAppearanceFactory::profileHeaderFontColorTabbedNormal, "999999"},
    {"micRequestBlockScreenSubtitleColor", &VQUIAppearanceFactory::micRequestBlockScreenSubtitleColor, "999999ff"},
    {"micRequestBlockScreenStepsColor", &VQUIAppearanceFactory::micRequestBlockScreenStepsColor, "999999ff"},
    {"cardSystemColorTagBackground", &VQUIAppearanceFactory::cardSystemColorTagBackground, "bababa"},
    {"cardSystemColorTagLabelBackgroundColorDefault", &VQUIAppearanceFactory::cardSystemColorTagLabelBackgroundColorDefault, "bababa"},
    {"cardSystemColorVersefallHighlighted", &VQUIAppearanceFactory::cardSystemColorVersefallHighlighted, "cc9955"},
    {"cardSystemColorCardSmallTitle", &VQUIAppearanceFactory::cardSystemColorCardSmallTitle, "cccccc"},
    {"cardSystemColorCardMediumTitle", &VQUIAppearanceFactory::cardSystemColorCardMediumTitle, "cccccc"},
    {"cardSystemColorPageSubtitle", &VQUIAppearanceFactory::cardSystemColorPageSubtitle, "cccccc"},
    {"cardSystemColorPageTitle", &VQUIAppearanceFactory::cardSystemColorPageTitle, "cccccc"},
    {"cardSystemColorListRowTitle", &VQUIAppearanceFactory::cardSystemColorListRowTitle, "cccccc"},
    {"cardSystemColorListRowSmallTitle", &VQUIAppearanceFactory::cardSystemColorListRowSmallTitle, "cccccc"},
    {"cardSystemColorDetailViewTitle", &VQUIAppearanceFactory::cardSystemColorDetailViewTitle, "cccccc"},
    {"cardSystemColorStaticLyrics", &VQUIAppearanceFactory::cardSystemColorStaticLyrics, "cccccc"},
    {"cardSystemColorLocationName", &VQUIAppearanceFactory::cardSystemColorLocationName, "cccccc"},
    {"cardSystemColorSocialCardContent", &VQUIAppearanceFactory::cardSystemColorSocialCardContent, "cccccc"},
    {"cardSystemColorDetailRowTitle", &VQUIAppearanceFactory::cardSystemColorDetailRowTitle, "cccccc"},
    {"cardSystemColorNavigationButtonTint", &VQUIAppearanceFactory::cardSystemColorNavigationButtonTint, "cccccc"},
    {"profileHeaderFontColorTabbedSelected", &VQUIAppearanceFactory::profileHeaderFontColorTabbedSelected, "cccccc"},
    {"profileHeaderFontColorMapTitle", &VQUIAppearanceFactory::profileHeaderFontColorMapTitle, "cccccc"},
    {"omrListeningColorLabel", &VQUIAppearanceFactory::omrListeningColorLabel, "CCCCCC"},
    {"saySearchListeningColorTitle", &VQUIAppearanceFactory::saySearchListeningColorTitle, "CCCCCC"},
    {"cardSystemColorLocationLink", &VQUIAppearanceFactory::cardSystemColorLocationLink, "f89f1e"},
    {"tutorialTextBackgroundColor", &VQUIAppearanceFactory::tutorialTextBackgroundColor, "fb6134ff"},
    {"profileHeaderColorSelectedButtonBar", &VQUIAppearanceFactory::profileHeaderColorSelectedButtonBar, "fb9a34"},
    {"tutorialTextYellowBackgroundColor", &VQUIAppearanceFactory::tutorialTextYellowBackgroundColor, "fbc234ff"},
    {"cardSystemColorDetailViewContentLink", &VQUIAppearanceFactory::cardSystemColorDetailViewContentLink, "ffffff"},
};

// Unlike the font and colour lists, this one has an order that counts: the test compares row i
// here with row i of kTextRows, after checking that both have the same length. A new role
// therefore goes to the same position in both. The functions have Hex in their names and return
// text; cardSystemColorHexCardTitle belongs here, while cardSystemColorCardTitle returns a colour
// and is listed in kOtherColorRoles.
inline const std::vector<TextRole> kTextRoles = {
    {"cardSystemColorHexHomeCardBackground", &VQUIAppearanceFactory::cardSystemColorHexHomeCardBackground, "222222"},
    {"cardSystemColorHexCardTitle", &VQUIAppearanceFactory::cardSystemColorHexCardTitle, "cccccc"},
    {"cardSystemColorHexCardSubtitle", &VQUIAppearanceFactory::cardSystemColorHexCardSubtitle, "999999"},
    {"cardSystemColorHexCardBackgroundTranslucent", &VQUIAppearanceFactory::cardSystemColorHexCardBackgroundTranslucent, "222222FF"},
};

// Roles whose values the tables give in words; the tests check these one by one.
inline const std::vector<std::pair<const char*, platform::FontPtr (*)()>> kOtherFontRoles = {
    {"cardSystemFontCardSponsorTitle", &VQUIAppearanceFactory::cardSystemFontCardSponsorTitle},
    {"cardSystemFontCardContent", &VQUIAppearanceFactory::cardSystemFontCardContent},
};
// The first of each pair is the role's name, for use in messages, and the second is the function
// to call. With no expected value in the row, a loop over this list can show that a role returns
// something but not that it is the right colour; that takes a check written for the role. Being
// inline, the list can be included by several test files and still be one object in the program.
inline const std::vector<std::pair<const char*, platform::ColorPtr (*)()>> kOtherColorRoles = {
    {"globalTintColor", &VQUIAppearanceFactory::globalTintColor},
    {"defaultVCBackgroundColor", &VQUIAppearanceFactory::defaultVCBackgroundColor},
    {"navigationBarOpaqueTintColor", &VQUIAppearanceFactory::navigationBarOpaqueTintColor},
    {"navigationBarTintColor", &VQUIAppearanceFactory::navigationBarTintColor},
    {"globalDimmedTintColor", &VQUIAppearanceFactory::globalDimmedTintColor},
    {"micRequestBlockScreenTitleColor", &VQUIAppearanceFactory::micRequestBlockScreenTitleColor},
    {"cardSystemColorCardTitle", &VQUIAppearanceFactory::cardSystemColorCardTitle},
    {"cardSystemColorCardSubtitle", &VQUIAppearanceFactory::cardSystemColorCardSubtitle},
    {"cardSystemColorCardBackgroundTranslucent", &VQUIAppearanceFactory::cardSystemColorCardBackgroundTranslucent},
    {"cardSystemColorCardContent", &VQUIAppearanceFactory::cardSystemColorCardContent},
    {"cardSystemColorFeedHeaderBackground", &VQUIAppearanceFactory::cardSystemColorFeedHeaderBackground},
    {"cardSystemColorCardBackgroundOpaque", &VQUIAppearanceFactory::cardSystemColorCardBackgroundOpaque},
    {"cardSystemColorCardInnerCollectionCellBackgroundColor", &VQUIAppearanceFactory::cardSystemColorCardInnerCollectionCellBackgroundColor},
};
// Names alone, with no function beside them, so nothing can be called through this list, and a
// misspelt entry still compiles. In the lists above, a function that does not exist would stop the
// build. The entries are plain character pointers: compare them as strings, since == on two of
// them compares addresses and not letters.
inline const std::vector<const char*> kSizeRoleNames = {
    "navigationBarStyle",
    "defaultTopLayoutGuideLengthWithNavigationBarAndStatusBar",
    "defaultTopLayoutGuideLengthWithStatusBar",
    "spotifyAlertSize",
    "addToPlaylistAlertSize",
    "addToPlaylistAlertPadPhoneHeightRatio",
    "permissionPreScreenAlertSize",
    "cardSystemDefaultRowSeparatorInsets",
    "imageForForwardSegmentedControlDivider",
    "imageForBlackNavigationBarButtonItemWithControlState",
    "imageForBlackNavigationBarBackButtonWithControlState",
    "imageForRegistrationNavigationBarButtonItemWithControlState",
};

} // namespace appearance_roles
