#pragma once

#include "Classes/net/VQDRequestManagerProtocol.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/media/MediaLibrary.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class DispatchQueue;
}
class PeravoItemList;
class PeravoTrack;
class VQDMediaCacheRequest;

inline constexpr const char* kVQDMediaCacheDidAssociateTrackIdToUUIDNotification =
    "kVQDMediaCacheDidAssociateTrackIdToUUIDNotification";
inline constexpr const char* kVQDMediaCacheDidAssociateTrackIdUserInfoKey = "kVQDMediaCacheDidAssociateTrackIdUserInfoKey";
inline constexpr const char* kVQDMediaCacheDidAssociateUUIDUserInfoKey = "kVQDMediaCacheDidAssociateUUIDUserInfoKey";

// The bridge between server tracks and device-library songs: searches the library by names with
// tolerant word matching, remembers each track ID's song (or that none matched) across runs in
// an associations file, and hands out the songs of tracks, lists and persistent IDs. Requests run
// one at a time on a work queue, high priority before low priority ones not yet started; their
// results land on the main queue.
class VQDMediaCache : public VQDRequestManagerProtocol, public std::enable_shared_from_this<VQDMediaCache> {
public:
    using Items = platform::MediaLibrary::Items;
    using PersistentID = platform::MediaItem::PersistentID;
    static constexpr const char* kApplicationIdentifier = "com.varnello.varnello";
    static constexpr const char* kAssociationsFileSuffix = ".mediacache.associations";
    static constexpr const char* kOldAssociationsFileName = "associations";
    static constexpr std::int64_t kAssociationsRevision = 1;

    static std::shared_ptr<VQDMediaCache> sharedInstance();
    // The shared cache when this run has made it, else null.
    static std::shared_ptr<VQDMediaCache> existingInstance();
    static void resetForTesting();
    static std::shared_ptr<VQDMediaCache> create(std::shared_ptr<platform::MediaLibrary> library,
                                                 std::filesystem::path associationsFile);
    static std::filesystem::path defaultAssociationsFile();
    // Deletes the associations file of older versions.
    static void migrateAssociationsFileToCaches();

    VQDMediaCache(std::shared_ptr<platform::MediaLibrary> library, std::filesystem::path associationsFile);
    ~VQDMediaCache() override;

    const std::shared_ptr<platform::MediaLibrary>& library() const { return library_; }

    std::shared_ptr<const platform::MediaItem> mediaItemForItemUUID(std::optional<PersistentID> uuid);
    Items mediaItemsFromPeravoTracks(const std::vector<std::shared_ptr<PeravoTrack>>& tracks);
    Items mediaItemsFromPeravoList(const PeravoItemList& list);
    // Queues a low-priority search for every track of the list not yet associated.
    void cacheItemUUIDsForPeravoItemList(const PeravoItemList& list);

    // The associated persistent ID; none when unknown or known to have no song.
    std::optional<PersistentID> itemUUIDForTrackId(const std::optional<std::string>& trackId);
    // None when unknown, 0 when known to have no song.
    std::optional<PersistentID> existingItemUUIDForTrackId(const std::optional<std::string>& trackId);
    // Main thread: posts the association notification.
    void setItemUUID(PersistentID uuid, const std::string& trackId);
    void setItemUUIDDoesNotExistForTrackId(const std::optional<std::string>& trackId);
    void cacheMediaItem(const std::shared_ptr<const platform::MediaItem>& song);

    Items queryMediaLibraryForItemsWithArtists(const std::vector<std::string>& artists) const;
    Items queryMediaLibraryForItemsWithArtistsAlbum(const std::vector<std::string>& artists,
                                                    const std::optional<std::string>& album) const;
    Items queryMediaLibraryForItemsWithArtistsAlbumTitle(const std::vector<std::string>& artists,
                                                         const std::optional<std::string>& album,
                                                         const std::optional<std::string>& title) const;
    // Orders candidates best first and drops those whose artist does not match.
    static Items filterMediaItems(const Items& candidates, const std::optional<std::string>& title,
                                  const std::vector<std::string>& artists, const std::optional<std::string>& album);

    // A priority other than low or high is refused: the request is cancelled and never runs.
    void submitRequest(const std::shared_ptr<VQDRequestProtocol>& request) override;
    void cancelRequest(const std::shared_ptr<VQDRequestProtocol>& request) override;
    void cancelAllRequests();
    void requestDidFinish(const std::shared_ptr<VQDMediaCacheRequest>& request);
    std::size_t pendingRequestCount() const;

    void readAssociations();
    void saveCacheToDisk();
    void clearAssociations();
    bool hasAssociations() const;

private:
    void start();
    void runNextRequest();
    std::vector<platform::MediaLibrary::ContainsPredicate> artistPredicates(const std::vector<std::string>& artists) const;

    std::shared_ptr<platform::MediaLibrary> library_;
    std::filesystem::path associationsFile_;
    // Track ID to persistent ID; none is the marker of a track with no song.
    std::optional<std::map<std::string, std::optional<PersistentID>>> trackIDToItemUUIDDict_;
    std::map<PersistentID, std::shared_ptr<const platform::MediaItem>> itemUUIDToItemDict_;
    mutable std::mutex libraryLock_;
    mutable std::mutex dictLock_;
    mutable std::mutex requestQueueLock_;
    std::vector<std::shared_ptr<VQDMediaCacheRequest>> requestQueue_;
    std::deque<std::shared_ptr<VQDMediaCacheRequest>> highRequests_, lowRequests_;
    std::shared_ptr<platform::DispatchQueue> workQueue_;
    platform::ScopedObserver libraryObserver_;
    bool watchingLibrary_ = false;
};
