/*
 * Shows the create-account form and carries out the sign-up, by email or through Facebook. The
 * email path validates the fields, has the user confirm the address in an alert, creates the
 * account and then signs in with the same credentials. The Facebook path gets a token, tries to
 * sign in with it first, and creates an account only when the server knows none. Both paths end in
 * succeedLater(), which tells the delegate after a short delay; the delegate closes the flow.
 * Views are made once in viewDidLoad() and placed by hand in viewWillLayoutSubviews(), which reads
 * the constraint values as plain numbers.
 */
#include "Classes/accountui/VQUAccountCreationViewController.h"

#include "Classes/account/NSString+Accounts.h"
#include "Classes/account/VQAccountControllerError.h"
#include "Classes/account/VQFacebookAccount.h"
#include "Classes/account/VQFacebookAccountController.h"
#include "Classes/account/VQUAccountCreationManager.h"
#include "Classes/account/VQUAccountSignInManager.h"
#include "Classes/account/VQUGDPRFeatures.h"
#include "Classes/accountui/VQUAccountScreenParts.h"
#include "Classes/accountui/VQUAccountSignInViewController.h"
#include "Classes/accountui/VQUGDPRConsentViewController.h"
#include "Classes/app/VQUWindowViewController.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/NSString+VQ_HTML.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "Classes/ui/UIViewController+Varnello.h"
#include "Classes/ui/VQUCapsuleStyleButton.h"
#include "Classes/ui/VQUCustomActivityIndicatorView.h"
#include "Classes/ui/VQUIAppearanceColorCache.h"
#include "Classes/ui/VQULocalizedString.h"
#include "Classes/ui/VQViewController.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <utility>

using account_screen::logUiEvent;

namespace {

std::string creationText(const char* key) { return VQULocalizedString::localizedStringForKey(key); }

} // namespace

VQUAccountCreationViewController::~VQUAccountCreationViewController() = default;

// Creates the views, wires their actions, then fills in texts and decides between the GDPR group
// and the terms line. No frames are set for the form here; they depend on the view's bounds and
// come with layout.
void VQUAccountCreationViewController::viewDidLoad() {
    VQUAccountViewControllerHelperFunctions::viewDidLoad();
    setLogGAEventPageIdentity(*this, std::string(kPageIdentity));
    auto self = std::static_pointer_cast<VQUAccountCreationViewController>(shared_from_this());

    backgroundImageView_ = std::make_shared<VQUTransitionImageView>();
    scrollView_ = std::make_shared<platform::ScrollView>();
    scrollViewContentView_ = std::make_shared<platform::View>();
    btnFbAccountCreate_ = std::make_shared<platform::Button>();
    btnFbAccountCreate_->setTitle(creationText("accountRegisterFacebookButtonTitleStringKey"), platform::ControlStateNormal);
    btnFbAccountCreate_->setImage(platform::Image::imageNamed("facebookIcon"), platform::ControlStateNormal);
    btnFbAccountCreate_->setBackgroundColor(platform::Color::colorWithRed(0.23, 0.35, 0.6, 1));
    btnFbAccountCreate_->setContentHorizontalAlignment(platform::ControlContentHorizontalAlignment::Left);
    btnFbAccountCreate_->setImageEdgeInsets({0, 16, 0, 0});
    btnFbAccountCreate_->setCornerRadius(4);
    btnFbAccountCreate_->titleLabel()->setAdjustsFontSizeToFitWidth(true);
    lblOrEmailDivider_ = account_screen::makeLabel(14);
    lblOrEmailDivider_->setTextAlignment(platform::TextAlignment::Center);
    nameValidatingTextField_ =
        account_screen::makeField("accountNamePlaceholderStringKey", "accountErrorBadNameTitleStringKey", "icNameField");
    emailValidatingTextField_ =
        account_screen::makeField("accountEmailPlaceholderStringKey", "createSignInInvalidEmail", "icEmailField");
    passwordValidatingTextField_ = account_screen::makeField("accountPasswordPlaceholderStringKey",
                                                             "accountErrorBadPasswordTitleStringKey", "icPasswordField");
    passwordValidatingTextField_->textField()->setSecureTextEntry(true);
    btnPasswordReveal_ = std::make_shared<platform::Button>(platform::Rect{0, 0, 40, 40});
    btnPasswordReveal_->setImage(platform::Image::imageNamed("icPasswordReveal"), platform::ControlStateNormal);
    account_screen::onTap(*btnPasswordReveal_, self, &VQUAccountCreationViewController::btnPasswordRevealTapped);
    // The reveal button lives inside the password field as its right view, so it is not added to
    // the content view with the others.
    passwordValidatingTextField_->textField()->setRightView(btnPasswordReveal_);
    passwordValidatingTextField_->textField()->setRightViewMode(platform::TextFieldViewMode::Always);
    // All three fields report here: isTextValidWithValidatingTextField() judges their text and
    // returnKeyTappedWithValidatingTextField() moves the focus.
    for (const auto& field : {nameValidatingTextField_, emailValidatingTextField_, passwordValidatingTextField_})
        field->setDelegate(self);

    const auto small = platform::Font::systemFontOfSize(13);
    btnGDPRTermsAndConditions_ = std::make_shared<platform::Button>();
    btnGDPRTermsAndConditions_->titleLabel()->setFont(small);
    btnGDPRTermsAndConditions_->titleLabel()->setNumberOfLines(0);
    btnGDPRTermsAndConditions_->setAttributedTitle(
        vq_attributedStringFromSimpleHTMLWithBaseFont(
            account_screen::lighterBold(creationText("gdprAccountRegisterTermsAndConditions")), small),
        platform::ControlStateNormal);
    lblGDPRConsent_ = account_screen::makeLabel(13);
    lblGDPRConsent_->setText(VQULocalizedString::gdprConsentCheckboxLabel());
    lblEmailConsent_ = account_screen::makeLabel(13);
    lblEmailConsent_->setText(VQULocalizedString::emailConsentCheckboxLabel());
    imageViewGDPRCheckbox_ = std::make_shared<platform::ImageView>();
    imageViewGDPRCheckbox_->setBorderWidth(1);
    imageViewGDPRCheckbox_->setBorderColor(appearanceColorCache()->colorWithRGBAHex("666666"));
    imageViewEmailCheckbox_ = std::make_shared<platform::ImageView>();
    imageViewEmailCheckbox_->setBorderWidth(1);
    imageViewEmailCheckbox_->setBorderColor(appearanceColorCache()->colorWithRGBAHex("666666"));
    // These two buttons have no title or image. Layout stretches each over its box and label, so a
    // tap anywhere on the row toggles the box.
    btnGDPRCheckbox_ = std::make_shared<platform::Button>();
    btnEmailCheckbox_ = std::make_shared<platform::Button>();
    lblTermsAndConditions_ = account_screen::makeLabel(13);
    lblTermsAndConditions_->setTextAlignment(platform::TextAlignment::Center);
    lblTermsAndConditions_->setAttributedText(vq_attributedStringFromSimpleHTMLWithBaseFont(
        account_screen::lighterBold(creationText("accountRegistrationTermsAndConditionsStringKey")),
        lblTermsAndConditions_->font()));

    btnSignUp_ = std::make_shared<VQUCapsuleStyleButton>();
    btnSignUp_->titleLabel()->setFont(platform::Font::boldSystemFontOfSize(17));
    btnSignUp_->setTitleColor(platform::Color::whiteColor(), platform::ControlStateNormal);
    btnHaveAccount_ = std::make_shared<platform::Button>();
    btnHaveAccount_->titleLabel()->setFont(platform::Font::systemFontOfSize(15));
    account_screen::onTap(*btnSignUp_, self, &VQUAccountCreationViewController::btnSignUpTapped);
    account_screen::onTap(*btnFbAccountCreate_, self, &VQUAccountCreationViewController::facebookButtonTapped);
    account_screen::onTap(*btnHaveAccount_, self, &VQUAccountCreationViewController::btnAlreadyHaveAccountTapped);
    account_screen::onTap(*btnGDPRCheckbox_, self, &VQUAccountCreationViewController::gdprCheckboxTapped);
    account_screen::onTap(*btnEmailCheckbox_, self, &VQUAccountCreationViewController::emailCheckboxTapped);
    account_screen::onTap(*btnGDPRTermsAndConditions_, self, &VQUAccountCreationViewController::termsAndConditionsTapped);
    // The label reacts to taps only through the recognizer below, so touches have to be enabled on
    // it.
    lblTermsAndConditions_->setUserInteractionEnabled(true);
    auto termsTap = std::make_shared<platform::GestureRecognizer>(platform::GestureKind::Tap, lblTermsAndConditions_);
    // Weak, because the screen owns the label, the label its recognizer and the recognizer this
    // action; a strong pointer would close the circle and keep the screen alive.
    termsTap->setAction([weak = std::weak_ptr<VQUAccountCreationViewController>(self)](platform::GestureRecognizer& tap) {
        if (tap.state() != platform::GestureState::Ended) return;
        if (auto screen = weak.lock()) screen->termsAndConditionsTapped();
    });
    lblTermsAndConditions_->addGestureRecognizer(termsTap);

    view()->addSubview(backgroundImageView_);
    view()->addSubview(scrollView_);
    scrollView_->addSubview(scrollViewContentView_);
    // The order is also the stacking order: each checkbox button comes after its image and label
    // so that it lies on top and gets the touch.
    for (const platform::ViewPtr& v : std::vector<platform::ViewPtr>{
             btnFbAccountCreate_, lblOrEmailDivider_, nameValidatingTextField_, emailValidatingTextField_,
             passwordValidatingTextField_, btnGDPRTermsAndConditions_, imageViewGDPRCheckbox_, lblGDPRConsent_, btnGDPRCheckbox_,
             imageViewEmailCheckbox_, lblEmailConsent_, btnEmailCheckbox_, lblTermsAndConditions_, btnSignUp_, btnHaveAccount_})
        scrollViewContentView_->addSubview(v);

    // Set from the configuration, server text first. With no text for the key the title is empty.
    navigationItem().title = uiElementText("page_title").value_or("");
    applyBackgroundConfig(backgroundImageView_.get());
    applyButtonConfig(*btnSignUp_, "sign_up_button_text", "sign_up_button_background_color");
    applyButtonConfig(*btnHaveAccount_, "have_account_button_text", std::nullopt);
    applyLabelConfig(*lblOrEmailDivider_, "or_email_divider_text");

    // On every screen height but kShortScreenHeight the content gets a minimum height of
    // kContentHeight; on that one it is as tall as its parts need.
    contentHeightConstraintActive_ = platform::Screen::bounds().height() != kShortScreenHeight;
    // The GDPR group, or the terms line.
    const bool gdpr = VQUGDPRFeatures::isGDPREnabled();
    for (const platform::ViewPtr& v :
         std::vector<platform::ViewPtr>{btnGDPRTermsAndConditions_, lblGDPRConsent_, imageViewGDPRCheckbox_, btnGDPRCheckbox_,
                                        lblEmailConsent_, imageViewEmailCheckbox_, btnEmailCheckbox_})
        v->setHidden(!gdpr);
    lblTermsAndConditions_->setHidden(gdpr);
    // Exactly one of the two is active. Layout reads the flag to learn what the sign-up button
    // hangs from, so they must change together with the hidden flags above.
    btnSignUpTopConstraint_.active = !gdpr;
    btnSignUpTopConstraintWithGDPR_.active = gdpr;
    account_screen::addCloseButtonWhenRoot(*this, [weak = std::weak_ptr<VQUAccountCreationViewController>(self)] {
        if (auto screen = weak.lock()) screen->dismissBarButtonTapped();
    });
    // Texts still holding string-table keys take their translations.
    localizeXIB(*this);
}

// Works from top to bottom, each part placed from the bottom edge of the one before. The text
// heights must be settled first, since the rows below take them from the constraint constants.
void VQUAccountCreationViewController::viewWillLayoutSubviews() {
    VQUAccountViewControllerHelperFunctions::viewWillLayoutSubviews();
    // Layout can come before viewDidLoad() has made the views.
    if (!scrollView_) return;
    const auto bounds = view()->bounds();
    // Margins of 26 on both sides: a view 320 wide gives W = 268, and the consent labels get W2 =
    // 268 - 16 - 10 = 242.
    const double W = bounds.width() - 52, side = 26;
    // Texts that need more than the boxes' 40 points raise them.
    auto raise = [](Constraint& constraint, const platform::Label& label, double width) {
        const double needed = label.sizeThatFits({width, 1000}).height;
        // Heights go up from here, not down: a text needing 52 points makes its row 52, one
        // needing 34 leaves the constant as it was.
        if (needed > kCheckboxHeight) constraint.constant = needed;
    };
    raise(btnGDPRTermsHightConstraint_, *btnGDPRTermsAndConditions_->titleLabel(), W);
    // The box is 16 wide with a gap of 10 before its label, the same 26 that the label's frame is
    // shifted by below.
    const double W2 = W - 16 - 10;
    raise(btnGDPRCheckboxHeightConstraint_, *lblGDPRConsent_, W2);
    raise(btnEmailCheckboxHeightConstraint_, *lblEmailConsent_, W2);

    backgroundImageView_->setFrame(bounds);
    scrollView_->setFrame({0, contentTop(), bounds.width(), bounds.height() - contentTop()});
    btnFbAccountCreate_->setFrame({side, 24, W, 48});
    lblOrEmailDivider_->setFrame({side, 84, W, 24});
    // The divider ends at 84 + 24 = 108, and 12 more is the gap used between the fields.
    double y = 120;
    for (const auto& field : {nameValidatingTextField_, emailValidatingTextField_, passwordValidatingTextField_}) {
        // A field's height is its own to say, so when one grows the fields and everything after
        // them move down.
        field->setFrame({side, y, W, field->intrinsicHeight()});
        y = field->frame().maxY() + 12;
    }
    btnGDPRTermsAndConditions_->setFrame({side, y, W, btnGDPRTermsHightConstraint_.constant});
    // Lays out one checkbox row: the button over the full width, the box centred vertically, the
    // label beside it. With a height of 40 the 16-point box sits 12 below the row's top.
    auto box = [&](platform::ImageView& image, platform::Label& label, platform::Button& button, double top, double height) {
        button.setFrame({side, top, W, height});
        image.setFrame({side, top + (height - 16) / 2, 16, 16});
        label.setFrame({side + 26, top, W2, height});
    };
    box(*imageViewGDPRCheckbox_, *lblGDPRConsent_, *btnGDPRCheckbox_, btnGDPRTermsAndConditions_->frame().maxY(),
        btnGDPRCheckboxHeightConstraint_.constant);
    box(*imageViewEmailCheckbox_, *lblEmailConsent_, *btnEmailCheckbox_, btnGDPRCheckbox_->frame().maxY(),
        btnEmailCheckboxHeightConstraint_.constant);
    // Under GDPR the button follows the email checkbox row. Otherwise the group is hidden and the
    // button goes up to y, which is 12 below the password field.
    const double signUpTop = btnSignUpTopConstraintWithGDPR_.active
                                 ? btnEmailCheckbox_->frame().maxY() + btnSignUpTopConstraintWithGDPR_.constant
                                 : y + btnSignUpTopConstraint_.constant;
    btnSignUp_->setFrame({side, signUpTop, W, 48});
    // Half of the height of 48, which makes the ends round.
    btnSignUp_->setCornerRadius(24);
    const double termsHeight = lblTermsAndConditions_->sizeThatFits({W, 1000}).height;
    lblTermsAndConditions_->setFrame({side, btnSignUp_->frame().maxY() + 12, W, termsHeight});
    // The terms line is measured and placed even when hidden, because this button hangs from it.
    // With the minimum height active the button sits at kContentHeight - 64, that is 40 for itself
    // and 24 below it, unless the terms line reaches further down and pushes it.
    const double haveTop = contentHeightConstraintActive_
                               ? std::max(kContentHeight - 64, lblTermsAndConditions_->frame().maxY() + 16)
                               : lblTermsAndConditions_->frame().maxY() + kShortScreenHaveAccountGap;
    btnHaveAccount_->setFrame({side, haveTop, W, 40});
    // Leaves 24 under the last button, and the scroll view gets the same height as its content
    // size, so the whole form can be scrolled into view.
    const double contentHeight = contentHeightConstraintActive_ ? std::max(kContentHeight, btnHaveAccount_->frame().maxY() + 24)
                                                                : btnHaveAccount_->frame().maxY() + 24;
    scrollViewContentView_->setFrame({0, 0, bounds.width(), contentHeight});
    scrollView_->setContentSize({bounds.width(), contentHeight});
}

void VQUAccountCreationViewController::viewDidLayoutSubviews() {
    VQUAccountViewControllerHelperFunctions::viewDidLayoutSubviews();
    // Done after layout, when the button already has the frame set in viewWillLayoutSubviews().
    if (btnFbAccountCreate_) account_screen::centreSocialTitle(*btnFbAccountCreate_);
}

bool VQUAccountCreationViewController::isTextValidWithValidatingTextField(VQUValidatingTextField& field) {
    // Trimmed the same way as the values that btnSignUpTapped() sends, so the text judged is the
    // text used. Spaces around an address do not make it invalid.
    const auto text = account_screen::trimmed(field.textField()->text());
    if (&field == emailValidatingTextField_.get()) return isValidEmail(text);
    if (&field == passwordValidatingTextField_.get()) return isValidPassword(text);
    if (&field == nameValidatingTextField_.get()) return isValidName(text);
    // A field that is not one of the three has no rule here and passes.
    return true;
}

// The return key walks through the form: name, then email, then password, where it puts the
// keyboard away instead of submitting.
void VQUAccountCreationViewController::returnKeyTappedWithValidatingTextField(VQUValidatingTextField& field) {
    if (&field == nameValidatingTextField_.get())
        (void)emailValidatingTextField_->textField()->becomeFirstResponder();
    else if (&field == emailValidatingTextField_.get())
        (void)passwordValidatingTextField_->textField()->becomeFirstResponder();
    else if (&field == passwordValidatingTextField_.get())
        (void)passwordValidatingTextField_->textField()->resignFirstResponder();
}

// This consent is required: while GDPR applies, btnSignUpTapped() goes no further without it.
void VQUAccountCreationViewController::gdprCheckboxTapped() {
    gdprCheckMarked_ = !gdprCheckMarked_;
    imageViewGDPRCheckbox_->setImage(gdprCheckMarked_ ? platform::Image::imageNamed("checkMark") : nullptr);
    // Ticked, the box no longer asks to be: the red that Join gave it goes.
    if (gdprCheckMarked_) {
        lblGDPRConsent_->setTextColor(platform::Color::whiteColor());
        imageViewGDPRCheckbox_->setBorderColor(appearanceColorCache()->colorWithRGBAHex("666666"));
    }
}

// This consent is optional. Joining does not check it; createAccount() passes it on as it stands.
// The Facebook path has its own answer in emailCheckMarkedForFacebook_.
void VQUAccountCreationViewController::emailCheckboxTapped() {
    emailCheckMarked_ = !emailCheckMarked_;
    imageViewEmailCheckbox_->setImage(emailCheckMarked_ ? platform::Image::imageNamed("checkMark") : nullptr);
}

void VQUAccountCreationViewController::btnPasswordRevealTapped() {
    account_screen::flipPasswordReveal(*passwordValidatingTextField_->textField(), *btnPasswordReveal_);
}

// Nothing is sent from here. The method checks the form, keeps a copy of the values and asks the
// user to confirm the address; alertViewClickedButtonAtIndex() goes on from there.
void VQUAccountCreationViewController::btnSignUpTapped() {
    logUiEvent(kPageIdentity, "accountRegisterButton", "tap");
    // Every field goes through its end-of-editing step first, even one the user has not entered,
    // so that isShowingError() below speaks for the current texts. It comes before the consent
    // check so that field errors and the missing consent can show together.
    for (const auto& field : {emailValidatingTextField_, nameValidatingTextField_, passwordValidatingTextField_})
        field->textFieldDidEndEditing(*field->textField());
    if (VQUGDPRFeatures::isGDPREnabled() && !gdprCheckMarked_) {
        lblGDPRConsent_->setTextColor(account_screen::errorColour());
        imageViewGDPRCheckbox_->setBorderColor(account_screen::errorColour());
        return;
    }
    for (const auto& field : {emailValidatingTextField_, nameValidatingTextField_, passwordValidatingTextField_})
        if (field->isShowingError()) return;
    logUiEvent(kPageIdentity, "accountEmailVerificationPopup", "display");
    // Copies taken now, so the address the user confirms is the one sent, and the sign-in after
    // the creation uses the same email and password whatever the fields hold by then.
    pendingEmail_ = account_screen::trimmed(emailValidatingTextField_->textField()->text());
    pendingName_ = account_screen::trimmed(nameValidatingTextField_->textField()->text());
    pendingPassword_ = account_screen::trimmed(passwordValidatingTextField_->textField()->text());
    const std::string cancel = creationText("accountMsgCreatingConfirmEmailCancelButtonStringKey");
    confirmation_ = std::make_shared<platform::AlertView>(
        creationText("accountMsgCreatingConfirmEmailTitleStringKey"), pendingEmail_,
        std::dynamic_pointer_cast<platform::AlertViewDelegate>(shared_from_this()), &cancel,
        std::vector<std::string>{creationText("accountMsgCreatingConfirmEmailConfirmButtonStringKey")});
    confirmation_->show();
}

void VQUAccountCreationViewController::alertViewClickedButtonAtIndex(platform::AlertView& alert, long index) {
    // Answers only the alert that is waiting for confirmation; a late click from another one is
    // ignored.
    if (&alert != confirmation_.get()) return;
    confirmation_.reset();
    // Cancel means going back to edit the address: the form keeps its contents and nothing has
    // been sent.
    if (index == alert.cancelButtonIndex()) {
        logUiEvent(kPageIdentity, "accountEmailVerificationEdit", "tap");
        return;
    }
    logUiEvent(kPageIdentity, "accountEmailVerificationConfirm", "tap");
    createAccount();
}

// Made on first use and then shared by the email and the Facebook path, so any failure can remove
// it without knowing which path put it up.
std::shared_ptr<VQUCustomActivityIndicatorView>& VQUAccountCreationViewController::customActivityIndicator() {
    if (!activity_) activity_ = VQUCustomActivityIndicatorView::initWithFrame({});
    return activity_;
}

// The common end of a failed email sign-up, for the creation and for the sign-in after it. The
// form stays open with its texts, so the user can try again.
void VQUAccountCreationViewController::failWith(const std::optional<platform::Error>& error) {
    customActivityIndicator()->removeFromSuperview();
    showBanner(error ? error->localizedDescription() : std::string(), true);
    logUiEvent(kPageIdentity, "accountExistsToast", "display");
}

// Two requests in a row: creating the account, then signing in to it. The callbacks hold the
// screen strongly, so it and the pending values live until the server has answered, even if the
// flow is closed meanwhile.
void VQUAccountCreationViewController::createAccount() {
    // Added to the navigation controller's view, not this screen's, so it lies above the
    // navigation bar too. Without a navigation controller the request still goes out, just with no
    // indicator.
    if (auto navigation = navigationController()) navigation->view()->addSubview(customActivityIndicator());
    auto self = std::static_pointer_cast<VQUAccountCreationViewController>(shared_from_this());
    VQUAccountCreationManager::sharedInstance()->createAccountWithEmailAddress(
        pendingName_, pendingEmail_, pendingPassword_, emailCheckMarked_, [self](const std::optional<platform::Error>& error) {
            if (error) {
                self->failWith(error);
                return;
            }
            // Creating the account does not sign in by itself here, hence the second request. If
            // this one fails the account already exists, and the user sees the sign-in's error.
            VQUAccountSignInManager::sharedInstance()->signInWithEmailAddress(
                self->pendingEmail_, self->pendingPassword_, true, [self](const std::optional<platform::Error>& error) {
                    if (error) {
                        self->failWith(error);
                        return;
                    }
                    // On success the indicator is restyled and not removed; it stays on the flow's
                    // navigation view until the flow is dismissed.
                    self->customActivityIndicator()->setStyle(2);
                    self->showBanner(creationText("accountMsgCreatedSuccessTitleStringKey"), false);
                    logUiEvent(kPageIdentity, "accountSuccessfullyCreatedToast", "display");
                    self->succeedLater();
                });
        });
}

// Gives the user kSuccessDelay to see the result before the delegate closes the flow. The delegate
// is looked up when the delay is over, and if it is gone by then nothing happens.
void VQUAccountCreationViewController::succeedLater() {
    auto self = std::static_pointer_cast<VQUAccountCreationViewController>(shared_from_this());
    (void)platform::DispatchQueue::main()->after(kSuccessDelay, [self] {
        if (auto d = self->delegate()) d->accountCreationWithDidSucceed(true);
    });
}

// Created on first need. This screen becomes its delegate, so the login result arrives in the two
// facebookAccountController methods below.
const std::shared_ptr<VQFacebookAccountController>& VQUAccountCreationViewController::facebookController() {
    if (!facebookController_) {
        facebookController_ = std::make_shared<VQFacebookAccountController>();
        facebookController_->setDelegate(std::dynamic_pointer_cast<VQAccountControllerDelegate>(shared_from_this()));
    }
    return facebookController_;
}

void VQUAccountCreationViewController::facebookButtonTapped() {
    logUiEvent(kPageIdentity, "accountRegisterFacebookButton", "tap");
    // Has to be read before the login starts. True means that any login from now on is this
    // screen's doing, so failFacebookSignUp() may undo it; a user already logged in to Facebook
    // stays so after a failure.
    didFacebookLogin_ = !facebookController()->isLoggedIn();
    // The flow's own window controller: the app-wide one lies under the flow, out of sight.
    auto window = vq_parentWindowViewController<VQUWindowViewController>(shared_from_this());
    if (!window) window = VQUWindowViewController::appWideWindowViewController();
    // Without GDPR there is no question to ask, and without a window there is nowhere to ask it,
    // so the login starts directly.
    if (!VQUGDPRFeatures::isGDPREnabled() || !window) {
        startFacebookLogin();
        return;
    }
    // The marketing answer comes from the consent dialog; cancelling it starts nothing.
    auto consent = VQUGDPRConsentViewController::initWithType(GDPRConsentViewControllerType::withCancel);
    consent->setDelegate(std::dynamic_pointer_cast<VQUGDPRConsentViewControllerDelegate>(shared_from_this()));
    window->presentAlertViewController(
        consent, {VQUGDPRConsentViewController::kPresentedWidth, VQUGDPRConsentViewController::preferredHeightWithWidth(300)}, {},
        true, {}, VQUWindowViewController::CancellationPolicyNone);
}

void VQUAccountCreationViewController::didFinishConsentWithGdprConsentViewController(VQUGDPRConsentViewController&,
                                                                                     bool emailMarketingStatus) {
    // Stored before the login begins, because the account creation reads it much later, several
    // callbacks on.
    emailCheckMarkedForFacebook_ = emailMarketingStatus;
    startFacebookLogin();
}

// The returned flag says whether a login is under way. If none could start, the banner shows and
// awaitingFacebookLogin_ is false, so results meant for other controllers are ignored.
void VQUAccountCreationViewController::startFacebookLogin() {
    awaitingFacebookLogin_ = facebookController()->loginWithPermissions({});
    if (!awaitingFacebookLogin_) showBanner(creationText("accountMsgCreatedErrorTitleStringKey"), true);
}

void VQUAccountCreationViewController::facebookAccountControllerLoginDidSucceed(VQFacebookAccountController& controller,
                                                                                bool success, const Error& error) {
    // Every social controller alive hears every login: answer only the one this screen started.
    if (!std::exchange(awaitingFacebookLogin_, false)) return;
    // A success counts only with a Facebook account behind it; otherwise account is null and the
    // method goes on to the failure part.
    auto account = success ? std::dynamic_pointer_cast<VQFacebookAccount>(controller.account()) : nullptr;
    if (account) {
        signUpWithFacebookAccount(*account);
        return;
    }
    // The helper may return no text, and then no banner shows. A success without an account shows
    // none either.
    if (auto banner = success ? std::nullopt : account_screen::socialLoginFailureBanner(error)) showBanner(*banner, true);
    // Reporting false makes the delegate end the whole flow, unlike a failure later in
    // signUpWithFacebookAccount(), which leaves the form open.
    if (auto d = delegate()) d->accountCreationWithDidSucceed(false);
}

void VQUAccountCreationViewController::facebookAccountControllerRefreshDidSucceed(VQFacebookAccountController& controller,
                                                                                  bool success, const Error& error) {
    // Shares the flag with the login callback. Whichever of the two comes first takes it, so one
    // login leads to at most one sign-up.
    if (!std::exchange(awaitingFacebookLogin_, false)) return;
    // A failed refresh shows its error and leaves the form open for another try.
    if (!success) {
        showBanner(error ? error->localizedDescription() : std::string(), true);
        return;
    }
    if (auto account = std::dynamic_pointer_cast<VQFacebookAccount>(controller.account())) signUpWithFacebookAccount(*account);
}

// Ends a social sign-up that failed: the banner, and the social login undone when it started here.
void VQUAccountCreationViewController::failFacebookSignUp(const std::string& banner, bool logged) {
    // The parameter logged decides only whether the event is recorded; the clean-up is the same
    // either way.
    customActivityIndicator()->removeFromSuperview();
    showBanner(banner, true);
    if (logged) logUiEvent(kPageIdentity, "accountExistsToast", "display");
    if (didFacebookLogin_) (void)facebookController()->logout();
}

// Up to three requests, each started in the callback of the one before: sign in with the token; if
// the server has no such account, create one; then sign in again with the same token.
void VQUAccountCreationViewController::signUpWithFacebookAccount(const VQFacebookAccount& account) {
    // Both sign-ins present the token: without it, or without an address, there is nothing to send.
    if (!account.emailAddress || account.emailAddress->empty() || !account.accessToken || account.accessToken->empty()) {
        failFacebookSignUp(creationText("accountErrorGenericErrorTitleStringKey"), false);
        return;
    }
    if (auto navigation = navigationController()) navigation->view()->addSubview(customActivityIndicator());
    // Copied out of the account, since the callbacks run later and must not depend on the
    // reference still being valid.
    const std::string token = *account.accessToken;
    const std::string email = *account.emailAddress;
    const std::optional<std::string> name = account.name;
    auto self = std::static_pointer_cast<VQUAccountCreationViewController>(shared_from_this());
    VQUAccountSignInManager::sharedInstance()->signInWithFacebookAccessToken(
        token, true, [self, token, email, name](const std::optional<platform::Error>& error) {
            if (!error) {
                // The server already had an account for this social login.
                self->showBanner(creationText("accountMsgCreatedSuccessTitleStringKey"), false);
                self->customActivityIndicator()->setStyle(2);
                logUiEvent(kPageIdentity, "accountSuccessfullyCreatedToast", "display");
                self->succeedLater();
                return;
            }
            // Only an unknown social login becomes a new account; any other failure is shown as it is.
            if (error->code != VQAccountControllerError::NoAccount) {
                self->failFacebookSignUp(error->localizedDescription(), false);
                return;
            }
            // The name matters only for a new account, so its absence is not checked with the
            // token and address above; an existing user without a name still gets in.
            if (!name || name->empty()) {
                self->failFacebookSignUp(creationText("accountErrorGenericErrorTitleStringKey"), false);
                return;
            }
            VQUAccountCreationManager::sharedInstance()->createAccountWithFacebookAccessToken(
                *name, email, token, self->emailCheckMarkedForFacebook_,
                [self, token](const std::optional<platform::Error>& error) {
                    if (error) {
                        self->failFacebookSignUp(error->localizedDescription(), false);
                        return;
                    }
                    VQUAccountSignInManager::sharedInstance()->signInWithFacebookAccessToken(
                        token, true, [self](const std::optional<platform::Error>& error) {
                            if (error) {
                                // The one failure that is recorded as accountExistsToast on this
                                // path: the account was created, but the sign-in to it did not
                                // work.
                                self->failFacebookSignUp(error->localizedDescription(), true);
                                return;
                            }
                            self->customActivityIndicator()->setStyle(2);
                            logUiEvent(kPageIdentity, "accountSuccessfullyCreatedToast", "display");
                            self->succeedLater();
                        });
                });
        });
}

// Keeps the two screens from piling up as the user switches between them. With a sign-in screen
// already in the stack, as in sign-in then creation, it pops back to that one; with intro then
// creation it pushes a new one.
void VQUAccountCreationViewController::btnAlreadyHaveAccountTapped() {
    logUiEvent(kPageIdentity, "accountSignInLink", "tap");
    auto navigation = navigationController();
    if (!navigation) return;
    for (const auto& controller : navigation->viewControllers())
        if (std::dynamic_pointer_cast<VQUAccountSignInViewController>(controller)) {
            (void)navigation->popToViewController(controller, true);
            return;
        }
    auto next = std::make_shared<VQUAccountSignInViewController>();
    // The new screen gets the same delegate object, seen through the sign-in interface, so a flow
    // that began here can also be ended from there. The cast gives null if the delegate does not
    // implement that interface.
    next->setDelegate(std::dynamic_pointer_cast<VQUAccountSignInViewControllerDelegate>(delegate()));
    navigation->pushViewController(next, true);
}

// Used by the close button, which appears only when this screen is the root of its navigation
// stack. The delegate decides what closing means.
void VQUAccountCreationViewController::dismissBarButtonTapped() {
    if (auto d = delegate()) d->dismissBarButtonTappedWithViewController(*this);
}

// Shared by the GDPR terms button and the tap on the plain terms line, of which only one is
// visible at a time.
void VQUAccountCreationViewController::termsAndConditionsTapped() {
    logUiEvent(kPageIdentity, "accountTermsAndPrivacyLink", "tap");
    VQUGDPRConsentViewController::presentLegalDocumentsSheet();
}
