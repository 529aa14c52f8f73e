#pragma once

#include "Classes/account/VQProposedAccount.h"
#include "Classes/app/VQUWindowViewController.h"
#include "Classes/settings/PreferencesEditUsernameViewController.h"
#include "Classes/settings/PreferencesViewController.h"

#include <memory>
#include <string>

class PreferencesTextRowView;
class VQUActivityIndicatorView;
namespace platform {
class BarButtonItem;
class Button;
} // namespace platform

// The edit-profile page of the own account: the name, edited in place and saved with Save, and
// the e-mail address, changed through the change-e-mail dialog; accounts that sign in with a
// password also get a link to the change-password page. Every outcome shows in a banner; only
// the page's own operations pop it. Main thread only.
class PreferencesEditAccountViewController : public PreferencesViewController,
                                             public VQUWindowViewControllerAlertDelegate,
                                             public PreferencesEditUsernameViewControllerDelegate {
public:
    static constexpr long kNameTag = 1;
    static constexpr long kEmailTag = 0;

    PreferencesEditAccountViewController();
    ~PreferencesEditAccountViewController() override;
    std::string className() const override { return "PreferencesEditAccountViewController"; }
    std::optional<std::string> logGAEventPageIdentity() const override { return "accountEdit"; }
    std::optional<std::string> logPageItemIDType() const override { return "none"; }

    const VQProposedAccount& origAccount() const { return origAccount_; }
    const VQProposedAccount& editedAccount() const { return editedAccount_; }
    const std::shared_ptr<platform::BarButtonItem>& saveButton() const { return saveButton_; }
    const std::shared_ptr<PreferencesTextRowView>& nameRowView() const { return nameRowView_; }
    const std::shared_ptr<PreferencesTextRowView>& emailRowView() const { return emailRowView_; }
    const std::shared_ptr<PreferencesEditUsernameViewController>& editUsernameAlertViewController() const {
        return editUsernameAlertViewController_;
    }
    const platform::ViewPtr& spinnerDimContainer() const { return spinnerDimContainer_; }
    bool supportsPasswordChange();

    void refreshAccounts();
    void refreshFinishButtonState();
    void handleSaveButton();
    void handleChangePasswordButton();
    void startSpinner();
    void stopSpinner();

    long numberOfRowsInSection(platform::TableView&, long) override { return 2; }
    platform::TableViewCellPtr cellForRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override { return 44; }
    bool shouldHighlightRowAtIndexPath(platform::TableView&, const platform::IndexPath& path) override { return path.row == 1; }
    void didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;
    std::optional<double> heightForFooterInSection(platform::TableView&, long) override;
    platform::ViewPtr viewForFooterInSection(platform::TableView& table, long) override;

    bool textFieldShouldReturn(platform::TextField& field) override;
    bool textFieldShouldEndEditing(platform::TextField& field) override;
    void textFieldDidChange(platform::TextField& field) override;

    void dismissEditUsernameViewController(PreferencesEditUsernameViewController& dialog, bool didSubmitRequest) override;
    void editUsernameViewControllerRequestDidNotStart(PreferencesEditUsernameViewController&) override;
    void didDismissAlertViewController(const platform::ViewControllerPtr& alert) override;

    void accountControllerIsAuthorizedChanged(VQAccountController& controller) override;
    void varnelloAccountControllerUpdateDidSucceed(VQVarnelloAccountController&, bool success, const Error&) override;
    void varnelloAccountControllerChangeEmailDidSucceed(VQVarnelloAccountController&, bool success, const Error&) override;
    void varnelloAccountControllerChangePasswordDidSucceed(VQVarnelloAccountController&, bool success,
                                                           const Error& error) override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

private:
    std::shared_ptr<PreferencesTextRowView> makeRow(const char* placeholderKey, long iconTag, long fieldTag);
    void refreshSuccessIconsForTextField(platform::TextField& field);
    void refreshErrorIconsForTextField(platform::TextField& field);
    bool copyFieldIntoEditedAccount(platform::TextField& field);
    void showErrorMessageForFormFieldWithTag(long tag);
    void setLeftIcon(platform::TextField& field, bool valid, bool error);

    VQProposedAccount origAccount_;
    VQProposedAccount editedAccount_;
    std::shared_ptr<platform::BarButtonItem> saveButton_;
    std::shared_ptr<PreferencesTextRowView> nameRowView_;
    std::shared_ptr<PreferencesTextRowView> emailRowView_;
    std::shared_ptr<PreferencesEditUsernameViewController> editUsernameAlertViewController_;
    std::shared_ptr<VQUActivityIndicatorView> spinner_;
    platform::ViewPtr spinnerDimContainer_;
    // The completions this page waits for: the controller also reports other screens' operations.
    bool awaitingUpdate_ = false;
    bool awaitingEmailChange_ = false;
};
