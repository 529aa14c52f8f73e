/*
 * Supplies the switcher menu's default colours and font, with its greys built from single
 * brightness levels.
 */
#include "Classes/playerscreens/controls/VQDPlayerUIPlayerSwitcherPopupMenuConfiguration.h"

#include "Classes/ui/VQUIAppearanceColorCache.h"
#include "Classes/ui/VQUIAppearanceFontColorClass.h"

namespace {

platform::ColorPtr switcherMenuGrey(double level) {
    // Equal red, green and blue give an opaque grey; level 45 becomes 45 / 255, about 0.18 per
    // component.
    return platform::Color::colorWithRed(level / 255, level / 255, level / 255, 1);
}

} // namespace

VQDPlayerUIPlayerSwitcherPopupMenuConfiguration::VQDPlayerUIPlayerSwitcherPopupMenuConfiguration()
    : backgroundColor(switcherMenuGrey(45)), selectedBackgroundColor(switcherMenuGrey(75)),
      menuItemsSeparatorColor(switcherMenuGrey(60)),
      // "HelveticaNeue-Light" at 16 points.
      menuItemFont(VQUIAppearanceFontColorClass::font(1, 6)), menuItemColor(appearanceColorCache()->colorWithRGBAHex("cccccc")) {}
