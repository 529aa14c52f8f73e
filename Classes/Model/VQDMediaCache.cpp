/*
 * Links track IDs to songs in the device's media library, keeps those links in a file, and
 * searches the library by words from artist, album and title. One map goes from track ID to
 * persistent ID under dictLock_, a second from persistent ID to song under libraryLock_, and the
 * waiting requests have a lock of their own. The work queue first reads the file and then takes
 * one request per submission. When the library changes, both maps are emptied and the empty state
 * is saved. Objects must be made through create, which also starts them.
 */
#include "Classes/Model/VQDMediaCache.h"

#include "Classes/Model/NSString+Mediaitems.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDMediaCacheItemUUIDRequest.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/SharedInstance.h"

#include <algorithm>

using platform::MediaLibrary;

namespace {

// Registers the reset during static initialisation; the variable exists only to run that call.
[[maybe_unused]] const bool registered = platform::ResetRegistry::add(&VQDMediaCache::resetForTesting);

// The content type of a list whose entries are lists themselves; the list walks below descend on
// it.
constexpr std::uint64_t kListOfLists = 9;

} // namespace

std::shared_ptr<VQDMediaCache> VQDMediaCache::sharedInstance() {
    return platform::SharedInstance<VQDMediaCache>::get(
        [] { return create(MediaLibrary::defaultMediaLibrary(), defaultAssociationsFile()); });
}

// Passes no factory, so asking here does not build a cache as sharedInstance would.
std::shared_ptr<VQDMediaCache> VQDMediaCache::existingInstance() { return platform::SharedInstance<VQDMediaCache>::current(); }

void VQDMediaCache::resetForTesting() { platform::SharedInstance<VQDMediaCache>::reset(); }

std::filesystem::path VQDMediaCache::defaultAssociationsFile() {
    return platform::FileLocations::cachesDirectory() / (std::string(kApplicationIdentifier) + kAssociationsFileSuffix);
}

// Deletes the old file without carrying its contents over, so its links have to be found again. A
// missing file is no error.
void VQDMediaCache::migrateAssociationsFileToCaches() {
    std::error_code ignored;
    std::filesystem::remove(platform::FileLocations::libraryDirectory() / kOldAssociationsFileName, ignored);
}

std::shared_ptr<VQDMediaCache> VQDMediaCache::create(std::shared_ptr<MediaLibrary> library,
                                                     std::filesystem::path associationsFile) {
    auto cache = std::make_shared<VQDMediaCache>(std::move(library), std::move(associationsFile));
    // This cannot move into the constructor: weak_from_this gives an empty pointer until a
    // shared_ptr owns the object, and the observer and the first job would then do nothing.
    cache->start();
    return cache;
}

VQDMediaCache::VQDMediaCache(std::shared_ptr<MediaLibrary> library, std::filesystem::path associationsFile)
    : library_(std::move(library)), associationsFile_(std::move(associationsFile)),
      workQueue_(platform::DispatchQueue::create(std::string(kApplicationIdentifier) + ".mediacache")) {}

void VQDMediaCache::start() {
    // The observer and the queued job hold the cache weakly, so neither keeps it alive, and each
    // does nothing once it is gone.
    std::weak_ptr<VQDMediaCache> weak = weak_from_this();
    auto& center = platform::NotificationCenter::defaultCenter();
    libraryObserver_ = platform::ScopedObserver(center, center.addObserver(platform::MediaLibraryDidChangeNotification,
                                                                           library_.get(), [weak](const platform::Notification&) {
                                                                               if (auto cache = weak.lock())
                                                                                   cache->clearAssociations();
                                                                           }));
    library_->beginGeneratingLibraryChangeNotifications();
    // Lets the destructor end only what was begun; a cache that was never started must not end the
    // library's notifications.
    watchingLibrary_ = true;
    // Queued before a caller can submit requests, so the file is read ahead of their steps. Until
    // it has run, lookups by track ID find nothing and new links are not kept.
    workQueue_->async([weak] {
        if (auto cache = weak.lock()) cache->readAssociations();
    });
}

VQDMediaCache::~VQDMediaCache() {
    if (watchingLibrary_) library_->endGeneratingLibraryChangeNotifications();
}

// --- songs

std::shared_ptr<const platform::MediaItem> VQDMediaCache::mediaItemForItemUUID(std::optional<PersistentID> uuid) {
    // An ID of 0 means "no song", the same meaning it has in existingItemUUIDForTrackId.
    if (!uuid || *uuid == 0) return nullptr;
    // Held across both the lookup and the library query, so two threads asking for the same song
    // do not both fetch it.
    std::lock_guard lock(libraryLock_);
    if (auto found = itemUUIDToItemDict_.find(*uuid); found != itemUUIDToItemDict_.end()) return found->second;
    auto song = library_->itemWithPersistentID(*uuid);
    // Only songs that were found are remembered; a missing one is asked of the library again next
    // time.
    if (song) itemUUIDToItemDict_[*uuid] = song;
    return song;
}

void VQDMediaCache::cacheMediaItem(const std::shared_ptr<const platform::MediaItem>& song) {
    if (!song) return;
    std::lock_guard lock(libraryLock_);
    itemUUIDToItemDict_[song->persistentID] = song;
}

// The songs keep the order of the tracks, but tracks without a link or a song are left out, so
// positions in the two lists need not agree.
VQDMediaCache::Items VQDMediaCache::mediaItemsFromPeravoTracks(const std::vector<std::shared_ptr<PeravoTrack>>& tracks) {
    Items songs;
    for (const auto& track : tracks) {
        if (!track) continue;
        // The link lookup has released dictLock_ before the song lookup takes libraryLock_, so the
        // two are not held together.
        if (auto song = mediaItemForItemUUID(itemUUIDForTrackId(track->trackId()))) songs.push_back(std::move(song));
    }
    return songs;
}

// Inner lists are resolved in place by recursion. The tracks of a plain list are collected first
// and resolved together at the end, and items of other types are skipped.
VQDMediaCache::Items VQDMediaCache::mediaItemsFromPeravoList(const PeravoItemList& list) {
    Items songs;
    std::vector<std::shared_ptr<PeravoTrack>> tracks;
    for (std::size_t i = 0; i < list.count(); ++i) {
        auto item = list.objectAtIndex(i);
        if (list.contentType() == kListOfLists) {
            if (auto inner = std::dynamic_pointer_cast<PeravoItemList>(item)) {
                auto more = mediaItemsFromPeravoList(*inner);
                songs.insert(songs.end(), more.begin(), more.end());
            }
        } else if (item && item->itemType() == PeravoDataTypeTrack) {
            if (auto track = std::dynamic_pointer_cast<PeravoTrack>(item)) tracks.push_back(std::move(track));
        }
    }
    auto more = mediaItemsFromPeravoTracks(tracks);
    songs.insert(songs.end(), more.begin(), more.end());
    return songs;
}

void VQDMediaCache::cacheItemUUIDsForPeravoItemList(const PeravoItemList& list) {
    for (std::size_t i = 0; i < list.count(); ++i) {
        auto item = list.objectAtIndex(i);
        if (list.contentType() == kListOfLists) {
            if (auto inner = std::dynamic_pointer_cast<PeravoItemList>(item)) cacheItemUUIDsForPeravoItemList(*inner);
        } else if (item && item->itemType() == PeravoDataTypeTrack) {
            auto track = std::dynamic_pointer_cast<PeravoTrack>(item);
            // A track recorded as not in the library also has no ID here, so it gets a new
            // request.
            if (track && !itemUUIDForTrackId(track->trackId()))
                submitRequest(VQDMediaCacheItemUUIDRequest::cacheRequestItemUUIDForTrack(*track));
        }
    }
}

// --- associations

std::optional<VQDMediaCache::PersistentID> VQDMediaCache::itemUUIDForTrackId(const std::optional<std::string>& trackId) {
    // Folds "nothing known" and "known to be missing" into no value, for callers that only want a
    // usable ID.
    auto existing = existingItemUUIDForTrackId(trackId);
    if (!existing || *existing == 0) return std::nullopt;
    return existing;
}

// The result has three meanings: no value when nothing is known, 0 when the track was looked up
// and is not in the library, and otherwise the song's persistent ID.
std::optional<VQDMediaCache::PersistentID> VQDMediaCache::existingItemUUIDForTrackId(const std::optional<std::string>& trackId) {
    if (!trackId) return std::nullopt;
    std::lock_guard lock(dictLock_);
    if (!trackIDToItemUUIDDict_) return std::nullopt;
    auto found = trackIDToItemUUIDDict_->find(*trackId);
    if (found == trackIDToItemUUIDDict_->end()) return std::nullopt;
    return found->second.value_or(0);
}

void VQDMediaCache::setItemUUID(PersistentID uuid, const std::string& trackId) {
    {
        std::lock_guard lock(dictLock_);
        // The link is stored in memory only; it reaches the file when saveCacheToDisk next runs.
        if (trackIDToItemUUIDDict_) (*trackIDToItemUUIDDict_)[trackId] = uuid;
    }
    // Posted after the lock is released, so that observers can call back into the cache and look
    // up the new link.
    platform::NotificationCenter::defaultCenter().post(
        kVQDMediaCacheDidAssociateTrackIdToUUIDNotification, this,
        {{kVQDMediaCacheDidAssociateTrackIdUserInfoKey, trackId},
         {kVQDMediaCacheDidAssociateUUIDUserInfoKey, static_cast<std::int64_t>(uuid)}});
}

void VQDMediaCache::setItemUUIDDoesNotExistForTrackId(const std::optional<std::string>& trackId) {
    if (!trackId) return;
    std::lock_guard lock(dictLock_);
    // Keeps the track with an empty value instead of erasing it, which is how a known miss differs
    // from a track never looked up.
    if (trackIDToItemUUIDDict_) (*trackIDToItemUUIDDict_)[*trackId] = std::nullopt;
}

// True for a loaded dictionary even if it is empty, so it tells whether links can be stored and
// not whether there are some.
bool VQDMediaCache::hasAssociations() const {
    std::lock_guard lock(dictLock_);
    return trackIDToItemUUIDDict_.has_value();
}

void VQDMediaCache::readAssociations() {
    const bool exists = platform::FileManager::fileExists(associationsFile_);
    // The file is read before the lock is taken, so lookups on other threads do not wait for the
    // disk.
    auto bytes = platform::FileManager::contentsOfFile(associationsFile_);
    std::lock_guard lock(dictLock_);
    trackIDToItemUUIDDict_.reset();
    // No file yet (a first run) starts an empty dictionary; a file that cannot be decoded is
    // replaced by an empty one too, rather than leaving the cache unable to remember anything.
    if (!exists || !bytes.ok()) {
        trackIDToItemUUIDDict_.emplace();
        return;
    }
    auto root = platform::KeyedUnarchiver::unarchiveValue(*bytes);
    if (!root.ok() || !root->isDictionary()) {
        trackIDToItemUUIDDict_.emplace();
        return;
    }
    const auto& associations = (*root)["associations"];
    if (associations.isDictionary()) {
        auto& dict = trackIDToItemUUIDDict_.emplace();
        for (const auto& [trackId, value] : associations.dictionary()) {
            // Null is the saved form of a known miss. Entries that are neither null nor an integer
            // are dropped.
            if (value.isNull())
                dict[trackId] = std::nullopt;
            else if (value.isInteger())
                dict[trackId] = static_cast<PersistentID>(value.integerValue());
        }
    } else if ((*root)["revision"].integerValue() != 0) {
        // Reached for a file without an associations dictionary whose revision is 0. With another
        // revision the dictionary stays unset, the state saveCacheToDisk records by leaving the
        // entry out.
        trackIDToItemUUIDDict_.emplace();
    }
}

void VQDMediaCache::saveCacheToDisk() {
    platform::Dictionary file{{"revision", kAssociationsRevision}, {"date", platform::Date::now()}};
    // Held until the file is written, so two saves cannot overlap and leave the older contents in
    // place.
    std::lock_guard lock(dictLock_);
    if (trackIDToItemUUIDDict_) {
        platform::Dictionary associations;
        // IDs are written as signed 64-bit integers and cast back on reading, and known misses
        // become null so that they survive a restart.
        for (const auto& [trackId, uuid] : *trackIDToItemUUIDDict_)
            associations[trackId] = uuid ? platform::Value(static_cast<std::int64_t>(*uuid)) : platform::Value();
        file["associations"] = std::move(associations);
    }
    std::error_code error;
    std::filesystem::create_directories(associationsFile_.parent_path(), error);
    // A failed write keeps the previous file; the next save tries again.
    (void)platform::FileManager::writeAtomically(
        associationsFile_, platform::KeyedArchiver::archivedData(platform::ArchiveNode(platform::Value(file))));
}

void VQDMediaCache::clearAssociations() {
    {
        std::lock_guard lock(dictLock_);
        // Empties the dictionary without unsetting it, so new links can be stored straight away.
        if (trackIDToItemUUIDDict_) trackIDToItemUUIDDict_->clear();
    }
    {
        std::lock_guard lock(libraryLock_);
        itemUUIDToItemDict_.clear();
    }
    // Called after both blocks have ended because saving takes dictLock_ itself. Without it the
    // file would bring the old links back at the next start.
    saveCacheToDisk();
}

// --- library queries

std::vector<MediaLibrary::ContainsPredicate> VQDMediaCache::artistPredicates(const std::vector<std::string>& artists) const {
    std::vector<MediaLibrary::ContainsPredicate> predicates;
    for (const auto& name : artists) {
        if (name.empty()) continue;
        for (auto& word : removeExtraWordsAndRemoveParantheticals(name, true))
            predicates.push_back({MediaLibrary::Property::Artist, std::move(word)});
    }
    return predicates;
}

VQDMediaCache::Items VQDMediaCache::queryMediaLibraryForItemsWithArtists(const std::vector<std::string>& artists) const {
    // Without artists the library is not asked at all.
    if (artists.empty()) return {};
    std::lock_guard lock(libraryLock_);
    return library_->itemsMatching(artistPredicates(artists));
}

VQDMediaCache::Items VQDMediaCache::queryMediaLibraryForItemsWithArtistsAlbum(const std::vector<std::string>& artists,
                                                                              const std::optional<std::string>& album) const {
    if (artists.empty()) return {};
    auto predicates = artistPredicates(artists);
    if (album)
        for (auto& word : removeExtraWordsAndRemoveParantheticals(*album, true))
            predicates.push_back({MediaLibrary::Property::AlbumTitle, std::move(word)});
    Items songs;
    {
        std::lock_guard lock(libraryLock_);
        songs = library_->itemsMatching(predicates);
    }
    // Sorted outside the lock, since the list is already a private copy. A missing track number
    // counts as 0: songs numbered 3, none and 1 come out as none, 1, 3. Equal numbers keep the
    // library's order.
    std::stable_sort(songs.begin(), songs.end(), [](const auto& a, const auto& b) {
        return a->albumTrackNumber.value_or(0) < b->albumTrackNumber.value_or(0);
    });
    return songs;
}

VQDMediaCache::Items
VQDMediaCache::queryMediaLibraryForItemsWithArtistsAlbumTitle(const std::vector<std::string>& artists,
                                                              const std::optional<std::string>& album,
                                                              const std::optional<std::string>& title) const {
    if (!title || artists.empty()) return {};
    std::vector<MediaLibrary::ContainsPredicate> predicates;
    // Only the title goes into the query. The artist is left to filterMediaItems, which also
    // accepts one named in the song's title, and the album there affects only the order.
    for (auto& word : removeExtraWordsAndRemoveParantheticals(*title, true))
        predicates.push_back({MediaLibrary::Property::Title, std::move(word)});
    Items candidates;
    {
        std::lock_guard lock(libraryLock_);
        candidates = library_->itemsMatching(predicates);
    }
    return filterMediaItems(candidates, title, artists, album);
}

// The artist decides whether a song is kept; album and title decide where it goes. Album matches
// are placed at or near the front, while songs with another album or none are appended.
VQDMediaCache::Items VQDMediaCache::filterMediaItems(const Items& candidates, const std::optional<std::string>& title,
                                                     const std::vector<std::string>& artists,
                                                     const std::optional<std::string>& album) {
    const std::vector<std::string> albumWords =
        album ? removeExtraWordsAndRemoveParantheticals(*album, true) : std::vector<std::string>{};
    const std::vector<std::string> fullTitleWords =
        title ? removeExtraWordsAndRemoveParantheticals(*title, false) : std::vector<std::string>{};
    Items result;
    for (const auto& song : candidates) {
        const std::string fetchedTitle = song->title.value_or("");
        // A song without an artist is searched by its title instead.
        const std::string haystack = song->artist.value_or(fetchedTitle);
        // Worked out at most once per song, and only when a name is not found in the artist text.
        std::optional<std::string> titleRemainder;
        const bool artistMatches = std::any_of(artists.begin(), artists.end(), [&](const std::string& name) {
            const auto words = removeExtraWordsAndRemoveParantheticals(name, true);
            if (isSubsetOfStrings(haystack, words)) return true;
            // A featured artist often stands in the title: "Song (feat. Name)".
            if (!titleRemainder) titleRemainder = stringByRemovingTitle(fetchedTitle, title.value_or(""));
            return isSubsetOfStrings(*titleRemainder, words);
        });
        if (!artistMatches) continue;
        if (!song->albumTitle) {
            result.push_back(song);
        } else if (isSubsetOfStrings(*song->albumTitle, albumWords)) {
            // The first song kept, or one that also has the full title's words, goes to the front;
            // other album matches go second. For example, X from another album, then Y with only
            // the album matching, give X, Y; a full match Z then gives Z, X, Y. A later full match
            // goes ahead of an earlier one.
            const bool best = result.empty() || isSubsetOfStrings(fetchedTitle, fullTitleWords);
            result.insert(result.begin() + (best ? 0 : std::min<std::ptrdiff_t>(1, result.size())), song);
        } else {
            result.push_back(song);
        }
    }
    return result;
}

// --- requests

void VQDMediaCache::submitRequest(const std::shared_ptr<VQDRequestProtocol>& submitted) {
    // Requests of other kinds are ignored without being cancelled or completed.
    auto request = std::dynamic_pointer_cast<VQDMediaCacheRequest>(submitted);
    if (!request) return;
    const auto priority = request->priority();
    if (priority != VQDMediaCacheRequest::kPriorityLow && priority != VQDMediaCacheRequest::kPriorityHigh) {
        // It would wait for ever: refuse it as a cancelled request.
        request->cancel();
        request->setDidComplete(true);
        return;
    }
    // Set before the request is queued, because the work queue may run it as soon as the lock is
    // released.
    request->setCache(shared_from_this());
    {
        std::lock_guard lock(requestQueueLock_);
        // The request goes into two containers: this one keeps it until requestDidFinish, so it
        // can still be cancelled while running, and the priority queue only until its turn comes.
        requestQueue_.push_back(request);
        (priority == VQDMediaCacheRequest::kPriorityHigh ? highRequests_ : lowRequests_).push_back(request);
    }
    workQueue_->async([weak = weak_from_this()] {
        if (auto cache = weak.lock()) cache->runNextRequest();
    });
}

// One step per submitted request; each takes the most urgent request waiting.
void VQDMediaCache::runNextRequest() {
    std::shared_ptr<VQDMediaCacheRequest> next;
    {
        std::lock_guard lock(requestQueueLock_);
        // High priority goes first, and the oldest first within a priority. If two low requests
        // wait and a high one arrives before any step runs, the three steps take the high one and
        // then the low ones in order.
        auto& from = highRequests_.empty() ? lowRequests_ : highRequests_;
        if (from.empty()) return;
        next = std::move(from.front());
        from.pop_front();
    }
    // Runs without the lock, since a request that finishes has to take it in requestDidFinish.
    next->run();
}

void VQDMediaCache::cancelRequest(const std::shared_ptr<VQDRequestProtocol>& request) {
    if (request) request->cancel();
}

void VQDMediaCache::cancelAllRequests() {
    std::vector<std::shared_ptr<VQDMediaCacheRequest>> pending;
    {
        std::lock_guard lock(requestQueueLock_);
        // Cancelling works on a copy made under the lock. A cancelled request may report back
        // through requestDidFinish, which takes the same lock and erases from the original list.
        // Requests submitted after the copy are not cancelled.
        pending = requestQueue_;
    }
    for (const auto& request : pending) request->cancel();
}

void VQDMediaCache::requestDidFinish(const std::shared_ptr<VQDMediaCacheRequest>& request) {
    std::lock_guard lock(requestQueueLock_);
    // Compares pointers, so a request that is not in the list changes nothing.
    std::erase(requestQueue_, request);
}

// Includes a request that is already running, since it leaves the list only when it reports that
// it has finished.
std::size_t VQDMediaCache::pendingRequestCount() const {
    std::lock_guard lock(requestQueueLock_);
    return requestQueue_.size();
}
