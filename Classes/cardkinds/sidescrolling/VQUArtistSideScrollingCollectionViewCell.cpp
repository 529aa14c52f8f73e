/*
 * Reuses the generic tile's layout, then shrinks the picture and rounds it into a circle.
 */
#include "Classes/cardkinds/sidescrolling/VQUArtistSideScrollingCollectionViewCell.h"

#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/VQUIShapeGenerator.h"

VQUArtistSideScrollingCollectionViewCell::VQUArtistSideScrollingCollectionViewCell(platform::Rect frame)
    : VQUGenericSideScrollingCollectionViewCell(frame) {}

void VQUArtistSideScrollingCollectionViewCell::layoutSubviews() {
    VQUGenericSideScrollingCollectionViewCell::layoutSubviews();
    const auto& image = itemImageView();
    const platform::Rect frame{6, 6, kArtistImageSide, kArtistImageSide};
    // Skips rebuilding the mask once frame and mask are in place. The radius is half the side, 56
    // for 112, which makes the circle.
    if (image->frame() == frame && image->maskLayer()) return;
    image->setFrame(frame);
    image->maskRoundCorners(VQURectCornerAllCorners, kArtistImageSide / 2);
}
