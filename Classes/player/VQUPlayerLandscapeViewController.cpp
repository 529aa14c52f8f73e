/*
 * Gives the landscape player's child screens their links to the screens around them, plus shared
 * pausing and tap logging. The links are looked up on each call through the parent, so they yield
 * null or do nothing once the child is detached.
 */
#include "Classes/player/VQUPlayerLandscapeViewController.h"

#include "Classes/player/VQUPlayerFullScreenLandscapeViewController.h"
#include "Classes/playerscreens/fullscreen/VQUPlayerFullScreenViewController.h"
#include "PlayerSDK/VQDAudioPlayer.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "PlayerSDK/VQDPlayerEventLog.h"
#include "PlayerSDK/VQDPlaylistItem.h"

// Two steps up: the child's parent is the landscape container, and the portrait player is what
// presents that container. The cast gives null if some other screen does.
std::shared_ptr<VQUPlayerFullScreenViewController> VQUPlayerLandscapeViewController::portraitPlayer() const {
    auto parent = parentViewController();
    return parent ? std::dynamic_pointer_cast<VQUPlayerFullScreenViewController>(parent->presentingViewController()) : nullptr;
}

void VQUPlayerLandscapeViewController::dismissLandscapePlayer() {
    if (auto parent = std::dynamic_pointer_cast<VQUPlayerFullScreenLandscapeViewController>(parentViewController()))
        parent->dismissIfPresented();
}

void VQUPlayerLandscapeViewController::pauseActivePlayerFromTap() {
    mainSequence_.checkCalledOnValidSequence();
    if (const auto& player = VQDPlayerCoordinator::sharedInstance()->activePlayer()) player->pause(nullptr);
    logLandscapePlayerTap("pause");
}

// Static, so the container can log its own taps too. A missing item, track, track id or delegate
// leaves an empty string and the event is still sent.
void VQUPlayerLandscapeViewController::logLandscapePlayerTap(const std::string& element) {
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    std::string trackId;
    if (auto item = coordinator->nowPlayingItem())
        if (auto track = VQDPlayerItemTrack(item->item())) trackId = track->trackId().value_or("");
    auto delegate = coordinator->delegate();
    const std::string screen = delegate ? delegate->screenNameForLogging().value_or("") : "";
    VQDPlayerEventLog::logPlayerUIEvent({trackId, screen, screen, "landscapePlayer", element, "tap", "", ""});
}
