#pragma once

#include "Classes/settings/PreferencesRowView.h"

namespace platform {
class Switch;
}

// A settings row with a switch at its right end, on when made.
class PreferencesSwitchRowView : public PreferencesRowView {
public:
    explicit PreferencesSwitchRowView(platform::Rect frame = {});
    std::string className() const override { return "PreferencesSwitchRowView"; }

    const std::shared_ptr<platform::Switch>& rowSwitch() const { return rowSwitch_; }
    // Disabling also turns the switch off; enabling leaves it off until set.
    void setIsEnabled(bool enabled) override;

private:
    std::shared_ptr<platform::Switch> rowSwitch_;
};
