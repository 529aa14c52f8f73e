/*
 * Supplies the menu entry, colour, enabled state and player of the catalogue service. It holds no
 * player itself but asks for the shared one on each call.
 */
#include "PlayerSDK/VQDAppleMusicPlayerService.h"

#include "Classes/ui/UIColor+VQF.h"
#include "PlayerSDK/VQDAudioMusicAssetPlayer.h"
#include "platform/foundation/UserDefaults.h"

VQDAppleMusicPlayerService::VQDAppleMusicPlayerService()
    : menuItemConfig_(VQDAudioPlayerPopupMenuItemConfig::initWithMenuImages(VQDPlayerServiceTypeAppleMusic, "Apple Music",
                                                                            "ic_btn_stream_service_drop_down_apple-music",
                                                                            "ic_btn_stream_service_apple_music", false)) {
    setProgressColor(vqf_colorFromHexString("#ff2d55"));
}

std::int64_t VQDAppleMusicPlayerService::playerType() const { return VQDPlayerServiceTypeAppleMusic; }

// Read afresh on every call, so a changed connection shows at once: a stored 2 gives true, a
// stored 1 false.
bool VQDAppleMusicPlayerService::serviceEnabled() const {
    return platform::UserDefaults::standardUserDefaults().integerForKey(kStreamingServiceDefaultsKey) == kStreamingServiceType;
}

// The type and the version answer together form the cache key, so repeated calls get the same
// player.
std::shared_ptr<VQDAudioPlayer> VQDAppleMusicPlayerService::player() const {
    return VQDAudioMusicAssetPlayer::sharedPlayer(VQDPlayerServiceTypeAppleMusic,
                                                  VQDAudioMusicAssetPlayer::systemVersionAtLeast11_3());
}
