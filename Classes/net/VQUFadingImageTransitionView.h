#pragma once

#include "Classes/net/VQUTransitionImageView.h"
#include "platform/ui/View.h"

#include <memory>

// A transition image view that fills this view and fades in or out by a portion: fade type 0
// shows the image at the portion's opacity, type 1 at one minus it. Main thread only.
class VQUFadingImageTransitionView : public platform::View {
public:
    static constexpr const char* kAnimationKey = "VQUFadingImageTransitionView";

    static std::shared_ptr<VQUFadingImageTransitionView> initWithFrame(const platform::Rect& frame, long fadeType = 0);
    VQUFadingImageTransitionView(const platform::Rect& frame, long fadeType);
    std::string className() const override { return "VQUFadingImageTransitionView"; }

    const std::shared_ptr<VQUTransitionImageView>& imageView() const { return imageView_; }
    long fadeType() const { return fadeType_; }
    double transitionPortion() const { return transitionPortion_; }

    // Clamps the portion to [0, 1] and sets the image's opacity for it; animated, an ease-in
    // opacity animation runs for the duration (on the clock when animations run on it).
    void transitionToPortion(double portion, double duration, bool animated);

private:
    std::shared_ptr<VQUTransitionImageView> imageView_;
    long fadeType_;
    double transitionPortion_ = 0;
    unsigned fadeGeneration_ = 0;
};
