/*
 * Builds a new placement on each call, so a caller can set corner and insets without affecting the
 * tag.
 */
#include "Classes/cardkinds/item/VQUTagPlacement+VQFTag.h"

#include "Classes/Model/VQFTag.h"
#include "Classes/ui/UIColor+VQF.h"

std::shared_ptr<VQUTagPlacement> tagPlacementFromTag(const VQFTag& tag) {
    return std::make_shared<VQUTagPlacement>(tag.text().value_or(""), vqf_colorFromHexString(tag.textColor()), nullptr,
                                             vqf_colorFromHexString(tag.color()));
}
