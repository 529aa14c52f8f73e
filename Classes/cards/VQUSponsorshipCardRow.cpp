/*
 * Shows a right-aligned sponsor text with an optional picture to its right. A new URL drops the
 * old request and picture and starts a download, whose result comes back through the image manager
 * callbacks into setSponsorImage. That only stores the picture and asks for layout; layoutSubviews
 * then divides the width between text and picture. setUp() has to run before the first layout,
 * which uses the label unchecked.
 */
#include "Classes/cards/VQUSponsorshipCardRow.h"

#include "Classes/net/VQFImageManager.h"
#include "Classes/ui/VQUIAppearanceFactory.h"

#include <algorithm>
#include <cmath>

using platform::Rect;

void VQUSponsorshipCardRow::setUp() {
    VQUCardRow::setUp();
    sponsorTextLabel_ = std::make_shared<platform::Label>(bounds());
    sponsorTextLabel_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    sponsorTextLabel_->setTextAlignment(platform::TextAlignment::Right);
    sponsorTextLabel_->setFont(VQUIAppearanceFactory::cardSystemFontCardSponsorTitle());
    sponsorTextLabel_->setTextColor(VQUIAppearanceFactory::cardSystemColorCardSponsorTitle());
    sponsorTextLabel_->setBackgroundColor(platform::Color::clearColor());
    addSubview(sponsorTextLabel_);
}

VQUSponsorshipCardRow::~VQUSponsorshipCardRow() = default;

void VQUSponsorshipCardRow::setSponsorImage(std::shared_ptr<const platform::Image> image) {
    // The image view is made once, for the first picture that has pixels, and kept for later ones.
    // It starts hidden because its frame is empty until layout.
    if (image && !sponsorImageView_ && image->pixelWidth() > 0 && image->pixelHeight() > 0) {
        sponsorImageView_ = std::make_shared<platform::ImageView>(Rect());
        sponsorImageView_->setContentMode(platform::ContentMode::ScaleAspectFill);
        sponsorImageView_->setClipsToBounds(true);
        sponsorImageView_->setHidden(true);
        addSubview(sponsorImageView_);
    }
    if (image == sponsorImage_) return;
    sponsorImage_ = std::move(image);
    if (sponsorImageView_) sponsorImageView_->setImage(sponsorImage_);
    setNeedsLayout();
}

void VQUSponsorshipCardRow::setSponsorImageURL(std::optional<std::string> url) {
    // Setting the same URL again does nothing, even after a failed download; another value has to
    // come between to start a new request.
    if (url == sponsorImageURL_) return;
    auto manager = VQFImageManager::instance();
    // Done before anything else changes, so that the former URL's picture is no longer delivered
    // to this row.
    manager->removeTarget(self());
    setSponsorImage(nullptr);
    sponsorImageURL_ = std::move(url);
    if (sponsorImageURL_ && !sponsorImageURL_->empty()) manager->addRequestForURL(*sponsorImageURL_, self());
}

void VQUSponsorshipCardRow::setSponsorImageMaxHeight(double height) {
    sponsorImageMaxHeight_ = height;
    setNeedsLayout();
}

void VQUSponsorshipCardRow::layoutSubviews() {
    VQUCardRow::layoutSubviews();
    const double W = bounds().width(), H = bounds().height();
    // Without a picture the text takes the whole row, less 12 at the sides and 6 above and below.
    if (!sponsorImage_ || !sponsorImageView_) {
        if (sponsorImageView_) sponsorImageView_->setHidden(true);
        sponsorTextLabel_->setFrame({12, 6, W - 24, H - 12});
        return;
    }
    const platform::Size size = sponsorImage_->size();
    double width = size.width, height = size.height;
    // Only shrinks, keeping the proportions: 200 by 80 with a maximum height of 30 becomes 75 by
    // 30.
    if (height > sponsorImageMaxHeight_ && height > 0) {
        width = std::floor(width * sponsorImageMaxHeight_ / height);
        height = sponsorImageMaxHeight_;
    }
    // The height isn't reduced along with the width here; the aspect-fill mode and clipping crop
    // the sides of a picture that is too wide.
    width = std::min(width, kImageMaxWidth);
    const double x = W - 12 - width;
    sponsorImageView_->setFrame({x, std::floor((H - height) / 2), width, height});
    sponsorImageView_->setHidden(false);
    // Ends 17 before the picture: in a row 320 wide, a 75 wide picture starts at 233 and the text
    // runs from 12 to 216.
    sponsorTextLabel_->setFrame({12, 6, x - 17 - 12, H - 12});
}

void VQUSponsorshipCardRow::imageManagerDidDownloadImage(VQFImageManager&, std::shared_ptr<const platform::Image> image,
                                                         const std::string&, bool) {
    setSponsorImage(std::move(image));
}

void VQUSponsorshipCardRow::imageManagerDidFailToDownloadImageFromURL(VQFImageManager&, const std::string&,
                                                                      const platform::Error&) {
    setSponsorImage(nullptr);
}
