#pragma once

// Installs the streaming-service manager where the areas below reach it: the settings screen,
// the accounts (sign-out, reinstating links), the item cards; and disconnects the connected
// service when the session document switches it off. Main thread, before the launch.
class StreamingInstaller {
public:
    static void install();
    static void resetForTesting();
};
