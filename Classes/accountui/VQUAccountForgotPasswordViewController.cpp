/*
 * Builds the password reset page in code, lays it out from top to bottom and carries a request
 * from the button to its banner. A tap checks the field, trims its text and hands it to the
 * account controller, which is made on first use with this page as its delegate. The answer
 * returns through the delegate callback; accepted requests raise requestsUnderWay_ and answers
 * lower it. A shared_ptr must own the page before it loads, since shared_from_this supplies the
 * delegates and the tap target.
 */
#include "Classes/accountui/VQUAccountForgotPasswordViewController.h"

#include "Classes/account/NSString+Accounts.h"
#include "Classes/account/VQAccountControllerError.h"
#include "Classes/account/VQUAccountSignInManager.h"
#include "Classes/account/VQVarnelloAccountController.h"
#include "Classes/accountui/VQUAccountScreenParts.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "Classes/ui/UIViewController+Varnello.h"
#include "Classes/ui/VQUCapsuleStyleButton.h"
#include "Classes/ui/VQULocalizedString.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

using account_screen::logUiEvent;

namespace {
std::string forgotText(const char* key) { return VQULocalizedString::localizedStringForKey(key); }

// The text's first "%@" (or "%1$@") becomes the value, as text: the rest is never a format.
std::string withAddress(std::string text, const std::string& value) {
    for (const char* placeholder : {"%1$@", "%@"})
        if (auto at = text.find(placeholder); at != std::string::npos)
            return text.replace(at, std::string(placeholder).size(), value);
    return text;
}
} // namespace

VQUAccountForgotPasswordViewController::~VQUAccountForgotPasswordViewController() = default;

const std::shared_ptr<VQVarnelloAccountController>& VQUAccountForgotPasswordViewController::varnelloController() {
    // Made here and not in the constructor, because shared_from_this needs a shared_ptr that
    // already owns the page. The delegate interface is a separate base class, so a dynamic cast
    // has to find it.
    if (!varnelloController_) {
        varnelloController_ = std::make_shared<VQVarnelloAccountController>();
        varnelloController_->setDelegate(std::dynamic_pointer_cast<VQVarnelloAccountControllerDelegate>(shared_from_this()));
    }
    return varnelloController_;
}

void VQUAccountForgotPasswordViewController::viewDidLoad() {
    VQUAccountViewControllerHelperFunctions::viewDidLoad();
    setLogGAEventPageIdentity(*this, std::string(kPageIdentity));
    auto self = std::static_pointer_cast<VQUAccountForgotPasswordViewController>(shared_from_this());
    backgroundImageView_ = std::make_shared<VQUTransitionImageView>();
    lblDescriptionText_ = account_screen::makeLabel(16);
    lblDescriptionText_->setTextAlignment(platform::TextAlignment::Center);
    emailValidatingTextField_ =
        account_screen::makeField("accountEmailPlaceholderStringKey", "createSignInInvalidEmail", "icEmailField");
    emailValidatingTextField_->setDelegate(self);
    const auto& field = emailValidatingTextField_->textField();
    field->setText(VQUAccountSignInManager::lastSignInEmailAddress().value_or(""));
    btnReset_ = std::make_shared<VQUCapsuleStyleButton>();
    btnReset_->titleLabel()->setFont(platform::Font::boldSystemFontOfSize(17));
    btnReset_->setTitleColor(platform::Color::whiteColor(), platform::ControlStateNormal);
    account_screen::onTap(*btnReset_, self, &VQUAccountForgotPasswordViewController::btnResetTapped);
    for (const platform::ViewPtr& v :
         std::vector<platform::ViewPtr>{backgroundImageView_, lblDescriptionText_, emailValidatingTextField_, btnReset_})
        view()->addSubview(v);

    navigationItem().title = uiElementText("page_title").value_or("");
    applyBackgroundConfig(backgroundImageView_.get());
    // The description borrows the reset button's font, so the button must exist and have its font
    // set before this runs.
    auto description = uiElementHTML("description_body", btnReset_->titleLabel()->font());
    lblDescriptionText_->setAttributedText(description.value_or(platform::AttributedString()));
    applyButtonConfig(*btnReset_, "reset_button_text", "reset_button_background_color");
    (void)field->becomeFirstResponder();
    // Texts still holding string-table keys take their translations.
    localizeXIB(*this);
}

void VQUAccountForgotPasswordViewController::viewWillLayoutSubviews() {
    VQUAccountViewControllerHelperFunctions::viewWillLayoutSubviews();
    // btnReset_ is the last view that viewDidLoad makes: while it is null the layout pass has come
    // too early, and once it is set the other views exist too.
    if (!btnReset_) return;
    const auto bounds = view()->bounds();
    const double side = 26, inner = bounds.width() - 2 * side;
    backgroundImageView_->setFrame(bounds);
    // The text is measured at its final width, with 1000 as the height limit, so the field and
    // button below move down as the description wraps onto more lines.
    const double descriptionHeight = lblDescriptionText_->sizeThatFits({inner, 1000}).height;
    lblDescriptionText_->setFrame({side, contentTop() + 32, inner, descriptionHeight});
    emailValidatingTextField_->setFrame(
        {side, lblDescriptionText_->frame().maxY() + 24, inner, emailValidatingTextField_->intrinsicHeight()});
    btnReset_->setFrame({side, emailValidatingTextField_->frame().maxY() + 24, inner, 48});
    btnReset_->setCornerRadius(24);
}

void VQUAccountForgotPasswordViewController::validateEmail() {
    // Ending the edit by hand refreshes the error state that the next line reads. The keyboard
    // stays up while an error shows, so the address can be corrected.
    emailValidatingTextField_->textFieldDidEndEditing(*emailValidatingTextField_->textField());
    if (!emailValidatingTextField_->isShowingError()) (void)emailValidatingTextField_->textField()->resignFirstResponder();
}

void VQUAccountForgotPasswordViewController::btnResetTapped() {
    logUiEvent(kPageIdentity, "accountPasswordResetButton", "tap");
    validateEmail();
    const auto email = account_screen::trimmed(emailValidatingTextField_->textField()->text());
    // False is taken as a request that never started: the banner appears at once and the count
    // stays as it was.
    if (!varnelloController()->resetPasswordForAccountEmail(email)) {
        showBanner(forgotText("accountMsgErrorResetPWFailedTitleStringKey"), true);
        return;
    }
    // Two accepted taps before the first answer make this 2, so both answers get a banner. An
    // answer that finds 0 is ignored, so it has to arrive after this line.
    ++requestsUnderWay_;
    (void)emailValidatingTextField_->textField()->resignFirstResponder();
}

void VQUAccountForgotPasswordViewController::varnelloAccountControllerResetPasswordDidSucceed(VQVarnelloAccountController&,
                                                                                              bool success, const Error& error) {
    // Resets asked for elsewhere reach every controller: this page answers only its own.
    if (requestsUnderWay_ == 0) return;
    --requestsUnderWay_;
    if (success) {
        logUiEvent(kPageIdentity, "accountPasswordResetSentToast", "display");
        showBanner(withAddress(forgotText("accountMsgErrorResetPWSucceededTitleStringKey"),
                               emailValidatingTextField_->textField()->text()),
                   false);
        return;
    }
    const long code = error ? error->code : 0;
    // Two kinds of failure have texts of their own and the rest show the error's description. A
    // failure may carry no error at all, hence the second check, which ends in an empty text.
    showBanner(code == VQAccountControllerError::Network     ? forgotText("accountMsgErrorNoNetworkTitleStringKey")
               : code == VQAccountControllerError::NoAccount ? forgotText("accountMsgErrorNoAccountFoundTitleStringKey")
                                                             : (error ? error->localizedDescription() : std::string()),
               true);
    (void)emailValidatingTextField_->textField()->becomeFirstResponder();
}

bool VQUAccountForgotPasswordViewController::isTextValidWithValidatingTextField(VQUValidatingTextField& field) {
    if (&field != emailValidatingTextField_.get()) return true;
    return isValidEmail(account_screen::trimmed(field.textField()->text()));
}

// The return key only checks the address; sending takes a tap on the button.
void VQUAccountForgotPasswordViewController::returnKeyTappedWithValidatingTextField(VQUValidatingTextField& field) {
    if (&field == emailValidatingTextField_.get()) validateEmail();
}
