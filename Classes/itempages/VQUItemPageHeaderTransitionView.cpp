/*
 * Stacks a fixed-height picture and a shading overlay, and fades the overlay as the portion
 * changes. Layout sets only frames and the transition only alpha, so neither disturbs the other.
 */
#include "Classes/itempages/VQUItemPageHeaderTransitionView.h"

#include "Classes/net/VQUTransitionImageView.h"
#include "platform/ui/Image.h"

namespace {
constexpr double kItemPageHeaderPictureHeight = 370;
}

VQUItemPageHeaderTransitionView::VQUItemPageHeaderTransitionView(platform::Rect frame)
    : View(frame), imageView_(std::make_shared<VQUTransitionImageView>()),
      bottomShaderOverlay_(std::make_shared<platform::ImageView>(platform::Image::imageNamed("trackHeaderOverlay"))) {
    imageView_->setContentMode(platform::ContentMode::ScaleAspectFill);
    imageView_->setClipsToBounds(true);
    imageView_->setResizeAndAlignImage(true);
    addSubview(imageView_);
    // Without the overlay picture a plain veil shades the lower half.
    if (!bottomShaderOverlay_->image()) bottomShaderOverlay_->setBackgroundColor(platform::Color::colorWithWhite(0, 0.45));
    // Added after the picture so that the shading is drawn over it.
    addSubview(bottomShaderOverlay_);
    setNeedsLayout();
}

void VQUItemPageHeaderTransitionView::transitionToPortion(double portion, double duration, bool animated) {
    // Stored before the closure runs, because the closure reads the field; during an animation
    // transitionPortion() therefore already returns the target.
    transitionPortion_ = portion;
    auto apply = [this] { bottomShaderOverlay_->setAlpha(1 - transitionPortion_); };
    if (animated)
        View::animateWithDuration(duration, apply);
    else
        apply();
}

void VQUItemPageHeaderTransitionView::layoutSubviews() {
    View::layoutSubviews();
    const double width = bounds().size.width;
    imageView_->setFrame({0, 0, width, kItemPageHeaderPictureHeight});
    // Covers 185 to 370 whatever the view's own height, so only the width follows the bounds.
    bottomShaderOverlay_->setFrame({0, kItemPageHeaderPictureHeight / 2, width, kItemPageHeaderPictureHeight / 2});
}
