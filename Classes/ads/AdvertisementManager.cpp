/*
 * Decides whether ads may be shown, from switches that outlive a launch. The constructor restores
 * the archived switches, or turns ads on when none can be read, and subscribes to the session's
 * refresh notification. Each refresh asks the installed source for new switches, writes them to
 * the user defaults and then puts them in force. The source sits behind a mutex and has to be
 * installed before the manager is constructed, because the notification name is read only there.
 */
#include "Classes/ads/AdvertisementManager.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/foundation/UserDefaults.h"

#include <cstdlib>
#include <mutex>

namespace {

std::mutex& adSessionSourceMutex() {
    static std::mutex mutex;
    return mutex;
}

// Reached only with the mutex held. As a function-local static it exists from its first use,
// whatever the order of static initialisation.
AdvertisementManager::SessionSource& adSessionSource() {
    static AdvertisementManager::SessionSource source;
    return source;
}

// Hands out a copy, so the source's callback runs after the lock is released and may itself call
// setSessionSource without deadlocking.
AdvertisementManager::SessionSource currentAdSessionSource() {
    std::lock_guard lock(adSessionSourceMutex());
    return adSessionSource();
}

} // namespace

void AdvertisementManager::setSessionSource(SessionSource source) {
    std::lock_guard lock(adSessionSourceMutex());
    adSessionSource() = std::move(source);
}

AdvertisementManager::AdvertisementManager() {
    auto stored = platform::UserDefaults::standardUserDefaults().dataForKey(kAdSettingsDefaultsKey);
    // An archive that does not decode gives null, and the next line then falls back to ads on,
    // just as on a first launch.
    if (stored) adSettings_ = CorvaneAdSettings::unarchived(*stored);
    if (!adSettings_) adSettings_ = CorvaneAdSettings::initWithShowAds(true);
    // The cache breakers of ad fetches and logs are drawn from this generator.
    std::srand(static_cast<unsigned>(platform::Clock::current()->now().timeIntervalSince1970()));
    SessionSource source = currentAdSessionSource();
    if (!source.refreshedNotification.empty()) {
        auto& center = platform::NotificationCenter::defaultCenter();
        // The callback holds a bare this, so the observer is a member and its lifetime is tied to
        // the manager's.
        refreshObserver_ = platform::ScopedObserver(
            center, center.addObserver(source.refreshedNotification, nullptr,
                                       [this](const platform::Notification&) { appSessionRefreshed(); }));
    }
}

AdvertisementManager::~AdvertisementManager() = default;

std::shared_ptr<AdvertisementManager> AdvertisementManager::sharedManager() {
    return platform::SharedInstance<AdvertisementManager>::get();
}

void AdvertisementManager::resetForTesting() { platform::SharedInstance<AdvertisementManager>::reset(); }

// The debug switch wins even over missing settings; without it, null settings mean no ads.
bool AdvertisementManager::adsAreEnabled() const {
    if (forceShowAdsDebugOnly_) return true;
    return adSettings_ && adSettings_->showAds();
}

bool AdvertisementManager::adsAreEnabledForZone(const std::string& zone) const {
    sequence_.checkCalledOnValidSequence();
    if (forceShowAdsDebugOnly_) return true;
    if (!adsAreEnabled()) return false;
    // adSettings_ is not null here: with the debug switch off, adsAreEnabled() returns true only
    // when settings exist.
    return adSettings_->showAdsForZone(zone);
}

void AdvertisementManager::appSessionRefreshed() {
    sequence_.checkCalledOnValidSequence();
    SessionSource source = currentAdSessionSource();
    if (!source.currentSwitches) return;
    auto settings = source.currentSwitches();
    // With no switches to take, the earlier ones stay in force and the stored archive is left as
    // it was.
    if (!settings) return;
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setObject(platform::Value(settings->archivedData()), kAdSettingsDefaultsKey);
    defaults.synchronizeSoon();
    // Moved last, since the archive above is still made from settings.
    adSettings_ = std::move(settings);
}
