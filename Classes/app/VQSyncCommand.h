#pragma once

#include "Classes/app/VQCommandIO.h"

// `varnello sync`: syncs bookmarks, then searches, once, as the signed-in user, printing each
// channel's outcome. Exit 0, 1 when nobody is signed in, 2 on a sync error.
class VQSyncCommand {
public:
    static int run(VQCommandIO& io);
};
