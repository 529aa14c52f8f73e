/*
 * Adds and removes bookmarks in the main context of the store, and tells a delegate when the
 * bookmark of one chosen item comes or goes. Both directions follow the same order: the store is
 * saved first, then the per-kind counters are adjusted, and last the change is queued for the
 * server, whose callback asks for a sync. The following half listens to save notifications and
 * compares the saved object URIs with a remembered set, which has to be refreshed at each relevant
 * save.
 */
#include "Classes/sync/VQDBookSyncRepresentative.h"

#include "Classes/Model/NSManagedObjectContext+VQF.h"
#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDBook.h"
#include "Classes/Model/VQDBookContent.h"
#include "Classes/sync/VQDSyncCenter.h"
#include "Classes/sync/VQDSyncClientStorage.h"
#include "Classes/sync/VQDSyncStoreListener.h"
#include "Classes/ui/DebugLog.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"

#include <array>
#include <cstdlib>

namespace {

// The counter of an item's kind: track, artist, album; none for other kinds.
std::optional<std::size_t> counterIndex(const platform::Archivable* item) {
    // The result indexes kCounters and removedOfKind, so the three orders must agree: an artist
    // gives 1, which is the artist key. A null item fails each cast and gives no index.
    if (dynamic_cast<const PeravoTrack*>(item)) return 0;
    if (dynamic_cast<const PeravoArtist*>(item)) return 1;
    if (dynamic_cast<const PeravoAlbum*>(item)) return 2;
    return std::nullopt;
}

struct Counter {
    const char* key;
    const char* underflowLine;
};
// Entries stand in the order of counterIndex; a new kind needs an entry here, a case there and a
// larger removedOfKind.
constexpr std::array<Counter, 3> kCounters{{
    {VQDSyncClientStorage::kNumTrackBookmarksKey, "numTrackBookmarks value went below 0 for some reason! Resetting it to 0."},
    {VQDSyncClientStorage::kNumArtistBookmarksKey, "numArtistBookmarks value went below 0 for some reason! Resetting it to 0."},
    {VQDSyncClientStorage::kNumAlbumBookmarksKey, "numAlbumBookmarks value went below 0 for some reason! Resetting it to 0."},
}};

// Client storage keeps the counters as text. Text that does not start with a number, an empty one
// included, reads as 0.
long counterValue(const char* key) { return std::strtol(VQDSyncClientStorage::currentValueFor(key).c_str(), nullptr, 10); }

void requestBookmarkSync() { VQDSyncCenter::sharedVQDSyncCenter()->requestBookmarkSyncImmediate(true); }

} // namespace

std::shared_ptr<VQDCoreDataStack> VQDBookSyncRepresentative::standardStack() const { return VQDBook::standardStack(); }

std::string VQDBookSyncRepresentative::recordEntityName() const { return VQDBookContent::kEntityName; }

VQDSyncController& VQDBookSyncRepresentative::syncController() const {
    return VQDSyncCenter::sharedVQDSyncCenter()->bookController();
}

// The sync flag alone decides for bookmarks; unlike searches, no kind of record is held back.
std::pair<std::string, platform::Array> VQDBookSyncRepresentative::unsyncedSyncablePredicate() const {
    return {"%K == FALSE", {platform::Value("syncOnServer")}};
}

std::optional<platform::Data> VQDBookSyncRepresentative::syncBlob(platform::ManagedObject& record) {
    auto* bookmark = dynamic_cast<VQDBookContent*>(&record);
    return bookmark ? syncBlobForDocument(bookmark->syncDataDocumentRepresentation()) : std::nullopt;
}

VQDBookSyncRepresentative::~VQDBookSyncRepresentative() {
    *alive_ = false;
    // The observer's callback holds a bare this, so it must be gone before the object is.
    if (didSaveObserver_) platform::NotificationCenter::defaultCenter().removeObserver(didSaveObserver_);
}

// False as well when no item is being followed.
bool VQDBookSyncRepresentative::representedBookmarkExists() {
    return representedBookmarkItemID_ && bookmarkExistsForItemWithItemID(*representedBookmarkItemID_);
}

void VQDBookSyncRepresentative::setRepresentedBookmarkItemID(const std::optional<std::string>& itemID) {
    mainSequence_.checkCalledOnValidSequence();
    // Setting the same ID again costs nothing: no new fetch and no second observer.
    if (itemID == representedBookmarkItemID_) return;
    representedBookmarkItemID_ = itemID;
    auto& center = platform::NotificationCenter::defaultCenter();
    // Following nothing needs no notifications, and the remembered URIs must go too, or they would
    // be taken for those of the next item.
    if (!itemID) {
        center.removeObserver(didSaveObserver_);
        didSaveObserver_ = {};
        representedURIs_.clear();
        return;
    }
    // The starting set is needed at once: if the bookmark is deleted by the very next save, its
    // URI can be matched only against what was remembered here.
    representedURIs_ = representedBookmarkURIs();
    // One observer serves all items in turn, since the callback looks up the current ID itself. It
    // is registered without a sender, so it hears the saves of other contexts too and
    // bookmarksChanged has to filter them.
    if (!didSaveObserver_)
        didSaveObserver_ = center.addObserver(platform::NSManagedObjectContextDidSaveNotification, nullptr,
                                              [this](const platform::Notification& saved) { bookmarksChanged(saved); });
}

// Gives an empty set when the store cannot be opened, when no item is followed or when the fetch
// fails.
std::set<std::string> VQDBookSyncRepresentative::representedBookmarkURIs() {
    std::set<std::string> uris;
    auto moc = context();
    if (!moc || !representedBookmarkItemID_) return uris;
    auto found = fetchObjectsForEntityName(*moc, VQDBookContent::kEntityName,
                                           VQFPredicateArgument("itemID == %@", {platform::Value(*representedBookmarkItemID_)}));
    if (found)
        for (const auto& object : *found) uris.insert(object->objectID().URIRepresentation());
    return uris;
}

void VQDBookSyncRepresentative::bookmarksChanged(const platform::Notification& notification) {
    // The bookmark store is saved through its main-queue context: saves on other threads are of
    // other stores and none of this representative's business.
    if (!platform::RunLoop::isMainThread()) return;
    const auto* saved = static_cast<const platform::ManagedObjectContext*>(notification.object);
    auto stack = VQDBook::standardStack();
    // Comparing coordinators rather than contexts accepts a save from any main-thread context of
    // the bookmark store and drops those of other stores.
    if (!saved || !stack || !stack->modelPSC() || saved->persistentStoreCoordinator() != stack->modelPSC()) return;
    mainSequence_.checkCalledOnValidSequence();
    // A deleted bookmark can no longer be read: it is recognised by the URIs known before.
    const auto before = std::move(representedURIs_);
    // The old set is moved out first and replaced here, so the member is valid again before any
    // return below.
    representedURIs_ = representedBookmarkURIs();
    // True if the notification lists at least one known URI under the key. A missing key or a
    // value that is not an array counts as no match.
    auto listed = [&](const char* key, const std::set<std::string>& known) {
        const auto found = notification.userInfo.find(key);
        if (found == notification.userInfo.end() || !found->second.isArray()) return false;
        for (const auto& uri : found->second.array())
            if (uri.stringValue() && known.count(*uri.stringValue())) return true;
        return false;
    };
    // Inserted objects are looked up in the new set, deleted ones in the old. If the set goes from
    // {u1} to {}, u1 under "deleted" matches; if it goes from {} to {u2}, u2 under "inserted"
    // does. An update in place appears under neither key.
    if (!listed("inserted", representedURIs_) && !listed("deleted", before)) return;
    // The weak pointer expires with this object, so a block that runs after its destruction
    // touches nothing. The delegate is read when the block runs, so one that was cleared meanwhile
    // is not called.
    platform::DispatchQueue::main()->async([this, alive = std::weak_ptr<bool>(alive_)] {
        if (!alive.expired() && delegate_) delegate_->bookSyncRepresentativeDidChangeRepresentedBookmark(*this);
    });
}

// Counts in the store instead of loading records. A store that cannot be opened answers false,
// which is why addBookmark checks the context before it asks.
bool VQDBookSyncRepresentative::bookmarkExistsForItemWithItemID(const std::string& itemID) {
    auto moc = context();
    return moc && countOfObjectsForEntityName(*moc, VQDBookContent::kEntityName,
                                              VQFPredicateArgument("itemID == %@", {platform::Value(itemID)})) > 0;
}

// The result tells at once what happened in the store; the completion reports later on the
// queueing for the server. "Already bookmarked" and "not bookmarkable" are outcomes, not errors,
// so their completion gets no error.
platform::Result<VQDBookSyncRepresentative::AddOutcome>
VQDBookSyncRepresentative::addBookmark(const std::shared_ptr<PeravoItem>& item, Completion completion) {
    // Every way out runs the completion once, on the main queue: a caller may be waiting on it.
    auto finish = [&completion](std::optional<platform::Error> error) {
        if (completion)
            platform::DispatchQueue::main()->async([completion = std::move(completion), error] { completion(error); });
    };
    auto moc = context();
    if (!moc) {
        platform::Error error(kVQDCoreDataStackErrorDomain, 1, "The bookmarks could not be opened");
        finish(error);
        return error;
    }
    // The duplicate check comes before the insert, because afterwards the new record itself could
    // be counted.
    if (!item || !item->itemId() || bookmarkExistsForItemWithItemID(*item->itemId())) {
        finish(std::nullopt);
        return item && item->itemId() ? AddOutcome::AlreadyBookmarked : AddOutcome::NotBookmarkable;
    }
    auto bookmark = VQDBookContent::insertInManagedObjectContext(*moc);
    bookmark->setFromPeravoItem(item.get());
    // Without an item ID the bookmark could not be found again, and without a sync ID it could not
    // be queued, so such a record is dropped before anything is saved.
    if (!bookmark->itemID() || !bookmark->syncID()) {
        moc->deleteObject(bookmark);
        finish(std::nullopt);
        return AddOutcome::NotBookmarkable;
    }
    if (auto root = singletonObjectForEntityName(*moc, VQDBook::kEntityName))
        if (auto book = std::dynamic_pointer_cast<VQDBook>(*root)) bookmark->setBookcontentBook(book);
    // The archived item is on disk before the record that names it.
    if (auto written = bookmark->setBlobItem(item, true); !written) {
        moc->deleteObject(bookmark);
        finish(written.error());
        return written.error();
    }
    // If the save fails, the blob just written has no stored record, so it is cleared while the
    // bookmark object is still there to do it, and then the object is deleted.
    if (auto saved = moc->save(); !saved) {
        (void)bookmark->setBlobItem(nullptr, false);
        moc->deleteObject(bookmark);
        finish(saved.error());
        return saved.error();
    }
    // Counted only after the save, so a failed add leaves the number as it was. Items of other
    // kinds are bookmarked without being counted.
    if (auto index = counterIndex(item.get())) {
        const auto& counter = kCounters[*index];
        VQDSyncClientStorage::updateWithKeyValuePairs({{counter.key, std::to_string(counterValue(counter.key) + 1)}});
    }
    // A sync is worth asking for only if the addition was queued, and it is requested before the
    // caller hears of it.
    queueAdditions({bookmark}, [completion = std::move(completion)](std::optional<platform::Error> error) {
        if (!error) requestBookmarkSync();
        if (completion) completion(error);
    });
    return AddOutcome::Added;
}

platform::Result<std::size_t> VQDBookSyncRepresentative::removeBookmarkForItemID(const std::string& itemID,
                                                                                 Completion completion) {
    return removeBookmarks(itemID, std::move(completion));
}

platform::Result<std::size_t> VQDBookSyncRepresentative::removeAllBookmarks(Completion completion) {
    return removeBookmarks(std::nullopt, std::move(completion));
}

// Removes the bookmarks of one item, or all of them when no ID is given, since the predicate then
// stays empty. Errors come back through the result; the completion belongs to the queued deletion
// and runs only after that.
platform::Result<std::size_t> VQDBookSyncRepresentative::removeBookmarks(const std::optional<std::string>& itemID,
                                                                         Completion completion) {
    auto moc = context();
    if (!moc) return platform::Error(kVQDCoreDataStackErrorDomain, 1, "The bookmarks could not be opened");
    VQFPredicateArgument predicate;
    if (itemID) predicate = VQFPredicateArgument("itemID == %@", {platform::Value(*itemID)});
    auto found = fetchObjectsForEntityName(*moc, VQDBookContent::kEntityName, predicate);
    if (!found) return found.error();
    std::vector<std::string> syncIDs;
    std::array<long, 3> removedOfKind{};
    for (const auto& object : *found) {
        auto bookmark = std::dynamic_pointer_cast<VQDBookContent>(object);
        if (!bookmark) continue;
        // The sync ID and the kind have to be read before the object is deleted. The kind is not
        // in the record's own fields here but comes from its archived item.
        if (auto id = bookmark->syncID()) syncIDs.push_back(*id);
        if (auto index = counterIndex(bookmark->blobItem().get())) ++removedOfKind[*index];
        moc->deleteObject(bookmark);
    }
    if (moc->hasChanges()) {
        if (auto saved = moc->save(); !saved) {
            // The reset throws away the pending deletions, so a later save does not carry them out
            // after the caller was told of a failure.
            moc->reset();
            return saved.error();
        }
        std::map<std::string, std::string> counters;
        for (std::size_t i = 0; i < kCounters.size(); ++i) {
            // Counters are kept apart from the store and may disagree with it. With a counter at 2
            // and three tracks removed, the result would be -1; it is logged and stored as 0.
            long value = counterValue(kCounters[i].key) - removedOfKind[i];
            if (value < 0) {
                DebugLog::userLog(kCounters[i].underflowLine);
                value = 0;
            }
            counters[kCounters[i].key] = std::to_string(value);
        }
        VQDSyncClientStorage::updateWithKeyValuePairs(counters);
    }
    // Files go after the save: had it failed, the records would still be there and need them.
    VQDSyncStoreListener::removeBlobFiles(*moc->persistentStoreCoordinator(), syncIDs);
    // Taken now because the next statement moves the list away.
    const auto count = syncIDs.size();
    // Here the caller is told first, and the sync is requested whether or not the queueing failed.
    queueDeletions(std::move(syncIDs), [completion = std::move(completion)](std::optional<platform::Error> error) {
        if (completion) completion(error);
        requestBookmarkSync();
    });
    return count;
}
