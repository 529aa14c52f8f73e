/*
 * Fills the record with the default look: fonts picked by two table indices, colours mostly from
 * hex strings.
 */
#include "Classes/playerscreens/mini/VQDPlayerUIFloatyPlayerUIConfiguration.h"

#include "Classes/ui/UIColor+VQF.h"
#include "Classes/ui/VQUIAppearanceColorCache.h"
#include "Classes/ui/VQUIAppearanceFontColorClass.h"

// The border colour is made by vqf_colorFromHexString, while the other hex colours come from
// appearanceColorCache().
VQDPlayerUIFloatyPlayerUIConfiguration::VQDPlayerUIFloatyPlayerUIConfiguration()
    : titleFont(VQUIAppearanceFontColorClass::font(0, 1)), titleColor(appearanceColorCache()->colorWithRGBAHex("cccccc")),
      subtitleFont(VQUIAppearanceFontColorClass::font(1, 2)), subtitleColor(appearanceColorCache()->colorWithRGBAHex("999999")),
      backgroundColor(platform::Color::blackColor()),
      visualizerBackgroundColor(appearanceColorCache()->colorWithRGBAHex("222222")),
      borderColor(vqf_colorFromHexString("404040")) {}
