#include "PlayerSDK/VQDYouTubePlayerService.h"

#include "Classes/ui/UIColor+VQF.h"
#include "PlayerSDK/VQDYouTubePlayer.h"
#include "platform/foundation/UserDefaults.h"

namespace {
VQDYouTubePlayerService::VideoControlsViewMaker& videoControlsViewMaker() {
    static VQDYouTubePlayerService::VideoControlsViewMaker maker;
    return maker;
}
} // namespace

void VQDYouTubePlayerService::setVideoControlsViewMaker(VideoControlsViewMaker maker) {
    videoControlsViewMaker() = std::move(maker);
}

VQDYouTubePlayerService::VQDYouTubePlayerService()
    : menuItemConfig_(VQDAudioPlayerPopupMenuItemConfig::initWithMenuImages(VQDPlayerServiceTypeYouTube, "YouTube",
                                                                            "ic_btn_stream_service_drop_down_youtube",
                                                                            "ic_btn_stream_service_youtube", false)) {
    // Video playback shows the video site's red, not the base orange.
    setProgressColor(vqf_colorFromHexString("d82631"));
}

std::shared_ptr<VQDAudioPlayer> VQDYouTubePlayerService::player() const { return VQDYouTubePlayer::sharedInstance(); }

std::shared_ptr<VQDPlayerUIControlsView> VQDYouTubePlayerService::controlsViewForItemAtIndex(std::int64_t index) const {
    const auto& maker = videoControlsViewMaker();
    return maker ? maker(index) : nullptr;
}

bool VQDYouTubePlayerService::serviceEnabled() const {
    return platform::UserDefaults::standardUserDefaults().boolForKey("youtube_enabled");
}
