/*
 * Lists, drops and removes stored searches; each method returns 0, or 2 after a message on io.err.
 * The listing streams from the records' enumeration, while both removals look the given ID up with
 * VQSearchListing::find and then delete by sync ID through the sync representative.
 */
#include "Classes/app/VQHistoryCommand.h"

#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/VQDListedSearch.h"
#include "Classes/Model/VQDSearchHistoryRecords.h"
#include "Classes/app/VQSearchListing.h"
#include "Classes/sync/VQDSearchHistorySyncRepresentative.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/JSONSerialization.h"

#include <algorithm>
#include <memory>

int VQHistoryCommand::run(bool pendingOnly, bool json, VQCommandIO& io) {
    // Each search is printed as it is read, so the first lines come at once from any store.
    std::size_t listed = 0;
    auto read = VQDSearchHistoryRecords::enumerateListedSearches(pendingOnly, [&](const VQDListedSearch& search) {
        if (json) {
            auto element = platform::JSONSerialization::dataWithJSONObject(VQSearchListing::json(search));
            // A search that cannot be serialised is left out before the separator and the count,
            // so the array stays well formed.
            if (!element) return;
            // The count before this search picks the separator: two searches a and b come out as
            // [a,b and the bracket is closed after the enumeration.
            io.out << (listed ? ',' : '[');
            io.out.write(reinterpret_cast<const char*>(element->data()), static_cast<std::streamsize>(element->size()));
        } else {
            VQSearchListing::printLine(search, io.out);
        }
        ++listed;
    });
    // An array already begun is closed even when reading failed partway. With nothing listed, []
    // is printed only if the read succeeded, so a failure before the first search leaves the
    // output empty.
    if (json && (listed || read)) io.out << (listed ? "]\n" : "[]\n");
    if (!read) {
        io.err << "varnello: the search history cannot be read: " << read.error().localizedDescription() << '\n';
        return 2;
    }
    if (!json && !listed) io.err << (pendingOnly ? "No pending searches.\n" : "No searches.\n");
    io.out.flush();
    return 0;
}

int VQHistoryCommand::dropPending(const std::string& syncID, VQCommandIO& io) {
    auto pending = VQDSearchHistoryRecords::pendingQueries();
    if (!pending) {
        io.err << "varnello: the search history cannot be read: " << pending.error().localizedDescription() << '\n';
        return 2;
    }
    const auto found = VQSearchListing::find(*pending, syncID);
    // A match without a sync ID counts as not found, because the removal below goes by that ID.
    if (!found || !found->syncID()) {
        io.err << "varnello: no pending search " << syncID << '\n';
        return 2;
    }
    auto removed = VQDSearchHistorySyncRepresentative().removeSearchWithSyncID(*found->syncID());
    // Removing nothing is a failure here even without an error, and the recording is then kept.
    if (!removed || *removed == 0) {
        io.err << "varnello: the pending search " << syncID << " could not be removed"
               << (removed ? std::string() : ": " + removed.error().localizedDescription()) << '\n';
        return 2;
    }
    (void)platform::FileManager::removeItem(PeravoQuery::queryAudioPathForDate(found->when()));
    // The result of deleting the recording is ignored: the search itself is gone by now, so the
    // drop counts as done.
    io.err << "Dropped the pending search " << syncID << ".\n";
    return 0;
}

int VQHistoryCommand::remove(const std::optional<std::string>& id, VQCommandIO& io) {
    // A server search ID names the stored search that answer became.
    std::optional<std::string> syncID = id;
    // If the history cannot be read or nothing matches, the ID is tried as given, as a sync ID.
    if (id)
        if (auto queries = VQDSearchHistoryRecords::allQueries())
            if (const auto found = VQSearchListing::find(*queries, *id); found && found->syncID()) syncID = found->syncID();
    // Shared with the completion, which may outlive a wait that timed out.
    auto queued = std::make_shared<bool>(false);
    VQDSearchHistorySyncRepresentative history;
    auto done = [queued](auto) { *queued = true; };
    // Everything is cleared only when no ID was given: syncID starts as id and is replaced only by
    // another value, so a failed lookup cannot turn into a clear.
    auto removed = syncID ? history.removeSearchWithSyncID(*syncID, done) : history.removeAllSearches(done);
    if (!removed) {
        io.err << "varnello: the search history cannot be changed: " << removed.error().localizedDescription() << '\n';
        return 2;
    }
    (void)io.wait([&] { return *queued; }, 10);
    // Only a named search can be missing; clearing an empty history reports 0 searches and returns
    // 0. syncID has a value only when id has one, which *id relies on.
    if (syncID && *removed == 0) {
        io.err << "varnello: no search " << *id << '\n';
        return 2;
    }
    io.err << "Removed " << *removed << (*removed == 1 ? " search.\n" : " searches.\n");
    return 0;
}
