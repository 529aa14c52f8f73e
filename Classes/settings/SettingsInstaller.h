#pragma once

// Installs the settings area's routes ("settings", "feedback_form", "permission_location",
// "permission_push") and its screens in the screen catalogue. Main thread.
class SettingsInstaller {
public:
    static void install();
    // The interactive launch shows the permission page until the microphone was asked for once.
    static void installPermissionPreScreen();
};
