#pragma once

#include "Classes/app/VQCommandIO.h"

#include <string>

// `varnello bookmarks`: lists the bookmarks; `add TRACK_ID` bookmarks a track found in a stored
// search's results, `remove ID` (as listed, or the bookmark's sync ID) and `clear` remove bookmarks. Every change is queued for
// sync. Exit 0, or 2 when the track is unknown or the bookmarks cannot be read or written.
class VQBookmarksCommand {
public:
    // Labelled columns (ID, kind, sync state, title), or one JSON array.
    static int list(bool json, VQCommandIO& io);
    static int add(const std::string& trackID, VQCommandIO& io);
    static int remove(const std::string& itemID, VQCommandIO& io);
    static int clear(VQCommandIO& io);
};
