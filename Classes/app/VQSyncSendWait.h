#pragma once

#include "Classes/app/VQCommandIO.h"

#include <string>

// A search a command stored gets a bounded chance to reach the server before the program ends,
// when someone is signed in: the sync centre sends it on its own schedule (after the launch's
// pause), and the program would otherwise end first. Main thread.
class VQSyncSendWait {
public:
    enum Outcome { NotSignedIn, Sent, NotSent };
    // Long enough for the launch's pause, one pull and one push against a slow server.
    static constexpr double kMaximumWait = 20;

    // Waits until the search with this sync ID is marked as on the server, the searches channel
    // reports a failure, or the time passes.
    static Outcome waitForSearch(const std::string& syncID, const VQCommandIO::Waiter& wait,
                                 double timeoutSeconds = kMaximumWait);
};
