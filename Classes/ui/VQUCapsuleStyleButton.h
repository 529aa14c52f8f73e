#pragma once

#include "platform/ui/Button.h"

// A button with fully rounded ends and room around its content.
class VQUCapsuleStyleButton : public platform::Button {
public:
    explicit VQUCapsuleStyleButton(platform::Rect frame = {}) : Button(frame) {}
    std::string className() const override { return "VQUCapsuleStyleButton"; }

    double additionalHorizontalPadding() const { return horizontal_; }
    void setAdditionalHorizontalPadding(double padding) {
        horizontal_ = padding;
        setNeedsLayout();
    }
    double additionalVerticalPadding() const { return vertical_; }
    void setAdditionalVerticalPadding(double padding) {
        vertical_ = padding;
        setNeedsLayout();
    }

    // The button's own size plus the paddings on both sides.
    platform::Size intrinsicContentSize() const;
    void layoutSubviews() override;

private:
    double horizontal_ = 10;
    double vertical_ = 10;
};
