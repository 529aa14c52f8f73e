#include "PlayerSDK/VQDYouTubePlayerService.h"

#include "Classes/ui/UIColor+VQF.h"
#include "PlayerSDK/VQDPlayerUIYouTubeControlsView.h"
#include "PlayerSDK/VQDYouTubePlayer.h"
#include "platform/foundation/UserDefaults.h"

VQDYouTubePlayerService::VQDYouTubePlayerService()
    : menuItemConfig_(VQDAudioPlayerPopupMenuItemConfig::initWithMenuImages(VQDPlayerServiceTypeYouTube, "YouTube",
                                                                            "ic_btn_stream_service_drop_down_youtube",
                                                                            "ic_btn_stream_service_youtube", false)) {
    // Video playback shows the video site's red, not the base orange.
    setProgressColor(vqf_colorFromHexString("d82631"));
}

std::shared_ptr<VQDAudioPlayer> VQDYouTubePlayerService::player() const { return VQDYouTubePlayer::sharedInstance(); }

std::shared_ptr<VQDPlayerUIControlsView> VQDYouTubePlayerService::controlsViewForItemAtIndex(std::int64_t index) const {
    return VQDPlayerUIYouTubeControlsView::controlsViewForItemAtIndex(index);
}

bool VQDYouTubePlayerService::serviceEnabled() const {
    return platform::UserDefaults::standardUserDefaults().boolForKey("youtube_enabled");
}
