#pragma once

#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

class PreferencesEditUsernameViewController;
class VQUPaddedTextField;
class VQVarnelloAccountController;
namespace platform {
class Button;
class ImageView;
class Label;
} // namespace platform

class PreferencesEditUsernameViewControllerDelegate {
public:
    virtual ~PreferencesEditUsernameViewControllerDelegate() = default;
    virtual void dismissEditUsernameViewController(PreferencesEditUsernameViewController& dialog, bool didSubmitRequest) = 0;
    // After a dismissal with NO: the change was valid but could not be sent.
    virtual void editUsernameViewControllerRequestDidNotStart(PreferencesEditUsernameViewController&) {}
};

// The change-e-mail dialog: the new address and the current password; a valid submission starts
// the change and the presenting page hears its outcome through its own account controller. The
// password is checked only once the address is valid, so one message shows at a time. Main
// thread only.
class PreferencesEditUsernameViewController : public platform::ViewController, public platform::TextFieldDelegate {
public:
    static constexpr double kWidth = 270;
    static constexpr double kHeight = 225;

    PreferencesEditUsernameViewController();
    ~PreferencesEditUsernameViewController() override;
    std::string className() const override { return "PreferencesEditUsernameViewController"; }

    void setDelegate(std::weak_ptr<PreferencesEditUsernameViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<platform::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<VQUPaddedTextField>& emailField() const { return emailField_; }
    const std::shared_ptr<VQUPaddedTextField>& passwordField() const { return passwordField_; }
    const std::shared_ptr<platform::Button>& checkBoxButton() const { return checkBoxButton_; }
    const std::shared_ptr<platform::ImageView>& checkBoxImageView() const { return checkBoxImageView_; }
    const std::shared_ptr<platform::Label>& emailErrorLabel() const { return emailErrorLabel_; }
    const std::shared_ptr<platform::Label>& passwordErrorLabel() const { return passwordErrorLabel_; }
    const std::shared_ptr<platform::Button>& cancelButton() const { return cancelButton_; }
    const std::shared_ptr<platform::Button>& saveButton() const { return saveButton_; }
    bool isShowingPassword() const { return showingPassword_; }

    void showPasswordButtonAction();
    void cancelButtonAction();
    void saveButtonAction();
    void submitUsernameChange();
    bool validateAndUpdateEmailErrorMessageLabel();
    bool validateAndUpdatePasswordErrorMessageLabel();

    bool textFieldShouldEndEditing(platform::TextField& field) override;
    bool textFieldShouldReturn(platform::TextField& field) override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void logEvent(const std::string& element, const std::string& impression) const;

    std::weak_ptr<PreferencesEditUsernameViewControllerDelegate> delegate_;
    std::shared_ptr<platform::Label> titleLabel_;
    std::shared_ptr<VQUPaddedTextField> emailField_;
    std::shared_ptr<VQUPaddedTextField> passwordField_;
    std::shared_ptr<platform::Button> checkBoxButton_;
    std::shared_ptr<platform::ImageView> checkBoxImageView_;
    std::shared_ptr<platform::Label> showPasswordLabel_;
    std::shared_ptr<platform::Label> emailErrorLabel_;
    std::shared_ptr<platform::Label> passwordErrorLabel_;
    std::shared_ptr<platform::Button> cancelButton_;
    std::shared_ptr<platform::Button> saveButton_;
    bool showingPassword_ = false;
    std::shared_ptr<VQVarnelloAccountController> varnelloAccountController_;
};
