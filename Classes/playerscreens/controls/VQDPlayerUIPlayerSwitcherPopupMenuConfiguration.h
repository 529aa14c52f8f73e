#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

#include <memory>

// The look of the player switcher's popup menu: row background, selected row, separators and
// the entries' font and text colour. Owners replace fields before the menu is shown.
class VQDPlayerUIPlayerSwitcherPopupMenuConfiguration {
public:
    // The default look: greys 45, 75 and 60 of 255, light 16-point text in "cccccc".
    VQDPlayerUIPlayerSwitcherPopupMenuConfiguration();
    static std::shared_ptr<VQDPlayerUIPlayerSwitcherPopupMenuConfiguration> makeDefault() {
        return std::make_shared<VQDPlayerUIPlayerSwitcherPopupMenuConfiguration>();
    }

    platform::ColorPtr backgroundColor;
    platform::ColorPtr selectedBackgroundColor;
    platform::ColorPtr menuItemsSeparatorColor;
    platform::FontPtr menuItemFont;
    platform::ColorPtr menuItemColor;
};

using VQDPlayerUIPlayerSwitcherPopupMenuConfigurationPtr = std::shared_ptr<VQDPlayerUIPlayerSwitcherPopupMenuConfiguration>;
