#include "Classes/streaming/VQUSpotifyStreamingService.h"

#include "Classes/account/VQSpotifyAccountManager.h"
#include "Classes/app/VQSession.h"
#include "Classes/ui/VQULocalizedString.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "platform/foundation/UserDefaults.h"

namespace {
std::shared_ptr<VQUSpotifyStreamingService>& spotifyStreamingServiceSlot() {
    static std::shared_ptr<VQUSpotifyStreamingService> slot;
    return slot;
}
} // namespace

std::shared_ptr<VQUSpotifyStreamingService> VQUSpotifyStreamingService::sharedInstance() {
    auto& slot = spotifyStreamingServiceSlot();
    if (!slot) slot = std::make_shared<VQUSpotifyStreamingService>();
    return slot;
}

void VQUSpotifyStreamingService::setSharedInstance(std::shared_ptr<VQUSpotifyStreamingService> service) {
    spotifyStreamingServiceSlot() = std::move(service);
}

void VQUSpotifyStreamingService::resetForTesting() { spotifyStreamingServiceSlot().reset(); }

bool VQUSpotifyStreamingService::isAvailable() const {
    return platform::UserDefaults::standardUserDefaults().boolForKey(kEnabledDefaultsKey);
}

std::string VQUSpotifyStreamingService::typeString() const {
    return VQDPlayerCoordinator::playerTypeStringFromPlayerType(VQDPlayerServiceTypeSpotify).value_or("");
}

void VQUSpotifyStreamingService::disconnectWithCompletionHandler(Completion completion) {
    if (auto account = VQSession::sharedInstance()->spotifyAccountManager()) account->logout();
    if (completion) completion(true);
}

std::string VQUSpotifyStreamingService::trackNotAvailableMessage() const {
    return VQULocalizedString::spotifyAddToPlaylistTrackNotAvailableOnSpotifyMessage();
}
