/*
 * Declares the screen object that is at once the view controller, the delegate type for its text
 * fields and the delegate type for the Facebook login. Field checks, return-key taps and login
 * results can therefore all arrive at the same object that handles the button taps. Its way out is
 * a weakly held delegate, which takes the sign-in result and the close tap. The state of a login
 * is kept in this object, so each new screen starts afresh.
 */
#pragma once

#include "Classes/account/VQAccountControllerDelegate.h"
#include "Classes/accountui/VQUAccountSignInViewControllerDelegate.h"
#include "Classes/accountui/VQUAccountViewControllerHelperFunctions.h"
#include "Classes/ui/VQUValidatingTextField.h"

#include <memory>

// Forward declarations are enough here because the members are shared pointers, which may name
// incomplete types. A source file that calls into these classes has to include their own headers.
class VQFacebookAccountController;
class VQUCapsuleStyleButton;
class VQUCustomActivityIndicatorView;
class VQUToast;
class VQUTransitionImageView;
namespace platform {
class Button;
class Label;
class ScrollView;
} // namespace platform

// Signing in with an e-mail address and a password or with the first social network's login,
// with links to the forgot-password page and to account creation. Styled by the "sign_in"
// section. Main thread only.
class VQUAccountSignInViewController : public VQUAccountViewControllerHelperFunctions,
                                       public VQUValidatingTextFieldDelegate,
                                       public VQFacebookAccountControllerDelegate {
public:
    static constexpr const char* kPageIdentity = "accountSignIn";
    static constexpr double kSuccessDelay = 1.5;
    static constexpr double kToastWait = 0.9;
    static constexpr double kToastFade = 0.3;
    // The content is this tall, but on a 568-point screen, where it scrolls.
    static constexpr double kContentHeight = 620;
    // The fixed content height of 620 exceeds this by 52 points, so a screen this tall cannot show
    // such content without scrolling.
    static constexpr double kShortScreenHeight = 568;
    static constexpr double kShortScreenCreateGap = 72;

    // The name passed to the base picks the configuration section in which every key is looked up.
    // The same key, such as page_background_color, can thus give another value here than on the
    // intro screen.
    VQUAccountSignInViewController() : VQUAccountViewControllerHelperFunctions("sign_in") {}
    // Has no inline body, so a source file must define it.
    ~VQUAccountSignInViewController() override;
    std::string className() const override { return "VQUAccountSignInViewController"; }

    // Gives null once the owner is gone, so test the result before each use.
    std::shared_ptr<VQUAccountSignInViewControllerDelegate> delegate() const { return delegate_.lock(); }
    // Keeps no owner alive: the caller must hold the delegate elsewhere. An empty pointer is
    // accepted, as when the intro screen's cast of its own delegate fails.
    void setDelegate(std::weak_ptr<VQUAccountSignInViewControllerDelegate> d) { delegate_ = std::move(d); }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void viewDidLayoutSubviews() override;
    void viewWillDisappear(bool animated) override;

    // The tap handlers are public and take no arguments, the same shape in which the intro screen
    // hands its own handlers to account_screen::onTap as member pointers.
    void btnSignInTapped();
    void btnFacebookTapped();
    void btnCreateNewAccountTapped();
    void btnForgotPasswordTapped();
    void btnPasswordRevealTapped();
    void dismissBarButtonTapped();

    // The field comes as an argument because one delegate object can serve both the e-mail and the
    // password field.
    bool isTextValidWithValidatingTextField(VQUValidatingTextField& field) override;
    void returnKeyTappedWithValidatingTextField(VQUValidatingTextField& field) override;
    void facebookAccountControllerLoginDidSucceed(VQFacebookAccountController&, bool success, const Error& error) override;
    void facebookAccountControllerRefreshDidSucceed(VQFacebookAccountController&, bool success, const Error& error) override;
    // Not const, unlike the view getters, so it cannot be called through a const screen. Copy the
    // returned pointer to keep the controller alive independently of this object.
    const std::shared_ptr<VQFacebookAccountController>& facebookController();
    // The banner text of a failed e-mail sign-in.
    static std::string signInFailureText(const platform::Error& error);

    // The view getters return references to the members themselves, valid only as long as the
    // screen. The pointers are null until the views have been made.
    const std::shared_ptr<VQUValidatingTextField>& emailValidatingTextField() const { return emailValidatingTextField_; }
    const std::shared_ptr<VQUValidatingTextField>& passwordValidatingTextField() const { return passwordValidatingTextField_; }
    const std::shared_ptr<VQUTransitionImageView>& backgroundImageView() const { return backgroundImageView_; }
    const std::shared_ptr<VQUCapsuleStyleButton>& btnSignIn() const { return btnSignIn_; }
    const std::shared_ptr<platform::Button>& btnCreateNewAccount() const { return btnCreateNewAccount_; }
    const std::shared_ptr<platform::Label>& lblOrEmailDivider() const { return lblOrEmailDivider_; }
    const std::shared_ptr<platform::Button>& btnFbAccountSignIn() const { return btnFbAccountSignIn_; }
    const std::shared_ptr<platform::Button>& btnForgotPassword() const { return btnForgotPassword_; }
    const std::shared_ptr<platform::Button>& btnPasswordReveal() const { return btnPasswordReveal_; }
    const std::shared_ptr<platform::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<platform::View>& scrollViewContentView() const { return scrollViewContentView_; }
    // None until first shown.
    const std::shared_ptr<VQUCustomActivityIndicatorView>& customActivityIndicatorView() const { return activity_; }
    // Null at first like the activity view, so test it before use.
    const std::shared_ptr<VQUToast>& noNetworkToast() const { return toast_; }
    // Whether the fixed content height applies (not on a 568-point screen).
    bool hasContentHeightConstraint() const { return contentHeightConstraintActive_; }

private:
    std::shared_ptr<VQUCustomActivityIndicatorView>& customActivityIndicator();
    void showActivity();
    void showNoNetworkToast();
    void reportSuccessLater();
    void signInWithFacebookController(VQFacebookAccountController& controller);

    // Weak, so that an owner which itself holds this screen forms no reference cycle with it.
    std::weak_ptr<VQUAccountSignInViewControllerDelegate> delegate_;
    std::shared_ptr<VQUValidatingTextField> emailValidatingTextField_;
    std::shared_ptr<VQUValidatingTextField> passwordValidatingTextField_;
    std::shared_ptr<VQUTransitionImageView> backgroundImageView_;
    std::shared_ptr<VQUCapsuleStyleButton> btnSignIn_;
    std::shared_ptr<platform::Button> btnCreateNewAccount_;
    std::shared_ptr<platform::Label> lblOrEmailDivider_;
    std::shared_ptr<platform::Button> btnFbAccountSignIn_;
    std::shared_ptr<platform::Button> btnForgotPassword_;
    std::shared_ptr<platform::Button> btnPasswordReveal_;
    std::shared_ptr<platform::ScrollView> scrollView_;
    std::shared_ptr<platform::View> scrollViewContentView_;
    std::shared_ptr<VQUCustomActivityIndicatorView> activity_;
    std::shared_ptr<VQUToast> toast_;
    // Starts true, so hasContentHeightConstraint() answers yes even before the view is loaded.
    bool contentHeightConstraintActive_ = true;
    std::shared_ptr<VQFacebookAccountController> facebookController_;
    // Both login flags belong to one screen object. The intro screen makes a new one on each tap,
    // so nothing carries over from an earlier visit.
    bool didFacebookLogin_ = false;
    bool awaitingFacebookLogin_ = false;
};
