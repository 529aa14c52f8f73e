#include "Classes/cards/VQUGenericMessageAlertViewController.h"

#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/UIColor+VQF.h"

VQUGenericMessageAlertViewController::VQUGenericMessageAlertViewController()
    : iconTextView_(VQUGenericIconTextView::initWithFrame({})) {}

void VQUGenericMessageAlertViewController::viewDidLoad() {
    view()->setBackgroundColor(vqf_colorFromString(std::string_view(kBackgroundColor)));
    iconTextView_->setFrame(view()->bounds());
    iconTextView_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    iconTextView_->setBackgroundColor(platform::Color::clearColor());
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
