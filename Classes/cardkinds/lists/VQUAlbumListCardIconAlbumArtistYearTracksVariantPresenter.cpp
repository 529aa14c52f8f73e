/*
 * Lets the base presenter fill a row, then restyles it when the item is an album and the row is an
 * album row. Subclasses steer only the cover, through albumImageSide(). The base has to run first
 * because the subtitle, title attributes and image set here replace what it put there.
 */
#include "Classes/cardkinds/lists/VQUAlbumListCardIconAlbumArtistYearTracksVariantPresenter.h"

#include "Classes/Model/PeravoAlbum.h"
#include "Classes/cardkinds/lists/VQUDefaultDetailAlbumCardRow.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "platform/ui/Label.h"

void VQUAlbumListCardIconAlbumArtistYearTracksVariantPresenter::prepareRowWithItem(const std::shared_ptr<PeravoItem>& item,
                                                                                   VQUCardRow& row, long section, long rowIndex) {
    VQUListCardPresenter::prepareRowWithItem(item, row, section, rowIndex);
    auto album = std::dynamic_pointer_cast<PeravoAlbum>(item);
    auto* albumRow = dynamic_cast<VQUDefaultDetailAlbumCardRow*>(&row);
    // Any other pairing of item and row keeps what the base prepared.
    if (!album || !albumRow) return;
    if (auto label = albumRow->subtitleLabel()) label->setText(album->artistName().value_or(""));
    albumRow->setTitleAttributes(
        std::make_shared<VQUSegmentedLabelAttributes>(VQUIAppearanceFactory::cardSystemFontCardSmallTitle(), 1, true, 0));
    albumRow->setOtherLabelAttributes(
        {std::make_shared<VQUSegmentedLabelAttributes>(VQUIAppearanceFactory::cardSystemFontDetailRowSubtitle(), 1, true, 0)});
    // Index 0 belongs to the single attribute set given just above.
    if (auto label = albumRow->otherLabelAtIndex(0)) {
        label->setTextColor(VQUIAppearanceFactory::cardSystemColorListRowSubtitle());
        label->setAttributedText(
            platform::AttributedString(VQUDefaultDetailAlbumCardRow::releaseYearAndTrackNumberStringWithAlbum(album)));
    }
    const auto side = albumImageSide();
    // Without a side the base's image size and URL stand, so there is nothing left to set.
    if (!side) return;
    albumRow->setImageViewSize({*side, *side});
    const auto& url = album->albumImageUrl();
    // The side is cut to a whole number for the image request, 65.0 giving 65. An album without a
    // URL leaves the image as the base set it.
    if (const auto& image = albumRow->imageView(); image && url && !url->empty())
        image->setImageURL(url, static_cast<long>(*side));
}
