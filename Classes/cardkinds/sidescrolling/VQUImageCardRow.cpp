/*
 * Shows one link's picture across the whole row, with an optional pair of centred white labels
 * over it. setUp builds the picture view, setExternalLink replaces colour, picture and texts, and
 * layoutSubviews applies the frames and the corner mask. The corner setters store their value and
 * ask for layout, so they work before or after a link is set. The labels are created by the first
 * link that has a text and then stay with the row, which is why a reused row has to blank them.
 */
#include "Classes/cardkinds/sidescrolling/VQUImageCardRow.h"

#include "library/VQFoundation/NSString+VQF.h"

#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/cards/VQUCardRow+ImageDimming.h"
#include "Classes/net/VQFImageManager.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/UIColor+VQF.h"
#include "Classes/ui/VQUIAppearanceFontColorClass.h"
#include "Classes/ui/VQUSegmentedLabel.h"
#include "platform/ui/Label.h"

#include <algorithm>

void VQUImageCardRow::setUp() {
    VQUCardRow::setUp();
    setClipsToBounds(true);
    imageView_ = std::make_shared<VQUTransitionImageView>();
    imageView_->setFrame(bounds());
    imageView_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    imageView_->setImageContentMode(platform::ContentMode::ScaleAspectFill);
    imageView_->setClipsToBounds(true);
    imageView_->setBackgroundColor(platform::Color::clearColor());
    addSubview(imageView_);
}

void VQUImageCardRow::setCornersToMask(unsigned corners) {
    cornersToMask_ = corners;
    setNeedsLayout();
}

void VQUImageCardRow::setCornerRadius(double radius) {
    cornerRadius_ = radius;
    setNeedsLayout();
}

void VQUImageCardRow::setExternalLink(const std::shared_ptr<PeravoExternalLink>& link, bool hadMastHeadExternalLink) {
    if (auto bgColor = link ? link->bgColor() : std::nullopt; hasText_vqf(bgColor)) {
        // Every '#' is dropped before the prefix goes on, so "#ff8800" is parsed as "ch,ff8800".
        std::string hex = *bgColor;
        hex.erase(std::remove(hex.begin(), hex.end(), '#'), hex.end());
        // The default is saved once, before the first override; saving again for a second coloured
        // link would record the first link's colour as the default.
        if (!hasSavedDefaultBackgroundColor_) {
            defaultBackgroundColor_ = backgroundColor();
            hasSavedDefaultBackgroundColor_ = true;
        }
        setBackgroundColor(vqf_colorFromString("ch," + hex));
    } else if (hasSavedDefaultBackgroundColor_) {
        // A link without a colour undoes the one a previous link left on this reused row.
        setBackgroundColor(defaultBackgroundColor_);
    }
    // Clears the previous link's picture, which would otherwise stay visible until the new one
    // arrives.
    imageView_->setImage(nullptr);
    const auto url = link ? link->imageURL() : std::nullopt;
    if (hadMastHeadExternalLink && hasText_vqf(url)) {
        // Only a picture the cache already holds is taken here; a download is left to the view.
        std::weak_ptr<VQUTransitionImageView> weakImage = imageView_;
        // The callback holds the view weakly, so an answer that comes after the row is gone finds
        // nothing to update.
        VQFImageManager::instance()->addSynchronousRequestForURL(*url, [weakImage](std::shared_ptr<const platform::Image> image,
                                                                                   const std::optional<platform::Error>&,
                                                                                   const std::string&, bool cached) {
            auto view = weakImage.lock();
            if (!view || !cached || !image) return;
            view->setFallbackImage(image);
            view->setImage(image);
        });
    }
    // Runs for a missing URL too. The width is cut to a whole number, so 319.5 is passed as 319.
    imageView_->setImageURL(url, static_cast<long>(imageView_->bounds().width()));
    if (segmentedLabels_)
        for (std::size_t i = 0; i < segmentedLabels_->numberOfLabels(); ++i) segmentedLabels_->labelAtIndex(i)->setText("");
    // One text is enough to bring up the labels; the missing one is set to an empty string.
    if (link && (hasText_vqf(link->title()) || hasText_vqf(link->subtitle()))) {
        createSegmentedLabelIfNeeded();
        segmentedLabels_->labelAtIndex(0)->setText(link->title().value_or(""));
        segmentedLabels_->labelAtIndex(1)->setText(link->subtitle().value_or(""));
        setNeedsLayout();
    }
}

void VQUImageCardRow::createSegmentedLabelIfNeeded() {
    // The labels are added to the row once; later links reuse them.
    if (segmentedLabels_) return;
    auto attributes = std::make_shared<VQUSegmentedLabel::Attributes>(VQUSegmentedLabel::Attributes{
        std::make_shared<VQUSegmentedLabelAttributes>(VQUIAppearanceFontColorClass::font(6, 8), 2, true, 0),
        std::make_shared<VQUSegmentedLabelAttributes>(VQUIAppearanceFontColorClass::font(6, 2), 2, true, 9)});
    segmentedLabels_ = VQUSegmentedLabel::create({0, 0, 0, 0}, attributes);
    for (std::size_t i = 0; i < segmentedLabels_->numberOfLabels(); ++i) {
        segmentedLabels_->labelAtIndex(i)->setTextColor(platform::Color::whiteColor());
        segmentedLabels_->labelAtIndex(i)->setTextAlignment(platform::TextAlignment::Center);
    }
    addSubview(segmentedLabels_);
    setNeedsLayout();
}

void VQUImageCardRow::layoutSubviews() {
    VQUCardRow::layoutSubviews();
    imageView_->setFrame(bounds());
    // The mask is applied again in each layout pass, because the bounds or the stored corners may
    // have changed since the last.
    imageView_->maskRoundCorners(cornersToMask_, cornerRadius_);
    if (segmentedLabels_) segmentedLabels_->setFrame(bounds());
}

void VQUImageCardRow::setRowSelected(bool selected, bool animated) {
    VQUCardRow::setRowSelected(selected, animated);
    // Both flags are read after the base call, so a row that loses its selection while still
    // highlighted stays dimmed.
    vqu_dimRowImage(imageView_, isRowSelected() || isRowHighlighted(), animated);
}

void VQUImageCardRow::setRowHighlighted(bool highlighted, bool animated) {
    VQUCardRow::setRowHighlighted(highlighted, animated);
    // Ending a highlight on a row that is still selected keeps the picture dimmed.
    vqu_dimRowImage(imageView_, isRowSelected() || isRowHighlighted(), animated);
}
