/*
 * Sets up the artist row's layout and its default text styles, which are built once and shared by
 * the rows that use them.
 */
#include "Classes/cardkinds/lists/VQUDefaultDetailArtistCardRow.h"

#include "Classes/ui/VQUIAppearanceFactory.h"

VQUDefaultDetailArtistCardRow::AttributesPtr VQUDefaultDetailArtistCardRow::classTitleAttributes() {
    static const auto attributes =
        std::make_shared<VQUSegmentedLabelAttributes>(VQUIAppearanceFactory::cardSystemFontDetailRowTitle(), 2, true, 0);
    return attributes;
}

VQUDefaultDetailArtistCardRow::AttributesPtr VQUDefaultDetailArtistCardRow::classSubtitleAttributes() {
    static const auto attributes =
        std::make_shared<VQUSegmentedLabelAttributes>(VQUIAppearanceFactory::cardSystemFontDetailRowSubtitle(), 2, true, 0);
    return attributes;
}

void VQUDefaultDetailArtistCardRow::setUp() {
    // The base's setup goes first so that the layout values below are the ones that remain.
    VQUImageTitleSubtitleAccessoryViewCardRow::setUp();
    cardRowElementsOrder_ = {ElementImage, ElementLabels};
    // Three values for the two elements, one fewer than the album row, which also has an
    // accessory.
    horizontalSpacing_ = {9, 10, 9};
    textElementVerticalPadding_ = {0, 0};
}
