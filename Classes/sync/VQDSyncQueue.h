#pragma once

#include <cstdint>
#include <string_view>

// A queue of sync actions with, on the server side, the server's revision token and the running
// checksum of the set of sync IDs the server holds.
class VQDSyncQueue {
public:
    // The sum of the sync ID's bytes; a text that is not ASCII counts 0.
    static std::int64_t checksumFromSyncID(std::string_view syncID);
};
