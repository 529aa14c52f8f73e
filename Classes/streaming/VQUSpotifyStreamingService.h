#pragma once

#include "Classes/streaming/VQUStreamingService.h"

// The own-account streaming service as far as the manager needs it: offered by the session
// document, named "spotify" towards the server, and disconnected by signing its account out.
// Of its connect flow only the silent sign-in with a link the account server kept is here; any
// other connect completes with false. Main thread.
class VQUSpotifyStreamingService : public VQUStreamingService {
public:
    static constexpr const char* kEnabledDefaultsKey = "spotify_integration_enabled";
    // The silent sign-in's options.
    static constexpr const char* credentialsConnectOptionKey = "credentialsConnectOption";
    static constexpr const char* credentialExpirationConnectOptionKey = "credentialExpirationConnectOptionKey";
    static constexpr const char* usernameConnectOptionKey = "usernameConnectOptionKey";
    static constexpr const char* displayNameConnectOptionKey = "displayNameConnectOptionKey";

    static std::shared_ptr<VQUSpotifyStreamingService> sharedInstance();
    // Installs the service handed out from now on (the streaming client's own, or a test's).
    static void setSharedInstance(std::shared_ptr<VQUSpotifyStreamingService> service);
    static void resetForTesting();

    bool isAvailable() const override;
    VQUStreamingServiceType serviceType() const override { return VQUStreamingServiceType::spotify; }
    std::string typeString() const override;
    std::string displayName() const override { return "Spotify"; }
    // With both skip options on, signs in with the stored link the options carry.
    void connectWithOptions(const platform::Dictionary& options, Completion completion) override;
    void disconnectWithCompletionHandler(Completion completion) override;

protected:
    std::string trackNotAvailableMessage() const override;
};
