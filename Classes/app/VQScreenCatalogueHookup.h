#pragma once

// Fills the screen catalogue with every screen the application can show by name. Each area's
// screens are registered here, where all areas are in reach.
class VQScreenCatalogueHookup {
public:
    static void install();
    // True once the launched application's home page shows as a user first sees it: on screen
    // under the tab bar, with the page the server answered (or its failure) applied and the
    // pictures it asked for in. Main thread.
    static bool homeSettled();
};
