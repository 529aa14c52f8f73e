#pragma once

#include "Classes/Model/VQDPlayerServiceType.h"
#include "PlayerSDK/VQDPlayerService.h"

#include <functional>

// The video site's back end: its one shared video player, offered while the session document
// enables the video site, and the mini player's face that hosts the video for a queue entry.
// A video's time is not the song's: it times no lyrics. Main thread only.
class VQDYouTubePlayerService : public VQDPlayerService {
public:
    // The face that hosts the video for a queue position: the player screens install its maker;
    // until then the service offers none.
    using VideoControlsViewMaker = std::function<std::shared_ptr<VQDPlayerUIControlsView>(std::int64_t index)>;
    static void setVideoControlsViewMaker(VideoControlsViewMaker maker);

    VQDYouTubePlayerService();

    std::int64_t playerType() const override { return VQDPlayerServiceTypeYouTube; }
    std::string playerTypeString() const override { return "youTube"; }
    std::string displayName() const override { return "YouTube"; }
    bool serviceEnabled() const override;
    const VQDAudioPlayerPopupMenuItemConfigPtr& menuItemConfig() const override { return menuItemConfig_; }
    std::shared_ptr<VQDAudioPlayer> player() const override;
    std::shared_ptr<VQDPeravoLyricsAligner>
    lyricsAlignerForMediaContainer(const std::shared_ptr<VQDMediaContainer>&) const override {
        return nullptr;
    }
    std::shared_ptr<VQDPlayerUIControlsView> controlsViewForItemAtIndex(std::int64_t index) const override;

private:
    VQDAudioPlayerPopupMenuItemConfigPtr menuItemConfig_;
};
