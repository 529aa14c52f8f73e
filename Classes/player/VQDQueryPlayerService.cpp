/*
 * Ties the query service type to one shared player: each service object builds its own menu entry
 * when constructed, but all of them hand out the same player instance.
 */
#include "Classes/player/VQDQueryPlayerService.h"

#include "Classes/player/VQDAudioQueryPlayer.h"

VQDQueryPlayerService::VQDQueryPlayerService()
    : menuItemConfig_(VQDAudioPlayerPopupMenuItemConfig::initWithMenuImages(VQDPlayerServiceTypeQuery, "", std::nullopt,
                                                                            std::nullopt, true)) {}

std::int64_t VQDQueryPlayerService::playerType() const { return VQDPlayerServiceTypeQuery; }

std::shared_ptr<VQDAudioPlayer> VQDQueryPlayerService::player() const { return VQDAudioQueryPlayer::sharedInstance(); }
