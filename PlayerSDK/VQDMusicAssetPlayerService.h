#pragma once

#include "PlayerSDK/VQDPlayerService.h"
#include "platform/foundation/SequenceChecker.h"

#include <memory>
#include <vector>

namespace platform {
class MediaLibrary;
struct MediaPlaylist;
} // namespace platform

// The device-library back end: songs of the device's music library, played by the system music
// player. Lists the library's playlists (asking for access when needed) and turns one into queue
// entries. Main thread: an authorisation answer is brought back to it.
class VQDMusicAssetPlayerService : public VQDPlayerService, public std::enable_shared_from_this<VQDMusicAssetPlayerService> {
public:
    // The system music player (the newer one from system 11.3 on): its own area installs it;
    // until then a player that plays nothing stands in.
    using PlayerMaker = std::function<std::shared_ptr<VQDAudioPlayer>(bool systemVersion11_3)>;
    static void setPlayerMaker(PlayerMaker maker);
    // The aligner of a song on the device, made by the recognition area's aligner.
    static void setLocalLyricsAlignerMaker(LyricsAlignerMaker maker);
    static std::shared_ptr<VQDMusicAssetPlayerService> sharedInstance();
    static void resetForTesting();

    VQDMusicAssetPlayerService();

    std::int64_t playerType() const override;
    std::string playerTypeString() const override { return "library"; }
    std::string displayName() const override { return {}; }
    const VQDAudioPlayerPopupMenuItemConfigPtr& menuItemConfig() const override { return menuItemConfig_; }
    std::shared_ptr<VQDAudioPlayer> player() const override;
    std::shared_ptr<VQDPeravoLyricsAligner>
    lyricsAlignerForMediaContainer(const std::shared_ptr<VQDMediaContainer>& container) const override;
    // The limit is not applied; the library has no further pages.
    void loadPlaylists(std::int64_t limit, PlaylistsCompletion completion) override;
    void loadMorePlaylists(Collection collection, MorePlaylistsCompletion completion) override;
    void loadPlaylistItems(const VQDPlayerPlaylist& playlist, VQDPlaylist::LoadCompletion completion) override;

    // The queue entries of a library playlist: its audio songs the player can play, while the
    // service is enabled.
    VQDPlaylist::Items playlistItemsOf(const platform::MediaPlaylist& playlist) const;

private:
    std::shared_ptr<platform::MediaLibrary> library() const;

    VQDAudioPlayerPopupMenuItemConfigPtr menuItemConfig_;
    platform::SequenceChecker sequence_;
};
