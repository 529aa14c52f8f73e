/*
 * Adapts a streaming track to what the players and the lock screen read. The track pointer may be
 * null, so the lookups test it first and answer empty or none. nowPlayingInfo answers in two
 * steps: text and numbers at once, then the same dictionary again after the cover request ends.
 */
#include "PlayerSDK/VQDSpotifyTrack.h"

#include "Classes/net/VQFImageManager.h"
#include "PlayerSDK/VQDSpotifyPlayer.h"

std::shared_ptr<const VQDSpotifyTrack> VQDSpotifyTrack::of(const VQDPlayerItem& item) {
    // An item holding some other kind of player object fails the cast and gives null too.
    if (auto object = std::get_if<std::shared_ptr<VQDPlayerObject>>(&item))
        return std::dynamic_pointer_cast<const VQDSpotifyTrack>(*object);
    return nullptr;
}

std::string VQDSpotifyTrack::loggingID() const { return track_ && track_->playableURI ? *track_->playableURI : std::string(); }

std::optional<std::string> VQDSpotifyTrack::reverseLookupID() const {
    if (!track_ || !track_->playableURI) return std::nullopt;
    return track_->playableURI;
}

std::optional<VQDNowPlayingDictionary> VQDSpotifyTrack::nowPlayingInfo(VQDNowPlayingInfo::Completion completion) const {
    if (!track_) return std::nullopt;
    const auto& track = *track_;
    VQDNowPlayingDictionary info{
        {VQDNowPlayingPropertyTitle, track.name.value_or("")},
        {VQDNowPlayingPropertyAlbumTitle, track.album ? track.album->name.value_or("") : std::string()},
        {platform::kMediaItemPropertyAlbumTrackNumber, track.trackNumber},
        {platform::kMediaItemPropertyDiscNumber, track.discNumber},
        {platform::kMediaItemPropertyIsExplicit, std::int64_t{track.isExplicit ? 1 : 0}},
        {platform::kMediaItemPropertyPlaybackDuration, track.duration},
    };
    if (track.artists) {
        std::string names;
        for (const auto& artist : *track.artists) {
            // The separator depends on the text so far, not on the position: "A" and "B" give "A,
            // B", while an unnamed first artist followed by "B" gives just "B".
            if (!names.empty()) names += ", ";
            names += artist.name.value_or("");
        }
        info[VQDNowPlayingPropertyArtist] = names;
    }
    if (!completion || !track.album) return info;
    const auto cover = VQDSpotifyPlayer::spotifyImageForSize(track.album->images, VQDSpotifyPlayer::kArtworkPoints);
    if (!cover || !cover->url) return info;
    // The callback holds its own copy of the dictionary and not this object, so the track wrapper
    // may be gone by then. A failed image load still calls the completion, without artwork.
    VQFImageManager::instance()->addRequestForURL(
        *cover->url,
        VQFImageManager::Callback([info, completion](std::shared_ptr<const platform::Image> image,
                                                     const std::optional<platform::Error>& error, const std::string&, bool) {
            auto completed = info;
            if (image && !error) completed[VQDNowPlayingPropertyArtwork] = std::make_shared<const VQDNowPlayingArtwork>(image);
            completion(completed);
        }));
    return info;
}
