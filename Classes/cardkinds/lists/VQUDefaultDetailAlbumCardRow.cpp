/*
 * Sets up the album row's layout and default text styles and builds the line with the year and
 * track count that the compact album presenters show.
 */
#include "Classes/cardkinds/lists/VQUDefaultDetailAlbumCardRow.h"

#include "Classes/Model/PeravoAlbum.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQULocalizedString.h"
#include "library/VQFoundation/NSString+VQF.h"

VQUDefaultDetailAlbumCardRow::AttributesPtr VQUDefaultDetailAlbumCardRow::classTitleAttributes() {
    // Built on the first call and shared by every later caller, so a change made through the
    // pointer would show in all rows using the defaults.
    static const auto attributes =
        std::make_shared<VQUSegmentedLabelAttributes>(VQUIAppearanceFactory::cardSystemFontDetailRowTitle(), 2, true, 0);
    return attributes;
}

VQUDefaultDetailAlbumCardRow::AttributesPtr VQUDefaultDetailAlbumCardRow::classSubtitleAttributes() {
    static const auto attributes =
        std::make_shared<VQUSegmentedLabelAttributes>(VQUIAppearanceFactory::cardSystemFontDetailRowSubtitle(), 2, true, 0);
    return attributes;
}

void VQUDefaultDetailAlbumCardRow::setUp() {
    VQUImageTitleSubtitleAccessoryViewCardRow::setUp();
    cardRowElementsOrder_ = {ElementImage, ElementLabels, ElementAccessory};
    textElementVerticalPadding_ = {0, 0};
    // Four values for three elements, one more than the order above has entries.
    horizontalSpacing_ = {9, 10, 10, 9};
    // Used without a null check, so the image view has to exist once the base's setUp() has run.
    imageView()->setResizeAndAlignImage(true);
}

std::string VQUDefaultDetailAlbumCardRow::releaseYearAndTrackNumberStringWithAlbum(const std::shared_ptr<PeravoItem>& item) {
    auto album = std::dynamic_pointer_cast<PeravoAlbum>(item);
    if (!album) return {};
    std::string text;
    if (const auto& date = album->releaseDate(); date && !date->empty()) {
        const std::string year = yearStringFromDateString(*date);
        // A date that yields no year adds no dash either, leaving the count on its own.
        if (!year.empty()) text = year + " - ";
    }
    const std::uint64_t count = album->albumTracksCount();
    // 0 and 1 take the singular word, 2 and up the plural.
    text += std::to_string(count) + " " +
            (count < 2 ? VQULocalizedString::albumPageTrackInAlbum() : VQULocalizedString::albumPageTracksInAlbum());
    return text;
}
