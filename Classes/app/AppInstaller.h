#pragma once

// The shell's single entry: fills what the areas below ask of the shell (the sync centre's
// account, the card pages' navigation and links, the tab bar, the text search, the history page,
// the ads, the map's images, the stored searches' place, the players' services and aligners)
// and routes the shell's own links. The area list runs it before the launch; main thread.
// What needs a launched application (the tab bar shown, the ad manager made, the coordinator's
// hooks) its launch steps do.
class AppInstaller {
public:
    static void install();
    // For the interactive launch only: a launch listens when the user's setting asks for it.
    static void installLaunchListener();
};
