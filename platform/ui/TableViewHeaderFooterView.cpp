/*
 * Holds a content view, made in the constructor so that layout can use it unchecked, over an
 * optional background.
 */
#include "platform/ui/TableViewHeaderFooterView.h"

namespace platform {

TableViewHeaderFooterView::TableViewHeaderFooterView(std::string reuseIdentifier)
    : View(Rect(0, 0, 320, 0)), reuseIdentifier_(std::move(reuseIdentifier)), contentView_(std::make_shared<View>(bounds())) {
    contentView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    addSubview(contentView_);
}

void TableViewHeaderFooterView::setBackgroundView(ViewPtr view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    // Index 0 keeps the background behind the content view; its frame is set by layoutSubviews,
    // not here. A null view just removes the old one.
    if (backgroundView_) insertSubview(backgroundView_, 0);
}

void TableViewHeaderFooterView::layoutSubviews() {
    if (backgroundView_) backgroundView_->setFrame(bounds());
    contentView_->setFrame(bounds());
}

} // namespace platform
