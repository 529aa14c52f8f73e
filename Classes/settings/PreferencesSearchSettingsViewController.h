#pragma once

#include "Classes/settings/PreferencesViewController.h"

namespace platform {
class Switch;
}

// The switches of the recognition behaviour: pre-listening, vibration on results, shake to search
// and listening at launch (tablets: the first and the last). Main thread only.
class PreferencesSearchSettingsViewController : public PreferencesViewController {
public:
    std::string className() const override { return "PreferencesSearchSettingsViewController"; }

    // The row identifiers in order: 1 pre-listening, 2 vibrate, 3 shake, 4 listen at launch.
    std::vector<long> rowIDs() const;
    long rowIDWithIndexPath(const platform::IndexPath& indexPath) const;
    void handleSwitchChanged(platform::Switch& sender) override;

    long numberOfRowsInSection(platform::TableView&, long) override { return static_cast<long>(rowIDs().size()); }
    platform::TableViewCellPtr cellForRowAtIndexPath(platform::TableView& table, const platform::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override { return 48; }
    bool shouldHighlightRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override { return false; }
    void willDisplayCell(platform::TableView&, platform::TableViewCell& cell, const platform::IndexPath& indexPath) override;

    void viewDidLoad() override;
    std::optional<std::string> logGAEventPageIdentity() const override { return "settingsSearch"; }
};
