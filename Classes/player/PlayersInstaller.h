#pragma once

// The players' single entry: installs their back ends' services, the application's full-screen
// player and the landscape player it presents, and registers the player controls' screens for
// `varnello screen`. Main thread, before launch.
class PlayersInstaller {
public:
    static void install();
};
