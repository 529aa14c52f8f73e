/*
 * Shows a tab's selected state by its title colour and by a bottom bar, which setup creates,
 * setSelected fades and layoutSubviews places.
 */
#include "Classes/history/TabbedButton.h"

#include "Classes/ui/VQUIAppearanceFactory.h"
#include "platform/ui/Font.h"

void TabbedButton::setup() {
    setTitleColor(VQUIAppearanceFactory::profileHeaderFontColorTabbedSelected(), platform::ControlStateSelected);
    setTitleColor(VQUIAppearanceFactory::profileHeaderFontColorTabbedNormal(), platform::ControlStateNormal);
    titleLabel()->setFont(platform::Font::systemFontOfSize(13));
    setBackgroundColor(VQUIAppearanceFactory::profileHeaderColorTabbedViewBackgroundUnselected());
    selectedBar_ = std::make_shared<platform::View>();
    selectedBar_->setBackgroundColor(VQUIAppearanceFactory::profileHeaderColorSelectedButtonBar());
    addSubview(selectedBar_);
    selectedBar_->setAlpha(0);
}

void TabbedButton::setSelected(bool selected) {
    platform::Button::setSelected(selected);
    // The bar exists only after setup, and setup leaves it transparent, so a selection made
    // earlier does not show it.
    if (!selectedBar_) return;
    auto bar = selectedBar_;
    platform::View::animateWithDuration(0.2, [bar, selected] { bar->setAlpha(selected ? 1 : 0); });
}

void TabbedButton::layoutSubviews() {
    platform::Button::layoutSubviews();
    // Pins the bar to the bottom edge at full width: in bounds 40 high its top is at 40 - 3 = 37.
    if (selectedBar_) selectedBar_->setFrame({0, bounds().height() - kSelectedBarHeight, bounds().width(), kSelectedBarHeight});
}
