/*
 * Looks the video player up through the coordinator on each call, so nothing is cached here.
 */
#include "PlayerSDK/VQDVideoPlayerViewProvider.h"

#include "PlayerSDK/VQDAudioPlayer.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "PlayerSDK/VQDPlayerService.h"

std::shared_ptr<platform::View> VQDVideoPlayerViewProvider::videoServicePlayerView() {
    auto service = VQDPlayerCoordinator::sharedInstance()->playerServiceOfType(VQDPlayerServiceTypeYouTube);
    // VQDAudioPlayer does not declare this interface, so only a dynamic cast can reach it.
    auto provider = service ? std::dynamic_pointer_cast<VQDVideoPlayerViewProvider>(service->player()) : nullptr;
    return provider ? provider->videoHostView() : nullptr;
}
