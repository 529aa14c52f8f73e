/*
 * Finds out how a track can be played, in two steps. The first makes sure the media cache has been
 * asked for the track's library item, and the second reads the answer and sets the result flags.
 */
#include "Classes/Model/TrackMediaRepresentative.h"

#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDMediaCache.h"
#include "Classes/Model/VQDMediaCacheItemUUIDRequest.h"

TrackMediaRepresentative::TrackMediaRepresentative(std::shared_ptr<PeravoTrack> track, std::shared_ptr<VQDMediaCache> cache)
    : MediaRepresentative(std::move(track), std::move(cache)) {}

// Null when the item held is not a track, which both lookup steps allow for.
std::shared_ptr<PeravoTrack> TrackMediaRepresentative::track() const { return std::dynamic_pointer_cast<PeravoTrack>(item_); }

void TrackMediaRepresentative::doItemLookup() {
    setState(kStateLookingUp);
    auto song = track();
    const auto known = song ? cache_->existingItemUUIDForTrackId(song->trackId()) : std::nullopt;
    // A known UUID of 0 does not count as an answer and is requested again. Without a track there
    // is nothing to request, so the lookup goes straight to its finish.
    if ((known && *known != 0) || !song) {
        scheduleFinish();
        return;
    }
    auto request = VQDMediaCacheItemUUIDRequest::cacheRequestItemUUIDForTrack(*song);
    request->setPriority(VQDMediaCacheRequest::kPriorityHigh);
    submit(request);
}

void TrackMediaRepresentative::finishItemLookup() {
    auto song = track();
    const auto uuid = song ? cache_->itemUUIDForTrackId(song->trackId()) : std::nullopt;
    mediaItem_ = cache_->mediaItemForItemUUID(uuid);
    // A library item without an asset URL stays in mediaItem_ but does not count as playable from
    // the device.
    hasPod_ = mediaItem_ && mediaItem_->assetURL.has_value();
    hasPreview_ = song && song->previewUrl().has_value();
    setState(kStateFinished);
}
