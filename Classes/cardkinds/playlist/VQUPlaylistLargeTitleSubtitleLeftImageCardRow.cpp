/*
 * Supplies the fixed look of a playlist row. The class methods hold the values, and setUp copies
 * order and spacing into the inherited fields.
 */
#include "Classes/cardkinds/playlist/VQUPlaylistLargeTitleSubtitleLeftImageCardRow.h"

#include "Classes/ui/VQUIAppearanceFactory.h"

using Self = VQUPlaylistLargeTitleSubtitleLeftImageCardRow;

Self::AttributesPtr Self::classTitleAttributes() {
    // Built on the first call and then shared by all rows, so a change to this object would show
    // in every one of them.
    static const auto attributes =
        std::make_shared<VQUSegmentedLabelAttributes>(VQUIAppearanceFactory::cardSystemFontSmallTitle(), 1, true, 0);
    return attributes;
}

Self::AttributesPtr Self::classSubtitleAttributes() {
    static const auto attributes =
        std::make_shared<VQUSegmentedLabelAttributes>(VQUIAppearanceFactory::cardSystemFontSmallSubtitle(), 1, true, 0);
    return attributes;
}

const Self::Order& Self::classCardRowElementsOrder() {
    static const Order order{ElementImage, ElementLabels, ElementAccessory};
    return order;
}

const Self::Spacing& Self::classHorizontalSpacing() {
    static const Spacing spacing{10, 9, 9, 12};
    return spacing;
}

void Self::setUp() {
    // The base runs first, so whatever it puts into these three fields is replaced by the fixed
    // values below.
    VQUImageTitleSubtitleAccessoryViewCardRow::setUp();
    // Set directly: the row's own setters ignore values.
    horizontalSpacing_ = classHorizontalSpacing();
    imageViewSize_ = {kImageSide, kImageSide};
    cardRowElementsOrder_ = classCardRowElementsOrder();
}
