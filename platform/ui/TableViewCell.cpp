#include "platform/ui/TableViewCell.h"

namespace platform {

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(Rect(0, 0, 320, 44)), style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {}

const ViewPtr& TableViewCell::contentView() {
    if (!contentView_) {
        contentView_ = std::make_shared<View>(bounds());
        contentView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        if (selectedBackgroundView_)
            insertSubviewAbove(contentView_, selectedBackgroundView_);
        else if (backgroundView_)
            insertSubviewAbove(contentView_, backgroundView_);
        else
            insertSubview(contentView_, 0);
    }
    return contentView_;
}

const std::shared_ptr<Label>& TableViewCell::textLabel() {
    if (!textLabel_) {
        textLabel_ = std::make_shared<Label>();
        contentView()->addSubview(textLabel_);
        setNeedsLayout();
    }
    return textLabel_;
}

// Back to front: background, selected background, content.
void TableViewCell::setBackgroundView(ViewPtr view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (!backgroundView_) return;
    backgroundView_->setFrame(bounds());
    insertSubview(backgroundView_, 0);
}

void TableViewCell::setSelectedBackgroundView(ViewPtr view) {
    if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(view);
    if (!selectedBackgroundView_) return;
    selectedBackgroundView_->setFrame(bounds());
    if (backgroundView_)
        insertSubviewAbove(selectedBackgroundView_, backgroundView_);
    else
        insertSubview(selectedBackgroundView_, 0);
    showSelectedBackground();
}

void TableViewCell::showSelectedBackground() {
    if (!selectedBackgroundView_) return;
    const bool shown = (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None;
    selectedBackgroundView_->setHidden(!shown);
    selectedBackgroundView_->setNeedsDisplay();
}

void TableViewCell::setHighlighted(bool value, bool) {
    highlighted_ = value;
    showSelectedBackground();
}

void TableViewCell::setSelected(bool value, bool) {
    selected_ = value;
    showSelectedBackground();
}

void TableViewCell::prepareForReuse() {
    setHighlighted(false, false);
    setSelected(false, false);
}

void TableViewCell::layoutSubviews() {
    if (backgroundView_) backgroundView_->setFrame(bounds());
    if (selectedBackgroundView_) selectedBackgroundView_->setFrame(bounds());
    if (contentView_) contentView_->setFrame(bounds());
    if (textLabel_) textLabel_->setFrame(Rect(15, 0, std::max(0.0, bounds().width() - 30), bounds().height()));
}

std::string TableViewCell::dumpState() const {
    std::string state = "reuseIdentifier='" + reuseIdentifier_ + "'";
    if (selected_) state += " selected";
    if (highlighted_) state += " highlighted";
    return state;
}

} // namespace platform
