#pragma once

#include "Classes/app/VQCommandIO.h"

#include <string>

// `varnello bookmarks`: lists the bookmarks; `add TRACK_ID` bookmarks a track found in a stored
// search's results, `remove ITEM_ID` and `clear` remove bookmarks. Every change is queued for
// sync. Exit 0, or 2 when the track is unknown or the bookmarks cannot be read or written.
class VQBookmarksCommand {
public:
    static int list(VQCommandIO& io);
    static int add(const std::string& trackID, VQCommandIO& io);
    static int remove(const std::string& itemID, VQCommandIO& io);
    static int clear(VQCommandIO& io);
};
