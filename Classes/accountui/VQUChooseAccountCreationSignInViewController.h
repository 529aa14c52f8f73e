/*
 * Declares the intro screen, whose views are made when its view loads, filled from the
 * configuration and placed on each layout pass. Until then the view getters return null. The
 * weakly held delegate hears of the close button and is also offered to the next screen as its
 * delegate.
 */
#pragma once

#include "Classes/accountui/VQUAccountViewControllerHelperFunctions.h"
#include "Classes/accountui/VQUChooseAccountCreationSignInViewControllerDelegate.h"

#include <memory>

class VQUCapsuleStyleButton;
class VQUTransitionImageView;
namespace platform {
class Button;
class Label;
} // namespace platform

// The flow's intro: what an account gives (a paragraph or a bullet list) and two ways on, create
// an account or sign in, plus a close button. Styled by the "user_account" section. Main thread.
class VQUChooseAccountCreationSignInViewController : public VQUAccountViewControllerHelperFunctions {
public:
    static constexpr const char* kPageIdentity = "accountPage";
    // Applies to the bullet list only, not to a configured paragraph.
    static constexpr double kBulletParagraphSpacing = 18;

    VQUChooseAccountCreationSignInViewController() : VQUAccountViewControllerHelperFunctions("user_account") {}
    std::string className() const override { return "VQUChooseAccountCreationSignInViewController"; }

    std::shared_ptr<VQUChooseAccountCreationSignInViewControllerDelegate> delegate() const { return delegate_.lock(); }
    // An owner that wants to hear from the next screens must implement their delegate interfaces
    // too, because the taps cast this pointer to them.
    void setDelegate(std::weak_ptr<VQUChooseAccountCreationSignInViewControllerDelegate> d) { delegate_ = std::move(d); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;

    // Bound to the buttons as member pointers in viewDidLoad, so a changed signature has to suit
    // account_screen::onTap.
    void createButtonTapped();
    void signInButtonTapped();
    void dismissButtonTapped();

    const std::shared_ptr<VQUTransitionImageView>& backgroundImageView() const { return backgroundImageView_; }
    const std::shared_ptr<VQUCapsuleStyleButton>& btnSignIn() const { return btnSignIn_; }
    const std::shared_ptr<VQUCapsuleStyleButton>& btnCreateAccount() const { return btnCreateAccount_; }
    const std::shared_ptr<platform::Button>& btnDismiss() const { return btnDismiss_; }
    const std::shared_ptr<platform::Label>& lblTitle() const { return lblTitle_; }
    const std::shared_ptr<platform::Label>& lblBulletListText() const { return lblBulletListText_; }

private:
    // Call only once the views exist, since it uses the labels and buttons unchecked.
    void applyUIConfiguration();

    // Weak, so the screen does not keep its owner alive.
    std::weak_ptr<VQUChooseAccountCreationSignInViewControllerDelegate> delegate_;
    std::shared_ptr<VQUTransitionImageView> backgroundImageView_;
    std::shared_ptr<VQUCapsuleStyleButton> btnSignIn_;
    std::shared_ptr<VQUCapsuleStyleButton> btnCreateAccount_;
    std::shared_ptr<platform::Button> btnDismiss_;
    std::shared_ptr<platform::Label> lblTitle_;
    std::shared_ptr<platform::Label> lblBulletListText_;
};
