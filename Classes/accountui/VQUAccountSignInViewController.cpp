/*
 * Runs the sign-in page, where a user enters an email address and password or goes through
 * Facebook. Both ways end in VQUAccountSignInManager, which answers through a callback: failure
 * removes the activity indicator and shows a banner, success keeps it up and tells the delegate
 * after kSuccessDelay. A Facebook tap may need a login first, and awaitingFacebookLogin_ then
 * marks the answer as one this screen waits for. The layout methods and tap handlers depend on the
 * views made in viewDidLoad. A shared_ptr must own the screen, and pending sign-in callbacks keep
 * it alive.
 */
#include "Classes/accountui/VQUAccountSignInViewController.h"

#include "Classes/account/NSString+Accounts.h"
#include "Classes/account/VQAccountControllerError.h"
#include "Classes/account/VQFacebookAccount.h"
#include "Classes/account/VQFacebookAccountController.h"
#include "Classes/account/VQUAccountSignInManager.h"
#include "Classes/accountui/VQUAccountCreationViewController.h"
#include "Classes/accountui/VQUAccountForgotPasswordViewController.h"
#include "Classes/accountui/VQUAccountScreenParts.h"
#include "Classes/net/VQDNetworkCenter.h"
#include "Classes/net/VQDReachabilityTracker.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "Classes/ui/UIViewController+Varnello.h"
#include "Classes/ui/VQUCapsuleStyleButton.h"
#include "Classes/ui/VQUCustomActivityIndicatorView.h"
#include "Classes/ui/VQULocalizedString.h"
#include "Classes/ui/VQUToast.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <utility>

using account_screen::logUiEvent;

namespace {

std::string signInText(const char* key) { return VQULocalizedString::localizedStringForKey(key); }

} // namespace

VQUAccountSignInViewController::~VQUAccountSignInViewController() = default;

// Works in a fixed order: make the views, add them to their parents, apply the configuration, then
// translate. Translation comes last because the fields are given string keys and not finished
// texts.
void VQUAccountSignInViewController::viewDidLoad() {
    VQUAccountViewControllerHelperFunctions::viewDidLoad();
    setLogGAEventPageIdentity(*this, std::string(kPageIdentity));
    auto self = std::static_pointer_cast<VQUAccountSignInViewController>(shared_from_this());

    backgroundImageView_ = std::make_shared<VQUTransitionImageView>();
    scrollView_ = std::make_shared<platform::ScrollView>();
    // The controls sit in this one view inside the scroll view, so their frames count from the top
    // of the scrolled content and not from the top of the screen.
    scrollViewContentView_ = std::make_shared<platform::View>();
    btnFbAccountSignIn_ = std::make_shared<platform::Button>();
    btnFbAccountSignIn_->setTitle(signInText("accountSignInFacebookButtonTitleStringKey"), platform::ControlStateNormal);
    btnFbAccountSignIn_->setImage(platform::Image::imageNamed("facebookIcon"), platform::ControlStateNormal);
    btnFbAccountSignIn_->setBackgroundColor(platform::Color::colorWithRed(0.23, 0.35, 0.6, 1));
    // Left alignment is what centreSocialTitle builds on: it shifts the title from the left edge
    // and leaves the icon at its own 16 point inset.
    btnFbAccountSignIn_->setContentHorizontalAlignment(platform::ControlContentHorizontalAlignment::Left);
    btnFbAccountSignIn_->setImageEdgeInsets({0, 16, 0, 0});
    btnFbAccountSignIn_->setCornerRadius(4);
    btnFbAccountSignIn_->titleLabel()->setAdjustsFontSizeToFitWidth(true);
    lblOrEmailDivider_ = account_screen::makeLabel(14);
    lblOrEmailDivider_->setTextAlignment(platform::TextAlignment::Center);

    emailValidatingTextField_ =
        account_screen::makeField("accountEmailPlaceholderStringKey", "createSignInInvalidEmail", "icEmailField");
    const auto& email = emailValidatingTextField_->textField();
    // The last address used to sign in is filled in; with none on record the field starts empty.
    email->setText(VQUAccountSignInManager::lastSignInEmailAddress().value_or(""));

    passwordValidatingTextField_ = account_screen::makeField("accountPasswordPlaceholderStringKey",
                                                             "accountErrorBadPasswordTitleStringKey", "icPasswordField");
    const auto& password = passwordValidatingTextField_->textField();
    // The hidden state and the icPasswordReveal icon set below must agree at the start, because
    // each later tap flips the one and derives the other from it.
    password->setSecureTextEntry(true);
    btnPasswordReveal_ = std::make_shared<platform::Button>(platform::Rect{0, 0, 40, 40});
    btnPasswordReveal_->setImage(platform::Image::imageNamed("icPasswordReveal"), platform::ControlStateNormal);
    account_screen::onTap(*btnPasswordReveal_, self, &VQUAccountSignInViewController::btnPasswordRevealTapped);
    password->setRightView(btnPasswordReveal_);
    password->setRightViewMode(platform::TextFieldViewMode::Always);
    // Both fields report to this screen, so the delegate methods tell them apart by comparing
    // addresses.
    for (const auto& field : {emailValidatingTextField_, passwordValidatingTextField_}) field->setDelegate(self);

    btnSignIn_ = std::make_shared<VQUCapsuleStyleButton>();
    btnSignIn_->titleLabel()->setFont(platform::Font::boldSystemFontOfSize(17));
    btnSignIn_->setTitleColor(platform::Color::whiteColor(), platform::ControlStateNormal);
    btnForgotPassword_ = std::make_shared<platform::Button>();
    btnForgotPassword_->setTitle(signInText("accountForgotPasswordButtonTitleStringKey"), platform::ControlStateNormal);
    btnCreateNewAccount_ = std::make_shared<platform::Button>();
    btnCreateNewAccount_->titleLabel()->setFont(platform::Font::systemFontOfSize(15));
    btnCreateNewAccount_->setTitle(signInText("generalCreateAccountButtonTitleStringKey"), platform::ControlStateNormal);
    account_screen::onTap(*btnSignIn_, self, &VQUAccountSignInViewController::btnSignInTapped);
    account_screen::onTap(*btnFbAccountSignIn_, self, &VQUAccountSignInViewController::btnFacebookTapped);
    account_screen::onTap(*btnCreateNewAccount_, self, &VQUAccountSignInViewController::btnCreateNewAccountTapped);
    account_screen::onTap(*btnForgotPassword_, self, &VQUAccountSignInViewController::btnForgotPasswordTapped);

    view()->addSubview(backgroundImageView_);
    view()->addSubview(scrollView_);
    scrollView_->addSubview(scrollViewContentView_);
    for (const platform::ViewPtr& v :
         std::vector<platform::ViewPtr>{btnFbAccountSignIn_, lblOrEmailDivider_, emailValidatingTextField_,
                                        passwordValidatingTextField_, btnSignIn_, btnForgotPassword_, btnCreateNewAccount_})
        scrollViewContentView_->addSubview(v);

    // The configuration.
    navigationItem().title = uiElementText("page_title").value_or("");
    applyBackgroundConfig(backgroundImageView_.get());
    applyButtonConfig(*btnSignIn_, "sign_in_button_text", "sign_in_button_background_color");
    // Only a text key is passed: this button has no background colour in the configuration, unlike
    // the sign-in button.
    applyButtonConfig(*btnCreateNewAccount_, "new_acct_button_text", std::nullopt);
    applyLabelConfig(*lblOrEmailDivider_, "or_email_divider_text");

    // Decided once, at load, and read by each layout pass. Screens of any height but
    // kShortScreenHeight get content of the fixed height kContentHeight; on the short one the
    // height follows from the controls.
    contentHeightConstraintActive_ = platform::Screen::bounds().height() != kShortScreenHeight;
    // The button's action is kept by this screen's own navigation item, so it holds the screen
    // weakly to avoid a cycle.
    account_screen::addCloseButtonWhenRoot(*this, [weak = std::weak_ptr<VQUAccountSignInViewController>(self)] {
        if (auto screen = weak.lock()) screen->dismissBarButtonTapped();
    });
    // Texts still holding string-table keys take their translations.
    localizeXIB(*this);
}

void VQUAccountSignInViewController::viewWillLayoutSubviews() {
    VQUAccountViewControllerHelperFunctions::viewWillLayoutSubviews();
    // A layout pass that comes before viewDidLoad finds no views to place.
    if (!scrollView_) return;
    const auto bounds = view()->bounds();
    // A 320 point wide view leaves 320 - 2 * 26 = 268 for each control.
    const double W = bounds.width(), side = 26, inner = W - 2 * side;
    backgroundImageView_->setFrame(bounds);
    scrollView_->setFrame({0, contentTop(), bounds.width(), bounds.height() - contentTop()});
    btnFbAccountSignIn_->setFrame({side, 32, inner, 48});
    lblOrEmailDivider_->setFrame({side, 92, inner, 24});
    // The tops above are fixed: the divider ends at 92 + 24 = 116, and 12 points more give 128.
    // From here on each control hangs from the one above, because a field's height comes from
    // intrinsicHeight and need not be constant.
    emailValidatingTextField_->setFrame({side, 128, inner, emailValidatingTextField_->intrinsicHeight()});
    passwordValidatingTextField_->setFrame(
        {side, emailValidatingTextField_->frame().maxY() + 12, inner, passwordValidatingTextField_->intrinsicHeight()});
    btnSignIn_->setFrame({side, passwordValidatingTextField_->frame().maxY() + 24, inner, 48});
    // Half of the 48 point height, which makes the ends full half circles. The two must change
    // together.
    btnSignIn_->setCornerRadius(24);
    btnForgotPassword_->setFrame({side, btnSignIn_->frame().maxY() + 12, inner, 32});
    // The forgot-password title's last baseline: its label is centred in the button.
    const auto titleFont = btnForgotPassword_->titleLabel()->font();
    const double baseline = btnForgotPassword_->frame().y() + (32 + titleFont->lineHeight()) / 2 - titleFont->descender();
    // With fixed content the 40 point button is measured up from the bottom and leaves 32 points
    // beneath it. On the short screen it follows the forgot-password title instead, at a distance
    // of kShortScreenCreateGap.
    const double createTop = contentHeightConstraintActive_ ? kContentHeight - 40 - 32 : baseline + kShortScreenCreateGap;
    btnCreateNewAccount_->setFrame({side, createTop, inner, 40});
    // The content view and the scroll range both take this height; if they differed, the lowest
    // controls could be out of reach or empty space could scroll into view. The short screen ends
    // 24 points below the last button.
    const double contentHeight = contentHeightConstraintActive_ ? kContentHeight : btnCreateNewAccount_->frame().maxY() + 24;
    scrollViewContentView_->setFrame({0, 0, W, contentHeight});
    scrollView_->setContentSize({W, contentHeight});
}

// Centring reads the button's width, so it has to wait until viewWillLayoutSubviews has set the
// frame, and it is repeated whenever the layout changes.
void VQUAccountSignInViewController::viewDidLayoutSubviews() {
    VQUAccountViewControllerHelperFunctions::viewDidLayoutSubviews();
    if (!btnFbAccountSignIn_) return;
    account_screen::centreSocialTitle(*btnFbAccountSignIn_);
}

void VQUAccountSignInViewController::viewWillDisappear(bool animated) {
    VQUAccountViewControllerHelperFunctions::viewWillDisappear(animated);
    // Drops the keyboard with the screen. The fields are null if the view never loaded, hence the
    // check.
    for (const auto& field : {emailValidatingTextField_, passwordValidatingTextField_})
        if (field) (void)field->textField()->resignFirstResponder();
}

bool VQUAccountSignInViewController::isTextValidWithValidatingTextField(VQUValidatingTextField& field) {
    // Trimmed in the same way as in btnSignInTapped, so the texts that pass here are the ones that
    // are sent.
    const auto text = account_screen::trimmed(field.textField()->text());
    if (&field == emailValidatingTextField_.get()) return isValidEmail(text);
    if (&field == passwordValidatingTextField_.get()) return isValidPassword(text);
    return true;
}

// The return key leads from the email address to the password and then puts the keyboard away; it
// does not sign in.
void VQUAccountSignInViewController::returnKeyTappedWithValidatingTextField(VQUValidatingTextField& field) {
    if (&field == emailValidatingTextField_.get())
        (void)passwordValidatingTextField_->textField()->becomeFirstResponder();
    else if (&field == passwordValidatingTextField_.get())
        (void)passwordValidatingTextField_->textField()->resignFirstResponder();
}

// Made on first use and then shared, so the callbacks restyle or remove the very view that
// showActivity added.
std::shared_ptr<VQUCustomActivityIndicatorView>& VQUAccountSignInViewController::customActivityIndicator() {
    if (!activity_) activity_ = VQUCustomActivityIndicatorView::initWithFrame({});
    return activity_;
}

void VQUAccountSignInViewController::showActivity() {
    // Added to the navigation controller's view, not this screen's, so it lies above the
    // navigation bar as well. Without a navigation controller nothing is shown, and the sign-in
    // goes on regardless.
    if (auto navigation = navigationController()) navigation->view()->addSubview(customActivityIndicator());
}

void VQUAccountSignInViewController::btnSignInTapped() {
    logUiEvent(kPageIdentity, "accountSignInButton", "tap");
    // Both fields are checked before either result is read, so two bad entries show their errors
    // together and not one per tap.
    for (const auto& field : {emailValidatingTextField_, passwordValidatingTextField_})
        field->textFieldDidEndEditing(*field->textField());
    if (emailValidatingTextField_->isShowingError() || passwordValidatingTextField_->isShowingError()) return;
    const auto email = account_screen::trimmed(emailValidatingTextField_->textField()->text());
    const auto password = account_screen::trimmed(passwordValidatingTextField_->textField()->text());
    const long status = VQDNetworkCenter::sharedVQDNetworkCenter().defaultHostReachabilityStatus();
    // An unknown status is treated like no connection: the user gets the toast and no request is
    // sent.
    if (status == VQDReachabilityStatusNotReachable || status == VQDReachabilityStatusUnknown) {
        showNoNetworkToast();
        return;
    }
    // Shown before the request starts, so the callback finds the indicator in place however soon
    // it runs.
    showActivity();
    auto self = std::static_pointer_cast<VQUAccountSignInViewController>(shared_from_this());
    VQUAccountSignInManager::sharedInstance()->signInWithEmailAddress(
        email, password, true, [self](const std::optional<platform::Error>& error) {
            // The indicator is taken away first, so that it does not cover the form when the
            // banner asks for another try. The error is still logged as bad credentials whatever
            // its code.
            if (error) {
                self->customActivityIndicator()->removeFromSuperview();
                self->showBanner(signInFailureText(*error), true);
                logUiEvent(kPageIdentity, "accountSignInBadCredentialsToast", "display");
                return;
            }
            // On success the indicator stays up in another style while reportSuccessLater waits,
            // which covers the form until the delegate hears of it.
            self->customActivityIndicator()->setStyle(2);
            logUiEvent(kPageIdentity, "accountSuccessfulSignInToast", "display");
            self->reportSuccessLater();
        });
}

void VQUAccountSignInViewController::reportSuccessLater() {
    auto self = std::static_pointer_cast<VQUAccountSignInViewController>(shared_from_this());
    (void)platform::DispatchQueue::main()->after(kSuccessDelay, [self] {
        if (auto d = self->delegate()) d->accountSigningInDidSucceed(true);
    });
}

void VQUAccountSignInViewController::showNoNetworkToast() {
    toast_ = VQUToast::initWithText(signInText("accountErrorNetworkErrorTitleStringKey"));
    (void)passwordValidatingTextField_->textField()->resignFirstResponder();
    toast_->showIn(*view(), false, VQUToast::kWidth, VQUToast::kHeight);
    // The timer works on its own copy, because a second tap during the wait puts a new toast in
    // toast_. Each timer then fades and removes the toast it was started for.
    auto toast = toast_;
    auto self = std::static_pointer_cast<VQUAccountSignInViewController>(shared_from_this());
    (void)platform::DispatchQueue::main()->after(kToastWait, [self, toast] {
        (void)self->passwordValidatingTextField_->textField()->becomeFirstResponder();
        // Removal waits for the animation's completion; done at once, it would cut the fade short.
        platform::View::animateWithDuration(
            kToastFade, [toast] { toast->setAlpha(0); }, [toast](bool) { toast->removeFromSuperview(); });
    });
}

std::string VQUAccountSignInViewController::signInFailureText(const platform::Error& error) {
    // Error codes mean something only within their own domain, so a foreign error must not reach
    // the switch, where an equal number would pick the wrong text. Foreign errors show their
    // description, or the generic text when it is empty.
    if (error.domain != kVQAccountControllerErrorDomain) {
        const std::string description = error.localizedDescription();
        return description.empty() ? signInText("accountErrorGenericErrorTitleStringKey") : description;
    }
    switch (error.code) {
    case VQAccountControllerError::Network: return signInText("accountMsgErrorNoNetworkTitleStringKey");
    // The three cases share one text, so the banner does not tell an unknown address from a wrong
    // password.
    case VQAccountControllerError::AuthFail:
    case VQAccountControllerError::BadPassword:
    case VQAccountControllerError::NoAccount: return signInText("accountMsgErrorPasswordTitleStringKey");
    default: return error.localizedDescription();
    }
}

const std::shared_ptr<VQFacebookAccountController>& VQUAccountSignInViewController::facebookController() {
    // Created on first use because the delegate comes from shared_from_this, which needs an owning
    // shared_ptr and so cannot run in the constructor.
    if (!facebookController_) {
        facebookController_ = std::make_shared<VQFacebookAccountController>();
        facebookController_->setDelegate(std::dynamic_pointer_cast<VQAccountControllerDelegate>(shared_from_this()));
    }
    return facebookController_;
}

void VQUAccountSignInViewController::btnFacebookTapped() {
    logUiEvent(kPageIdentity, "accountSignInFacebookButton", "tap");
    auto& controller = *facebookController();
    // An existing login is used as it stands, without asking again. If it has no Facebook account
    // behind it, there is nothing to sign in with, and the delegate is told of a failure at once.
    if (controller.isLoggedIn()) {
        if (std::dynamic_pointer_cast<VQFacebookAccount>(controller.account())) {
            signInWithFacebookController(controller);
        } else if (auto d = delegate()) {
            d->accountSigningInDidSucceed(false);
        }
        return;
    }
    // Remembers that the login was begun here, so a failed sign-in logs out only a session this
    // screen asked for and leaves an earlier one alone.
    didFacebookLogin_ = true;
    // False means that no login is under way: no answer is awaited and the banner appears straight
    // away.
    awaitingFacebookLogin_ = controller.loginWithPermissions({});
    if (!awaitingFacebookLogin_) showBanner(signInText("accountMsgCreatedErrorTitleStringKey"), true);
}

void VQUAccountSignInViewController::facebookAccountControllerLoginDidSucceed(VQFacebookAccountController& controller,
                                                                              bool success, const Error& error) {
    // Every social controller alive hears every login: answer only the one this screen started.
    if (!std::exchange(awaitingFacebookLogin_, false)) return;
    if (success && std::dynamic_pointer_cast<VQFacebookAccount>(controller.account())) {
        signInWithFacebookController(controller);
        return;
    }
    // A success without a Facebook account also lands here, and it shows no banner. The delegate
    // hears of the failure whether or not there was a banner.
    if (auto banner = success ? std::nullopt : account_screen::socialLoginFailureBanner(error)) showBanner(*banner, true);
    if (auto d = delegate()) d->accountSigningInDidSucceed(false);
}

void VQUAccountSignInViewController::facebookAccountControllerRefreshDidSucceed(VQFacebookAccountController& controller,
                                                                                bool success, const Error& error) {
    // Shares its flag with the login callback, so whichever of the two answers comes first uses it
    // up.
    if (!std::exchange(awaitingFacebookLogin_, false)) return;
    if (!success) {
        showBanner(error ? error->localizedDescription() : std::string(), true);
        return;
    }
    if (std::dynamic_pointer_cast<VQFacebookAccount>(controller.account())) signInWithFacebookController(controller);
}

// The controller's account must be a VQFacebookAccount, since the cast result is used unchecked
// below; the callers test for it first.
void VQUAccountSignInViewController::signInWithFacebookController(VQFacebookAccountController& controller) {
    auto account = std::dynamic_pointer_cast<VQFacebookAccount>(controller.account());
    showActivity();
    auto self = std::static_pointer_cast<VQUAccountSignInViewController>(shared_from_this());
    VQUAccountSignInManager::sharedInstance()->signInWithFacebookAccessToken(
        account->accessToken.value_or(""), true, [self](const std::optional<platform::Error>& error) {
            // Unlike the email sign-in, each failure here gets the same generic text, whatever the
            // error says.
            if (error) {
                self->showBanner(signInText("accountErrorGenericErrorTitleStringKey"), true);
                self->customActivityIndicator()->removeFromSuperview();
                if (self->didFacebookLogin_) (void)self->facebookController()->logout();
                return;
            }
            self->customActivityIndicator()->setStyle(2);
            self->reportSuccessLater();
        });
}

void VQUAccountSignInViewController::btnCreateNewAccountTapped() {
    logUiEvent(kPageIdentity, "accountRegisterLink", "tap");
    auto navigation = navigationController();
    if (!navigation) return;
    // A creation page already in the stack is returned to instead of being pushed again. With
    // creation then sign-in on the stack, a tap goes back to the first, so moving between the two
    // does not make the stack grow.
    for (const auto& controller : navigation->viewControllers())
        if (std::dynamic_pointer_cast<VQUAccountCreationViewController>(controller)) {
            (void)navigation->popToViewController(controller, true);
            return;
        }
    auto next = std::make_shared<VQUAccountCreationViewController>();
    // The new page needs another delegate interface, so this screen's delegate is cast across to
    // it; the result is null if the delegate does not implement it.
    next->setDelegate(std::dynamic_pointer_cast<VQUAccountCreationViewControllerDelegate>(delegate()));
    navigation->pushViewController(next, true);
}

// Pushes a new page on each tap, so it opens with fresh fields; without a navigation controller
// the tap is only logged.
void VQUAccountSignInViewController::btnForgotPasswordTapped() {
    logUiEvent(kPageIdentity, "accountForgotPasswordLink", "tap");
    if (auto navigation = navigationController())
        navigation->pushViewController(std::make_shared<VQUAccountForgotPasswordViewController>(), true);
}

void VQUAccountSignInViewController::btnPasswordRevealTapped() {
    account_screen::flipPasswordReveal(*passwordValidatingTextField_->textField(), *btnPasswordReveal_);
}

// The screen does not close itself: it asks the delegate to, and without a delegate the tap has no
// effect.
void VQUAccountSignInViewController::dismissBarButtonTapped() {
    if (auto d = delegate()) d->dismissBarButtonTappedWithViewController(*this);
}
