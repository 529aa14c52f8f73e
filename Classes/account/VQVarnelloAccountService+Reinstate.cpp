/*
 * Hands the services listed by the last fresh sign-in to the functions in VQAccountHooks, so that
 * each is connected again here. loginFinished leaves the list and the preferred music source on
 * the service; this method takes the list, works out one player type and walks the records in
 * order. That player becomes the default either when a streaming connection reports success or, if
 * none was started, at the end of the walk. Hooks are optional, so each is tested before it is
 * called.
 */
#include "Classes/account/VQAccountHooks.h"
#include "Classes/account/VQVarnelloAccountService.h"
#include "Classes/analytics/VQInAppAnalytics.h"
#include "platform/foundation/UserDefaults.h"

namespace {

// The preview stream plays when no player matches the source.
constexpr int kPreviewPlayerType = 1;

// The streaming services' option keys, by value: the services live above the accounts.
platform::Dictionary commonOptions(bool autoAdd) {
    return {{"AutoAddToPlaylistAfterSuccessfulConnectionOptionKey", platform::Value(autoAdd)},
            {"SkipAddToPlaylistScreenConnectOptionKey", platform::Value(true)},
            {"postConnectPopupConnectOptionKey", platform::Value(true)}};
}

} // namespace

void VQVarnelloAccountService::reinstateConnectedServices(bool includeStreaming) {
    sequence_.checkCalledOnValidSequence();
    auto& hooks = VQAccountHooks::current();
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    // Taking the list empties the member, so a second call without a new sign-in ends in the
    // branch below.
    const auto records = takeConnectedServiceToReinstate();
    if (records.empty()) {
        defaults.setObject(platform::Value("None"), inAppAnalyticsCustomDimension3);
        return;
    }
    // An absent source is looked up as an empty string. Without a lookup hook, or without a match,
    // the player type becomes 1.
    std::optional<int> matched =
        hooks.playerTypeFromString ? hooks.playerTypeFromString(preferredMusicSource_.value_or("")) : std::nullopt;
    const int playerType = matched.value_or(kPreviewPlayerType);
    const auto setDefaultPlayer = [playerType] {
        if (auto& set = VQAccountHooks::current().setDefaultPlayer) set(playerType);
    };
    // Holds the player type by value and looks the hook up only when it runs, so a connection may
    // report back after this method has returned.
    const auto connected = [setDefaultPlayer](bool success) {
        if (success) setDefaultPlayer();
    };
    const auto reload = [] {
        if (auto& reload = VQAccountHooks::current().reloadSettings) reload();
    };
    bool streamingStarted = false;
    for (const auto& record : records) {
        if (auto spotify = std::dynamic_pointer_cast<VQUserSpotifyConnectedServiceRecord>(record)) {
            if (!includeStreaming) continue;
            // With the streaming integration off nothing after it is reinstated either.
            if (!defaults.boolForKey(kSpotifyIntegrationEnabledKey)) return;
            // A complete credential connects directly, and an old token without a credential asks
            // the user first. Anything else starts the connect task: a credential without a
            // display name fails here and also fails the next test.
            if (spotify->credential && spotify->spotifyId && spotify->displayName) {
                platform::Dictionary options = commonOptions(spotify->autoAddToPlaylist);
                options["credentialsConnectOption"] = platform::Value(*spotify->credential);
                options["credentialExpirationConnectOptionKey"] = platform::Value(spotify->credentialExpiration);
                options["usernameConnectOptionKey"] = platform::Value(*spotify->spotifyId);
                options["displayNameConnectOptionKey"] = platform::Value(*spotify->displayName);
                if (hooks.connectStreamingService) hooks.connectStreamingService(1, options, connected);
                streamingStarted = true;
            } else if (spotify->accessTokenForOriginalSpotifySDK && !spotify->credential) {
                spotifyServiceRecord_ = spotify;
                if (hooks.showStreamingReconnectAlert)
                    hooks.showStreamingReconnectAlert([](bool reconnect) {
                        if (auto& start = VQAccountHooks::current().startStreamingConnectTask; reconnect && start) start();
                    });
            } else if (hooks.startStreamingConnectTask) {
                hooks.startStreamingConnectTask();
            }
        } else if (std::dynamic_pointer_cast<VQUserFacebookConnectedServiceRecord>(record) ||
                   std::dynamic_pointer_cast<VQUserTwitterConnectedServiceRecord>(record)) {
            if (hooks.authorizeSocial)
                hooks.authorizeSocial(*record, reload);
            else
                reload();
        } else if (auto music = std::dynamic_pointer_cast<VQUserAppleMusicConnectedServiceRecord>(record)) {
            if (!includeStreaming) continue;
            if (hooks.connectStreamingService)
                hooks.connectStreamingService(2, commonOptions(music->autoAddToPlaylist), connected);
            streamingStarted = true;
        }
    }
    // With social links alone the flag is still false and the player is set at once.
    if (!streamingStarted) setDefaultPlayer();
}
