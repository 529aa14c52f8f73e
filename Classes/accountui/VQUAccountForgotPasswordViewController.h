/*
 * Declares a page with one email field and one reset button that is the delegate of both its field
 * and its account controller. btnResetTapped starts a request and the controller's callback ends
 * it, with requestsUnderWay_ carried between them. The views are made in viewDidLoad, so their
 * accessors return null before that, while varnelloController() makes its object on the first
 * call.
 */
#pragma once

#include "Classes/account/VQAccountControllerDelegate.h"
#include "Classes/accountui/VQUAccountViewControllerHelperFunctions.h"
#include "Classes/ui/VQUValidatingTextField.h"

#include <memory>

// Forward declarations are enough here, because a shared_ptr member can hold an incomplete type;
// code that uses the objects needs their headers.
class VQUCapsuleStyleButton;
class VQUTransitionImageView;
class VQVarnelloAccountController;
namespace platform {
class Label;
}

// Asks the server to mail a password reset link to an address; each answer shows its banner.
// Styled by the "forgot_password" section. Main thread only.
class VQUAccountForgotPasswordViewController : public VQUAccountViewControllerHelperFunctions,
                                               public VQUValidatingTextFieldDelegate,
                                               public virtual VQVarnelloAccountControllerDelegate {
public:
    // Serves both as the page's analytics identity and as the page name in the events it logs.
    static constexpr const char* kPageIdentity = "accountForgotPassword";

    VQUAccountForgotPasswordViewController() : VQUAccountViewControllerHelperFunctions("forgot_password") {}
    ~VQUAccountForgotPasswordViewController() override;
    std::string className() const override { return "VQUAccountForgotPasswordViewController"; }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void btnResetTapped();

    bool isTextValidWithValidatingTextField(VQUValidatingTextField& field) override;
    void returnKeyTappedWithValidatingTextField(VQUValidatingTextField& field) override;
    // error can be empty even when success is false.
    void varnelloAccountControllerResetPasswordDidSucceed(VQVarnelloAccountController&, bool success,
                                                          const Error& error) override;

    const std::shared_ptr<VQUValidatingTextField>& emailValidatingTextField() const { return emailValidatingTextField_; }
    const std::shared_ptr<VQUTransitionImageView>& backgroundImageView() const { return backgroundImageView_; }
    const std::shared_ptr<VQUCapsuleStyleButton>& btnReset() const { return btnReset_; }
    const std::shared_ptr<platform::Label>& lblDescriptionText() const { return lblDescriptionText_; }
    const std::shared_ptr<VQVarnelloAccountController>& varnelloController();
    // Requests this page sent whose answers have not come.
    int requestsUnderWay() const { return requestsUnderWay_; }

private:
    void validateEmail();

    std::shared_ptr<VQUValidatingTextField> emailValidatingTextField_;
    std::shared_ptr<VQUTransitionImageView> backgroundImageView_;
    std::shared_ptr<VQUCapsuleStyleButton> btnReset_;
    std::shared_ptr<platform::Label> lblDescriptionText_;
    std::shared_ptr<VQVarnelloAccountController> varnelloController_;
    // Never falls below 0: the callback returns before lowering it when it is 0 already.
    int requestsUnderWay_ = 0;
};
