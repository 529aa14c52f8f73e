/*
 * Answers the playlist getters from one shared summary, giving none or zero when there is no
 * summary.
 */
#include "PlayerSDK/VQDSpotifyPlayerPlaylist.h"

#include "PlayerSDK/VQDSpotifyPlayer.h"

std::optional<std::string> VQDSpotifyPlayerPlaylist::name() const { return summary_ ? summary_->name : std::nullopt; }

std::int64_t VQDSpotifyPlayerPlaylist::itemCount() const { return summary_ ? summary_->trackCount : 0; }

std::optional<std::string> VQDSpotifyPlayerPlaylist::artworkURLString() const {
    if (!summary_) return std::nullopt;
    auto image = VQDSpotifyPlayer::spotifyImageForSize(summary_->images, VQDSpotifyPlayer::kArtworkPoints);
    return image ? image->url : std::nullopt;
}

std::optional<std::string> VQDSpotifyPlayerPlaylist::uriString() const { return summary_ ? summary_->uri : std::nullopt; }

std::optional<std::string> VQDSpotifyPlayerPlaylist::ownerID() const {
    static const std::string user = "spotify:user:";
    static const std::string playlist = ":playlist:";
    const auto uri = uriString();
    if (!uri) return std::nullopt;
    const auto userAt = uri->find(user);
    const auto playlistAt = uri->find(playlist);
    // The second marker may not begin before the first one ends, or the length passed to substr
    // would wrap around. With owner abc and code 42 the owner starts at 13, the second marker at
    // 16, and the result is "abc 42".
    if (userAt == std::string::npos || playlistAt == std::string::npos || playlistAt < userAt + user.size()) return std::nullopt;
    const auto ownerStart = userAt + user.size();
    return uri->substr(ownerStart, playlistAt - ownerStart) + " " + uri->substr(playlistAt + playlist.size());
}
