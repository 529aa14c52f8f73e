#pragma once

#include "Classes/ads/CorvaneAdSettings.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SequenceChecker.h"

#include <functional>
#include <memory>
#include <string>

// Whether a zone may show ads: the switches of the last session document, kept in the user
// defaults under "adSettings" so they hold from the first moment of the next launch (ads on
// until a first document arrives). Made once, before the session document is asked for; main
// thread after that.
class AdvertisementManager {
public:
    static constexpr const char* kAdSettingsDefaultsKey = "adSettings";

    // Where the switches come from: the session's refresh notification, and its current global
    // switch and zone table. The shell installs it before the manager is made.
    struct SessionSource {
        std::string refreshedNotification;
        std::function<std::shared_ptr<CorvaneAdSettings>()> currentSwitches;
    };
    static void setSessionSource(SessionSource source);

    AdvertisementManager();
    ~AdvertisementManager();
    AdvertisementManager(const AdvertisementManager&) = delete;
    AdvertisementManager& operator=(const AdvertisementManager&) = delete;

    static std::shared_ptr<AdvertisementManager> sharedManager();
    static void resetForTesting();

    bool adsAreEnabled() const;
    bool adsAreEnabledForZone(const std::string& zone) const;
    // Takes the session's switches and stores them.
    void appSessionRefreshed();

    const std::shared_ptr<CorvaneAdSettings>& adSettings() const { return adSettings_; }
    void setAdSettings(std::shared_ptr<CorvaneAdSettings> settings) { adSettings_ = std::move(settings); }
    bool forceShowAdsDebugOnly() const { return forceShowAdsDebugOnly_; }
    void setForceShowAdsDebugOnly(bool force) { forceShowAdsDebugOnly_ = force; }

private:
    std::shared_ptr<CorvaneAdSettings> adSettings_;
    bool forceShowAdsDebugOnly_ = false;
    platform::ScopedObserver refreshObserver_;
    platform::SequenceChecker sequence_;
};
