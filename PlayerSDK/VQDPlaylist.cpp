/*
 * Supplies the base playlist's fallback load, which aborts the process, and a one-line description
 * built from the virtual getters.
 */
#include "PlayerSDK/VQDPlaylist.h"

#include <cstdio>
#include <cstdlib>

void VQDPlaylist::loadItems(LoadCompletion) const {
    std::fputs("Subclasses should override this function.\n", stderr);
    std::abort();
}

std::string VQDPlaylist::debugDescription() const {
    return "Playlist name: " + name().value_or("") + ", number of items: " + std::to_string(itemCount());
}
