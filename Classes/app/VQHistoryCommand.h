#pragma once

#include "Classes/app/VQCommandIO.h"

#include <optional>
#include <string>

// `varnello history`: every stored search, newest first. `varnello pending`: only the searches
// that wait to be sent again. Exit 0, or 2 when the history cannot be read.
class VQHistoryCommand {
public:
    static int run(bool pendingOnly, VQCommandIO& io);
    // `varnello pending --drop ID`: removes the pending search with that sync ID and its
    // recording. Exit 0, or 2 when there is no such pending search or it cannot be removed.
    static int dropPending(const std::string& syncID, VQCommandIO& io);
    // `varnello history remove SYNC_ID` and `varnello history clear`: the searches go, and their
    // server copies with the next sync. Exit 0, or 2 when nothing matched or the history cannot be written.
    static int remove(const std::optional<std::string>& syncID, VQCommandIO& io);
};
