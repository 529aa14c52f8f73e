#include "PlayerSDK/VQDYouTubePlayerService.h"

#include "PlayerSDK/VQDPlayerUIYouTubeControlsView.h"
#include "PlayerSDK/VQDYouTubePlayer.h"

VQDYouTubePlayerService::VQDYouTubePlayerService()
    : menuItemConfig_(VQDAudioPlayerPopupMenuItemConfig::initWithMenuImages(VQDPlayerServiceTypeYouTube, "YouTube",
                                                                            "ic_btn_stream_service_drop_down_youtube",
                                                                            "ic_btn_stream_service_youtube", false)) {}

std::shared_ptr<VQDAudioPlayer> VQDYouTubePlayerService::player() const { return VQDYouTubePlayer::sharedInstance(); }

std::shared_ptr<VQDPlayerUIControlsView> VQDYouTubePlayerService::controlsViewForItemAtIndex(std::int64_t index) const {
    return VQDPlayerUIYouTubeControlsView::controlsViewForItemAtIndex(index);
}
