#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <memory>
#include <string>

// What the two banner contents share: a message label in the banner's text style, an optional
// icon and the padding around them. Its fitting size for a width is that width and the height
// the content needs. Main thread only.
class NotificationToastContentView : public platform::View {
public:
    static constexpr double kIconSpacing = 8;
    static constexpr double kHorizontalPadding = 16;
    static constexpr double kVerticalPadding = 14;

    NotificationToastContentView();

    void setMessage(std::string message);
    const std::string& message() const { return messageLabel_->text(); }
    const std::shared_ptr<const platform::Image>& icon() const { return icon_; }

    const std::shared_ptr<platform::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<platform::Label>& messageLabel() const { return messageLabel_; }

protected:
    // The banner's text: 14-point system font in "F2F2F2", wrapped.
    static void styleLabel(platform::Label& label);
    // Shows the icon at the given size, 8 points before the text (nothing without an icon).
    void showIcon(std::shared_ptr<const platform::Image> icon, platform::Size size);
    // The width left for the text.
    double textWidth(double width) const;

    std::shared_ptr<platform::ImageView> imageView_;
    std::shared_ptr<platform::Label> messageLabel_;
    std::shared_ptr<const platform::Image> icon_;
    double iconWidth_ = 0;
    double iconHeight_ = 0;
    double iconSpacing_ = 0;
};
