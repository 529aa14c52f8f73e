#include "Classes/cards/VQUCardAppearanceDescriptor.h"

#include "Classes/cards/VQUHexColor.h"
#include "Classes/ui/UIColor+VQF.h"
#include "Classes/ui/VQUTextUnits.h"

VQUCardAppearanceDescriptor::VQUCardAppearanceDescriptor() {
    setBackgroundColorWithHexString("FFFFFF");
    setBorderColorWithHexString("000000");
    setOutsideBackgroundColorWithHexString(vqf_hexStringForClearColor());
}

VQUCardAppearanceDescriptorPtr VQUCardAppearanceDescriptor::copy() const {
    // The colours were read from the stored texts and do not change: the copy shares them
    // rather than reading every text again for each card of every page update.
    return std::make_shared<VQUCardAppearanceDescriptor>(*this);
}

void VQUCardAppearanceDescriptor::setColor(std::optional<std::string> hex, std::optional<std::string>& storedHex,
                                           platform::ColorPtr& storedColor) {
    if (hex) hex = vqu_lower(std::move(*hex));
    storedColor = VQUHexColor::colorFromHex(hex);
    storedHex = std::move(hex);
}

void VQUCardAppearanceDescriptor::setBackgroundColorWithHexString(std::optional<std::string> hex) {
    setColor(std::move(hex), backgroundColorHexString_, backgroundColor_);
}

void VQUCardAppearanceDescriptor::setBorderColorWithHexString(std::optional<std::string> hex) {
    setColor(std::move(hex), borderColorHexString_, borderColor_);
}

void VQUCardAppearanceDescriptor::setOutsideBackgroundColorWithHexString(std::optional<std::string> hex) {
    setColor(std::move(hex), outsideBackgroundColorHexString_, outsideBackgroundColor_);
}
