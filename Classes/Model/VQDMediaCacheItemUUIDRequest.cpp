/*
 * Matches one server track to a device song, reusing a known association before searching the
 * library. The factory copies the track's names, the lookup and search run on the work queue, and
 * the result is recorded in the cache and reported on the main queue.
 */
#include "Classes/Model/VQDMediaCacheItemUUIDRequest.h"

#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDMediaCache.h"
#include "platform/foundation/DispatchQueue.h"

std::shared_ptr<VQDMediaCacheItemUUIDRequest>
VQDMediaCacheItemUUIDRequest::cacheRequestItemUUIDForTrack(const PeravoTrack& track) {
    auto request = std::make_shared<VQDMediaCacheItemUUIDRequest>();
    request->trackID_ = track.trackId();
    request->trackTitleName_ = track.title();
    request->trackArtists_ = track.artistNames();
    request->trackAlbumName_ = track.albumName();
    return request;
}

void VQDMediaCacheItemUUIDRequest::doRequest() {
    auto owner = cache();
    if (!owner) return;
    const auto existing = owner->itemUUIDForTrackId(trackID_);
    // A track marked as having no song also comes back as none, so it is searched again here.
    const bool valid = existing && *existing != 0;
    VQDMediaCache::Items found;
    if (!valid) found = owner->queryMediaLibraryForItemsWithArtistsAlbumTitle(trackArtists_, trackAlbumName_, trackTitleName_);
    // Associations, notifications and the delegate belong to the main thread.
    platform::DispatchQueue::main()->sync([&] {
        // A cancelled request leaves the associations untouched, even if its search found a song.
        if (wasCancelled()) {
            setDidComplete(true);
            return;
        }
        if (valid) {
            itemUUID_ = existing;
        } else if (!found.empty()) {
            const auto& song = found.front();
            // Cached before the association is set, so that whoever hears the association
            // notification can already get the song. Without a track ID the song is still cached
            // and reported, but nothing is associated.
            owner->cacheMediaItem(song);
            if (trackID_) owner->setItemUUID(song->persistentID, *trackID_);
            itemUUID_ = song->persistentID;
        } else {
            owner->setItemUUIDDoesNotExistForTrackId(trackID_);
        }
        notifyDelegate();
    });
}

std::string VQDMediaCacheItemUUIDRequest::description() const {
    std::string artists;
    for (const auto& name : trackArtists_) artists += (artists.empty() ? "" : ", ") + name;
    return baseDescription("VQDMediaCacheItemUUIDRequest") + "\n\ttrackID: " + trackID_.value_or("(null)") +
           "\n\ttrackTitleName: " + trackTitleName_.value_or("(null)") + "\n\ttrackArtists: (" + artists + ")" +
           "\n\ttrackAlbumName: " + trackAlbumName_.value_or("(null)") +
           "\n\titemUUID: " + (itemUUID_ ? std::to_string(*itemUUID_) : "(null)");
}
