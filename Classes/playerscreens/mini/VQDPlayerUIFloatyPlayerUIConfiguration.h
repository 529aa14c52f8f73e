#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

#include <memory>

// Fonts and colours of the floating player and its controls views; a plain record whose
// defaults come from the appearance tables.
class VQDPlayerUIFloatyPlayerUIConfiguration {
public:
    VQDPlayerUIFloatyPlayerUIConfiguration();

    platform::FontPtr titleFont;
    platform::ColorPtr titleColor;
    platform::FontPtr subtitleFont;
    platform::ColorPtr subtitleColor;
    platform::ColorPtr backgroundColor;
    platform::ColorPtr visualizerBackgroundColor;
    platform::ColorPtr borderColor;
};
using VQDPlayerUIFloatyPlayerUIConfigurationPtr = std::shared_ptr<VQDPlayerUIFloatyPlayerUIConfiguration>;
