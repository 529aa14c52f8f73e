#pragma once

#include "Classes/sync/VQDSyncChanges.h"
#include "platform/foundation/Error.h"

#include <functional>
#include <optional>
#include <set>
#include <string>

// What a channel's blob syncer needs of the store it syncs: the history or the bookmarks. Each
// completion runs once, on the main queue.
class VQDSyncListener {
public:
    virtual ~VQDSyncListener() = default;
    // Drops from the changes, in place, what the store already holds.
    virtual void modifyChangesForDuplicates(VQDSyncChanges& changes, std::function<void()> completion) = 0;
    // Additions the store already holds are only marked as on the server and leave the changes.
    virtual void applyChanges(VQDSyncChanges& changes, std::function<void(std::optional<platform::Error>)> completion) = 0;
    virtual void markItemsSent(const std::set<std::string>& syncIDs) = 0;
    virtual void cancel() = 0;
    // Removes from the store every record the server holds; the completion hears a failed save.
    virtual void resetDatabaseWithCompletion(std::function<void(std::optional<platform::Error>)> completion) = 0;
    // The server's copy is in doubt (it asked for a reset, or the checksums disagree): every
    // record stops counting as held by the server, so nothing is removed on its word, and each
    // syncable record comes back as an addition to push again.
    virtual VQDSyncChanges forgetServerCopies() { return {}; }
    virtual void setEnabled(bool enabled) = 0;
    virtual void setConnected(bool connected) = 0;
};
