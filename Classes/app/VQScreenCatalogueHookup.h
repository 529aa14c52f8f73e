#pragma once

// Fills the screen catalogue with every screen the application can show by name. Each area's
// screens are registered here, where all areas are in reach.
class VQScreenCatalogueHookup {
public:
    static void install();
};
