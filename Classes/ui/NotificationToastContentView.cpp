/*
 * Holds the label, icon and measurements that the banner contents build on. It creates the
 * subviews but does not add them; the derived classes do that and lay them out.
 */
#include "Classes/ui/NotificationToastContentView.h"

#include "Classes/ui/VQUIAppearanceColorCache.h"

#include <algorithm>

using namespace platform;

NotificationToastContentView::NotificationToastContentView()
    : imageView_(std::make_shared<ImageView>()), messageLabel_(std::make_shared<Label>()) {
    styleLabel(*messageLabel_);
}

void NotificationToastContentView::styleLabel(Label& label) {
    label.setFont(Font::systemFontOfSize(14));
    label.setTextColor(appearanceColorCache()->colorWithRGBAHex("F2F2F2"));
    label.setNumberOfLines(0);
    label.setLineBreakMode(LineBreakMode::ByWordWrapping);
}

void NotificationToastContentView::setMessage(std::string message) {
    messageLabel_->setText(std::move(message));
    setNeedsLayout();
}

void NotificationToastContentView::showIcon(std::shared_ptr<const Image> icon, Size size) {
    icon_ = std::move(icon);
    imageView_->setImage(icon_);
    // Tests the member, since the parameter has been moved from. Zeros without an icon let the
    // same layout sums serve both cases.
    iconWidth_ = icon_ ? size.width : 0;
    iconHeight_ = icon_ ? size.height : 0;
    iconSpacing_ = icon_ ? kIconSpacing : 0;
    setNeedsLayout();
}

double NotificationToastContentView::textWidth(double width) const {
    // Width 343 leaves 311 for text, or 279 beside a 24-point icon.
    return std::max(0.0, width - 2 * kHorizontalPadding - iconWidth_ - iconSpacing_);
}
