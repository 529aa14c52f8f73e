#pragma once

#include "platform/ui/ViewController.h"

// Installs the account screens' entries in the registries below them: the consent dialog after a
// page is shown, the "gdprConsent" screen, the second social network's web sign-in (and its
// "twitter-login" screen), and the account card kind. Main thread.
class AccountUIInstaller {
public:
    static void install();
    // Consent and the account card read the signed-in state and the profile from the accounts.
    static void installAccountHooks();
    // Presents the consent dialog (variant 0) when the shown controller allows it, the API host is
    // reachable, consent is required, the signed-in user has not accepted, and no consent dialog
    // is shown or waiting. True when it presented one.
    static bool presentConsentIfNeeded(const platform::ViewControllerPtr& shown);
};
