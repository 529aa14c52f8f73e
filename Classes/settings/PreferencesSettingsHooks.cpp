/*
 * Holds one process-wide set of hooks, which tests reset to empty.
 */
#include "Classes/settings/PreferencesSettingsHooks.h"

PreferencesSettingsHooks& PreferencesSettingsHooks::current() {
    static PreferencesSettingsHooks hooks;
    return hooks;
}

void PreferencesSettingsHooks::resetForTesting() { current() = {}; }
