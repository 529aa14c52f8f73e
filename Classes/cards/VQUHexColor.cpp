/*
 * Keeps a hex text and its colour together, either deriving the colour from the text or storing
 * both as they are given.
 */
#include "Classes/cards/VQUHexColor.h"

#include "Classes/ui/UIColor+VQF.h"
#include "Classes/ui/VQUTextUnits.h"

void VQUHexColor::setColorWithColorHexString(std::optional<std::string> hex) {
    if (hex) hex = vqu_lower(std::move(*hex));
    // Held text that matches also keeps its colour, even one given through the two-argument
    // setter.
    if (hex && colorHexString_ && *hex == *colorHexString_) return;
    colorHexString_ = std::move(hex);
    color_ = colorHexString_ && !colorHexString_->empty() ? colorFromHex(colorHexString_) : nullptr;
}

void VQUHexColor::setColorWithColorHexString(std::optional<std::string> hex, platform::ColorPtr color) {
    colorHexString_ = std::move(hex);
    color_ = std::move(color);
}

platform::ColorPtr VQUHexColor::colorFromHex(const std::optional<std::string>& hex) {
    if (!hex) return nullptr;
    return vqf_colorFromString("ch," + *hex);
}
