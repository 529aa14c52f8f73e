#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// What the accounts reach in the areas above them (streaming services, consent, the social
// sign-in manager); the launch installs them. Unset hooks do nothing.
struct VQAccountHooks {
    // Disconnects the active streaming service, without reporting it to the server.
    std::function<void()> disconnectActiveStreamingService;
    // The privacy-policy consent status: 1 refused, 2 accepted.
    std::function<void(int status)> setGdprPolicyConsentStatus;
    // Whether privacy-policy consent applies (registration sends the consent fields).
    std::function<bool()> isGDPREnabled;
    // The social sign-in manager: whether signed in for registration, its sign-in (the
    // completion gets an error or none, on any thread), and its profile ("VQSocialNetworkProfile..." keys).
    std::function<bool()> socialIsAuthorizedForRegistration;
    std::function<void(std::function<void(std::optional<platform::Error>)>)> socialAuthorizeForRegistration;
    std::function<platform::Dictionary()> socialProfile;

    // Reinstating connected services. The streaming-service types: 1 the music-streaming
    // service, 2 the subscription music service; options by the streaming services' option keys.
    std::function<void(int type, const platform::Dictionary& options, std::function<void(bool)> completion)>
        connectStreamingService;
    // The player type (1 to 6) a preferred music source names; none when no player matches.
    std::function<std::optional<int>(const std::string& source)> playerTypeFromString;
    std::function<void(int playerType)> setDefaultPlayer;
    // Re-links a social network from a stored record ("facebook", "twitter").
    std::function<void(const class VQUserConnectedServiceRecord& record, std::function<void()> completion)> authorizeSocial;
    // The streaming-service manager: its auto-add switch, and making a service type (1 the
    // music-streaming service) the active one, disconnecting another first; the completion
    // gets the manager's result.
    std::function<void(bool on)> setAutoAddToPlaylist;
    std::function<void(int type, std::function<void(bool)> completion)> makeStreamingServiceActive;
    // Starts the interactive streaming connection unless one is running.
    std::function<void()> startStreamingConnectTask;
    // Asks to reconnect a link made with the streaming service's older sign-in; the answer is
    // true for "reconnect".
    std::function<void(std::function<void(bool reconnect)>)> showStreamingReconnectAlert;
    // The settings screen, when it is in front, shows the links again.
    std::function<void()> reloadSettings;
    // The session's shared image cache (profile and cover pictures).
    std::function<std::shared_ptr<class VQDImageCache>()> imageCache;

    static VQAccountHooks& current();
    static void resetForTesting();
};
