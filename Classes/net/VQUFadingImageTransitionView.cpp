#include "Classes/net/VQUFadingImageTransitionView.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/AnimationTransaction.h"

#include <algorithm>

using platform::Rect;

std::shared_ptr<VQUFadingImageTransitionView> VQUFadingImageTransitionView::initWithFrame(const Rect& frame, long fadeType) {
    auto view = std::make_shared<VQUFadingImageTransitionView>(frame, fadeType);
    view->addSubview(view->imageView_);
    return view;
}

VQUFadingImageTransitionView::VQUFadingImageTransitionView(const Rect& frame, long fadeType)
    : View(frame), imageView_(std::make_shared<VQUTransitionImageView>(bounds())), fadeType_(fadeType) {
    imageView_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    // Portion 0: hidden for a fade in, fully shown for a fade out.
    imageView_->setAlpha(fadeType_ == 1 ? 1 : 0);
}

void VQUFadingImageTransitionView::transitionToPortion(double portion, double duration, bool animated) {
    transitionPortion_ = std::clamp(portion, 0.0, 1.0);
    const double target = fadeType_ == 1 ? 1 - transitionPortion_ : transitionPortion_;
    if (!animated) {
        // Implicit animations are not modelled: the opacity is simply set.
        imageView_->setAlpha(target);
        return;
    }
    platform::LayerAnimation fade;
    fade.keyPath = "opacity";
    fade.values = {imageView_->alpha(), target};
    fade.duration = std::max(0.0, duration);
    fade.timingFunction = "easeIn";
    imageView_->setAlpha(target);
    imageView_->addAnimation(fade, kAnimationKey);
    platform::AnimationTransaction::animationBegan(fade.duration);
    // Headless, the fade ends at once; on the clock it is there until its time is up, unless a
    // later transition replaced it.
    if (!platform::View::animationsRunOnClock() || fade.duration <= 0) {
        imageView_->removeAnimationForKey(kAnimationKey);
        return;
    }
    const unsigned generation = ++fadeGeneration_;
    platform::RunLoop::main().schedule(fade.duration, [weak = weak_from_this(), generation] {
        auto self = std::static_pointer_cast<VQUFadingImageTransitionView>(weak.lock());
        if (self && self->fadeGeneration_ == generation) self->imageView_->removeAnimationForKey(kAnimationKey);
    });
}
