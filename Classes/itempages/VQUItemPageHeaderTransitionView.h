#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

#include <memory>

class VQUTransitionImageView;

// The item page's header picture: a 370-point picture with a shading overlay over its lower
// half whose strength falls as the portion rises (portion 0: full shading). Main thread only.
class VQUItemPageHeaderTransitionView : public platform::View {
public:
    explicit VQUItemPageHeaderTransitionView(platform::Rect frame = {});
    std::string className() const override { return "VQUItemPageHeaderTransitionView"; }

    const std::shared_ptr<VQUTransitionImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<platform::ImageView>& bottomShaderOverlay() const { return bottomShaderOverlay_; }
    double transitionPortion() const { return transitionPortion_; }
    // The overlay's alpha becomes 1 - portion, at once or over the duration.
    void transitionToPortion(double portion, double duration, bool animated);

    void layoutSubviews() override;

private:
    std::shared_ptr<VQUTransitionImageView> imageView_;
    std::shared_ptr<platform::ImageView> bottomShaderOverlay_;
    double transitionPortion_ = 0;
};
