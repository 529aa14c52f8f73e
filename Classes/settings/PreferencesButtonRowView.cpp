#include "Classes/settings/PreferencesButtonRowView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <cmath>

PreferencesButtonRowView::PreferencesButtonRowView(platform::Rect frame) : PreferencesRowView(frame) {
    button_ = platform::Button::buttonWithType(platform::ButtonType::System);
    button_->setBackgroundColor(platform::Color::clearColor());
    button_->titleLabel()->setLineBreakMode(platform::LineBreakMode::ByTruncatingMiddle);
    button_->titleLabel()->setFont(font());
    updateTitle();
}

void PreferencesButtonRowView::setButtonTitle(std::string title) {
    buttonTitle_ = std::move(title);
    updateTitle();
    setNeedsLayout();
}

void PreferencesButtonRowView::setShowActionTriangle(bool show) {
    showActionTriangle_ = show;
    updateTitle();
    setNeedsLayout();
}

void PreferencesButtonRowView::updateTitle() {
    button_->setTitle(showActionTriangle_ ? buttonTitle_ + " \u25BE" : buttonTitle_, platform::ControlStateNormal);
}

void PreferencesButtonRowView::layoutSubviews() {
    PreferencesRowView::layoutSubviews();
    button_->sizeToFit();
    const platform::Size size = button_->frame().size;
    button_->setFrame(
        {bounds().width() - size.width, std::floor((bounds().height() - size.height) / 2), size.width, size.height});
}
