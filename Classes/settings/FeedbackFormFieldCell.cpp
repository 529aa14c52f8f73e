/*
 * Keeps one hosted form view sized to the cell's content area, less the left and right separator
 * insets. Changing the view, the insets or the layout leads to updateInsetConstraints, which sets
 * the frame directly.
 */
#include "Classes/settings/FeedbackFormFieldCell.h"

#include <algorithm>

void FeedbackFormFieldCell::setFormFieldView(platform::ViewPtr view) {
    if (formFieldView_ == view) return;
    // A view another cell has hosted since stays where it is.
    if (formFieldView_ && formFieldView_->superview() == contentView()) formFieldView_->removeFromSuperview();
    formFieldView_ = std::move(view);
    if (!formFieldView_) return;
    formFieldView_->setAutoresizingMask(platform::AutoresizingNone);
    contentView()->addSubview(formFieldView_);
    updateInsetConstraints();
}

void FeedbackFormFieldCell::setSeparatorInset(platform::EdgeInsets insets) {
    if (separatorInset_ == insets) return;
    separatorInset_ = insets;
    setNeedsLayout();
    updateInsetConstraints();
}

void FeedbackFormFieldCell::layoutSubviews() {
    platform::TableViewCell::layoutSubviews();
    updateInsetConstraints();
}

void FeedbackFormFieldCell::updateInsetConstraints() {
    if (!formFieldView_) return;
    const platform::Rect content = contentView()->bounds();
    // With content 320 wide and the default left inset of 15, the view gets 305. Insets wider than
    // the content give 0, not a negative width.
    const double width = std::max(0.0, content.width() - separatorInset_.left - separatorInset_.right);
    formFieldView_->setFrame({separatorInset_.left, 0, width, content.height()});
}
