/*
 * Lays a wide picture behind a row's texts, dims it while the row is highlighted or selected, and
 * can fade from one picture to the next. Layout places the picture and its spinner, then asks for
 * the image. These steps all work on the one main image view, so its frame, content mode and
 * opacity are state they share.
 */
#include "Classes/pages/VQUFeaturedImageTableCell.h"

#include "platform/system/Device.h"
#include "platform/ui/ImageView.h"

#include <cmath>

using namespace platform;

namespace {

bool featuredRowOnPad() { return Device::userInterfaceIdiom() == UserInterfaceIdiom::Pad; }

constexpr double kFeaturedSpinnerSide = 21;

} // namespace

VQUFeaturedImageTableCell::VQUFeaturedImageTableCell(std::weak_ptr<PeravoItemListHost> host, std::string reuseIdentifier,
                                                     TableViewCellStyle style)
    : VQUPeravoTableCell(std::move(host), std::move(reuseIdentifier), style) {}

double VQUFeaturedImageTableCell::featuredRowHeight() { return featuredRowOnPad() ? 90 : 83; }

double VQUFeaturedImageTableCell::artworkWidth() const { return featuredRowOnPad() ? 450 : bounds().width(); }

void VQUFeaturedImageTableCell::setCellImage(std::shared_ptr<const Image> image, bool isDefault) {
    (void)isDefault;
    if (!image) return;
    mainImageView()->setContentMode(ContentMode::ScaleAspectFill);
    mainImageView()->setClipsToBounds(true);
    VQUPeravoTableCell::setCellImage(std::move(image));
}

void VQUFeaturedImageTableCell::crossfadeToImage(std::shared_ptr<const Image> image) {
    if (!image) return;
    const auto& picture = mainImageView();
    // The copy takes over the old picture, frame and scaling and lies on top, so the new image can
    // be put in underneath unseen before the two opacities cross.
    auto copy = std::make_shared<ImageView>(picture->image());
    copy->setAutoresizingMask(picture->autoresizingMask());
    copy->setFrame(picture->frame());
    copy->setContentMode(picture->contentMode());
    copy->setClipsToBounds(true);
    if (auto parent = picture->superview()) parent->insertSubviewAbove(copy, picture);
    picture->setImage(std::move(image));
    picture->setAlpha(0);
    picture->setHidden(false);
    View::animateWithDuration(
        kCrossfadeDuration,
        [picture, copy] {
            picture->setAlpha(1);
            copy->setAlpha(0);
        },
        [copy](bool) { copy->removeFromSuperview(); });
}

void VQUFeaturedImageTableCell::dimFeaturedImage() {
    // Both flags count, so a row that loses its highlight while still selected stays dim. The
    // callers run the base first, so the flags are read after the change.
    mainImageView()->setAlpha(isHighlighted() || isSelected() ? kHighlightedImageAlpha : 1.0);
}

void VQUFeaturedImageTableCell::setHighlighted(bool value, bool animated) {
    VQUPeravoTableCell::setHighlighted(value, animated);
    dimFeaturedImage();
}

void VQUFeaturedImageTableCell::setSelected(bool value, bool animated) {
    VQUPeravoTableCell::setSelected(value, animated);
    dimFeaturedImage();
}

void VQUFeaturedImageTableCell::doSubviewLayout() {
    VQUPeravoTableCell::doSubviewLayout();
    const Rect content = contentView()->bounds();
    const double artwork = artworkWidth();
    // Measured from the right edge: with 768 points of content and 450 of artwork, x is 319 and
    // the width 448, which leaves one point free at the right.
    const Rect picture{content.width() - artwork + 1, 2, artwork - 2, content.height() - 4};
    mainImageView()->setFrame(picture);
    if (const auto& spinner = imageViewProgress())
        spinner->setFrame({picture.x() + std::floor((picture.width() - kFeaturedSpinnerSide) / 2),
                           std::floor((picture.height() - kFeaturedSpinnerSide) / 2), kFeaturedSpinnerSide,
                           kFeaturedSpinnerSide});
    requestImage();
}
