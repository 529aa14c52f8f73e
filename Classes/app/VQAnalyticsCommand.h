#pragma once

#include "Classes/app/VQCommandIO.h"

// `varnello analytics [--upload] [--json]`: launches headless, prints the stored log sessions
// and their events (sequence number, group, name, level, parameters); with --upload, sends
// every stored session now and prints the outcome. Tokens and account addresses are never
// printed. Exit 0; 1 when an upload sent none of the stored events; 2 when the store cannot be
// read or an upload failed.
class VQAnalyticsCommand {
public:
    struct Options {
        bool upload = false;
        bool json = false;
    };
    static constexpr double kMaximumWait = 60;

    static int run(const Options& options, VQCommandIO& io);
};
