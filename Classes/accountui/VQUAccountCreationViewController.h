/*
 * Declares the screen that gathers a name, an e-mail address and a password and turns them into an
 * account, with a social login as a second way in. Button taps, text field questions, alert
 * answers, social login results and the consent result all arrive as calls on this one object,
 * which carries the state between them in its private fields. The outcome goes to a delegate that
 * is held weakly, so whoever sets it has to keep it alive. The views are shared pointers that are
 * null until assigned, so code that runs early must allow for that.
 */
#pragma once

#include "Classes/account/VQAccountControllerDelegate.h"
#include "Classes/accountui/VQUAccountCreationViewControllerDelegate.h"
#include "Classes/accountui/VQUAccountViewControllerHelperFunctions.h"
#include "Classes/accountui/VQUGDPRConsentViewController.h"
#include "Classes/ui/VQUValidatingTextField.h"

#include "platform/ui/AlertView.h"

#include <memory>

// These types appear below only behind shared pointers and references, so naming them is enough
// here. A source file that calls into them needs their own headers.
class VQFacebookAccount;
class VQFacebookAccountController;
class VQUCapsuleStyleButton;
class VQUCustomActivityIndicatorView;
class VQUTransitionImageView;
namespace platform {
class Button;
class ImageView;
class Label;
class ScrollView;
} // namespace platform

// Creating an account with a name, an e-mail address and a password, then signing it in; with
// GDPR on, a privacy-policy box that must be ticked and a marketing e-mail box, else a terms
// line. Styled by the "registration" section. A social sign-up signs the social account's token in
// and creates the account only when the server knows none for it. Main thread only.
class VQUAccountCreationViewController : public VQUAccountViewControllerHelperFunctions,
                                         public VQUValidatingTextFieldDelegate,
                                         public VQFacebookAccountControllerDelegate,
                                         public VQUGDPRConsentViewControllerDelegate,
                                         public platform::AlertViewDelegate {
public:
    static constexpr const char* kPageIdentity = "accountRegister";
    static constexpr double kSuccessDelay = 1.5;
    // The starting constants of the two top constraints of the sign-up button: 36 goes to the one
    // for GDPR, which starts inactive, and 24 to the plain one, which starts active.
    static constexpr double kSignUpGapWithGDPR = 36;
    static constexpr double kSignUpGap = 24;
    static constexpr double kCheckboxHeight = 40;
    static constexpr double kContentHeight = 720;
    static constexpr double kShortScreenHeight = 568;
    static constexpr double kShortScreenHaveAccountGap = 120;

    // A named layout value: its constant and whether it applies.
    struct Constraint {
        // Plain data without a tie to any view: changing a member moves nothing until layout code
        // reads it. The constant survives while active is false, so a rule can be switched off and
        // on again without losing its value.
        double constant = 0;
        bool active = false;
    };

    // Only the style section is passed on; everything else comes from the field initialisers, so a
    // new object has no views, no delegate and both boxes unticked.
    VQUAccountCreationViewController() : VQUAccountViewControllerHelperFunctions("registration") {}
    ~VQUAccountCreationViewController() override;
    std::string className() const override { return "VQUAccountCreationViewController"; }

    // Locks the weak reference, so the result is null when no delegate was set or when it has been
    // destroyed since. Test it, and hold the returned pointer for the length of the call.
    std::shared_ptr<VQUAccountCreationViewControllerDelegate> delegate() const { return delegate_.lock(); }
    // Takes no ownership: a delegate whose last shared pointer goes away right after this call is
    // already lost to the screen.
    void setDelegate(std::weak_ptr<VQUAccountCreationViewControllerDelegate> d) { delegate_ = std::move(d); }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void viewDidLayoutSubviews() override;

    void btnSignUpTapped();
    void facebookButtonTapped();
    void btnAlreadyHaveAccountTapped();
    void gdprCheckboxTapped();
    // The terms lines: the sheet of the legal documents.
    void termsAndConditionsTapped();
    void emailCheckboxTapped();
    void btnPasswordRevealTapped();
    void dismissBarButtonTapped();

    // Several text fields belong to this screen, so the field passed in is what tells which of
    // them is asking.
    bool isTextValidWithValidatingTextField(VQUValidatingTextField& field) override;
    void returnKeyTappedWithValidatingTextField(VQUValidatingTextField& field) override;
    void alertViewClickedButtonAtIndex(platform::AlertView& alert, long index) override;
    void facebookAccountControllerLoginDidSucceed(VQFacebookAccountController&, bool success, const Error& error) override;
    void facebookAccountControllerRefreshDidSucceed(VQFacebookAccountController&, bool success, const Error& error) override;
    // The result carries the marketing choice alone; there is no separate argument for a refusal.
    void didFinishConsentWithGdprConsentViewController(VQUGDPRConsentViewController&, bool emailMarketingStatus) override;

    bool gdprCheckMarked() const { return gdprCheckMarked_; }
    bool emailCheckMarked() const { return emailCheckMarked_; }
    // The accessors from here on return references to the members, not copies. A kept reference
    // sees later assignments and dies with this object, so copy the shared pointer to hold on to a
    // view.
    const std::shared_ptr<VQUValidatingTextField>& emailValidatingTextField() const { return emailValidatingTextField_; }
    const std::shared_ptr<VQUValidatingTextField>& nameValidatingTextField() const { return nameValidatingTextField_; }
    const std::shared_ptr<VQUValidatingTextField>& passwordValidatingTextField() const { return passwordValidatingTextField_; }
    const std::shared_ptr<VQUCapsuleStyleButton>& btnSignUp() const { return btnSignUp_; }
    const std::shared_ptr<platform::Label>& lblTermsAndConditions() const { return lblTermsAndConditions_; }
    const std::shared_ptr<VQUTransitionImageView>& backgroundImageView() const { return backgroundImageView_; }
    const std::shared_ptr<platform::Button>& btnHaveAccount() const { return btnHaveAccount_; }
    const std::shared_ptr<platform::Button>& btnFbAccountCreate() const { return btnFbAccountCreate_; }
    const std::shared_ptr<platform::Label>& lblOrEmailDivider() const { return lblOrEmailDivider_; }
    const std::shared_ptr<platform::Button>& btnGDPRTermsAndConditions() const { return btnGDPRTermsAndConditions_; }
    const std::shared_ptr<platform::Label>& lblGDPRConsent() const { return lblGDPRConsent_; }
    const std::shared_ptr<platform::Label>& lblEmailConsent() const { return lblEmailConsent_; }
    const std::shared_ptr<platform::ImageView>& imageViewGDPRCheckbox() const { return imageViewGDPRCheckbox_; }
    const std::shared_ptr<platform::ImageView>& imageViewEmailCheckbox() const { return imageViewEmailCheckbox_; }
    const std::shared_ptr<platform::Button>& btnGDPRCheckbox() const { return btnGDPRCheckbox_; }
    const std::shared_ptr<platform::Button>& btnEmailCheckbox() const { return btnEmailCheckbox_; }
    // The constraints are exposed read-only but live: a reference taken before a layout change
    // shows the new values after it.
    const Constraint& btnSignUpTopConstraint() const { return btnSignUpTopConstraint_; }
    const Constraint& btnSignUpTopConstraintWithGDPR() const { return btnSignUpTopConstraintWithGDPR_; }
    const Constraint& btnGDPRTermsHightConstraint() const { return btnGDPRTermsHightConstraint_; }
    const Constraint& btnGDPRCheckboxHeightConstraint() const { return btnGDPRCheckboxHeightConstraint_; }
    const Constraint& btnEmailCheckboxHeightConstraint() const { return btnEmailCheckboxHeightConstraint_; }
    bool hasContentHeightConstraint() const { return contentHeightConstraintActive_; }
    const std::shared_ptr<VQUCustomActivityIndicatorView>& customActivityIndicatorView() const { return activity_; }
    // The e-mail confirmation on screen, if any.
    const std::shared_ptr<platform::AlertView>& confirmationAlert() const { return confirmation_; }
    // Not const, unlike the accessors around it, so a caller needs a mutable screen and must not
    // assume that asking leaves the object unchanged. The field behind it starts null.
    const std::shared_ptr<VQFacebookAccountController>& facebookController();
    bool didFacebookLogin() const { return didFacebookLogin_; }

private:
    void createAccount();
    // Hands out the pointer itself by mutable reference, so a caller can replace or clear the
    // indicator as well as use it.
    std::shared_ptr<VQUCustomActivityIndicatorView>& customActivityIndicator();
    // The error is optional, so a failure that comes without an error object can be reported the
    // same way.
    void failWith(const std::optional<platform::Error>& error);
    void startFacebookLogin();
    void signUpWithFacebookAccount(const VQFacebookAccount& account);
    void failFacebookSignUp(const std::string& banner, bool logged);
    void succeedLater();

    // Weak, so a delegate that owns this screen, directly or through other objects, does not form
    // an ownership cycle that keeps both alive.
    std::weak_ptr<VQUAccountCreationViewControllerDelegate> delegate_;
    // Both choices start as false, so a fresh screen holds no consent until something sets it.
    bool gdprCheckMarked_ = false;
    bool emailCheckMarked_ = false;
    std::shared_ptr<VQUValidatingTextField> emailValidatingTextField_;
    std::shared_ptr<VQUValidatingTextField> nameValidatingTextField_;
    std::shared_ptr<VQUValidatingTextField> passwordValidatingTextField_;
    std::shared_ptr<platform::ScrollView> scrollView_;
    std::shared_ptr<platform::View> scrollViewContentView_;
    std::shared_ptr<VQUCapsuleStyleButton> btnSignUp_;
    std::shared_ptr<platform::Label> lblTermsAndConditions_;
    std::shared_ptr<VQUTransitionImageView> backgroundImageView_;
    std::shared_ptr<platform::Button> btnHaveAccount_;
    std::shared_ptr<platform::Button> btnFbAccountCreate_;
    std::shared_ptr<platform::Label> lblOrEmailDivider_;
    std::shared_ptr<platform::Button> btnGDPRTermsAndConditions_;
    std::shared_ptr<platform::Label> lblGDPRConsent_;
    std::shared_ptr<platform::Label> lblEmailConsent_;
    std::shared_ptr<platform::ImageView> imageViewGDPRCheckbox_;
    std::shared_ptr<platform::ImageView> imageViewEmailCheckbox_;
    std::shared_ptr<platform::Button> btnGDPRCheckbox_;
    std::shared_ptr<platform::Button> btnEmailCheckbox_;
    std::shared_ptr<platform::Button> btnPasswordReveal_;
    // The starting values describe the form without GDPR: the gap of 24 applies and the gap of 36
    // does not. Both set the same edge of the button, so switch one off whenever the other is
    // switched on.
    Constraint btnSignUpTopConstraint_{kSignUpGap, true};
    Constraint btnSignUpTopConstraintWithGDPR_{kSignUpGapWithGDPR, false};
    // These three start active at 40 whatever the GDPR setting, because an initialiser cannot know
    // it; the mode has to be applied afterwards, together with the top gap above.
    Constraint btnGDPRTermsHightConstraint_{kCheckboxHeight, true};
    Constraint btnGDPRCheckboxHeightConstraint_{kCheckboxHeight, true};
    Constraint btnEmailCheckboxHeightConstraint_{kCheckboxHeight, true};
    bool contentHeightConstraintActive_ = true;
    std::shared_ptr<VQUCustomActivityIndicatorView> activity_;
    std::shared_ptr<platform::AlertView> confirmation_;
    // Separate copies of the three texts, so later typing in the fields does not alter them. They
    // describe one attempt and should be set and cleared together.
    std::string pendingEmail_, pendingName_, pendingPassword_;
    std::shared_ptr<VQFacebookAccountController> facebookController_;
    // Having logged in and waiting for a login to come back are separate states, so neither flag
    // can be worked out from the other.
    bool didFacebookLogin_ = false;
    bool awaitingFacebookLogin_ = false;
    // Kept apart from emailCheckMarked_, so the marketing choice for a social sign-up does not
    // change the box on this form.
    bool emailCheckMarkedForFacebook_ = false;
};
