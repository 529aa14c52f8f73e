/*
 * Holds the element order and the label attributes of a row whose labels come first and whose
 * image follows.
 */
#include "Classes/cards/VQUTitleSubtitleRightImageCardRow.h"

#include "Classes/ui/VQUIAppearanceFactory.h"

namespace {

// Title and subtitle pass their own font and line count; the other two settings are fixed here for
// both.
VQUSegmentedLabelAttributesPtr rightImageRowAttributes(platform::FontPtr font, long lines) {
    return std::make_shared<VQUSegmentedLabelAttributes>(std::move(font), lines, true, 0);
}

} // namespace

const VQUTitleSubtitleRightImageCardRow::Order& VQUTitleSubtitleRightImageCardRow::classCardRowElementsOrder() {
    static const Order order{ElementLabels, ElementImage};
    return order;
}

// Built at the first call and then shared, so the font is the one read at that moment.
VQUTitleSubtitleRightImageCardRow::AttributesPtr VQUTitleSubtitleRightImageCardRow::classTitleAttributes() {
    static const auto attributes = rightImageRowAttributes(VQUIAppearanceFactory::cardSystemFontListRowTitle(), 1);
    return attributes;
}

VQUTitleSubtitleRightImageCardRow::AttributesPtr VQUTitleSubtitleRightImageCardRow::classSubtitleAttributes() {
    static const auto attributes = rightImageRowAttributes(VQUIAppearanceFactory::cardSystemFontListRowSubtitle(), 1);
    return attributes;
}
