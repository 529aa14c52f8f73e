#pragma once

#include "PlayerSDK/VQDPlayerService.h"
#include "PlayerSDK/VQDSpotifyPlayer.h"
#include "library/StreamingClient/StreamingObjects.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class StreamingWebAPI;

// The streaming service's back end (player type 5): usable while the account is premium, its one
// player, and the user's playlists and their tracks from the service's Web API, each request with
// a token fresh from the account. Nothing is cached. Main thread.
class VQDSpotifyPlayerService : public VQDPlayerService, public std::enable_shared_from_this<VQDSpotifyPlayerService> {
public:
    using FullPlaylist = platform::Result<std::shared_ptr<const StreamingFullPlaylist>>;
    using FullPlaylistCompletion = std::function<void(FullPlaylist)>;
    // More pages than this are not asked for: a playlist stops at ten thousand tracks.
    static constexpr int kMaximumTrackPages = 100;
    // Pages handed out that a next-page request is taken for.
    static constexpr std::size_t kRememberedPages = 16;

    VQDSpotifyPlayerService();

    std::int64_t playerType() const override { return VQDPlayerServiceTypeSpotify; }
    std::string playerTypeString() const override { return "spotify"; }
    std::string displayName() const override { return "Spotify"; }
    // The account's premium state at every read; a written value is kept but not read.
    bool serviceEnabled() const override;
    const VQDAudioPlayerPopupMenuItemConfigPtr& menuItemConfig() const override { return menuItemConfig_; }
    std::shared_ptr<VQDAudioPlayer> player() const override;

    // The first page; on failure an alert and (none, none, 0).
    void loadPlaylists(std::int64_t limit, PlaylistsCompletion completion) override;
    // The page after one this service handed out; anything else completes with none at once.
    void loadMorePlaylists(Collection collection, MorePlaylistsCompletion completion) override;
    // Every playable track, paged through; on any failure an alert, nothing and the failure.
    void loadPlaylistItems(const VQDPlayerPlaylist& playlist, VQDPlaylist::LoadCompletion completion) override;
    // The playlist of the URI, or none.
    void loadPlaylistWithURI(const std::string& uri, PlaylistCompletion completion) override;

    // The full playlist of a URI (its first page of tracks), or why it could not be fetched.
    void loadPlaylistTracks(const std::string& uri, FullPlaylistCompletion completion);
    // The queue items of a loaded playlist: the rest of its pages, then its playable tracks.
    void playlistTracksLoaded(FullPlaylist playlist, VQDPlaylist::LoadCompletion completion);

    static void showAlert(const std::string& message);

private:
    struct Paging;
    static void withSession(std::function<void(std::optional<VQDSpotifyPlayer::Session>)> then);
    static StreamingWebAPI webAPI();
    void continuePaging(std::shared_ptr<Paging> paging);
    static void finishPaging(const Paging& paging);
    VQDPlayerService::Playlists wrap(const StreamingPlaylistPage& page);
    bool handedOut(const void* page) const;

    VQDAudioPlayerPopupMenuItemConfigPtr menuItemConfig_;
    std::vector<std::weak_ptr<const StreamingPlaylistPage>> pages_;
};
