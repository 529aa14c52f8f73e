/*
 * Turns the generic tile into a "view all" tile by giving its image view a fixed picture and
 * adding a separator and a label. These parts are built once, on the first layout or the first
 * request for the label, whichever comes first. Each layout pass then sets their frames from the
 * content's current size.
 */
#include "Classes/cardkinds/sidescrolling/VQUViewAllSideScrollingCollectionViewCell.h"

#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/VQUIAppearanceColorCache.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQUIAppearanceFontColorClass.h"
#include "Classes/ui/VQULocalizedString.h"
#include "platform/ui/Image.h"

VQUViewAllSideScrollingCollectionViewCell::VQUViewAllSideScrollingCollectionViewCell(platform::Rect frame)
    : VQUGenericSideScrollingCollectionViewCell(frame) {}

void VQUViewAllSideScrollingCollectionViewCell::buildViewAllIfNeeded() {
    // The label marks the tile as built. It is created after the separator, so a non-null label
    // means that layoutSubviews() can use both.
    if (viewAllLabel_) return;
    const auto& image = itemImageView();
    image->setResizeAndAlignImage(false);
    image->setImage(platform::Image::imageNamed("button-tile-all"));
    // Centring draws the picture at its own size instead of stretching it.
    image->setContentMode(platform::ContentMode::Center);
    // The 1 by 1 frames are placeholders until layoutSubviews() sets the real ones.
    separator_ = std::make_shared<platform::View>(platform::Rect{0, 0, 1, 1});
    separator_->setBackgroundColor(VQUIAppearanceFactory::cardSystemColorDefaultRowSeparator());
    cellContentView()->addSubview(separator_);
    viewAllLabel_ = std::make_shared<platform::Label>(platform::Rect{0, 0, 1, 1});
    viewAllLabel_->setTag(kLabelTag);
    viewAllLabel_->setText(VQULocalizedString::cardItemsViewAll());
    viewAllLabel_->setTextAlignment(platform::TextAlignment::Center);
    viewAllLabel_->setFont(VQUIAppearanceFontColorClass::font(0, 7));
    viewAllLabel_->setTextColor(appearanceColorCache()->colorWithRGBAHex("cccccc"));
    viewAllLabel_->setBackgroundColor(platform::Color::clearColor());
    cellContentView()->addSubview(viewAllLabel_);
}

const std::shared_ptr<platform::Label>& VQUViewAllSideScrollingCollectionViewCell::viewAllLabel() {
    buildViewAllIfNeeded();
    return viewAllLabel_;
}

// The hairline under the picture, the label filling the rest of the tile.
void VQUViewAllSideScrollingCollectionViewCell::layoutSubviews() {
    // The base lays out first, so the content bounds read below are those left by its pass.
    VQUGenericSideScrollingCollectionViewCell::layoutSubviews();
    buildViewAllIfNeeded();
    const auto content = cellContentView()->bounds();
    separator_->setFrame({6, 121, std::max(0.0, content.width() - 12), 1});
    viewAllLabel_->setFrame({0, 122, content.width(), std::max(0.0, content.height() - 122)});
}
