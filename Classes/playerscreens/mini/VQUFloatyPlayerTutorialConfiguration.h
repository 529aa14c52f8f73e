#pragma once

#include "Classes/ui/VQUTutorialCalloutShape.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

#include <memory>
#include <vector>

// Fonts and colours of the floating player's coach marks, and further callouts shown with the
// rectangle around the player; a plain record whose defaults come from the appearance tables.
class VQUFloatyPlayerTutorialConfiguration {
public:
    VQUFloatyPlayerTutorialConfiguration();

    platform::ColorPtr strokeColor;
    // Held by value: the caller's list is copied in.
    std::vector<std::shared_ptr<VQUTutorialCalloutShape>> additionalCallouts;
    platform::FontPtr newFeatureFont;
    platform::ColorPtr newFeatureColor;
    platform::FontPtr bodyFont;
    platform::ColorPtr bodyColor;
    platform::FontPtr ctaFont;
    platform::ColorPtr ctaColor;
    platform::FontPtr subtitleFont;
    platform::ColorPtr subtitleColor;
};
using VQUFloatyPlayerTutorialConfigurationPtr = std::shared_ptr<VQUFloatyPlayerTutorialConfiguration>;
