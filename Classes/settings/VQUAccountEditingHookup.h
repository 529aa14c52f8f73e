#pragma once

// Installs the account-editing screens: the settings' account row opens the edit-profile page,
// the sign-in offer starts the account flow, and "edit-account", "edit-password" and
// "edit-email" open the pages as screens. Main thread.
class VQUAccountEditingHookup {
public:
    static void install();
};
