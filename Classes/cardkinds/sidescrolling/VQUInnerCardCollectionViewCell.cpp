/*
 * Draws a tile as two layers: a stretched background image over the whole cell and an inset
 * content view on top. Both are created together on first need, so the accessors, the layout pass
 * and the selection changes all go through buildIfNeeded before touching them. Selection and
 * highlight share showSelected, which swaps the image, its cap insets and the content colour as
 * one step.
 */
#include "Classes/cardkinds/sidescrolling/VQUInnerCardCollectionViewCell.h"

#include "Classes/ui/UIColor+VQF.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQUIShapeGenerator.h"

namespace {
VQUInnerCardCollectionViewCell::BackImage innerCellBackImage(const platform::ColorPtr& fill, const platform::ColorPtr& shadow) {
    VQUInnerCardCollectionViewCell::BackImage made;
    // The generator writes the stretch insets into the same struct that receives the image, so the
    // two stay a matching pair.
    made.image = VQUIShapeGenerator::imageOfRectangleWithSize({9, 9}, VQURectCornerBottomLeft | VQURectCornerBottomRight, 2, fill,
                                                              {0, 1}, shadow, 2, 0, nullptr, false, nullptr, &made.capInsets);
    return made;
}
} // namespace

const VQUInnerCardCollectionViewCell::BackImage& VQUInnerCardCollectionViewCell::backImage() {
    static const BackImage image = innerCellBackImage(
        VQUIAppearanceFactory::cardSystemColorCardInnerCollectionCellBackgroundColor(), vqf_colorFromString("ch,1a1a1a"));
    return image;
}

const VQUInnerCardCollectionViewCell::BackImage& VQUInnerCardCollectionViewCell::backSelectedImage() const {
    static const BackImage image = innerCellBackImage(selectionColor(), platform::Color::darkGrayColor());
    return image;
}

VQUInnerCardCollectionViewCell::VQUInnerCardCollectionViewCell(platform::Rect frame) : platform::CollectionViewCell(frame) {
    setBackgroundColor(platform::Color::clearColor());
}

platform::ColorPtr VQUInnerCardCollectionViewCell::selectionColor() const {
    return VQUIAppearanceFactory::cardSystemColorCardHighlightedBackgroundOpaque();
}

// Built on first use: subviews link to the cell weakly, so it must be shared first.
void VQUInnerCardCollectionViewCell::buildIfNeeded() {
    // The image view stands for both subviews: they are made in the same call, so one check covers
    // them.
    if (imageView_) return;
    const auto size = bounds().size;
    imageView_ = std::make_shared<platform::ImageView>(platform::Rect{{}, size});
    imageView_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    imageView_->setContentMode(platform::ContentMode::ScaleToFill);
    imageView_->setImage(backImage().image);
    imageView_->setCapInsets(backImage().capInsets);
    contentView()->addSubview(imageView_);
    // Starts 1 point in from the left and top. A 100 by 80 cell gives a content view of 98 by 75,
    // which leaves 1 point at the right and 4 at the bottom for the background to show. This is
    // the inverse of cellSizeWithCellContentSize, so the two must change together.
    cellContentView_ = std::make_shared<platform::View>(platform::Rect{1, 1, size.width - 2, size.height - 5});
    cellContentView_->setBackgroundColor(VQUIAppearanceFactory::cardSystemColorCardInnerCollectionCellBackgroundColor());
    contentView()->addSubview(cellContentView_);
}

const platform::ViewPtr& VQUInnerCardCollectionViewCell::cellContentView() {
    buildIfNeeded();
    return cellContentView_;
}

const std::shared_ptr<platform::ImageView>& VQUInnerCardCollectionViewCell::imageView() {
    buildIfNeeded();
    return imageView_;
}

void VQUInnerCardCollectionViewCell::layoutSubviews() {
    platform::CollectionViewCell::layoutSubviews();
    // Layout can come before anyone has asked for a subview, and the frames below need both to
    // exist.
    buildIfNeeded();
    const auto size = bounds().size;
    imageView_->setFrame({{}, size});
    // The content view has no autoresizing mask, so its frame has to be worked out again here
    // whenever the cell's size changes.
    cellContentView_->setFrame({1, 1, size.width - 2, size.height - 5});
}

void VQUInnerCardCollectionViewCell::showSelected(bool on) {
    buildIfNeeded();
    const auto& image = on ? backSelectedImage() : backImage();
    imageView_->setImage(image.image);
    // The insets belong to the image just set and have to change with it.
    imageView_->setCapInsets(image.capInsets);
    cellContentView_->setBackgroundColor(on ? selectionColor()
                                            : VQUIAppearanceFactory::cardSystemColorCardInnerCollectionCellBackgroundColor());
}

void VQUInnerCardCollectionViewCell::setSelected(bool value) {
    platform::CollectionViewCell::setSelected(value);
    showSelected(value);
}

void VQUInnerCardCollectionViewCell::setHighlighted(bool value) {
    platform::CollectionViewCell::setHighlighted(value);
    showSelected(value);
}
