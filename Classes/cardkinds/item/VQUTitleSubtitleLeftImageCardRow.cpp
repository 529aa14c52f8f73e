/*
 * Supplies the element order and label attributes for rows of this class. Each is a function-local
 * static, created on first use and then shared by all callers.
 */
#include "Classes/cardkinds/item/VQUTitleSubtitleLeftImageCardRow.h"

#include "Classes/ui/VQUIAppearanceFactory.h"

namespace {

// Title and subtitle differ only in font and line count; the other two arguments are common to
// both.
VQUSegmentedLabelAttributesPtr listRowAttributes(platform::FontPtr font, long lines) {
    return std::make_shared<VQUSegmentedLabelAttributes>(std::move(font), lines, true, 0);
}

} // namespace

const VQUTitleSubtitleLeftImageCardRow::Order& VQUTitleSubtitleLeftImageCardRow::classCardRowElementsOrder() {
    static const Order order{ElementImage, ElementLabels, ElementAccessory};
    return order;
}

// The font is read from the factory once, so a later change there does not reach these attributes.
VQUTitleSubtitleLeftImageCardRow::AttributesPtr VQUTitleSubtitleLeftImageCardRow::classTitleAttributes() {
    static const auto attributes = listRowAttributes(VQUIAppearanceFactory::cardSystemFontListRowTitle(), 2);
    return attributes;
}

VQUTitleSubtitleLeftImageCardRow::AttributesPtr VQUTitleSubtitleLeftImageCardRow::classSubtitleAttributes() {
    static const auto attributes = listRowAttributes(VQUIAppearanceFactory::cardSystemFontListRowSubtitle(), 1);
    return attributes;
}
