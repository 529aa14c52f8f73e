#include "Classes/sync/VQDSyncQueue.h"

std::int64_t VQDSyncQueue::checksumFromSyncID(std::string_view syncID) {
    std::int64_t sum = 0;
    for (char c : syncID) {
        auto byte = static_cast<unsigned char>(c);
        if (byte > 0x7f) return 0;
        sum += byte;
    }
    return sum;
}
