#include "Classes/app/VQBookmarksCommand.h"

#include "Classes/Model/NSManagedObjectContext+VQF.h"
#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDBook.h"
#include "Classes/Model/VQDBookContent.h"
#include "Classes/Model/VQDFormat3Model.h"
#include "Classes/Model/VQDSearchHistoryRecords.h"
#include "Classes/sync/VQDBookSyncRepresentative.h"
#include "platform/foundation/TerminalText.h"

#include <algorithm>
#include <iomanip>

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

const char* kindName(long type) {
    switch (type) {
    case VQDFormat3ItemTypeTrack: return "track";
    case VQDFormat3ItemTypeArtist: return "artist";
    case VQDFormat3ItemTypeAlbum: return "album";
    case VQDFormat3ItemTypeStation: return "station";
    default: return "other";
    }
}

// What the user knows the bookmark by: "title - artist", or the name.
std::string titleOf(VQDBookContent& bookmark) {
    auto item = bookmark.blobItem();
    auto joined = [](const std::optional<std::string>& first, const std::optional<std::string>& second) {
        return first.value_or("?") + (second ? " - " + *second : std::string());
    };
    if (auto track = std::dynamic_pointer_cast<PeravoTrack>(item)) return joined(track->title(), track->artistName());
    if (auto album = std::dynamic_pointer_cast<PeravoAlbum>(item)) return joined(album->name(), album->artistName());
    if (auto artist = std::dynamic_pointer_cast<PeravoArtist>(item)) return artist->name().value_or("?");
    return "";
}

platform::Result<std::vector<std::shared_ptr<VQDBookContent>>> storedBookmarks() {
    auto stack = VQDBook::standardStack();
    auto objects =
        stack->setUpModel()
            ? fetchObjectsForEntityName(*stack->modelMOC(), VQDBookContent::kEntityName)
            : platform::Result<VQFObjects>(platform::Error(kVQDCoreDataStackErrorDomain, 1, "The bookmarks could not be opened"));
    if (!objects) return objects.error();
    std::vector<std::shared_ptr<VQDBookContent>> bookmarks;
    for (const auto& object : *objects)
        if (auto bookmark = std::dynamic_pointer_cast<VQDBookContent>(object)) bookmarks.push_back(bookmark);
    return bookmarks;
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

int VQBookmarksCommand::list(bool json, VQCommandIO& io) {
    auto bookmarks = storedBookmarks();
    if (!bookmarks) {
        io.err << "varnello: the bookmarks cannot be read: " << bookmarks.error().localizedDescription() << '\n';
        return 2;
    }
    if (json) {
        platform::Array listed;
        for (const auto& bookmark : *bookmarks) {
            listed.push_back(platform::Value(platform::Dictionary{{"id", VQCommandIO::jsonText(bookmark->itemID())},
                                                                  {"kind", platform::Value(kindName(bookmark->itemTypeValue()))},
                                                                  {"title", platform::Value(titleOf(*bookmark))},
                                                                  {"syncId", VQCommandIO::jsonText(bookmark->syncID())},
                                                                  {"synced", platform::Value(bookmark->syncOnServerValue())}}));
        }
        io.printJSON(platform::Value(std::move(listed)));
        return 0;
    }
    if (bookmarks->empty()) {
        io.err << "No bookmarks.\n";
        return 0;
    }
    // The ID comes first: it is what `bookmarks remove` takes.
    io.out << std::left << std::setw(14) << "ID" << ' ' << std::setw(8) << "KIND" << ' ' << std::setw(7) << "STATE"
           << " TITLE\n";
    for (const auto& bookmark : *bookmarks)
        io.out << std::setw(14) << platform::terminalText(bookmark->itemID().value_or("-")) << ' ' << std::setw(8)
               << kindName(bookmark->itemTypeValue()) << ' ' << std::setw(7)
               << (bookmark->syncOnServerValue() ? "synced" : "local") << ' ' << platform::terminalText(titleOf(*bookmark))
               << '\n';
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

int VQBookmarksCommand::remove(const std::string& id, VQCommandIO& io) {
    // A bookmark's sync ID names its item too.
    std::string itemID = id;
    if (auto bookmarks = storedBookmarks()) {
        const auto byItem = std::find_if(bookmarks->begin(), bookmarks->end(), [&](auto& b) { return b->itemID() == id; });
        const auto bySync = std::find_if(bookmarks->begin(), bookmarks->end(), [&](auto& b) { return b->syncID() == id; });
        if (byItem == bookmarks->end() && bySync != bookmarks->end() && (*bySync)->itemID()) itemID = *(*bySync)->itemID();
    }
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
