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

void VQUSpotifyStreamingService::connectWithOptions(const platform::Dictionary& options, Completion completion) {
    const auto flag = [&](const char* key) {
        auto it = options.find(key);
        return it != options.end() && it->second.isBool() && it->second.boolValue();
    };
    const auto text = [&](const char* key) {
        auto it = options.find(key);
        return it != options.end() && it->second.isString() ? it->second.string() : std::string();
    };
    if (!flag(skipAddToPlaylistScreenConnectOptionKey) || !flag(skipPostConnectPopupConnectOptionKey))
        return VQUStreamingService::connectWithOptions(options, std::move(completion));
    auto expiration = options.find(credentialExpirationConnectOptionKey);
    VQSession::sharedInstance()->spotifyAccountManager()->private_spotifyLoginUsingCredentials(
        text(credentialsConnectOptionKey),
        expiration != options.end() && expiration->second.isNumber() ? expiration->second.doubleValue() : 0,
        text(usernameConnectOptionKey), text(displayNameConnectOptionKey),
        flag(autoAddToPlaylistAfterSuccessfulConnectionOptionKey), std::move(completion));
}

void VQUSpotifyStreamingService::disconnectWithCompletionHandler(Completion completion) {
    if (auto account = VQSession::sharedInstance()->spotifyAccountManager()) account->logout();
    if (completion) completion(true);
}

std::string VQUSpotifyStreamingService::trackNotAvailableMessage() const {
    return VQULocalizedString::spotifyAddToPlaylistTrackNotAvailableOnSpotifyMessage();
}
