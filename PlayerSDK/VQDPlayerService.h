#pragma once

#include "PlayerSDK/VQDAudioPlayerPopupMenuItemConfig.h"
#include "PlayerSDK/VQDPlaylist.h"
#include "platform/ui/Color.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class VQDAudioPlayer;
class VQDMediaContainer;
class VQDPeravoLyricsAligner;
class VQDPlayerPlaylist;
class VQDPlayerUIControlsView;

// One playback back end: its name, its one shared player, whether it may be offered, its menu
// entry, the controls view of a queue entry, the lyrics aligner of a track and, where the back
// end has them, its playlists. One instance per service, handed out by the coordinator's
// registry. Main thread.
class VQDPlayerService {
public:
    using Playlists = std::vector<std::shared_ptr<VQDPlaylist>>;
    using Collection = std::shared_ptr<const void>;
    using PlaylistsCompletion =
        std::function<void(Collection collection, std::optional<Playlists> playlists, std::optional<std::int64_t> total)>;
    using MorePlaylistsCompletion = std::function<void(Collection collection, std::optional<Playlists> playlists)>;
    using PlaylistCompletion = std::function<void(std::shared_ptr<VQDPlayerPlaylist> playlist)>;

    // The generic compact controls view of a queue entry, and the player lyrics aligner: their
    // screens install the makers; until then the service offers none.
    using ControlsViewMaker =
        std::function<std::shared_ptr<VQDPlayerUIControlsView>(std::int64_t playerType, std::int64_t index)>;
    using LyricsAlignerMaker = std::function<std::shared_ptr<VQDPeravoLyricsAligner>(const std::shared_ptr<VQDMediaContainer>&)>;
    static void setGenericControlsViewMaker(ControlsViewMaker maker);
    static void setPlayerLyricsAlignerMaker(LyricsAlignerMaker maker);
    static void resetForTesting();

    VQDPlayerService();
    virtual ~VQDPlayerService() = default;
    VQDPlayerService(const VQDPlayerService&) = delete;
    VQDPlayerService& operator=(const VQDPlayerService&) = delete;

    virtual std::int64_t playerType() const;
    virtual std::string playerTypeString() const { return {}; }
    virtual std::string displayName() const { return {}; }
    virtual bool serviceEnabled() const { return serviceEnabled_; }
    virtual void setServiceEnabled(bool enabled) { serviceEnabled_ = enabled; }
    virtual const VQDAudioPlayerPopupMenuItemConfigPtr& menuItemConfig() const;
    virtual platform::ColorPtr progressColor() const { return progressColor_; }
    virtual void setProgressColor(platform::ColorPtr color) { progressColor_ = std::move(color); }
    virtual std::shared_ptr<VQDPeravoLyricsAligner>
    lyricsAlignerForMediaContainer(const std::shared_ptr<VQDMediaContainer>& container) const;
    virtual std::shared_ptr<VQDAudioPlayer> player() const;
    virtual std::shared_ptr<VQDPlayerUIControlsView> controlsViewForItemAtIndex(std::int64_t index) const;
    virtual void loadPlaylists(std::int64_t limit, PlaylistsCompletion completion);
    virtual void loadMorePlaylists(Collection collection, MorePlaylistsCompletion completion);
    virtual void loadPlaylistItems(const VQDPlayerPlaylist& playlist, VQDPlaylist::LoadCompletion completion);
    // One playlist by its URI, for a service whose playlists have URIs; the base has none.
    virtual void loadPlaylistWithURI(const std::string& uri, PlaylistCompletion completion);

private:
    bool serviceEnabled_ = true;
    platform::ColorPtr progressColor_;
};
