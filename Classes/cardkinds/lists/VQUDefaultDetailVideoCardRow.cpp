/*
 * Sets up the video row's layout and its default two-line text styles, which are built once and
 * shared by the rows that use them.
 */
#include "Classes/cardkinds/lists/VQUDefaultDetailVideoCardRow.h"

#include "Classes/ui/VQUIAppearanceFactory.h"

VQUDefaultDetailVideoCardRow::AttributesPtr VQUDefaultDetailVideoCardRow::classTitleAttributes() {
    static const auto attributes =
        std::make_shared<VQUSegmentedLabelAttributes>(VQUIAppearanceFactory::cardSystemFontListRowTitle(), 2, true, 0);
    return attributes;
}

VQUDefaultDetailVideoCardRow::AttributesPtr VQUDefaultDetailVideoCardRow::classSubtitleAttributes() {
    static const auto attributes =
        std::make_shared<VQUSegmentedLabelAttributes>(VQUIAppearanceFactory::cardSystemFontDetailRowSubtitle(), 2, true, 0);
    return attributes;
}

void VQUDefaultDetailVideoCardRow::setUp() {
    VQUImageTitleSubtitleAccessoryViewCardRow::setUp();
    // The image element is left out: the accessory takes the leading place that the picture has in
    // the other rows.
    cardRowElementsOrder_ = {ElementAccessory, ElementLabels};
    horizontalSpacing_ = {9, 10, 9};
    textElementVerticalPadding_ = {0, 0};
}
