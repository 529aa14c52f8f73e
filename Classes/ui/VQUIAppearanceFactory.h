#pragma once

#include "Classes/ui/VQUIAppearanceColorCache.h"
#include "Classes/ui/VQUIAppearanceFontCache.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

#include <memory>
#include <string>

namespace platform {
class NavigationBar;
}

// The catalogue of the application's look: each role returns the font, colour, text, size,
// insets or image of one place of the interface. Fonts come through one shared font cache and
// colours through one shared colour cache; a few values are made once and kept.
class VQUIAppearanceFactory {
public:
    VQUIAppearanceFactory() = delete;

    // The factory's caches and the two process-wide caches of the font and colour classes.
    struct Caches {
        std::shared_ptr<VQUIAppearanceFontCache> fonts;
        std::shared_ptr<VQUIAppearanceColorCache> colors;
        std::shared_ptr<VQUIAppearanceFontCache> classFonts;
        std::shared_ptr<VQUIAppearanceColorCache> classColors;
    };
    static Caches sharedCaches();

    // Creates the shared caches once per process (first use does it too).
    static void initialize();
    // Fresh caches, a forgotten blur answer and new made-once values.
    static void resetForTesting();

    static platform::FontPtr fontWithName(const std::string& name, double size, const std::string& sizeString);

    // Whether the device is fast enough for blurred backgrounds; worked out once.
    static bool isBlurringSupported();
    // The rule itself, from a model text such as "iPhone_9.1" and the device type (1 pad, 0 other).
    static bool isBlurringSupportedForDevice(const std::string& modelString, unsigned long deviceType);

    // Black style, translucent, the navigation-bar tint and white title text.
    static void applyStyleToNavigationBarDefaultDark(platform::NavigationBar& bar);

    // Fonts (through the factory's font cache unless noted).
    static platform::FontPtr chartUnselectedTabFont();
    static platform::FontPtr cardSystemFontTagLabelRegular();
    static platform::FontPtr cardSystemFontGalleryButton();
    static platform::FontPtr writtenResponseTranscriptionFont();
    static platform::FontPtr introWelcomeViewSourceViewSubtitleFont();
    static platform::FontPtr cardSystemFontSocialCardLabel();
    static platform::FontPtr cardSystemFontLocationName();
    static platform::FontPtr cardSystemFontLocationLink();
    static platform::FontPtr micRequestBlockScreenSubtitleFont();
    static platform::FontPtr cardSystemFontPageSubtitle();
    static platform::FontPtr signInCreateButtonTitleFont();
    static platform::FontPtr introWelcomeViewSourceViewTitleFont();
    static platform::FontPtr omrListeningFontSubtitleLabel();
    static platform::FontPtr saySearchListeningFontSubtitleLabel();
    static platform::FontPtr playerTitleItemFont();
    static platform::FontPtr cardSystemFontSystemPageTitle();
    static platform::FontPtr micRequestBlockScreenTitleFont();
    static platform::FontPtr chartSelectedTabFont();
    static platform::FontPtr cardSystemFontBumperLabelBold();
    static platform::FontPtr drawerMenuItemPlayerSongBoldFont();
    static platform::FontPtr drawerMenuItemBoldFont();
    static platform::FontPtr cardSystemFontTagLabelSuperscript();
    static platform::FontPtr cardSystemFontTagLabel();
    static platform::FontPtr cardSystemFontTagLabelLarge();
    static platform::FontPtr homePageTutorialTextFont();
    static platform::FontPtr homePageOMRViewAtBottomTutorialTextFont();
    static platform::FontPtr cardSystemFontListRowDate();
    static platform::FontPtr cardSystemFontCardSubtitle();
    static platform::FontPtr cardSystemFontListRowSmallTitle();
    static platform::FontPtr cardSystemFontSideScrollingCellSubtitle();
    static platform::FontPtr cardSystemFontListRowSubtitle();
    static platform::FontPtr cardSystemFontDetailViewSubtitle();
    static platform::FontPtr cardSystemFontSocialCardContent();
    static platform::FontPtr cardSystemFontTrackRowArtists();
    static platform::FontPtr cardSystemFontDetailRowSubtitle();
    static platform::FontPtr cardSystemFontSmallSubtitle();
    static platform::FontPtr playerTitleAccessoryFont();
    static platform::FontPtr cardSystemFontCardFeedSubtitle();
    static platform::FontPtr cardSystemFontVersefallNormal();
    static platform::FontPtr cardSystemFontVersefallHighlighted();
    static platform::FontPtr cardSystemFontStaticLyrics();
    static platform::FontPtr cardSystemFontLocationLabel();
    static platform::FontPtr drawerMenuItemPlayerSongFont();
    static platform::FontPtr cardSystemFontPageSubtitleAttribution();
    static platform::FontPtr cardSystemFontListRowTitle();
    static platform::FontPtr cardSystemFontCardTitleForListenOnCard();
    static platform::FontPtr cardSystemFontCardSmallTitle();
    static platform::FontPtr cardSystemFontDetailViewContent();
    static platform::FontPtr cardSystemFontDetailViewContentLink();
    static platform::FontPtr cardSystemFontSmallTitle();
    static platform::FontPtr playerTitleTimeFont();
    static platform::FontPtr cardSystemFontDetailRowOrdinal();
    static platform::FontPtr cardSystemFontDetailRowTitle();
    static platform::FontPtr cardSystemFontCardMediumTitle();
    static platform::FontPtr signInButtonTitleFont();
    static platform::FontPtr introWelcomeSigninButtonFont();
    static platform::FontPtr cardSystemFontCardTitle();
    static platform::FontPtr cardSystemFontDetailViewTitle();
    static platform::FontPtr drawerMenuItemFont();
    static platform::FontPtr cardSystemFontCardFeedTitle();
    static platform::FontPtr omrListeningFontTitleLabel();
    static platform::FontPtr cardSystemFontTagLabelItalic();
    static platform::FontPtr micRequestBlockScreenStepsFont();
    static platform::FontPtr lyricsFontIPhone();
    static platform::FontPtr lyricsFontIPad();
    static platform::FontPtr introWelcomeCreateAccountButtonFont();
    static platform::FontPtr cardSystemFontPageTitle();
    static platform::FontPtr saySearchListeningFontTitleLabel();
    static platform::FontPtr cardSystemFontCardSponsorTitle();
    static platform::FontPtr cardSystemFontCardContent();

    // Colours (through the factory's colour cache unless noted).
    static platform::ColorPtr cardSystemColorSearchBarBackground();
    static platform::ColorPtr tutorialTextColor();
    static platform::ColorPtr homeNavBarTintColor();
    static platform::ColorPtr omrListeningColorAdBackground();
    static platform::ColorPtr textSearchSearchingColorBackground();
    static platform::ColorPtr profileHeaderColorBackground();
    static platform::ColorPtr cardSystemColorSocialCardTwitterTabBackground();
    static platform::ColorPtr homeQuilloBarTintColor();
    static platform::ColorPtr cardSystemColorTagLabelDefault();
    static platform::ColorPtr profileHeaderColorTabbedViewBackgroundUnselected();
    static platform::ColorPtr cardSystemColorTrackVerticalDivider();
    static platform::ColorPtr cardSystemColorSocialCardFacebookTabBackground();
    static platform::ColorPtr cardSystemColorSocialCardUnselectedTabBackground();
    static platform::ColorPtr cardSystemColorCardHighlightedBackgroundOpaque();
    static platform::ColorPtr cardSystemColorDefaultRowSeparator();
    static platform::ColorPtr profileHeaderColorTabbedViewDivider();
    static platform::ColorPtr cardSystemColorVersefallNormal();
    static platform::ColorPtr cardSystemColorNavigationBarTint();
    static platform::ColorPtr cardSystemColorPageSubtitleAttribution();
    static platform::ColorPtr cardSystemColorCardSponsorTitle();
    static platform::ColorPtr cardSystemColorListRowSubtitle();
    static platform::ColorPtr cardSystemColorListRowDate();
    static platform::ColorPtr cardSystemColorDetailViewSubtitle();
    static platform::ColorPtr cardSystemColorDetailViewContent();
    static platform::ColorPtr cardSystemColorLocationLabel();
    static platform::ColorPtr cardSystemColorSocialCardLabel();
    static platform::ColorPtr cardSystemColorDetailRowOrdinal();
    static platform::ColorPtr cardSystemColorDetailRowSubtitle();
    static platform::ColorPtr drawerColorProfileIconImage();
    static platform::ColorPtr homePageLoadingLoadingColorTint();
    static platform::ColorPtr profileHeaderFontColorTabbedNormal();
    static platform::ColorPtr micRequestBlockScreenSubtitleColor();
    static platform::ColorPtr micRequestBlockScreenStepsColor();
    static platform::ColorPtr cardSystemColorTagBackground();
    static platform::ColorPtr cardSystemColorTagLabelBackgroundColorDefault();
    static platform::ColorPtr cardSystemColorVersefallHighlighted();
    static platform::ColorPtr cardSystemColorCardSmallTitle();
    static platform::ColorPtr cardSystemColorCardMediumTitle();
    static platform::ColorPtr cardSystemColorPageSubtitle();
    static platform::ColorPtr cardSystemColorPageTitle();
    static platform::ColorPtr cardSystemColorListRowTitle();
    static platform::ColorPtr cardSystemColorListRowSmallTitle();
    static platform::ColorPtr cardSystemColorDetailViewTitle();
    static platform::ColorPtr cardSystemColorStaticLyrics();
    static platform::ColorPtr cardSystemColorLocationName();
    static platform::ColorPtr cardSystemColorSocialCardContent();
    static platform::ColorPtr cardSystemColorDetailRowTitle();
    static platform::ColorPtr cardSystemColorNavigationButtonTint();
    static platform::ColorPtr profileHeaderFontColorTabbedSelected();
    static platform::ColorPtr profileHeaderFontColorMapTitle();
    static platform::ColorPtr omrListeningColorLabel();
    static platform::ColorPtr saySearchListeningColorTitle();
    static platform::ColorPtr cardSystemColorLocationLink();
    static platform::ColorPtr tutorialTextBackgroundColor();
    static platform::ColorPtr profileHeaderColorSelectedButtonBar();
    static platform::ColorPtr tutorialTextYellowBackgroundColor();
    static platform::ColorPtr cardSystemColorDetailViewContentLink();
    static platform::ColorPtr globalTintColor();
    static platform::ColorPtr defaultVCBackgroundColor();
    static platform::ColorPtr navigationBarOpaqueTintColor();
    static platform::ColorPtr navigationBarTintColor();
    static platform::ColorPtr globalDimmedTintColor();
    static platform::ColorPtr micRequestBlockScreenTitleColor();
    static platform::ColorPtr cardSystemColorCardTitle();
    static platform::ColorPtr cardSystemColorCardSubtitle();
    static platform::ColorPtr cardSystemColorCardBackgroundTranslucent();
    static platform::ColorPtr cardSystemColorCardContent();
    static platform::ColorPtr cardSystemColorFeedHeaderBackground();
    static platform::ColorPtr cardSystemColorCardBackgroundOpaque();
    static platform::ColorPtr cardSystemColorCardInnerCollectionCellBackgroundColor();

    // Hexadecimal colour texts.
    static std::string cardSystemColorHexHomeCardBackground();
    static std::string cardSystemColorHexCardTitle();
    static std::string cardSystemColorHexCardSubtitle();
    static std::string cardSystemColorHexCardBackgroundTranslucent();

    // Sizes, numbers, insets and images.
    static long navigationBarStyle();
    static double defaultTopLayoutGuideLengthWithNavigationBarAndStatusBar();
    static double defaultTopLayoutGuideLengthWithStatusBar();
    static platform::Size spotifyAlertSize();
    static platform::Size addToPlaylistAlertSize();
    static double addToPlaylistAlertPadPhoneHeightRatio();
    static platform::Size permissionPreScreenAlertSize();
    static platform::EdgeInsets cardSystemDefaultRowSeparatorInsets();
    static std::shared_ptr<const platform::Image> imageForForwardSegmentedControlDivider();
    static std::shared_ptr<const platform::Image> imageForBlackNavigationBarButtonItemWithControlState(unsigned controlState);
    static std::shared_ptr<const platform::Image> imageForBlackNavigationBarBackButtonWithControlState(unsigned controlState);
    static std::shared_ptr<const platform::Image>
    imageForRegistrationNavigationBarButtonItemWithControlState(unsigned controlState);

private:
    static platform::FontPtr cachedFont(const char* face, int size);
    static platform::FontPtr fontWithFallback(const char* face, const char* fallback, int size);
    static platform::ColorPtr cachedColor(const char* hex);
};
