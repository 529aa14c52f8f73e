/*
 * Empties, checks and prints the change set; the check only reports and never alters the lists, so
 * acting on a false result is up to the caller.
 */
#include "Classes/sync/VQDSyncChanges.h"

#include <set>

namespace {

bool repeats(const std::vector<std::string>& ids) { return std::set<std::string>(ids.begin(), ids.end()).size() != ids.size(); }

std::string listed(const std::vector<std::string>& ids) {
    std::string text = "(";
    for (std::size_t i = 0; i < ids.size(); ++i) text += (i ? ", " : "") + ids[i];
    return text + ")";
}

} // namespace

void VQDSyncChanges::removeAllObjects() {
    addSyncIDs.clear();
    addBlobs.clear();
    deleteSyncIDs.clear();
    updateSyncIDs.clear();
    updateBlobs.clear();
}

bool VQDSyncChanges::verifyDuplicates(bool checkDuplicates, bool isComplete) const {
    // Only removals and additions are tested for repeats, so an update list of a, a still passes
    // this step.
    if (checkDuplicates && (repeats(deleteSyncIDs) || repeats(addSyncIDs))) return false;
    if (isComplete) {
        // With additions a, b and a removal of c the answer is false; empty removal and update
        // lists pass whatever was added.
        std::set<std::string> added(addSyncIDs.begin(), addSyncIDs.end());
        for (const auto* ids : {&deleteSyncIDs, &updateSyncIDs})
            for (const auto& id : *ids)
                if (!added.count(id)) return false;
    }
    return true;
}

std::string VQDSyncChanges::description() const {
    return "<VQDSyncChanges>\raddSyncIDs: " + listed(addSyncIDs) + "\rdeleteSyncIDs: " + listed(deleteSyncIDs) +
           "\rupdateSyncIDs: " + listed(updateSyncIDs) + "\raddSyncBlobs: " + std::to_string(addBlobs.size()) +
           "\rupdateSyncBlobs: " + std::to_string(updateBlobs.size());
}
