#pragma once

#include "Classes/app/VQCommandIO.h"

// `varnello history`: every stored search, newest first. `varnello pending`: only the searches
// that wait to be sent again. Exit 0, or 2 when the history cannot be read.
class VQHistoryCommand {
public:
    static int run(bool pendingOnly, VQCommandIO& io);
};
