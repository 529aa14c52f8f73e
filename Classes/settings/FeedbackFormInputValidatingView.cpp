/*
 * Stacks a content view above a message label and reports the height the pair needs. A fixed
 * content height, when set, takes the place of the content view's own height in both measuring and
 * layout.
 */
#include "Classes/settings/FeedbackFormInputValidatingView.h"

#include "Classes/ui/VQUIAppearanceColorCache.h"

FeedbackFormInputValidatingView::FeedbackFormInputValidatingView(platform::ViewPtr contentView)
    : contentView_(std::move(contentView)) {
    invalidMessageLabel_ = std::make_shared<platform::Label>();
    invalidMessageLabel_->setTextColor(appearanceColorCache()->colorWithRGBAHex("AC0820"));
    invalidMessageLabel_->setFont(platform::Font::fontWithName("HelveticaNeue-Light", 12));
}

void FeedbackFormInputValidatingView::attachChildren() {
    if (attached_) return;
    attached_ = true;
    addSubview(contentView_);
    addSubview(invalidMessageLabel_);
}

void FeedbackFormInputValidatingView::setContentViewHeight(double height) {
    // Zero or less clears the fixed height.
    contentViewHeight_ = height > 0 ? height : 0;
    setNeedsLayout();
}

platform::Size FeedbackFormInputValidatingView::sizeThatFits(platform::Size size) const {
    const double content = contentViewHeight_ > 0 ? contentViewHeight_ : contentView_->sizeThatFits(size).height;
    // An empty message adds no height, but the 5-point gap stays: content of 44 gives 49.
    const double message = invalidMessageLabel_->text().empty() ? 0 : invalidMessageLabel_->sizeThatFits(size).height;
    return {size.width, content + 5 + message};
}

void FeedbackFormInputValidatingView::layoutSubviews() {
    attachChildren();
    const double w = bounds().width();
    const double content = contentViewHeight_ > 0 ? contentViewHeight_ : contentView_->frame().height();
    contentView_->setFrame({0, 0, w, content});
    // The label gets what is left below the gap, held at 0 when the bounds are too short.
    invalidMessageLabel_->setFrame({0, content + 5, w, std::max(0.0, bounds().height() - content - 5)});
}
