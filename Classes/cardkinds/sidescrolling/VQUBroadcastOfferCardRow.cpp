/*
 * Sets up the station row of the broadcast card by adjusting the image, title and subtitle row it
 * derives from. The class-level order and label attributes are built once and shared by the rows,
 * and setUp adds the spacing and the 60-point picture size.
 */
#include "Classes/cardkinds/sidescrolling/VQUBroadcastOfferCardRow.h"

#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/VQUIAppearanceFactory.h"

namespace {
// Top right and bottom right.
constexpr unsigned kRightCorners = 2 | 8;
} // namespace

const VQUBroadcastOfferCardRow::Order& VQUBroadcastOfferCardRow::classCardRowElementsOrder() {
    // Labels come before the image, which puts the picture at the right edge.
    static const Order order{ElementLabels, ElementImage};
    return order;
}

VQUBroadcastOfferCardRow::AttributesPtr VQUBroadcastOfferCardRow::classTitleAttributes() {
    // One shared object serves every row, so changing it through the pointer would affect them
    // all.
    static const auto attributes =
        std::make_shared<VQUSegmentedLabelAttributes>(VQUIAppearanceFactory::cardSystemFontListRowTitle(), 1, true, 0);
    return attributes;
}

VQUBroadcastOfferCardRow::AttributesPtr VQUBroadcastOfferCardRow::classSubtitleAttributes() {
    static const auto attributes =
        std::make_shared<VQUSegmentedLabelAttributes>(VQUIAppearanceFactory::cardSystemFontListRowSubtitle(), 1, true, 0);
    return attributes;
}

void VQUBroadcastOfferCardRow::setUp() {
    VQUImageTitleSubtitleAccessoryViewCardRow::setUp();
    horizontalSpacing_ = {12, 12, 0};
    textElementVerticalPadding_ = {6, 6};
    setImageViewSize({60, 60});
}

void VQUBroadcastOfferCardRow::layoutSubviews() {
    VQUImageTitleSubtitleAccessoryViewCardRow::layoutSubviews();
    // The mask is applied on the first layout pass only; later passes stop here.
    if (!addMask_) return;
    if (const auto& image = imageView()) image->maskRoundCorners(kRightCorners, 2);
    addMask_ = false;
}
