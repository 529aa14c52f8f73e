/*
 * Requests songs by the artist's name and treats a non-empty answer as playable from the device.
 */
#include "Classes/Model/ArtistMediaRepresentative.h"

#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/VQDMediaCacheItemRequest.h"

ArtistMediaRepresentative::ArtistMediaRepresentative(std::shared_ptr<PeravoArtist> artist, std::shared_ptr<VQDMediaCache> cache)
    : MediaRepresentative(std::move(artist), std::move(cache)) {}

std::shared_ptr<PeravoArtist> ArtistMediaRepresentative::artist() const { return std::dynamic_pointer_cast<PeravoArtist>(item_); }

void ArtistMediaRepresentative::doItemLookup() {
    setState(kStateLookingUp);
    std::vector<std::string> names;
    // An artist without a name still submits a request, with an empty name list, so the lookup
    // ends through the same completion.
    if (auto shown = artist(); shown && shown->name()) names.push_back(*shown->name());
    submit(VQDMediaCacheItemRequest::cacheRequestItemsForArtists(std::move(names), std::nullopt, std::nullopt));
}

void ArtistMediaRepresentative::mediaCacheRequestDidComplete(const std::shared_ptr<VQDMediaCacheRequest>& request) {
    if (auto found = std::dynamic_pointer_cast<VQDMediaCacheItemRequest>(request)) {
        mediaItems_ = found->items();
        // Set before the base call below, which may finish the lookup and notify the delegate.
        hasPod_ = !mediaItems_.empty();
    }
    MediaRepresentative::mediaCacheRequestDidComplete(request);
}
