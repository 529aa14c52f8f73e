/*
 * Describes the preview service to the player menu with a configuration built once in the
 * constructor, and hands out the shared stream player, so the service itself keeps no playback
 * state.
 */
#include "PlayerSDK/VQDStreamPlayerService.h"

#include "Classes/ui/VQULocalizedString.h"
#include "PlayerSDK/VQDAudioStreamPlayer.h"

VQDStreamPlayerService::VQDStreamPlayerService()
    : menuItemConfig_(VQDAudioPlayerPopupMenuItemConfig::initWithMenuImages(
          VQDPlayerServiceTypePreview, VQULocalizedString::songPageAlertPreviewTitleStringKey(),
          "ic_btn_stream_service_drop_down_preview", "ic_btn_stream_service_preview", false)) {}

std::int64_t VQDStreamPlayerService::playerType() const { return VQDPlayerServiceTypePreview; }

std::shared_ptr<VQDAudioPlayer> VQDStreamPlayerService::player() const { return VQDAudioStreamPlayer::sharedInstance(); }
