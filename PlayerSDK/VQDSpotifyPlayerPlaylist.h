#pragma once

#include "Classes/Model/VQDPlayerServiceType.h"
#include "PlayerSDK/VQDPlayerPlaylist.h"
#include "library/StreamingClient/StreamingObjects.h"

#include <memory>

// One of the streaming service's playlists as the playlist screens and cards show it; its
// identifier is the client's playlist summary.
class VQDSpotifyPlayerPlaylist : public VQDPlayerPlaylist {
public:
    explicit VQDSpotifyPlayerPlaylist(std::shared_ptr<const StreamingPlaylistSummary> summary)
        : VQDPlayerPlaylist(summary, VQDPlayerServiceTypeSpotify), summary_(std::move(summary)) {}

    const std::shared_ptr<const StreamingPlaylistSummary>& summary() const { return summary_; }

    std::optional<std::string> name() const override;
    std::int64_t itemCount() const override;
    // The image for 60 points.
    std::optional<std::string> artworkURLString() const override;
    std::optional<std::string> uriString() const override;
    // The owner and the playlist code of "spotify:user:OWNER:playlist:CODE", joined by a space.
    std::optional<std::string> ownerID() const override;

private:
    std::shared_ptr<const StreamingPlaylistSummary> summary_;
};
