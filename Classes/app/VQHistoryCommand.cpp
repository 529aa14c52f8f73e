#include "Classes/app/VQHistoryCommand.h"

#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/VQDSearchHistoryRecords.h"
#include "Classes/app/VQSearchListing.h"
#include "platform/foundation/FileManager.h"

#include <algorithm>

int VQHistoryCommand::run(bool pendingOnly, VQCommandIO& io) {
    auto queries = pendingOnly ? VQDSearchHistoryRecords::pendingQueries() : VQDSearchHistoryRecords::allQueries();
    if (!queries) {
        io.err << "varnello: the search history cannot be read: " << queries.error().localizedDescription() << '\n';
        return 2;
    }
    if (queries->empty()) {
        io.err << (pendingOnly ? "No pending searches.\n" : "No searches.\n");
        return 0;
    }
    VQSearchListing::print(*queries, io.out);
    return 0;
}

int VQHistoryCommand::dropPending(const std::string& syncID, VQCommandIO& io) {
    auto pending = VQDSearchHistoryRecords::pendingQueries();
    if (!pending) {
        io.err << "varnello: the search history cannot be read: " << pending.error().localizedDescription() << '\n';
        return 2;
    }
    auto found = std::find_if(pending->begin(), pending->end(), [&](const auto& query) { return query->syncID() == syncID; });
    if (found == pending->end()) {
        io.err << "varnello: no pending search " << syncID << '\n';
        return 2;
    }
    auto removed = VQDSearchHistoryRecords::removeQueryWithSyncID(syncID);
    if (!removed || !*removed) {
        io.err << "varnello: the pending search " << syncID << " could not be removed"
               << (removed ? std::string() : ": " + removed.error().localizedDescription()) << '\n';
        return 2;
    }
    (void)platform::FileManager::removeItem(PeravoQuery::queryAudioPathForDate((*found)->when()));
    io.err << "Dropped the pending search " << syncID << ".\n";
    return 0;
}
