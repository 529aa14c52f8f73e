#pragma once

#include "Classes/app/VQCommandIO.h"

#include <string>

class VQDSyncController;

// One command-driven sync of a channel: cycles of pull and push until nothing is left, each
// within the network's time limit, repairing a checksum mismatch or the server's reset once.
// The channel's controller hears every error, reset request and count, as when it drives the
// syncer itself. Main thread; the controller may be disabled (the centre paused), never syncing.
class VQSyncChannelRun {
public:
    struct Outcome {
        unsigned long pulled = 0, pushed = 0;
        std::string failure; // empty when everything went and nothing was refused
        bool ok() const { return failure.empty(); }
    };

    static Outcome run(VQDSyncController& controller, VQCommandIO& io);
    // "3 pulled, 1 pushed".
    static std::string counts(const Outcome& outcome);
};
