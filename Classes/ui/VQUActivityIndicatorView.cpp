/*
 * Shows a busy indicator made from images, either by playing frames in an image view or by turning
 * that image view with an endless layer animation. The factories create a view, hand it to
 * setUpWithFrames and return null if that fails, so a view they do return has its image view.
 * Creation by style takes the turning variant, with the speed translated into seconds per turn.
 * With a tint, the image view becomes the mask of a plain coloured view.
 */
#include "Classes/ui/VQUActivityIndicatorView.h"

#include <algorithm>
#include <numbers>

using namespace platform;

const char* VQUActivityIndicatorView::imageNameForStyle(long style) {
    static const char* const names[] = {
        "ios7_ic-sync-rotating-big",  "ios7_ic-sync-rotating-medium",   "ios7_ic-sync-rotating-small",
        "ios7_ic-navbar-sync",        "ios7_ic-loading-rotating-small", "ic_player_buffering_large",
        "ic_player_buffering_medium", "ic_player_buffering_small",
    };
    return style >= 0 && style < 8 ? names[style] : nullptr;
}

// Gives the seconds for one full turn, so a larger result is slower; speeds outside 0 to 2 get
// 1.0.
double VQUActivityIndicatorView::turnDurationForSpeed(long speed) {
    switch (speed) {
    case 0: return 0.8;
    case 1: return 0.85;
    case 2: return 0.7;
    default: return 1.0;
    }
}

bool VQUActivityIndicatorView::setUpWithFrames(const std::vector<ImagePtr>& frames, ColorPtr tintColor,
                                               double animationDuration) {
    std::vector<ImagePtr> images;
    for (const ImagePtr& frame : frames)
        if (frame) images.push_back(frame);
    // Null frames have been skipped; if none is left, setup fails before the view has been
    // changed.
    if (images.empty()) return false;
    setHidesWhenStopped(true);
    tintColor_ = std::move(tintColor);
    // Width and height are taken separately: images of 20 by 40 and 30 by 10 give 30 by 40.
    Size largest;
    for (const ImagePtr& image : images) {
        largest.width = std::max(largest.width, image->size().width);
        largest.height = std::max(largest.height, image->size().height);
    }
    // Also the upper limit that setFrame applies to later sizes.
    originalSize_ = largest;
    const Rect rect(0, 0, largest.width, largest.height);
    View::setFrame(rect);
    imageView_ = std::make_shared<ImageView>(rect);
    imageView_->setImage(images.front());
    imageView_->setAnimationImages(images);
    imageView_->setAnimationDuration(animationDuration);
    imageView_->setAnimationRepeatCount(0);
    imageView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    if (tintColor_) {
        // The frames show only as their shape, filled with the tint.
        overlayView_ = std::make_shared<View>(rect);
        overlayView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        overlayView_->setBackgroundColor(tintColor_);
        // As a mask the image view is not added as a subview, yet it is still the one animated, so
        // starting and stopping work the same with or without a tint.
        overlayView_->setMaskView(imageView_);
        addSubview(overlayView_);
    } else {
        addSubview(imageView_);
    }
    return true;
}

std::shared_ptr<VQUActivityIndicatorView>
VQUActivityIndicatorView::initWithArrayOfFrameImages(const std::vector<ImagePtr>& frames, ColorPtr tintColor,
                                                     double animationDuration) {
    auto view = std::make_shared<VQUActivityIndicatorView>();
    if (!view->setUpWithFrames(frames, std::move(tintColor), animationDuration)) return nullptr;
    return view;
}

std::shared_ptr<VQUActivityIndicatorView> VQUActivityIndicatorView::activityIndicatorWithStyle(long style, long speed,
                                                                                               ColorPtr tintColor) {
    const char* name = imageNameForStyle(style);
    if (!name) return nullptr; // the caller's obligation; refuse rather than read past the table
    // One frame is enough, since the motion comes from the rotation. If the image is null,
    // setUpWithFrames refuses it and the caller gets null.
    return VQUActivityIndicatorViewRotateAnimation::initWithArrayOfFrameImages({Image::imageNamed(name)}, std::move(tintColor),
                                                                               turnDurationForSpeed(speed));
}

std::shared_ptr<VQUActivityIndicatorView> VQUActivityIndicatorView::activityIndicatorWithStyle(long style, ColorPtr tintColor) {
    return activityIndicatorWithStyle(style, 0, std::move(tintColor));
}

void VQUActivityIndicatorView::setFrame(const Rect& frame) {
    // The view can shrink but not grow past its natural size: with originalSize_ at 40 by 40, a
    // request for 60 by 20 gives 40 by 20. The origin is kept.
    View::setFrame(
        {frame.origin, {std::min(frame.width(), originalSize_.width), std::min(frame.height(), originalSize_.height)}});
}

void VQUActivityIndicatorView::startAnimating() {
    if (imageView_) imageView_->startAnimating();
}

void VQUActivityIndicatorView::stopAnimating() {
    if (imageView_) imageView_->stopAnimating();
}

bool VQUActivityIndicatorView::isAnimating() const { return imageView_ && imageView_->isAnimating(); }

std::string VQUActivityIndicatorView::dumpState() const { return isAnimating() ? "animating" : "stopped"; }

std::shared_ptr<VQUActivityIndicatorViewRotateAnimation>
VQUActivityIndicatorViewRotateAnimation::initWithArrayOfFrameImages(const std::vector<ImagePtr>& frames, ColorPtr tintColor,
                                                                    double animationDuration) {
    auto view = std::make_shared<VQUActivityIndicatorViewRotateAnimation>();
    // Kept here because startAnimating needs it as the length of a turn; setUpWithFrames passes
    // the value only to the image view.
    view->animationDuration_ = animationDuration;
    if (!view->setUpWithFrames(frames, std::move(tintColor), animationDuration)) return nullptr;
    return view;
}

void VQUActivityIndicatorViewRotateAnimation::startAnimating() {
    if (isAnimating_) return;
    if (hidesWhenStopped_) setHidden(false);
    isAnimating_ = true;
    LayerAnimation spin;
    spin.keyPath = "transform.rotation.z";
    const float pi = std::numbers::pi_v<float>;
    spin.values = {0.0, double(0.75f * pi), double(1.5f * pi), double(2 * pi)};
    // Pacing keeps the turning speed constant although the steps are uneven (135, 135 and 90
    // degrees): a turn of 0.8 s spends 0.3, 0.3 and 0.2 s on them. With equal times the last step
    // would look slower.
    spin.calculationMode = "paced";
    spin.timingFunction = "linear";
    spin.repeatCount = LayerAnimation::forever();
    spin.removedOnCompletion = false;
    spin.fillMode = "forwards";
    spin.rotationMode = "auto";
    spin.duration = animationDuration_;
    imageView_->addAnimation(spin, "rotationAnimation");
}

void VQUActivityIndicatorViewRotateAnimation::stopAnimating() {
    if (isAnimating_) {
        isAnimating_ = false;
        // The key has to match the one used in startAnimating, or the endless spin would carry on.
        imageView_->removeAnimationForKey("rotationAnimation");
    }
    // Outside the check above, so stopping a view that was never started hides it too.
    if (hidesWhenStopped_) setHidden(true);
}

void VQUActivityIndicatorViewRotateAnimation::setHidesWhenStopped(bool value) {
    if (value == hidesWhenStopped_) return;
    hidesWhenStopped_ = value;
    // Turning this on while stopped hides the view at once; turning it off does not show a hidden
    // one.
    if (value && !isAnimating_) setHidden(true);
}
