#pragma once

#include "Classes/ui/NotificationToastContentView.h"

#include <optional>

// A banner's content: an optional title above a message, with an optional icon at its own size
// before them. Main thread only.
class NotificationToastTitleMessageIconContentView : public NotificationToastContentView {
public:
    static constexpr double kTitleSpacing = 4;

    static std::shared_ptr<NotificationToastTitleMessageIconContentView> create();
    NotificationToastTitleMessageIconContentView();
    std::string className() const override { return "NotificationToastTitleMessageIconContentView"; }

    void setTitle(std::optional<std::string> title);
    const std::optional<std::string>& title() const { return title_; }
    void setIcon(std::shared_ptr<const platform::Image> icon);

    // The layout's named values: the icon's own size and 8 with an icon, 0 without; 4 between
    // title and message with a title, 0 without.
    double imageViewWidthConstraint() const { return iconWidth_; }
    double imageViewHeightConstraint() const { return iconHeight_; }
    double imageViewTitleLabelSpacingConstraint() const { return iconSpacing_; }
    double titleMessageSpacingConstraint() const { return titleSpacing_; }

    const std::shared_ptr<platform::Label>& titleLabel() const { return titleLabel_; }

    platform::Size sizeThatFits(platform::Size size) const override;
    void layoutSubviews() override;

private:
    std::shared_ptr<platform::Label> titleLabel_;
    std::optional<std::string> title_;
    double titleSpacing_ = 0;
};
