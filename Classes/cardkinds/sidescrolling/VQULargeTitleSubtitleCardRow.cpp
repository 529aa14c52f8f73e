/*
 * Supplies the fonts, element order and spacing that make the general image, title and subtitle
 * row a text row. The attributes and the order are created on first use, and each later call
 * returns the same objects.
 */
#include "Classes/cardkinds/sidescrolling/VQULargeTitleSubtitleCardRow.h"

#include "Classes/ui/VQUIAppearanceFactory.h"

VQULargeTitleSubtitleCardRow::AttributesPtr VQULargeTitleSubtitleCardRow::classTitleAttributes() {
    static const auto attributes =
        std::make_shared<VQUSegmentedLabelAttributes>(VQUIAppearanceFactory::cardSystemFontCardMediumTitle(), 1, true, 0);
    return attributes;
}

VQULargeTitleSubtitleCardRow::AttributesPtr VQULargeTitleSubtitleCardRow::classSubtitleAttributes() {
    static const auto attributes =
        std::make_shared<VQUSegmentedLabelAttributes>(VQUIAppearanceFactory::cardSystemFontCardSubtitle(), 1, true, 1);
    return attributes;
}

const VQULargeTitleSubtitleCardRow::Order& VQULargeTitleSubtitleCardRow::classCardRowElementsOrder() {
    // No image element is listed, so the labels come first.
    static const Order order{ElementLabels, ElementAccessory};
    return order;
}

void VQULargeTitleSubtitleCardRow::setUp() {
    VQUImageTitleSubtitleAccessoryViewCardRow::setUp();
    // Set after the base setUp, so that nothing the base assigns there can replace it.
    horizontalSpacing_ = {19, 9, 12};
}
