#pragma once

#include "platform/foundation/Value.h"

#include <string>
#include <vector>

// The change set of one pull: sync IDs the server added, removed and updated, with the payload
// archives of the added and updated records paired by position. Whoever removes a sync ID removes
// the blob at the same position.
struct VQDSyncChanges {
    std::vector<std::string> addSyncIDs;
    std::vector<platform::Data> addBlobs;
    std::vector<std::string> deleteSyncIDs;
    std::vector<std::string> updateSyncIDs;
    std::vector<platform::Data> updateBlobs;

    // The blob lists are not consulted.
    bool hasChanges() const { return !addSyncIDs.empty() || !deleteSyncIDs.empty() || !updateSyncIDs.empty(); }
    void removeAllObjects();
    // False when duplicates are checked and an add or a removal repeats, or when the set is said to
    // be complete and a removal or update names a record it does not add.
    bool verifyDuplicates(bool checkDuplicates, bool isComplete) const;
    std::string description() const;
};
