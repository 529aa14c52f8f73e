/*
 * Stacks an optional title over a message, to the right of an optional icon, with everything
 * starting at the top padding. Measuring and layout repeat the same sums with the same text width,
 * so a change to one must be made in the other or the text will no longer fit the reported height.
 */
#include "Classes/ui/NotificationToastTitleMessageIconContentView.h"

#include "platform/ui/Image.h"

#include <algorithm>

using namespace platform;

std::shared_ptr<NotificationToastTitleMessageIconContentView> NotificationToastTitleMessageIconContentView::create() {
    auto view = std::make_shared<NotificationToastTitleMessageIconContentView>();
    view->addSubview(view->imageView_);
    view->addSubview(view->titleLabel_);
    view->addSubview(view->messageLabel_);
    return view;
}

NotificationToastTitleMessageIconContentView::NotificationToastTitleMessageIconContentView()
    : titleLabel_(std::make_shared<Label>()) {
    styleLabel(*titleLabel_);
}

void NotificationToastTitleMessageIconContentView::setTitle(std::optional<std::string> title) {
    title_ = std::move(title);
    titleLabel_->setText(title_.value_or(""));
    // Depends on a title being present, not on its text: an empty string still gets the 4-point
    // gap.
    titleSpacing_ = title_ ? kTitleSpacing : 0;
    setNeedsLayout();
}

void NotificationToastTitleMessageIconContentView::setIcon(std::shared_ptr<const Image> icon) {
    // Read before the pointer is moved into showIcon.
    const Size size = icon ? icon->size() : Size{};
    showIcon(std::move(icon), size);
}

Size NotificationToastTitleMessageIconContentView::sizeThatFits(Size size) const {
    const double room = textWidth(size.width);
    const double title = title_ ? titleLabel_->sizeThatFits({room, 0}).height : 0;
    const double message = messageLabel_->sizeThatFits({room, 0}).height;
    // A 17-point title over a 34-point message needs 17 + 4 + 34 = 55, and with the padding 83.
    return {size.width, std::max(iconHeight_, title + titleSpacing_ + message) + 2 * kVerticalPadding};
}

void NotificationToastTitleMessageIconContentView::layoutSubviews() {
    const double room = textWidth(bounds().width());
    // Text starts at 16 + 24 + 8 = 48 beside a 24-point icon, and at 16 without one.
    const double x = kHorizontalPadding + iconWidth_ + iconSpacing_;
    imageView_->setFrame({kHorizontalPadding, kVerticalPadding, iconWidth_, iconHeight_});
    const double title = title_ ? titleLabel_->sizeThatFits({room, 0}).height : 0;
    titleLabel_->setHidden(!title_);
    titleLabel_->setFrame({x, kVerticalPadding, room, title});
    const double message = messageLabel_->sizeThatFits({room, 0}).height;
    messageLabel_->setFrame({x, kVerticalPadding + title + titleSpacing_, room, message});
}
