#include "Classes/cardkinds/pages/LyricLineConfiguration.h"

#include "Classes/ui/UIColor+VQF.h"
#include "Classes/ui/VQUIAppearanceFactory.h"

LyricLineConfiguration::LyricLineConfiguration()
    : nonversefallTextFontPortrait(VQUIAppearanceFactory::fontWithName("HelveticaNeue-Light", 16, "16")),
      nonversefallTextFontLandscape(VQUIAppearanceFactory::fontWithName("HelveticaNeue-Light", 32, "32")),
      nonVersefallTextColor(vqf_colorFromHexString("#999999")),
      versefallTextFontPortrait(platform::Font::fontWithName("HelveticaNeue-Bold", 16)),
      versefallTextFontLandscape(platform::Font::fontWithName("HelveticaNeue-Bold", 32)),
      versefallTextColor(vqf_colorFromHexString("#151515")), versefallTextBackgroundColor(vqf_colorFromHexString("#fb9a34")),
      staticLyricsTextColor(vqf_colorFromHexString("#cccccc")),
      staticLyricTextFontPortrait(VQUIAppearanceFactory::fontWithName("HelveticaNeue-Light", 16, "16")),
      staticLyricTextFontLandscape(VQUIAppearanceFactory::fontWithName("HelveticaNeue-Light", 32, "32")) {}

const platform::FontPtr& LyricLineConfiguration::fontFor(VQULyricTextType type, long orientation) const {
    const bool portrait = orientation == 0;
    switch (type) {
    case VQULyricTextTypeLive: return portrait ? versefallTextFontPortrait : versefallTextFontLandscape;
    case VQULyricTextTypeNonlive: return portrait ? nonversefallTextFontPortrait : nonversefallTextFontLandscape;
    case VQULyricTextTypeStatic:
    default: return portrait ? staticLyricTextFontPortrait : staticLyricTextFontLandscape;
    }
}

const platform::ColorPtr& LyricLineConfiguration::textColorFor(VQULyricTextType type) const {
    switch (type) {
    case VQULyricTextTypeLive: return versefallTextColor;
    case VQULyricTextTypeNonlive: return nonVersefallTextColor;
    case VQULyricTextTypeStatic:
    default: return staticLyricsTextColor;
    }
}

platform::ColorPtr LyricLineConfiguration::highlightColorFor(VQULyricTextType type) const {
    return type == VQULyricTextTypeLive ? versefallTextBackgroundColor : platform::Color::clearColor();
}
