/*
 * Stacks two image views, a filling background and a centred picture, and derives the first from
 * the second. When the picture view reports a download, the image is blurred on a global queue and
 * handed back to the main queue, where it is applied only if the row still has the same image URL.
 * A failed download clears the background instead. Selection and highlight dim both views
 * together.
 */
#include "Classes/cardkinds/feed/VQUFeedImageCardRow.h"

#include "Classes/ui/UIColor+VQF.h"
#include "Classes/ui/UIImage+VQF.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/system/Device.h"
#include "platform/ui/ImageEffects.h"

double VQUFeedImageCardRow::estimatedHeight() {
    return platform::Device::userInterfaceIdiom() == platform::UserInterfaceIdiom::Pad ? 375 : 156;
}

VQUFeedImageCardRow::VQUFeedImageCardRow(std::string reuseIdentifier) : VQUCardRow(std::move(reuseIdentifier)) {}

void VQUFeedImageCardRow::setUp() {
    VQUCardRow::setUp();
    // The background first, so the picture lies over it.
    blurBackgroundImageView_ = std::make_shared<VQUTransitionImageView>(bounds());
    blurBackgroundImageView_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    blurBackgroundImageView_->setResizeAndAlignImage(false);
    blurBackgroundImageView_->setImageContentMode(platform::ContentMode::ScaleAspectFill);
    addSubview(blurBackgroundImageView_);

    imageView_ = std::make_shared<VQUTransitionImageView>(bounds());
    imageView_->setResizeAndAlignImage(true);
    // Needs the row to be owned by a shared_ptr already, so this cannot run from the constructor.
    // The delegate pointer built from self shares the row's ownership count while pointing at its
    // delegate base.
    auto self = std::static_pointer_cast<VQUFeedImageCardRow>(View::shared_from_this());
    imageView_->setDelegate(std::shared_ptr<VQUTransitionImageViewDelegate>(self, self.get()));
    addSubview(imageView_);
}

// Only stores the choice: it is read the next time setBlurredBackgroundOfImage runs, and a
// background already shown stays as it is.
void VQUFeedImageCardRow::setShowBackgroundBlurImageAfterImageDownload(bool show) {
    if (show == showBackgroundBlur_) return;
    showBackgroundBlur_ = show;
}

void VQUFeedImageCardRow::layoutSubviews() {
    VQUCardRow::layoutSubviews();
    const auto size = bounds().size;
    // Half of the space left over goes on each side: a 140 by 140 picture in a 320 by 156 row
    // lands at x 90, y 8. A picture larger than the row gets a negative origin and overhangs both
    // sides equally.
    imageView_->setFrame({(size.width - imageViewSize_.width) * 0.5, (size.height - imageViewSize_.height) * 0.5,
                          imageViewSize_.width, imageViewSize_.height});
}

void VQUFeedImageCardRow::setBlurredBackgroundOfImage(const std::shared_ptr<const platform::Image>& image,
                                                      const std::optional<std::string>& url) {
    if (!image || !showBackgroundBlur_) {
        blurBackgroundImageView_->setImage(nullptr);
        return;
    }
    // Held weakly so that a pending blur does not keep a discarded row alive; the image is
    // captured by shared pointer and lives until the blur is done.
    std::weak_ptr<platform::View> weak = View::weak_from_this();
    platform::DispatchQueue::global()->async([weak, image, url] {
        auto blurred =
            platform::ImageEffects::applyBlur(*image, 4, vqf_colorFromString(kBlurTintColor)->colorWithAlphaComponent(0.1), 1.5);
        blurred = imageByApplyingAlpha(blurred, 0.4);
        // The view is read on the main queue only: the check that the row still shows that
        // picture happens there.
        platform::DispatchQueue::main()->async([weak, blurred, url] {
            auto row = std::static_pointer_cast<VQUFeedImageCardRow>(weak.lock());
            // The row may be gone, or may have moved on to another picture while the blur ran;
            // without the URL check a late result would put the old picture's blur behind the new
            // one.
            if (!row || row->imageView_->imageURL() != url) return;
            row->blurBackgroundImageView_->setBackgroundColor(vqf_colorFromString(kBlurTintColor));
            row->blurBackgroundImageView_->animateToImage(blurred, 0);
        });
    });
}

void VQUFeedImageCardRow::fadeForSelection(bool dimmed, bool animated) {
    const double alpha = dimmed ? 0.4 : 1.0;
    auto apply = [this, alpha] {
        imageView_->setAlpha(alpha);
        blurBackgroundImageView_->setAlpha(alpha);
    };
    if (animated)
        platform::View::animateWithDuration(0.3, apply);
    else
        apply();
}

// Combines the new selected state with the current highlight, and setRowHighlighted does the
// reverse, so ending one state does not undim a row the other still holds: a highlight that ends
// on a selected row leaves alpha at 0.4.
void VQUFeedImageCardRow::setRowSelected(bool selected, bool animated) {
    VQUCardRow::setRowSelected(selected, animated);
    fadeForSelection(selected || isRowHighlighted(), animated);
}

void VQUFeedImageCardRow::setRowHighlighted(bool highlighted, bool animated) {
    VQUCardRow::setRowHighlighted(highlighted, animated);
    fadeForSelection(highlighted || isRowSelected(), animated);
}

void VQUFeedImageCardRow::imageViewDidDownloadImage(VQUTransitionImageView&, const std::shared_ptr<const platform::Image>& image,
                                                    const std::string& url, bool) {
    setBlurredBackgroundOfImage(image, url);
}

// Passing no image takes the early return, which removes the background at once without queueing a
// blur.
void VQUFeedImageCardRow::imageViewDidFailToDownloadImageFromURL(VQUTransitionImageView&, const std::string& url,
                                                                 const platform::Error&) {
    setBlurredBackgroundOfImage(nullptr, url);
}
