#pragma once

#include "platform/foundation/Error.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace platform {

// The subscription music service's side of the system: the user's permission for the
// application to use it, and what the user's account can do there. Handlers run on the main
// queue. The user's answer to the request is kept under the data root for later runs. The test
// control sets the permission, the answer to the request and the capabilities;
// the system's subscription sheet subscribes the account. Safe to use from any thread.
class CloudServiceController {
public:
    enum class AuthorizationStatus : int { NotDetermined = 0, Denied = 1, Restricted = 2, Authorized = 3 };
    enum Capability : std::uint64_t {
        CapabilityMusicCatalogPlayback = 1,
        CapabilityMusicCatalogSubscriptionEligible = 2,
        CapabilityAddToCloudMusicLibrary = 256,
    };
    using CapabilitiesHandler = std::function<void(std::uint64_t capabilities, std::optional<Error> error)>;

    static AuthorizationStatus authorizationStatus();
    // Asks the user once; a decided permission is answered as it is.
    static void requestAuthorization(std::function<void(AuthorizationStatus)> handler);
    void requestCapabilitiesWithCompletionHandler(CapabilitiesHandler handler);

    static void setAuthorizationStatus(AuthorizationStatus status);
    static void setAuthorizationRequestAnswer(bool grant);
    static void setCapabilities(std::uint64_t capabilities);
    // The user took the subscription: the account plays the catalogue and keeps a cloud library,
    // and is no longer offered one.
    static void subscribe();
    // Whether the account may take a subscription now.
    static bool isSubscriptionOffered();
    static int authorizationRequestCount();
    static void resetForTesting();
};

} // namespace platform
