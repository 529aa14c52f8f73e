#pragma once

#include "Classes/settings/PreferencesViewController.h"
#include "Classes/ui/VQUSheet.h"

#include <string>
#include <vector>

class PreferencesButtonRowView;

// Three values chosen from fixed lists with a picker: how long the application keeps its place
// in the background, the store country of the User-Agent and the API port. A value is stored
// as soon as its picker row is selected. Main thread only.
class PreferencesAdvancedViewController : public PreferencesViewController, public VQUSheetDelegate {
public:
    static constexpr long kFastTag = vqu_fourCharCode("fast");
    static constexpr long kPortTag = vqu_fourCharCode("port");
    static constexpr long kStoreTag = vqu_fourCharCode("itns");
    static constexpr double kYInset = 4;

    std::string className() const override { return "PreferencesAdvancedViewController"; }

    static std::vector<std::string> fastSwitchingStrings();
    static std::vector<std::string> fastSwitchingValues();
    static std::vector<std::string> portStrings();
    static std::vector<std::string> portValues();
    // The bundle's "Countries" list; its first entry stands for "default".
    static std::vector<std::string> iTunesStoreStrings();
    // "default", then the ISO code of every list entry whose English name is a known country.
    static std::vector<std::string> iTunesStoreValues();
    // The title at the value's index, else the first title (none for an empty list).
    static std::string stringForValue(const std::optional<std::string>& value, const std::vector<std::string>& strings,
                                      const std::vector<std::string>& values);

    const std::shared_ptr<PreferencesButtonRowView>& fastAppSwitchingButton() const { return fastAppSwitchingButton_; }
    const std::shared_ptr<PreferencesButtonRowView>& itunesStoreButton() const { return itunesStoreButton_; }
    const std::shared_ptr<PreferencesButtonRowView>& portSettingButton() const { return portSettingButton_; }
    const std::shared_ptr<VQUSheet>& advancedPickerSheet() const { return pickerSheet_; }

    void handleFastAppSwitchingButton();
    void handleItunesStoreButton();
    void handlePortSettingsButton();
    void presentPickerSheetForTag(long tag, long index);
    void handleDismissPickerSheet() override;
    void didSelectRow(platform::PickerView& picker, long row, long component) override;
    void sheetViewDidDismiss(VQUSheet&) override { pickerSheet_.reset(); }

    long numberOfSectionsInTableView(platform::TableView&) override { return 3; }
    long numberOfRowsInSection(platform::TableView&, long section) override { return section == 0 ? 1 : section == 1 ? 2 : 0; }
    platform::TableViewCellPtr cellForRowAtIndexPath(platform::TableView& table, const platform::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override { return 48; }
    std::optional<double> heightForHeaderInSection(platform::TableView&, long) override { return 0; }
    std::optional<double> heightForFooterInSection(platform::TableView& table, long section) override;
    platform::ViewPtr viewForFooterInSection(platform::TableView& table, long section) override;
    bool shouldHighlightRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override { return false; }

    void viewDidLoad() override;
    std::optional<std::string> logGAEventPageIdentity() const override { return "settingsAdvanced"; }

private:
    void openPicker(long tag, const std::vector<std::string>& strings, const std::vector<std::string>& values,
                    const char* defaultsKey, const std::shared_ptr<PreferencesButtonRowView>& from);
    platform::ViewPtr footer(long section, double width);

    std::shared_ptr<PreferencesButtonRowView> fastAppSwitchingButton_;
    std::shared_ptr<PreferencesButtonRowView> itunesStoreButton_;
    std::shared_ptr<PreferencesButtonRowView> portSettingButton_;
    platform::ViewPtr fastAppSwitchingView_;
    platform::ViewPtr portItunesView_;
    std::shared_ptr<VQUSheet> pickerSheet_;
};
