#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/PopoverController.h"

#include <memory>

// The dark popover background with its arrow, for the sheet on the pad and the map's marker
// list. Images are chosen by the arrow's side and by where the arrow sits on that side; when it
// sits beyond a corner, the corner image carries it and the arrow image view hides.
class VQUPopoverBackgroundView : public platform::PopoverBackgroundView {
public:
    static std::shared_ptr<VQUPopoverBackgroundView> initWithFrame(const platform::Rect& frame);
    explicit VQUPopoverBackgroundView(platform::Rect frame);
    std::string className() const override { return "VQUPopoverBackgroundView"; }

    unsigned arrowDirection() const override { return arrowDirection_; }
    void setArrowDirection(unsigned direction) override;
    double arrowOffset() const override { return arrowOffset_; }
    void setArrowOffset(double offset) override;
    const platform::ColorPtr& backgroundTintColor() const { return backgroundTintColor_; }
    void setBackgroundTintColor(platform::ColorPtr color);

    double arrowHeight() const override { return 13; }
    double arrowBase() const override { return 26; }
    platform::EdgeInsets contentViewInsets() const override { return {}; }

    const std::shared_ptr<platform::ImageView>& backImageView() const { return backImageView_; }
    const std::shared_ptr<platform::ImageView>& arrowImageView() const { return arrowImageView_; }
    const std::shared_ptr<const platform::Image>& currentBackImageNonResizable() const { return currentBackImage_; }
    // The cap insets of the background shown now (top, left, bottom, right).
    platform::EdgeInsets backImageCapInsets() const { return capInsets_; }

    platform::Rect rectForArrowWithImageSize(platform::Size size, unsigned direction, double offset) const;
    static std::shared_ptr<const platform::Image> arrowImageWithArrowDirection(unsigned direction,
                                                                               const platform::ColorPtr& tint);
    void layoutSubviews() override;

private:
    unsigned arrowDirection_ = platform::PopoverArrowDirectionRight;
    double arrowOffset_ = 0;
    platform::ColorPtr backgroundTintColor_;
    std::shared_ptr<platform::ImageView> backImageView_;
    std::shared_ptr<platform::ImageView> arrowImageView_;
    std::shared_ptr<const platform::Image> currentBackImage_;
    platform::EdgeInsets capInsets_;
};
