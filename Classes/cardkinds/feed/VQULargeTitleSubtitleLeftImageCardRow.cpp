/*
 * Supplies the two fonts, the element order and the spacing that turn the base image row into this
 * large one. The first three are built on first use and then shared by all rows, while the spacing
 * is set on each row.
 */
#include "Classes/cardkinds/feed/VQULargeTitleSubtitleLeftImageCardRow.h"

#include "Classes/ui/VQUIAppearanceFactory.h"

VQULargeTitleSubtitleLeftImageCardRow::AttributesPtr VQULargeTitleSubtitleLeftImageCardRow::classTitleAttributes() {
    static const auto attributes =
        std::make_shared<VQUSegmentedLabelAttributes>(VQUIAppearanceFactory::cardSystemFontCardMediumTitle(), 1, true, 0);
    return attributes;
}

VQULargeTitleSubtitleLeftImageCardRow::AttributesPtr VQULargeTitleSubtitleLeftImageCardRow::classSubtitleAttributes() {
    static const auto attributes =
        std::make_shared<VQUSegmentedLabelAttributes>(VQUIAppearanceFactory::cardSystemFontCardSubtitle(), 1, true, 1);
    return attributes;
}

const VQULargeTitleSubtitleLeftImageCardRow::Order& VQULargeTitleSubtitleLeftImageCardRow::classCardRowElementsOrder() {
    static const Order order{ElementImage, ElementLabels, ElementAccessory};
    return order;
}

void VQULargeTitleSubtitleLeftImageCardRow::setUp() {
    // The base's setup runs first, so the spacing below is the last one written.
    VQUImageTitleSubtitleAccessoryViewCardRow::setUp();
    horizontalSpacing_ = {10, 9, 9, 12};
}
