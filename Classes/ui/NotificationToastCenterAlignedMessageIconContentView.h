#pragma once

#include "Classes/ui/NotificationToastContentView.h"

// A banner's content: one message, centred, with an optional 24-point icon before it. Main
// thread only.
class NotificationToastCenterAlignedMessageIconContentView : public NotificationToastContentView {
public:
    static constexpr double kIconSize = 24;

    static std::shared_ptr<NotificationToastCenterAlignedMessageIconContentView> create();
    std::string className() const override { return "NotificationToastCenterAlignedMessageIconContentView"; }

    void setIcon(std::shared_ptr<const platform::Image> icon) { showIcon(std::move(icon), {kIconSize, kIconSize}); }

    // The layout's named values: 24, 24 and 8 with an icon, all 0 without.
    double imageViewWidthConstraint() const { return iconWidth_; }
    double imageViewHeightConstraint() const { return iconHeight_; }
    double imageViewMessageLabelSpacingConstraint() const { return iconSpacing_; }

    platform::Size sizeThatFits(platform::Size size) const override;
    void layoutSubviews() override;

private:
    platform::Size messageSize(double width) const;
};
