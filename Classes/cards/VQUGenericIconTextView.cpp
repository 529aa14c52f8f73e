/*
 * Turns the image and text row into one with the text first, by replacing the element order and
 * gaps once the base set-up is done. Its label attributes are made once and shared by all callers.
 */
#include "Classes/cards/VQUGenericIconTextView.h"

#include "Classes/ui/VQUIAppearanceFontColorClass.h"

VQUGenericIconTextView::AttributesPtr VQUGenericIconTextView::classTitleAttributes() {
    static const auto attributes =
        std::make_shared<VQUSegmentedLabelAttributes>(VQUIAppearanceFontColorClass::font(8, 6), 100, true, 0);
    return attributes;
}

VQUGenericIconTextView::AttributesPtr VQUGenericIconTextView::classSubtitleAttributes() {
    static const auto attributes =
        std::make_shared<VQUSegmentedLabelAttributes>(VQUIAppearanceFontColorClass::font(0, 7), 100, true, 1);
    return attributes;
}

std::shared_ptr<VQUGenericIconTextView> VQUGenericIconTextView::initWithFrame(platform::Rect) {
    return create<VQUGenericIconTextView>(kClassName);
}

void VQUGenericIconTextView::setUp() {
    VQUImageTitleSubtitleAccessoryViewCardRow::setUp();
    // The gaps follow this order: 12 before the labels, 0 between labels and icon, 12 after the
    // icon. The accessory is not listed, so one that is set gets hidden.
    cardRowElementsOrder_ = {ElementLabels, ElementImage};
    horizontalSpacing_ = {12, 0, 12};
}
