/*
 * Lays out an optional icon and a message as one group in the middle of the banner. Measuring and
 * layout both go through messageSize, so the height reported for a width matches what layout later
 * needs.
 */
#include "Classes/ui/NotificationToastCenterAlignedMessageIconContentView.h"

#include <algorithm>

using namespace platform;

std::shared_ptr<NotificationToastCenterAlignedMessageIconContentView>
NotificationToastCenterAlignedMessageIconContentView::create() {
    auto view = std::make_shared<NotificationToastCenterAlignedMessageIconContentView>();
    view->messageLabel_->setTextAlignment(TextAlignment::Center);
    view->addSubview(view->imageView_);
    view->addSubview(view->messageLabel_);
    return view;
}

Size NotificationToastCenterAlignedMessageIconContentView::messageSize(double width) const {
    const double room = textWidth(width);
    const Size size = messageLabel_->sizeThatFits({room, 0});
    return {std::min(size.width, room), size.height};
}

Size NotificationToastCenterAlignedMessageIconContentView::sizeThatFits(Size size) const {
    // The taller of icon and text decides: a 24-point icon beside a 17-point line gives 24 + 28 =
    // 52.
    return {size.width, std::max(iconHeight_, messageSize(size.width).height) + 2 * kVerticalPadding};
}

// The icon and the message stand together in the middle.
void NotificationToastCenterAlignedMessageIconContentView::layoutSubviews() {
    const Rect b = bounds();
    const Size text = messageSize(b.width());
    // At width 343 with a 24-point icon, the 8-point gap and 100 points of text, the group starts
    // at (343 - 132) / 2 = 105.5.
    const double x = (b.width() - (iconWidth_ + iconSpacing_ + text.width)) / 2;
    imageView_->setFrame({x, (b.height() - iconHeight_) / 2, iconWidth_, iconHeight_});
    messageLabel_->setFrame({x + iconWidth_ + iconSpacing_, (b.height() - text.height) / 2, text.width, text.height});
}
