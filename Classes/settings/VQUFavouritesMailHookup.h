#pragma once

// Installs the settings' "E-mail my favourites": the row runs the favourites' mail export over
// the settings' navigation, one export at a time, and hears when it has ended. Main thread.
class VQUFavouritesMailHookup {
public:
    static void install();
};
