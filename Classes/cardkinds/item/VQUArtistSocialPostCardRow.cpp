/*
 * Holds the text styles of a post row, each built on the first call and then shared by later
 * callers; the second argument is the line limit, two for the post's text and one for its age.
 */
#include "Classes/cardkinds/item/VQUArtistSocialPostCardRow.h"

#include "Classes/ui/VQUIAppearanceFactory.h"

VQUArtistSocialPostCardRow::AttributesPtr VQUArtistSocialPostCardRow::classTitleAttributes() {
    static const auto attributes =
        std::make_shared<VQUSegmentedLabelAttributes>(VQUIAppearanceFactory::cardSystemFontListRowSmallTitle(), 2, true, 0);
    return attributes;
}

VQUArtistSocialPostCardRow::AttributesPtr VQUArtistSocialPostCardRow::classSubtitleAttributes() {
    static const auto attributes =
        std::make_shared<VQUSegmentedLabelAttributes>(VQUIAppearanceFactory::cardSystemFontListRowDate(), 1, true, 2);
    return attributes;
}
