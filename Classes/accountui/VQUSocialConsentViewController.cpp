#include "Classes/accountui/VQUSocialConsentViewController.h"

#include "Classes/accountui/VQUAccountScreenParts.h"
#include "Classes/app/VQUWindowViewController.h"
#include "Classes/ui/VQUIAppearanceColorCache.h"
#include "Classes/ui/VQULocalizedString.h"
#include "Classes/ui/VQViewController.h"

#include "platform/ui/Image.h"
#include "platform/ui/Window.h"

namespace {

platform::ColorPtr consentColour(const std::string& text) { return appearanceColorCache()->colorWithRGBAHex(text); }

// The key's text with its "%@" replaced by the value.
std::string consentText(const char* key, const std::string& value) {
    auto text = VQULocalizedString::localizedStringForKey(key);
    if (auto at = text.find("%@"); at != std::string::npos) text.replace(at, 2, value);
    return text;
}

std::shared_ptr<platform::Label> consentLabel(double size, bool bold, const platform::ColorPtr& colour) {
    auto label = account_screen::makeLabel(size, bold);
    label->setTextColor(colour);
    label->setNumberOfLines(0);
    label->setTextAlignment(platform::TextAlignment::Center);
    return label;
}

// The window controller on top: a flow presented over the app (the sign-in's) has its own.
std::shared_ptr<VQUWindowViewController> topWindowController() {
    auto window = platform::Window::keyWindow();
    platform::ViewControllerPtr top = window ? window->rootViewController() : nullptr;
    while (top && top->presentedViewController()) top = top->presentedViewController();
    if (auto presented = std::dynamic_pointer_cast<VQUWindowViewController>(top)) return presented;
    return VQUWindowViewController::appWideWindowViewController();
}

} // namespace

VQUSocialConsentViewController::VQUSocialConsentViewController(platform::FacebookKit::ConsentRequest request, Answer answer)
    : request_(std::move(request)), answer_(std::move(answer)) {}

VQUSocialConsentViewController::~VQUSocialConsentViewController() {
    // A dialog that goes without an answer (the window closed it) is a no.
    if (auto answer = std::exchange(answer_, nullptr)) answer(false);
}

void VQUSocialConsentViewController::present(const platform::FacebookKit::ConsentRequest& request, Answer answer) {
    auto window = topWindowController();
    if (!window) {
        if (answer) answer(false);
        return;
    }
    auto dialog = std::make_shared<VQUSocialConsentViewController>(request, std::move(answer));
    window->presentAlertViewController(dialog, {kPresentedWidth, kPresentedHeight}, {}, true, {},
                                       VQUWindowViewController::CancellationPolicyNone);
}

void VQUSocialConsentViewController::viewDidLoad() {
    sequence_.checkCalledOnValidSequence();
    platform::ViewController::viewDidLoad();
    view()->setBackgroundColor(consentColour("222222"));
    iconView_ = std::make_shared<platform::ImageView>(platform::Image::imageNamed("facebookIcon"));
    titleLabel_ = consentLabel(17, true, consentColour("ffffff"));
    titleLabel_->setText(VQULocalizedString::localizedStringForKey("facebookServiceNameStringKey"));
    messageLabel_ = consentLabel(14, false, consentColour("cccccc"));
    messageLabel_->setText(VQULocalizedString::localizedStringForKey("socialConsentMessageStringKey"));
    userLabel_ = consentLabel(13, false, consentColour("999999"));
    userLabel_->setText(consentText("socialConsentSignedInAsStringKey", request_.userName));

    auto self = std::static_pointer_cast<VQUSocialConsentViewController>(shared_from_this());
    continueButton_ = platform::Button::buttonWithType(platform::ButtonType::Custom);
    continueButton_->setTitle(consentText("socialConsentContinueAsStringKey", request_.userName), platform::ControlStateNormal);
    continueButton_->setTitleColor(consentColour("ffffff"), platform::ControlStateNormal);
    continueButton_->setBackgroundColor(platform::Color::colorWithRed(0.23, 0.35, 0.6, 1));
    continueButton_->setCornerRadius(4);
    continueButton_->titleLabel()->setAdjustsFontSizeToFitWidth(true);
    account_screen::onTap(*continueButton_, self, &VQUSocialConsentViewController::continueTapped);
    cancelButton_ = platform::Button::buttonWithType(platform::ButtonType::Custom);
    cancelButton_->setTitle(VQULocalizedString::generalCancelButtonTitleStringKey(), platform::ControlStateNormal);
    cancelButton_->setTitleColor(consentColour("cccccc"), platform::ControlStateNormal);
    account_screen::onTap(*cancelButton_, self, &VQUSocialConsentViewController::cancelTapped);
    for (const platform::ViewPtr& part :
         std::vector<platform::ViewPtr>{iconView_, titleLabel_, messageLabel_, userLabel_, continueButton_, cancelButton_})
        view()->addSubview(part);
}

void VQUSocialConsentViewController::viewWillLayoutSubviews() {
    if (!titleLabel_) return;
    const auto bounds = view()->bounds();
    const double x = bounds.x() + 20, width = bounds.width() - 40;
    iconView_->setFrame({bounds.x() + (bounds.width() - 30) / 2, bounds.y() + 18, 30, 30});
    titleLabel_->setFrame({x, iconView_->frame().maxY() + 8, width, 24});
    messageLabel_->setFrame({x, titleLabel_->frame().maxY() + 8, width, 60});
    userLabel_->setFrame({x, messageLabel_->frame().maxY() + 4, width, 36});
    continueButton_->setFrame({x, userLabel_->frame().maxY() + 12, width, 44});
    cancelButton_->setFrame({x, continueButton_->frame().maxY() + 6, width, 40});
}

void VQUSocialConsentViewController::close(bool consented) {
    sequence_.checkCalledOnValidSequence();
    if (closing_) return;
    closing_ = true;
    auto self = std::static_pointer_cast<VQUSocialConsentViewController>(shared_from_this());
    auto answer = [self, consented] {
        if (auto given = std::exchange(self->answer_, nullptr)) given(consented);
    };
    auto window = vq_parentWindowViewController<VQUWindowViewController>(self);
    if (!window) return answer();
    window->dismissAlertViewController(self, true, answer);
}
