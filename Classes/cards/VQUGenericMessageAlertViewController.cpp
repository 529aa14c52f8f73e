#include "Classes/cards/VQUGenericMessageAlertViewController.h"

#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/UIColor+VQF.h"
#include "Classes/ui/VQUIAppearanceFactory.h"

VQUGenericMessageAlertViewController::VQUGenericMessageAlertViewController()
    : iconTextView_(VQUGenericIconTextView::initWithFrame({})) {}

void VQUGenericMessageAlertViewController::viewDidLoad() {
    // The card's grey is translucent, and nothing blurs what lies under it: on its own it lets
    // the page's text show through the message. It is laid on the application's dark backdrop,
    // so it looks as it does over an empty page wherever it is shown.
    view()->setBackgroundColor(VQUIAppearanceFactory::defaultVCBackgroundColor());
    card_ = std::make_shared<platform::View>(view()->bounds());
    card_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    card_->setBackgroundColor(vqf_colorFromString(std::string_view(kBackgroundColor)));
    view()->addSubview(card_);
    iconTextView_->setFrame(view()->bounds());
    iconTextView_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    iconTextView_->setBackgroundColor(platform::Color::clearColor());
    // The row's own title grey is for list rows on the page; on the alert's grey it is too faint.
    iconTextView_->titleLabel()->setTextColor(platform::Color::whiteColor());
    view()->addSubview(iconTextView_);
}

void VQUGenericMessageAlertViewController::setIcon(std::shared_ptr<const platform::Image> icon) {
    icon_ = std::move(icon);
    iconTextView_->imageView()->setImage(icon_);
    iconTextView_->setImageViewSize(icon_ ? icon_->size() : platform::Size{});
}

double VQUGenericMessageAlertViewController::requiredAlertHeightWithWidth(double width) const {
    const auto text = [](const std::shared_ptr<platform::Label>& label) { return label->text(); };
    return VQUGenericIconTextView::rowHeightWithTitleText<VQUGenericIconTextView>(
        text(iconTextView_->titleLabel()), text(iconTextView_->subtitleLabel()), width, icon_ ? icon_->size() : platform::Size{},
        iconTextView_->horizontalSpacing(), iconTextView_->textElementVerticalPadding(), nullptr,
        iconTextView_->cardRowElementsOrder());
}
