#pragma once

#include "Classes/app/VQCommandIO.h"

#include <optional>
#include <string>

// `varnello history`: every stored search, newest first. `varnello pending`: only the searches
// that wait to be sent again; as lines or, with `--json`, one JSON array. Exit 0, or 2 when the
// history cannot be read. A search is named by its ID as listed (the one `recognize` prints) or
// by the server's search ID.
class VQHistoryCommand {
public:
    static int run(bool pendingOnly, bool json, VQCommandIO& io);
    // `varnello pending --drop ID`: removes the pending search with that ID and its
    // recording. Exit 0, or 2 when there is no such pending search or it cannot be removed.
    static int dropPending(const std::string& syncID, VQCommandIO& io);
    // `varnello history remove SYNC_ID` and `varnello history clear`: the searches go, and their
    // server copies with the next sync. Exit 0, or 2 when nothing matched or the history cannot be written.
    static int remove(const std::optional<std::string>& syncID, VQCommandIO& io);
};
