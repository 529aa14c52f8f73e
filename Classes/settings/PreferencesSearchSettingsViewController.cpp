/*
 * Shows recognition settings as switches backed by user defaults. A table position is first mapped
 * to a row ID, since tablets leave some rows out, and the ID then selects the label, the defaults
 * key and the analytics names. The ID also travels as the switch's tag, which is how a change
 * finds its way back to the right setting.
 */
#include "Classes/settings/PreferencesSearchSettingsViewController.h"

#include "Classes/analytics/VQInAppAnalytics.h"
#include "Classes/settings/PreferencesSwitchRowView.h"
#include "Classes/ui/VQULocalizedString.h"
#include "library/VQFoundation/UIDevice+VQF.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableViewCell.h"

#include <algorithm>

namespace {

// Null onType and offType mark a setting that has no analytics names of its own.
struct SearchSettingRow {
    const char* labelKey;
    const char* defaultsKey;
    const char* onType;
    const char* offType;
};

const SearchSettingRow& searchSettingRow(long rowID) {
    static const SearchSettingRow rows[] = {
        {"settingsPreListeningStringKey", "allow_prebuffering", "preListeningOn", "preListeningOff"},
        {"settingsVibrateOnResultsStringKey", "vibrate_on_results", "vibrateOnResultsOn", "vibrateOnResultsOff"},
        {"settingsShakeToSearchStringKey", "shake_to_search", nullptr, nullptr},
        {"settingsListenAtLaunchStringKey", "search_on_startup", nullptr, nullptr},
    };
    // IDs start at 1 and the array at 0. An ID outside 1 to 4 is clamped, so the 0 for an unknown
    // position yields the first setting instead of reading outside the array.
    return rows[std::clamp(rowID, 1L, 4L) - 1];
}

} // namespace

void PreferencesSearchSettingsViewController::viewDidLoad() {
    PreferencesViewController::viewDidLoad();
    setTitle(VQULocalizedString::localizedStringForKey("settingsSearchSettingsStringKey"));
    tableView()->reloadData();
}

std::vector<long> PreferencesSearchSettingsViewController::rowIDs() const {
    // Positions and IDs differ on device type 1: its second row, position 1, has ID 4.
    return deviceType_vqf() == 1 ? std::vector<long>{1, 4} : std::vector<long>{1, 2, 3, 4};
}

long PreferencesSearchSettingsViewController::rowIDWithIndexPath(const platform::IndexPath& indexPath) const {
    const auto ids = rowIDs();
    return indexPath.row >= 0 && indexPath.row < static_cast<long>(ids.size()) ? ids[static_cast<std::size_t>(indexPath.row)] : 0;
}

platform::TableViewCellPtr PreferencesSearchSettingsViewController::cellForRowAtIndexPath(platform::TableView& table,
                                                                                          const platform::IndexPath& indexPath) {
    auto cell = dequeuePreferencesCell(table, "prefscell");
    const long rowID = rowIDWithIndexPath(indexPath);
    const auto& setting = searchSettingRow(rowID);
    auto row = std::make_shared<PreferencesSwitchRowView>(rowFrameInCell(*cell));
    row->label()->setText(VQULocalizedString::localizedStringForKey(setting.labelKey));
    row->label()->setTextColor(platform::Color::colorWithWhite(0.95, 1));
    row->rowSwitch()->setTag(rowID);
    // The switch gets its tag and stored state before it is wired up, so building a cell cannot
    // count as a change.
    row->rowSwitch()->setOn(platform::UserDefaults::standardUserDefaults().boolForKey(setting.defaultsKey));
    sendSwitchChanges(*row->rowSwitch());
    addRowToCell(*cell, row);
    return cell;
}

void PreferencesSearchSettingsViewController::handleSwitchChanged(platform::Switch& sender) {
    const long rowID = sender.tag();
    const auto& setting = searchSettingRow(rowID);
    const bool on = sender.isOn();
    platform::UserDefaults::standardUserDefaults().setBool(on, setting.defaultsKey);
    // Listening at launch is also kept as a profile attribute.
    if (rowID == 4) VQInAppAnalytics::setValueForProfileAttribute(platform::Value(on ? "Yes" : "No"), "Search When Launched");
    const char* type = on ? setting.onType : setting.offType;
    // Shake and launch have null names, and building a std::string from null is undefined, so an
    // empty string is passed instead.
    logInternalRowItemTapWithType(type ? type : "", std::nullopt);
    synchronize();
}

void PreferencesSearchSettingsViewController::willDisplayCell(platform::TableView&, platform::TableViewCell&,
                                                              const platform::IndexPath& indexPath) {
    const long rowID = rowIDWithIndexPath(indexPath);
    // Rows 3 and 4 have null names and must not reach the logging call below.
    if (rowID != 1 && rowID != 2) return;
    const auto& setting = searchSettingRow(rowID);
    logInternalRowItemDisplayWithType(
        platform::UserDefaults::standardUserDefaults().boolForKey(setting.defaultsKey) ? setting.onType : setting.offType);
}
