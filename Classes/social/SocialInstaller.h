#pragma once

// Installs sharing in the registries and hooks below it: the registry's targets, the share
// manager's sheets and toast, the share button of item pages, auto-share after a recognition,
// and the social sign-in the accounts use. Main thread, before the launch.
class SocialInstaller {
public:
    static void install();
};
