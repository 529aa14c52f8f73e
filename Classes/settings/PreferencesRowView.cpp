/*
 * Lays out a settings row from two labels and two optional end views. The constructor just creates
 * the labels; attachChildren adds them, and end views set before then wait in their slots. Layout
 * places the end views first, because the width and start of the text depend on them.
 */
#include "Classes/settings/PreferencesRowView.h"

#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

PreferencesRowView::PreferencesRowView(platform::Rect frame) : View(frame) {
    // A provisional frame: layoutSubviews later fits both labels to their text.
    const platform::Rect labelFrame{0, 0, frame.width(), frame.height()};
    label_ = std::make_shared<platform::Label>(labelFrame);
    label_->setTextColor(platform::Color::colorWithWhite(0.95, 1));
    label_->setBackgroundColor(platform::Color::clearColor());
    label_->setFont(labelFont());
    subLabel_ = std::make_shared<platform::Label>(labelFrame);
    subLabel_->setTextColor(platform::Color::colorWithWhite(0.7, 1));
    subLabel_->setBackgroundColor(platform::Color::clearColor());
    subLabel_->setFont(subLabelFont());
}

void PreferencesRowView::attachChildren() {
    // This runs on a move to a superview and again on each layout pass, so the flag keeps the
    // children from being added twice.
    if (attached_) return;
    attached_ = true;
    addSubview(label_);
    addSubview(subLabel_);
    if (leftView_) addSubview(leftView_);
    if (rightView_) addSubview(rightView_);
    attachOwnChildren();
}

// Compares font names, so a label without a font counts as not bold.
bool PreferencesRowView::isLabelBold() const { return label_->font() && label_->font()->fontName() == fontFamilyBold(); }

void PreferencesRowView::setIsLabelBold(bool bold) {
    label_->setFont(platform::Font::fontWithName(bold ? fontFamilyBold() : fontFamily(), 16));
}

void PreferencesRowView::setIsEnabled(bool enabled) {
    label_->setTextColor(enabled ? platform::Color::whiteColor() : platform::Color::darkGrayColor());
}

void PreferencesRowView::setLeftView(platform::ViewPtr view) {
    replaceEndView(leftView_, std::move(view),
                   platform::AutoresizingFlexibleRightMargin | platform::AutoresizingFlexibleTopMargin |
                       platform::AutoresizingFlexibleBottomMargin);
}

void PreferencesRowView::setRightView(platform::ViewPtr view) {
    replaceEndView(rightView_, std::move(view),
                   platform::AutoresizingFlexibleLeftMargin | platform::AutoresizingFlexibleTopMargin |
                       platform::AutoresizingFlexibleBottomMargin);
}

void PreferencesRowView::replaceEndView(platform::ViewPtr& slot, platform::ViewPtr view, unsigned margins) {
    // Setting the same view again must not detach it or ask for a new layout.
    if (slot == view) return;
    if (slot) slot->removeFromSuperview();
    slot = std::move(view);
    if (slot) {
        // Before the children are attached the view is just stored; attachChildren adds it later.
        if (attached_) addSubview(slot);
        slot->setAutoresizingMask(margins);
    }
    setNeedsLayout();
}

double PreferencesRowView::availableTextWidth() const {
    const double w = bounds().width();
    // With a row 320 wide, a left view of 29 and a right view of 36, the text gets 320 - 8 - 29 -
    // 4 - 36 = 243.
    double available = leftView_ ? w - 8 - leftView_->frame().width() : w - 4;
    if (rightView_) available -= 4 + rightView_->frame().width();
    return available;
}

void PreferencesRowView::layoutSubviews() {
    attachChildren();
    const double w = bounds().width(), h = bounds().height();
    if (leftView_) {
        const platform::Size size = leftView_->frame().size;
        leftView_->setFrame({2, std::floor((h - size.height) / 2), size.width, size.height});
    }
    if (rightView_) {
        const platform::Size size = rightView_->frame().size;
        rightView_->setFrame({w - 2 - size.width, std::floor((h - size.height) / 2), size.width, size.height});
    }
    const double available = availableTextWidth();
    const platform::Size big{available, h};
    const platform::Size labelFit = label_->sizeThatFits(big);
    const platform::Size subFit = subLabel_->text().empty() ? platform::Size{0, 0} : subLabel_->sizeThatFits(big);
    // A left view 29 wide starts at 2, so the text starts at 2 + 29 + 6 = 37; without one it
    // starts at 6.
    const double x = leftView_ ? leftView_->frame().x() + leftView_->frame().width() + 6 : 6;
    // In a row 48 high, a label of 20 and a sub-label of 14 are centred as one block: y is 7 and
    // the sub-label starts at 27. Without a sub-label the label sits at 14.
    const double y =
        subLabel_->text().empty() ? std::floor((h - labelFit.height) / 2) : std::floor((h - labelFit.height - subFit.height) / 2);
    label_->setFrame({x, y, std::min(available, labelFit.width), labelFit.height});
    subLabel_->setFrame({x, y + labelFit.height, std::min(available, subFit.width), subFit.height});
}
