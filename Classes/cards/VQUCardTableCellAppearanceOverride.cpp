/*
 * Holds the hex text and the colour of one cell's override, with the colour either read from the
 * text or supplied by the caller alongside it.
 */
#include "Classes/cards/VQUCardTableCellAppearanceOverride.h"

#include "Classes/cards/VQUHexColor.h"
#include "Classes/ui/VQUTextUnits.h"

void VQUCardTableCellAppearanceOverride::setBackgroundColorWithHexString(std::optional<std::string> hex) {
    if (hex) hex = vqu_lower(std::move(*hex));
    // The colour is read here because the next line moves the text away.
    backgroundColor_ = VQUHexColor::colorFromHex(hex);
    backgroundColorHexString_ = std::move(hex);
}

void VQUCardTableCellAppearanceOverride::setBackgroundColorWithHexString(std::optional<std::string> hex,
                                                                         platform::ColorPtr color) {
    if (hex) hex = vqu_lower(std::move(*hex));
    backgroundColorHexString_ = std::move(hex);
    backgroundColor_ = std::move(color);
}
