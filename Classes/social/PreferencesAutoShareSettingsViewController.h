#pragma once

#include "Classes/settings/PreferencesViewController.h"
#include "Classes/ui/VQUPickerSheetView.h"

#include <memory>

class VQSocialNetwork;
namespace platform {
class Switch;
}

// Auto-share to the second social network on or off, and the default share text that opens
// automatic posts and shares without a message of their own. Main thread only.
class PreferencesAutoShareSettingsViewController : public PreferencesViewController {
public:
    static constexpr long kShareTextFieldTag = vqu_fourCharCode("shtx");

    std::string className() const override { return "PreferencesAutoShareSettingsViewController"; }
    std::optional<std::string> logGAEventPageIdentity() const override { return "settingsAutoshare"; }

    void handleSwitchChanged(platform::Switch& sender) override;
    void textFieldDidEndEditing(platform::TextField& field) override;

    long numberOfSectionsInTableView(platform::TableView&) override { return 2; }
    long numberOfRowsInSection(platform::TableView&, long section) override { return section == 0 || section == 1 ? 1 : 0; }
    platform::TableViewCellPtr cellForRowAtIndexPath(platform::TableView& table, const platform::IndexPath& indexPath) override;
    std::optional<double> heightForHeaderInSection(platform::TableView&, long) override { return 30; }
    platform::ViewPtr viewForHeaderInSection(platform::TableView& table, long section) override;
    bool shouldHighlightRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override { return false; }

    void viewDidLoad() override;

private:
    // The second network's target, once the launch has installed one.
    static std::shared_ptr<VQSocialNetwork> secondNetwork();
};
