/*
 * Creates one switch in the constructor and hands it to the base row as its right view;
 * setIsEnabled later works on that same switch.
 */
#include "Classes/settings/PreferencesSwitchRowView.h"

#include "Classes/settings/UISwitch+Preferences.h"

PreferencesSwitchRowView::PreferencesSwitchRowView(platform::Rect frame) : PreferencesRowView(frame) {
    rowSwitch_ = preferenceSwitch();
    rowSwitch_->setOn(true);
    setRightView(rowSwitch_);
}

void PreferencesSwitchRowView::setIsEnabled(bool enabled) {
    PreferencesRowView::setIsEnabled(enabled);
    rowSwitch_->setEnabled(enabled);
    if (!enabled) rowSwitch_->setOn(false);
}
