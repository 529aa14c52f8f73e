/*
 * Hosts a card's ad container in a table row, swapping it on request and placing or scaling it by
 * its width.
 */
#include "Classes/ads/VQUAdViewCardRow.h"

#include <cmath>

using namespace platform;

void VQUAdViewCardRow::setAdView(ViewPtr view) {
    // A container that has since moved to another row stays there.
    if (adView_ && adView_->superview().get() == this) adView_->removeFromSuperview();
    adView_ = std::move(view);
    if (adView_) addSubview(adView_);
    setNeedsLayout();
}

void VQUAdViewCardRow::layoutSubviews() {
    VQUCardRow::layoutSubviews();
    if (!adView_) return;
    const Size ad = adView_->bounds().size;
    const double rowWidth = bounds().width();
    if (ad.width == 320 || ad.width == 300 || ad.width <= 0) {
        adView_->setTransform(AffineTransform());
        adView_->setFrame(Rect(std::floor((rowWidth - ad.width) / 2), 0, ad.width, ad.height));
        return;
    }
    const double scale = rowWidth / ad.width;
    adView_->setTransform(AffineTransform::scale(scale, scale));
    // Scaling acts about the centre: 640 x 100 in a 320-point row scales by 0.5, centre (160, 25).
    adView_->setCenter({ad.width * scale / 2, ad.height * scale / 2});
}
