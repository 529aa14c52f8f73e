#pragma once

#include "Classes/streaming/VQUStreamingService.h"

// The subscription music service: offered by the session document, named "applemusic" towards
// the server; its local disconnection leaves the authorisation and tokens alone. Main thread.
class VQUAppleMusicStreamingService : public VQUStreamingService {
public:
    static constexpr const char* userDefaultAppleMusicEnabledKey = "AppleMusicEnabled";

    static std::shared_ptr<VQUAppleMusicStreamingService> sharedInstance();
    static void resetForTesting();

    bool isAvailable() const override;
    VQUStreamingServiceType serviceType() const override { return VQUStreamingServiceType::appleMusic; }
    std::string typeString() const override;
    std::string displayName() const override { return "Apple Music"; }
    void disconnectWithCompletionHandler(Completion completion) override;
};
