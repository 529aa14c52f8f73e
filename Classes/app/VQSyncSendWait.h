#pragma once

#include "Classes/app/VQCommandIO.h"

#include <string>

// A search a command stored gets a bounded chance to reach the server before the program ends,
// when someone is signed in: the searches channel is synced at once, without waiting for the
// launch's pause to end (the program would otherwise wait for it, or end first). Main thread.
class VQSyncSendWait {
public:
    // NoSession: signed in, but the account's session is gone; nothing was sent.
    enum Outcome { NotSignedIn, NoSession, Sent, NotSent };
    // How long the stored search may take to be queued.
    static constexpr double kMaximumWait = 20;

    // Waits until the search with this sync ID is queued, then syncs the searches channel once;
    // answers whether the search is on the server.
    static Outcome waitForSearch(const std::string& syncID, const VQCommandIO::Waiter& wait,
                                 double timeoutSeconds = kMaximumWait);
};
