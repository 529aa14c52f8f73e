#pragma once

#include "platform/foundation/NotificationCenter.h"

#include <memory>

// Recounts the bookmarks for the client-storage mirror each time the sync centre has finished
// syncing (its state goes from syncing to waiting) and when the sync user is the default user
// again after a sign-out. Main thread.
class VQUClientStorageSyncObserver {
public:
    // Starts the one observer of the run; a second call changes nothing.
    static void install();
    static void resetForTesting();

private:
    platform::ScopedObserver observer_;
    platform::ScopedObserver userObserver_;
    unsigned long lastState_ = 0;
};
