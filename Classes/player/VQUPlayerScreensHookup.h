#pragma once

// Registers the player controls' screens for `varnello screen`, and installs the application's
// full-screen player and the landscape player it presents. Main thread, before launch.
class VQUPlayerScreensHookup {
public:
    static void install();
};
