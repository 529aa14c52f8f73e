/*
 * Finds which songs of the device library belong to one album. A lookup first asks the cache about
 * each track's ID; when all are known, the songs come from the cache, otherwise one request
 * fetches songs for the artist and album, and its completion matches them by title and writes the
 * outcome back to the cache. Both routes end in finishItemLookup, which reads availability from
 * that same cache, so the writes must come first.
 */
#include "Classes/Model/AlbumMediaRepresentative.h"

#include "Classes/Model/NSString+Levenshtein.h"
#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDMediaCache.h"
#include "Classes/Model/VQDMediaCacheItemRequest.h"

namespace {

std::vector<std::shared_ptr<PeravoTrack>> tracksOf(const PeravoAlbum* album) {
    std::vector<std::shared_ptr<PeravoTrack>> tracks;
    if (!album || !album->tracks()) return tracks;
    // Entries that are not a PeravoTrack are skipped, so callers need no null check on a track.
    for (std::size_t i = 0; i < album->tracks()->count(); ++i)
        if (auto track = std::dynamic_pointer_cast<PeravoTrack>(album->tracks()->objectAtIndex(i))) tracks.push_back(track);
    return tracks;
}

} // namespace

AlbumMediaRepresentative::AlbumMediaRepresentative(std::shared_ptr<PeravoAlbum> album, std::shared_ptr<VQDMediaCache> cache)
    : MediaRepresentative(std::move(album), std::move(cache)) {}

std::shared_ptr<PeravoAlbum> AlbumMediaRepresentative::album() const { return std::dynamic_pointer_cast<PeravoAlbum>(item_); }

void AlbumMediaRepresentative::doItemLookup() {
    setState(kStateLookingUp);
    auto shown = album();
    bool allKnown = true;
    for (const auto& track : tracksOf(shown.get())) {
        const auto uuid = cache_->existingItemUUIDForTrackId(track->trackId());
        // A stored 0 is treated like no entry, and one such track sends the whole album to a
        // request.
        if (!uuid || *uuid == 0) {
            allKnown = false;
            break;
        }
    }
    if (allKnown) {
        mediaItems_ =
            shown && shown->tracks() ? cache_->mediaItemsFromPeravoList(*shown->tracks()) : platform::MediaLibrary::Items{};
        // No request is sent on this route, so no completion would move the state on to 3.
        scheduleFinish();
        return;
    }
    // shown is not null here: a null album has no tracks, which leaves allKnown true and returns
    // above.
    std::vector<std::string> names;
    if (shown->artistName()) names.push_back(*shown->artistName());
    submit(VQDMediaCacheItemRequest::cacheRequestItemsForArtists(std::move(names), shown->name(), std::nullopt));
}

void AlbumMediaRepresentative::mediaCacheRequestDidComplete(const std::shared_ptr<VQDMediaCacheRequest>& request) {
    if (auto found = std::dynamic_pointer_cast<VQDMediaCacheItemRequest>(request)) {
        platform::MediaLibrary::Items matched;
        for (const auto& track : tracksOf(album().get())) {
            bool any = false;
            for (const auto& song : found->items()) {
                // Song "Hallo" against track "Hello" has distance 1 over length 5, so 0.8 passes
                // 0.55; every passing song is kept, not just the closest.
                const double accuracy = levenshteinAccuracyToString(song->title, track->title().value_or(""));
                if (accuracy < kTitleAccuracyThreshold) continue;
                if (track->trackId()) cache_->setItemUUID(song->persistentID, *track->trackId());
                matched.push_back(song);
                any = true;
            }
            if (!any) cache_->setItemUUIDDoesNotExistForTrackId(track->trackId());
        }
        mediaItems_ = std::move(matched);
    }
    MediaRepresentative::mediaCacheRequestDidComplete(request);
}

bool AlbumMediaRepresentative::anyTrackOnDevice() const {
    for (const auto& track : tracksOf(album().get()))
        if (cache_->itemUUIDForTrackId(track->trackId())) return true;
    return false;
}

void AlbumMediaRepresentative::finishItemLookup() {
    // The flags are set before setState because that call notifies the delegate, which may read
    // them.
    hasPod_ = anyTrackOnDevice();
    hasPreview_ = false;
    setState(kStateFinished);
}

bool AlbumMediaRepresentative::hasAlbumItemsOnDisk() const {
    if (!album() || state() != kStateFinished) return false;
    return anyTrackOnDevice();
}
