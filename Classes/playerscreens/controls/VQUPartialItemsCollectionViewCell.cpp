/*
 * Sizes and draws a carousel cell whose artwork and halo are two concentric circles. The static
 * functions derive each measure from the screen width, and layoutSubviews uses them to place both
 * views before masking them, since a mask depends on its view's final bounds. The halo's alpha is
 * changed from outside through haloView(), so reuse has to reset it.
 */
#include "Classes/playerscreens/controls/VQUPartialItemsCollectionViewCell.h"

#include "Classes/net/VQUTransitionImageView.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ShapeLayer.h"

namespace {
constexpr const char* kCarouselCellPlaceholder = "ic_player_no_img_album";

// Clips the view to the circle across its width. The mask is made once per size: a layout
// pass that keeps the size keeps the mask.
void maskToCircle(platform::View& view) {
    const platform::Rect bounds = view.bounds();
    const auto& current = view.maskLayer();
    // Both size and position must match, so a mask left from other bounds is replaced.
    if (current && current->bounds().size == bounds.size && current->position() == platform::Point{bounds.midX(), bounds.midY()})
        return;
    // A view without width has no circle to draw, and a mask from an earlier size is dropped.
    if (bounds.width() <= 0) return view.setMaskLayer(nullptr);
    auto mask = std::make_shared<platform::ShapeLayer>();
    mask->setFrame(bounds);
    // Width serves for both axes, so the shape stays a circle even when the bounds are not square.
    mask->setPath(platform::BezierPath::pathWithOvalInRect({0, 0, bounds.width(), bounds.width()}));
    mask->setFillColor(platform::Color::whiteColor());
    view.setMaskLayer(std::move(mask));
}
} // namespace

// For a screen 400 wide: 400 * 9 * 0.0625 is 225, and 0.66 of that is 148.5.
double VQUPartialItemsCollectionViewCell::carouselArtworkSide(double screenWidth) { return screenWidth * 9 * 0.0625 * 0.66; }

double VQUPartialItemsCollectionViewCell::carouselHaloInset(double screenWidth) {
    return carouselArtworkSide(screenWidth) * 0.05 * 0.5;
}

double VQUPartialItemsCollectionViewCell::carouselItemWidth(double screenWidth) {
    return carouselArtworkSide(screenWidth) + 2 * carouselHaloInset(screenWidth);
}

double VQUPartialItemsCollectionViewCell::carouselItemWidth() { return carouselItemWidth(platform::Screen::bounds().width()); }

VQUPartialItemsCollectionViewCell::VQUPartialItemsCollectionViewCell(platform::Rect frame)
    : platform::CollectionViewCell(frame), artworkImgView_(std::make_shared<VQUTransitionImageView>()),
      haloView_(std::make_shared<platform::View>()) {
    const unsigned flexible = platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight;
    artworkImgView_->setAutoresizingMask(flexible);
    artworkImgView_->setResizeAndAlignImage(true);
    artworkImgView_->setFallbackImage(platform::Image::imageNamed(kCarouselCellPlaceholder));
    haloView_->setAutoresizingMask(flexible);
    haloView_->setBackgroundColor(platform::Color::colorWithRed(1, 1, 1, 0.15));
    // The halo goes in first, so the artwork covers its middle and only the rim shows.
    contentView()->addSubview(haloView_);
    contentView()->addSubview(artworkImgView_);
}

platform::ViewPtr VQUPartialItemsCollectionViewCell::haloView() { return haloView_; }

void VQUPartialItemsCollectionViewCell::prepareForReuse() {
    platform::CollectionViewCell::prepareForReuse();
    haloView_->setAlpha(0);
    // The placeholder replaces the previous entry's artwork, which would otherwise show until the
    // new one is set.
    artworkImgView_->setImage(platform::Image::imageNamed(kCarouselCellPlaceholder));
}

void VQUPartialItemsCollectionViewCell::layoutSubviews() {
    platform::CollectionViewCell::layoutSubviews();
    const auto bounds = contentView()->bounds();
    const double side = carouselItemWidth();
    const double inset = carouselHaloInset(platform::Screen::bounds().width());
    // Centred vertically: in a cell 200 high with a side of 155.925 the halo starts at 22.0375.
    const platform::Rect halo{0, (bounds.height() - side) * 0.5, bounds.width(), side};
    haloView_->setFrame(halo);
    artworkImgView_->setFrame({halo.minX() + inset, halo.minY() + inset, halo.width() - 2 * inset, halo.height() - 2 * inset});
    maskToCircle(*haloView_);
    maskToCircle(*artworkImgView_);
}
