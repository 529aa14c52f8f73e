#pragma once

#include "PlayerSDK/VQDPlayerPlaylist.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/media/MediaPlaylist.h"

#include <memory>
#include <optional>

namespace platform {
class Image;
}

// A playlist of the device library. Its artwork and count are worked out on first read and kept
// for its lifetime, even when the library changes. Main thread.
class VQDMusicAssetPlayerPlaylist : public VQDPlayerPlaylist {
public:
    static constexpr double kArtworkSide = 200;

    // The identifier is the library's playlist, or another object (which has no songs).
    VQDMusicAssetPlayerPlaylist(std::shared_ptr<const void> identifier, std::int64_t playerType,
                                std::shared_ptr<const platform::MediaPlaylist> mediaPlaylist);
    static std::shared_ptr<VQDMusicAssetPlayerPlaylist>
    initWithMediaPlaylist(std::shared_ptr<const platform::MediaPlaylist> playlist);

    const std::shared_ptr<const platform::MediaPlaylist>& mediaPlaylist() const { return mediaPlaylist_; }
    std::optional<std::string> name() const override;
    // The first song's artwork at 200 by 200 points; none when that song has none.
    std::shared_ptr<const platform::Image> artworkImage() const;
    // The number of queue entries the playlist gives.
    std::int64_t itemCount() const override;

private:
    std::shared_ptr<const platform::MediaPlaylist> mediaPlaylist_;
    mutable std::optional<std::shared_ptr<const platform::Image>> artworkImage_;
    mutable std::optional<std::int64_t> itemCount_;
    platform::SequenceChecker sequence_;
};
