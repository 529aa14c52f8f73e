/*
 * Sets up the track row's layout and its default text styles, which are limited to one line each
 * and shared by the rows that use them.
 */
#include "Classes/cardkinds/lists/VQUDefaultDetailTrackCardRow.h"

#include "Classes/ui/VQUIAppearanceFactory.h"

VQUDefaultDetailTrackCardRow::AttributesPtr VQUDefaultDetailTrackCardRow::classTitleAttributes() {
    static const auto attributes =
        std::make_shared<VQUSegmentedLabelAttributes>(VQUIAppearanceFactory::cardSystemFontDetailRowTitle(), 1, true, 0);
    return attributes;
}

VQUDefaultDetailTrackCardRow::AttributesPtr VQUDefaultDetailTrackCardRow::classSubtitleAttributes() {
    static const auto attributes =
        std::make_shared<VQUSegmentedLabelAttributes>(VQUIAppearanceFactory::cardSystemFontDetailRowSubtitle(), 1, true, 0);
    return attributes;
}

void VQUDefaultDetailTrackCardRow::setUp() {
    // The base's setup goes first so that the layout values below are the ones that remain.
    VQUImageTitleSubtitleAccessoryViewCardRow::setUp();
    cardRowElementsOrder_ = {ElementImage, ElementLabels};
    // Three values for the two elements listed above.
    horizontalSpacing_ = {9, 10, 9};
    textElementVerticalPadding_ = {0, 0};
}
