#pragma once

#include "Classes/app/VQCommandIO.h"

// `varnello sync`: syncs bookmarks, then searches, once, as the signed-in user, printing per
// channel what was pulled and pushed ("searches: 3 pulled, 1 pushed"). A reset the server asks
// for, or a checksum mismatch, is repaired within the run: the server's whole set is pulled again
// and everything local pushed again. Exit 0; 1 when nobody is signed in; 2 when anything failed,
// was refused, or is still left to push. Main thread.
class VQSyncCommand {
public:
    static int run(VQCommandIO& io);
};
