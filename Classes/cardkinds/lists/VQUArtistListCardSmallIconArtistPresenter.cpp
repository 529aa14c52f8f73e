/*
 * Lets the base presenter fill the row, then shrinks the title to one line and the picture to a
 * small circle when both item and row are of the artist kind. Other items keep the base's height
 * and look.
 */
#include "Classes/cardkinds/lists/VQUArtistListCardSmallIconArtistPresenter.h"

#include "Classes/Model/PeravoArtist.h"
#include "Classes/cardkinds/lists/VQUDefaultDetailArtistCardRow.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQUIShapeGenerator.h"

double VQUArtistListCardSmallIconArtistPresenter::rowHeightForItem(const std::shared_ptr<PeravoItem>& item) {
    if (std::dynamic_pointer_cast<PeravoArtist>(item)) return kArtistSmallIconPresenterRowHeight;
    return VQUListCardPresenter::rowHeightForItem(item);
}

void VQUArtistListCardSmallIconArtistPresenter::prepareRowWithItem(const std::shared_ptr<PeravoItem>& item, VQUCardRow& row,
                                                                   long section, long rowIndex) {
    VQUListCardPresenter::prepareRowWithItem(item, row, section, rowIndex);
    auto artist = std::dynamic_pointer_cast<PeravoArtist>(item);
    auto* artistRow = dynamic_cast<VQUDefaultDetailArtistCardRow*>(&row);
    if (!artist || !artistRow) return;
    artistRow->setTitleAttributes(
        std::make_shared<VQUSegmentedLabelAttributes>(VQUIAppearanceFactory::cardSystemFontCardSmallTitle(), 1, true, 0));
    artistRow->setImageViewSize(kArtistSmallIconImageViewSize);
    const auto& image = artistRow->imageView();
    if (!image) return;
    const auto& url = artist->primaryImage();
    // An artist without a picture URL keeps whatever image the base set; the view is still resized
    // and masked.
    if (url && !url->empty()) image->setImageURL(url, static_cast<long>(kArtistSmallIconImageViewSize.width));
    // A radius of half the side turns the square into a circle: 48 / 2 = 24. The mask stands
    // outside the URL check so that it applies to either image.
    image->maskRoundCorners(VQURectCornerAllCorners, kArtistSmallIconImageViewSize.width / 2);
}
