#include "Classes/app/VQHistoryCommand.h"

#include "Classes/Model/VQDSearchHistoryRecords.h"
#include "Classes/app/VQSearchListing.h"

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
