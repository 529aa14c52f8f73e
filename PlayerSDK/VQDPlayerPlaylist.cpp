/*
 * Forwards the load to the service for its player type, handing over itself and the completion.
 */
#include "PlayerSDK/VQDPlayerPlaylist.h"

#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "PlayerSDK/VQDPlayerService.h"

void VQDPlayerPlaylist::loadItems(LoadCompletion completion) const {
    VQDPlayerCoordinator::sharedInstance()->playerServiceOfType(playerType_)->loadPlaylistItems(*this, std::move(completion));
}
