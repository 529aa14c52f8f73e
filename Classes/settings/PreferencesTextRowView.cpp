/*
 * Puts a text field to the right of the base row's label and sizes it again at each layout, since
 * the label's frame decides where it starts.
 */
#include "Classes/settings/PreferencesTextRowView.h"

#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

#include <algorithm>
#include <cmath>

PreferencesTextRowView::PreferencesTextRowView(platform::Rect frame) : PreferencesRowView(frame) {
    textField_ = std::make_shared<platform::TextField>(platform::Rect{0, 0, frame.width(), frame.height()});
    textField_->setBackgroundColor(platform::Color::clearColor());
    textField_->setTextAlignment(platform::TextAlignment::Right);
    textField_->setTextColor(platform::Color::blackColor());
    textField_->setFont(labelFont());
    textField_->setUserInteractionEnabled(false);
}

std::string PreferencesTextRowView::text() const { return textField_->text(); }

void PreferencesTextRowView::setText(const std::string& text) {
    textField_->setText(text);
    setNeedsLayout();
}

// The base lays out first because the label's frame is read here. sizeToFit matters for the height
// alone, as the width is replaced below. With bounds 320 by 44, a label ending at 100, a field 21
// high and a left view 30 high, the field gets x 100, y 7, width 216, height 30.
void PreferencesTextRowView::layoutSubviews() {
    PreferencesRowView::layoutSubviews();
    textField_->sizeToFit();
    double height = textField_->frame().height();
    if (textField_->leftView()) height = std::max(height, textField_->leftView()->frame().height());
    if (textField_->rightView()) height = std::max(height, textField_->rightView()->frame().height());
    const double x = label()->frame().x() + label()->frame().width();
    textField_->setFrame({x, std::floor((bounds().height() - height) / 2), bounds().width() - 4 - x, height});
}
