#include "Classes/app/VQBookmarksCommand.h"

#include "Classes/Model/NSManagedObjectContext+VQF.h"
#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDBook.h"
#include "Classes/Model/VQDBookContent.h"
#include "Classes/Model/VQDSearchHistoryRecords.h"
#include "Classes/sync/VQDBookSyncRepresentative.h"

namespace {

// Queueing for sync completes on the main loop; the command waits for it before it ends.
constexpr double kQueueTimeout = 10;

std::shared_ptr<PeravoTrack> storedTrack(const std::string& trackID) {
    auto queries = VQDSearchHistoryRecords::allQueries();
    if (!queries) return nullptr;
    for (const auto& query : *queries) {
        auto results = query->readResults();
        if (!results) continue;
        for (const auto& item : results->array())
            if (auto track = std::dynamic_pointer_cast<PeravoTrack>(item); track && track->trackId() == trackID) return track;
    }
    return nullptr;
}

int finishRemoval(const platform::Result<std::size_t>& removed, const std::shared_ptr<bool>& queued, VQCommandIO& io) {
    if (!removed) {
        io.err << "varnello: the bookmarks cannot be changed: " << removed.error().localizedDescription() << '\n';
        return 2;
    }
    (void)io.wait([&] { return *queued; }, kQueueTimeout);
    io.err << "Removed " << *removed << (*removed == 1 ? " bookmark.\n" : " bookmarks.\n");
    return 0;
}

} // namespace

int VQBookmarksCommand::list(VQCommandIO& io) {
    auto stack = VQDBook::standardStack();
    auto objects =
        stack->setUpModel()
            ? fetchObjectsForEntityName(*stack->modelMOC(), VQDBookContent::kEntityName)
            : platform::Result<VQFObjects>(platform::Error(kVQDCoreDataStackErrorDomain, 1, "The bookmarks could not be opened"));
    if (!objects) {
        io.err << "varnello: the bookmarks cannot be read: " << objects.error().localizedDescription() << '\n';
        return 2;
    }
    if (objects->empty()) {
        io.err << "No bookmarks.\n";
        return 0;
    }
    for (const auto& object : *objects) {
        auto bookmark = std::dynamic_pointer_cast<VQDBookContent>(object);
        if (!bookmark) continue;
        io.out << bookmark->itemID().value_or("-") << '\t' << bookmark->itemTypeValue() << '\t'
               << bookmark->syncID().value_or("-") << '\t' << (bookmark->syncOnServerValue() ? "synced" : "local") << '\n';
    }
    return 0;
}

int VQBookmarksCommand::add(const std::string& trackID, VQCommandIO& io) {
    auto track = storedTrack(trackID);
    if (!track) {
        io.err << "varnello: no stored search found the track " << trackID << '\n';
        return 2;
    }
    // Shared with the completion, which may outlive a wait that timed out.
    auto queued = std::make_shared<bool>(false);
    auto added = VQDBookSyncRepresentative().addBookmark(track, [queued](auto) { *queued = true; });
    if (!added) {
        io.err << "varnello: the bookmark cannot be stored: " << added.error().localizedDescription() << '\n';
        return 2;
    }
    if (*added == VQDBookSyncRepresentative::AddOutcome::Added) {
        (void)io.wait([&] { return *queued; }, kQueueTimeout);
        io.err << "Bookmarked " << trackID << ".\n";
    } else {
        io.err << trackID << " is bookmarked already.\n";
    }
    return 0;
}

int VQBookmarksCommand::remove(const std::string& itemID, VQCommandIO& io) {
    // Shared with the completion, which may outlive a wait that timed out.
    auto queued = std::make_shared<bool>(false);
    auto removed = VQDBookSyncRepresentative().removeBookmarkForItemID(itemID, [queued](auto) { *queued = true; });
    return finishRemoval(removed, queued, io);
}

int VQBookmarksCommand::clear(VQCommandIO& io) {
    // Shared with the completion, which may outlive a wait that timed out.
    auto queued = std::make_shared<bool>(false);
    auto removed = VQDBookSyncRepresentative().removeAllBookmarks([queued](auto) { *queued = true; });
    return finishRemoval(removed, queued, io);
}
