// Generated from the appearance tables: the roles served by the font and colour caches.
#include "Classes/ui/VQUIAppearanceFactory.h"

using platform::ColorPtr;
using platform::FontPtr;

FontPtr VQUIAppearanceFactory::chartUnselectedTabFont() { return cachedFont("HelveticaNeue", 11); }
FontPtr VQUIAppearanceFactory::cardSystemFontTagLabelRegular() { return cachedFont("HelveticaNeue", 12); }
FontPtr VQUIAppearanceFactory::cardSystemFontGalleryButton() { return cachedFont("HelveticaNeue", 12); }
FontPtr VQUIAppearanceFactory::writtenResponseTranscriptionFont() { return cachedFont("HelveticaNeue", 13); }
FontPtr VQUIAppearanceFactory::introWelcomeViewSourceViewSubtitleFont() { return cachedFont("HelveticaNeue", 13); }
FontPtr VQUIAppearanceFactory::cardSystemFontSocialCardLabel() { return cachedFont("HelveticaNeue", 14); }
FontPtr VQUIAppearanceFactory::cardSystemFontLocationName() { return cachedFont("HelveticaNeue", 14); }
FontPtr VQUIAppearanceFactory::cardSystemFontLocationLink() { return cachedFont("HelveticaNeue", 14); }
FontPtr VQUIAppearanceFactory::micRequestBlockScreenSubtitleFont() { return cachedFont("HelveticaNeue", 14); }
FontPtr VQUIAppearanceFactory::cardSystemFontPageSubtitle() { return cachedFont("HelveticaNeue", 15); }
FontPtr VQUIAppearanceFactory::signInCreateButtonTitleFont() { return cachedFont("HelveticaNeue", 15); }
FontPtr VQUIAppearanceFactory::introWelcomeViewSourceViewTitleFont() { return cachedFont("HelveticaNeue", 15); }
FontPtr VQUIAppearanceFactory::omrListeningFontSubtitleLabel() { return cachedFont("HelveticaNeue", 15); }
FontPtr VQUIAppearanceFactory::saySearchListeningFontSubtitleLabel() { return cachedFont("HelveticaNeue", 15); }
FontPtr VQUIAppearanceFactory::playerTitleItemFont() { return cachedFont("HelveticaNeue", 16); }
FontPtr VQUIAppearanceFactory::cardSystemFontSystemPageTitle() { return cachedFont("HelveticaNeue", 17); }
FontPtr VQUIAppearanceFactory::micRequestBlockScreenTitleFont() { return cachedFont("HelveticaNeue", 17); }
FontPtr VQUIAppearanceFactory::chartSelectedTabFont() { return cachedFont("HelveticaNeue-Bold", 11); }
FontPtr VQUIAppearanceFactory::cardSystemFontBumperLabelBold() { return cachedFont("HelveticaNeue-Bold", 12); }
FontPtr VQUIAppearanceFactory::drawerMenuItemPlayerSongBoldFont() { return cachedFont("HelveticaNeue-Bold", 14); }
FontPtr VQUIAppearanceFactory::drawerMenuItemBoldFont() { return cachedFont("HelveticaNeue-Bold", 21); }
FontPtr VQUIAppearanceFactory::cardSystemFontTagLabelSuperscript() { return fontWithFallback("HelveticaNeue-CondensedBold", "HelveticaNeue", 8); }
FontPtr VQUIAppearanceFactory::cardSystemFontTagLabel() { return fontWithFallback("HelveticaNeue-CondensedBold", "HelveticaNeue", 10); }
FontPtr VQUIAppearanceFactory::cardSystemFontTagLabelLarge() { return fontWithFallback("HelveticaNeue-CondensedBold", "HelveticaNeue", 12); }
FontPtr VQUIAppearanceFactory::homePageTutorialTextFont() { return cachedFont("HelveticaNeue-CondensedBold", 20); }
FontPtr VQUIAppearanceFactory::homePageOMRViewAtBottomTutorialTextFont() { return cachedFont("HelveticaNeue-CondensedBold", 27); }
FontPtr VQUIAppearanceFactory::cardSystemFontListRowDate() { return cachedFont("HelveticaNeue-Light", 9); }
FontPtr VQUIAppearanceFactory::cardSystemFontCardSubtitle() { return cachedFont("HelveticaNeue-Light", 12); }
FontPtr VQUIAppearanceFactory::cardSystemFontListRowSmallTitle() { return cachedFont("HelveticaNeue-Light", 12); }
FontPtr VQUIAppearanceFactory::cardSystemFontSideScrollingCellSubtitle() { return cachedFont("HelveticaNeue-Light", 12); }
FontPtr VQUIAppearanceFactory::cardSystemFontListRowSubtitle() { return cachedFont("HelveticaNeue-Light", 12); }
FontPtr VQUIAppearanceFactory::cardSystemFontDetailViewSubtitle() { return cachedFont("HelveticaNeue-Light", 12); }
FontPtr VQUIAppearanceFactory::cardSystemFontSocialCardContent() { return cachedFont("HelveticaNeue-Light", 12); }
FontPtr VQUIAppearanceFactory::cardSystemFontTrackRowArtists() { return cachedFont("HelveticaNeue-Light", 12); }
FontPtr VQUIAppearanceFactory::cardSystemFontDetailRowSubtitle() { return cachedFont("HelveticaNeue-Light", 12); }
FontPtr VQUIAppearanceFactory::cardSystemFontSmallSubtitle() { return cachedFont("HelveticaNeue-Light", 12); }
FontPtr VQUIAppearanceFactory::playerTitleAccessoryFont() { return cachedFont("HelveticaNeue-Light", 12); }
FontPtr VQUIAppearanceFactory::cardSystemFontCardFeedSubtitle() { return cachedFont("HelveticaNeue-Light", 14); }
FontPtr VQUIAppearanceFactory::cardSystemFontVersefallNormal() { return cachedFont("HelveticaNeue-Light", 14); }
FontPtr VQUIAppearanceFactory::cardSystemFontVersefallHighlighted() { return cachedFont("HelveticaNeue-Light", 14); }
FontPtr VQUIAppearanceFactory::cardSystemFontStaticLyrics() { return cachedFont("HelveticaNeue-Light", 14); }
FontPtr VQUIAppearanceFactory::cardSystemFontLocationLabel() { return cachedFont("HelveticaNeue-Light", 14); }
FontPtr VQUIAppearanceFactory::drawerMenuItemPlayerSongFont() { return cachedFont("HelveticaNeue-Light", 14); }
FontPtr VQUIAppearanceFactory::cardSystemFontPageSubtitleAttribution() { return cachedFont("HelveticaNeue-Light", 15); }
FontPtr VQUIAppearanceFactory::cardSystemFontListRowTitle() { return cachedFont("HelveticaNeue-Light", 15); }
FontPtr VQUIAppearanceFactory::cardSystemFontCardTitleForListenOnCard() { return cachedFont("HelveticaNeue-Light", 16); }
FontPtr VQUIAppearanceFactory::cardSystemFontCardSmallTitle() { return cachedFont("HelveticaNeue-Light", 16); }
FontPtr VQUIAppearanceFactory::cardSystemFontDetailViewContent() { return cachedFont("HelveticaNeue-Light", 16); }
FontPtr VQUIAppearanceFactory::cardSystemFontDetailViewContentLink() { return cachedFont("HelveticaNeue-Light", 16); }
FontPtr VQUIAppearanceFactory::cardSystemFontSmallTitle() { return cachedFont("HelveticaNeue-Light", 16); }
FontPtr VQUIAppearanceFactory::playerTitleTimeFont() { return cachedFont("HelveticaNeue-Light", 16); }
FontPtr VQUIAppearanceFactory::cardSystemFontDetailRowOrdinal() { return cachedFont("HelveticaNeue-Light", 17); }
FontPtr VQUIAppearanceFactory::cardSystemFontDetailRowTitle() { return cachedFont("HelveticaNeue-Light", 17); }
FontPtr VQUIAppearanceFactory::cardSystemFontCardMediumTitle() { return cachedFont("HelveticaNeue-Light", 18); }
FontPtr VQUIAppearanceFactory::signInButtonTitleFont() { return cachedFont("HelveticaNeue-Light", 19); }
FontPtr VQUIAppearanceFactory::introWelcomeSigninButtonFont() { return cachedFont("HelveticaNeue-Light", 19); }
FontPtr VQUIAppearanceFactory::cardSystemFontCardTitle() { return cachedFont("HelveticaNeue-Light", 21); }
FontPtr VQUIAppearanceFactory::cardSystemFontDetailViewTitle() { return cachedFont("HelveticaNeue-Light", 21); }
FontPtr VQUIAppearanceFactory::drawerMenuItemFont() { return cachedFont("HelveticaNeue-Light", 21); }
FontPtr VQUIAppearanceFactory::cardSystemFontCardFeedTitle() { return cachedFont("HelveticaNeue-Light", 24); }
FontPtr VQUIAppearanceFactory::omrListeningFontTitleLabel() { return fontWithFallback("HelveticaNeue-Light", "HelveticaNeue", 32); }
FontPtr VQUIAppearanceFactory::cardSystemFontTagLabelItalic() { return cachedFont("HelveticaNeue-LightItalic", 12); }
FontPtr VQUIAppearanceFactory::micRequestBlockScreenStepsFont() { return cachedFont("HelveticaNeue-Medium", 14); }
FontPtr VQUIAppearanceFactory::lyricsFontIPhone() { return cachedFont("HelveticaNeue-Medium", 16); }
FontPtr VQUIAppearanceFactory::lyricsFontIPad() { return cachedFont("HelveticaNeue-Medium", 18); }
FontPtr VQUIAppearanceFactory::introWelcomeCreateAccountButtonFont() { return cachedFont("HelveticaNeue-Medium", 21); }
FontPtr VQUIAppearanceFactory::cardSystemFontPageTitle() { return cachedFont("HelveticaNeue-Thin", 21); }
FontPtr VQUIAppearanceFactory::saySearchListeningFontTitleLabel() { return cachedFont("HelveticaNeue-Thin", 21); }

ColorPtr VQUIAppearanceFactory::cardSystemColorSearchBarBackground() { return cachedColor("151515"); }
ColorPtr VQUIAppearanceFactory::tutorialTextColor() { return cachedColor("151515ff"); }
ColorPtr VQUIAppearanceFactory::homeNavBarTintColor() { return cachedColor("222222"); }
ColorPtr VQUIAppearanceFactory::omrListeningColorAdBackground() { return cachedColor("222222"); }
ColorPtr VQUIAppearanceFactory::textSearchSearchingColorBackground() { return cachedColor("222222"); }
ColorPtr VQUIAppearanceFactory::profileHeaderColorBackground() { return cachedColor("222222"); }
ColorPtr VQUIAppearanceFactory::cardSystemColorSocialCardTwitterTabBackground() { return cachedColor("28aae1"); }
ColorPtr VQUIAppearanceFactory::homeQuilloBarTintColor() { return cachedColor("2e2e2e"); }
ColorPtr VQUIAppearanceFactory::cardSystemColorTagLabelDefault() { return cachedColor("333333"); }
ColorPtr VQUIAppearanceFactory::profileHeaderColorTabbedViewBackgroundUnselected() { return cachedColor("333333"); }
ColorPtr VQUIAppearanceFactory::cardSystemColorTrackVerticalDivider() { return cachedColor("363636"); }
ColorPtr VQUIAppearanceFactory::cardSystemColorSocialCardFacebookTabBackground() { return cachedColor("3b5998"); }
ColorPtr VQUIAppearanceFactory::cardSystemColorSocialCardUnselectedTabBackground() { return cachedColor("3c3c3c"); }
ColorPtr VQUIAppearanceFactory::cardSystemColorCardHighlightedBackgroundOpaque() { return cachedColor("404040"); }
ColorPtr VQUIAppearanceFactory::cardSystemColorDefaultRowSeparator() { return cachedColor("404040"); }
ColorPtr VQUIAppearanceFactory::profileHeaderColorTabbedViewDivider() { return cachedColor("4c4c4c"); }
ColorPtr VQUIAppearanceFactory::cardSystemColorVersefallNormal() { return cachedColor("66553d"); }
ColorPtr VQUIAppearanceFactory::cardSystemColorNavigationBarTint() { return cachedColor("666666"); }
ColorPtr VQUIAppearanceFactory::cardSystemColorPageSubtitleAttribution() { return cachedColor("999999"); }
ColorPtr VQUIAppearanceFactory::cardSystemColorCardSponsorTitle() { return cachedColor("999999"); }
ColorPtr VQUIAppearanceFactory::cardSystemColorListRowSubtitle() { return cachedColor("999999"); }
ColorPtr VQUIAppearanceFactory::cardSystemColorListRowDate() { return cachedColor("999999"); }
ColorPtr VQUIAppearanceFactory::cardSystemColorDetailViewSubtitle() { return cachedColor("999999"); }
ColorPtr VQUIAppearanceFactory::cardSystemColorDetailViewContent() { return cachedColor("999999"); }
ColorPtr VQUIAppearanceFactory::cardSystemColorLocationLabel() { return cachedColor("999999"); }
ColorPtr VQUIAppearanceFactory::cardSystemColorSocialCardLabel() { return cachedColor("999999"); }
ColorPtr VQUIAppearanceFactory::cardSystemColorDetailRowOrdinal() { return cachedColor("999999"); }
ColorPtr VQUIAppearanceFactory::cardSystemColorDetailRowSubtitle() { return cachedColor("999999"); }
ColorPtr VQUIAppearanceFactory::drawerColorProfileIconImage() { return cachedColor("999999"); }
ColorPtr VQUIAppearanceFactory::homePageLoadingLoadingColorTint() { return cachedColor("999999"); }
ColorPtr VQUIAppearanceFactory::profileHeaderFontColorTabbedNormal() { return cachedColor("999999"); }
ColorPtr VQUIAppearanceFactory::micRequestBlockScreenSubtitleColor() { return cachedColor("999999ff"); }
ColorPtr VQUIAppearanceFactory::micRequestBlockScreenStepsColor() { return cachedColor("999999ff"); }
ColorPtr VQUIAppearanceFactory::cardSystemColorTagBackground() { return cachedColor("bababa"); }
ColorPtr VQUIAppearanceFactory::cardSystemColorTagLabelBackgroundColorDefault() { return cachedColor("bababa"); }
ColorPtr VQUIAppearanceFactory::cardSystemColorVersefallHighlighted() { return cachedColor("cc9955"); }
ColorPtr VQUIAppearanceFactory::cardSystemColorCardSmallTitle() { return cachedColor("cccccc"); }
ColorPtr VQUIAppearanceFactory::cardSystemColorCardMediumTitle() { return cachedColor("cccccc"); }
ColorPtr VQUIAppearanceFactory::cardSystemColorPageSubtitle() { return cachedColor("cccccc"); }
ColorPtr VQUIAppearanceFactory::cardSystemColorPageTitle() { return cachedColor("cccccc"); }
ColorPtr VQUIAppearanceFactory::cardSystemColorListRowTitle() { return cachedColor("cccccc"); }
ColorPtr VQUIAppearanceFactory::cardSystemColorListRowSmallTitle() { return cachedColor("cccccc"); }
ColorPtr VQUIAppearanceFactory::cardSystemColorDetailViewTitle() { return cachedColor("cccccc"); }
ColorPtr VQUIAppearanceFactory::cardSystemColorStaticLyrics() { return cachedColor("cccccc"); }
ColorPtr VQUIAppearanceFactory::cardSystemColorLocationName() { return cachedColor("cccccc"); }
ColorPtr VQUIAppearanceFactory::cardSystemColorSocialCardContent() { return cachedColor("cccccc"); }
ColorPtr VQUIAppearanceFactory::cardSystemColorDetailRowTitle() { return cachedColor("cccccc"); }
ColorPtr VQUIAppearanceFactory::cardSystemColorNavigationButtonTint() { return cachedColor("cccccc"); }
ColorPtr VQUIAppearanceFactory::profileHeaderFontColorTabbedSelected() { return cachedColor("cccccc"); }
ColorPtr VQUIAppearanceFactory::profileHeaderFontColorMapTitle() { return cachedColor("cccccc"); }
ColorPtr VQUIAppearanceFactory::omrListeningColorLabel() { return cachedColor("CCCCCC"); }
ColorPtr VQUIAppearanceFactory::saySearchListeningColorTitle() { return cachedColor("CCCCCC"); }
ColorPtr VQUIAppearanceFactory::cardSystemColorLocationLink() { return cachedColor("f89f1e"); }
ColorPtr VQUIAppearanceFactory::tutorialTextBackgroundColor() { return cachedColor("fb6134ff"); }
ColorPtr VQUIAppearanceFactory::profileHeaderColorSelectedButtonBar() { return cachedColor("fb9a34"); }
ColorPtr VQUIAppearanceFactory::tutorialTextYellowBackgroundColor() { return cachedColor("fbc234ff"); }
ColorPtr VQUIAppearanceFactory::cardSystemColorDetailViewContentLink() { return cachedColor("ffffff"); }

std::string VQUIAppearanceFactory::cardSystemColorHexHomeCardBackground() { return "222222"; }
std::string VQUIAppearanceFactory::cardSystemColorHexCardTitle() { return "cccccc"; }
std::string VQUIAppearanceFactory::cardSystemColorHexCardSubtitle() { return "999999"; }
std::string VQUIAppearanceFactory::cardSystemColorHexCardBackgroundTranslucent() { return "222222FF"; }
