#pragma once

#include "Classes/settings/PreferencesViewController.h"

#include <memory>
#include <string>

class PreferencesTextRowView;
namespace platform {
class BarButtonItem;
class Toolbar;
} // namespace platform

// The change-password page: the current password, then the new one twice; Save sends the change
// through the own account's controller and the page pops 2 s after a success. Main thread only.
class PreferencesEditPasswordViewController : public PreferencesViewController {
public:
    static constexpr long kCurrentPasswordTag = vqu_fourCharCode("pass");
    static constexpr long kNewPasswordTag = vqu_fourCharCode("pww1");
    static constexpr long kConfirmPasswordTag = vqu_fourCharCode("pww2");
    static constexpr long kRowViewTag = vqu_fourCharCode("duud");

    PreferencesEditPasswordViewController();
    std::string className() const override { return "PreferencesEditPasswordViewController"; }
    std::optional<std::string> logGAEventPageIdentity() const override { return "accountEditPassword"; }

    const std::shared_ptr<platform::BarButtonItem>& saveButton() const { return saveButton_; }
    // Made when the table first asks for them, then kept.
    const std::shared_ptr<PreferencesTextRowView>& currentPassRowView() const { return rows_[0]; }
    const std::shared_ptr<PreferencesTextRowView>& changedPass1RowView() const { return rows_[1]; }
    const std::shared_ptr<PreferencesTextRowView>& changedPass2RowView() const { return rows_[2]; }

    void handleSaveChangesButton();
    void refreshFinishButtonState();
    void handleKeyboardNext() override;
    void handleKeyboardPrevious() override;

    long numberOfSectionsInTableView(platform::TableView&) override { return 2; }
    long numberOfRowsInSection(platform::TableView&, long section) override { return section == 0 ? 1 : 2; }
    platform::TableViewCellPtr cellForRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override { return 48; }
    bool shouldHighlightRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override { return false; }
    std::optional<double> heightForHeaderInSection(platform::TableView&, long section) override { return section == 0 ? 30 : 0; }
    platform::ViewPtr viewForHeaderInSection(platform::TableView& table, long section) override;
    std::optional<double> heightForFooterInSection(platform::TableView&, long) override { return 0; }

    bool textFieldShouldBeginEditing(platform::TextField&) override { return true; }
    bool textFieldShouldReturn(platform::TextField&) override;
    void textFieldDidEndEditing(platform::TextField&) override { refreshFinishButtonState(); }
    bool textFieldShouldEndEditing(platform::TextField& field) override;
    void textFieldDidChange(platform::TextField& field) override;

    void varnelloAccountControllerChangePasswordDidSucceed(VQVarnelloAccountController&, bool success,
                                                           const Error& error) override;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    std::shared_ptr<PreferencesTextRowView> makeRow(long index, const platform::Rect& frame);
    std::shared_ptr<PreferencesTextRowView> rowForField(const platform::TextField& field) const;
    std::string fieldText(long index) const;
    void refreshSuccessIconsForTextField(platform::TextField& field);

    std::shared_ptr<platform::BarButtonItem> saveButton_;
    std::shared_ptr<PreferencesTextRowView> rows_[3];
    // The controller also reports changes other screens started: only this page's own count.
    bool awaitingChange_ = false;
};
