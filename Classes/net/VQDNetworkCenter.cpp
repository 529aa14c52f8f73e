/*
 * Keeps a started flag and the last known reachability of one host, and announces changes through
 * the default notification center. Tracker notices arrive at reachabilityTrackerChanged, which
 * refreshes the stored status and posts it onward under the center's own name. The host may be set
 * before or after the network is started: whichever comes second begins the tracking. Stopping
 * keeps the tracker, so a later start can resume it.
 */
#include "Classes/net/VQDNetworkCenter.h"

#include "platform/foundation/SharedInstance.h"

VQDNetworkCenter& VQDNetworkCenter::sharedVQDNetworkCenter() {
    return *platform::SharedInstance<VQDNetworkCenter>::get([] { return std::make_shared<VQDNetworkCenter>(); });
}

void VQDNetworkCenter::resetForTesting() { platform::SharedInstance<VQDNetworkCenter>::reset(); }

VQDNetworkCenter::~VQDNetworkCenter() {
    if (defaultHostReachabilityTracker_) defaultHostReachabilityTracker_->stopNotifier();
}

void VQDNetworkCenter::post(const char* name, platform::Dictionary userInfo) {
    platform::NotificationCenter::defaultCenter().post(name, nullptr, std::move(userInfo));
}

void VQDNetworkCenter::startNetwork() {
    if (networkStarted_) return;
    // Set before any notice is posted, so observers of the started notice already find
    // isNetworkStarted() true.
    networkStarted_ = true;
    defaultHostReachabilityStatus_ = VQDReachabilityStatusUnknown;
    post(kVQDNetworkCenterNetworkStartedNotification);
    if (defaultHostReachabilityTracker_) startTrackingDefaultHost();
    post(kVQDNetworkCenterReachabilityChangedNotification);
}

void VQDNetworkCenter::stopNetwork() {
    if (!networkStarted_) return;
    // Tracking ends before the status is reset, so that a late report does not overwrite the
    // unknown status.
    if (defaultHostReachabilityTracker_) stopTrackingDefaultHost();
    defaultHostReachabilityStatus_ = VQDReachabilityStatusUnknown;
    post(kVQDNetworkCenterReachabilityChangedNotification);
    // Cleared between the two notices: observers of the reachability change still see the network
    // as started, those of the stopped notice do not.
    networkStarted_ = false;
    post(kVQDNetworkCenterNetworkStoppedNotification);
}

void VQDNetworkCenter::setDefaultTrackingHostName(const std::string& hostName) {
    if (defaultTrackingHostName_) {
        if (networkStarted_ && defaultHostReachabilityTracker_) stopTrackingDefaultHost();
        defaultHostReachabilityTracker_.reset();
    }
    defaultTrackingHostName_ = hostName;
    // Null when the platform makes no reachability object for the name; the name is kept even so,
    // and tracking is skipped.
    defaultHostReachabilityTracker_ = VQDReachabilityTracker::reachabilityWithHostName(hostName);
    if (networkStarted_ && defaultHostReachabilityTracker_) startTrackingDefaultHost();
}

void VQDNetworkCenter::startTrackingDefaultHost() {
    if (!defaultHostReachabilityTracker_) return;
    auto& center = platform::NotificationCenter::defaultCenter();
    // The observer is registered before the notifier starts, so a report made during the start is
    // not missed.
    trackerObserver_ = platform::ScopedObserver(
        center,
        center.addObserver(
            kVQDReachabilityTrackerChangedNotification, nullptr,
            [this](const platform::Notification& notification) { reachabilityTrackerChanged(notification); }, nullptr, this));
    defaultHostReachabilityTracker_->startNotifier();
}

void VQDNetworkCenter::stopTrackingDefaultHost() {
    if (defaultHostReachabilityTracker_) defaultHostReachabilityTracker_->stopNotifier();
    trackerObserver_.reset();
}

void VQDNetworkCenter::reachabilityTrackerChanged(const platform::Notification& notification) {
    platform::Dictionary userInfo;
    // A notice from a different tracker leaves the stored status alone but is still passed on,
    // without flags.
    if (defaultHostReachabilityTracker_ && notification.object == defaultHostReachabilityTracker_.get()) {
        defaultHostReachabilityStatus_ = defaultHostReachabilityTracker_->currentReachabilityStatus();
        // Just reported, so reading them does not wait for a check.
        if (auto flags = defaultHostReachabilityTracker_->reachabilityFlags())
            userInfo[kVQDNetworkCenterReachabilityFlagsKey] = platform::Value(static_cast<std::int64_t>(*flags));
    }
    post(kVQDNetworkCenterReachabilityChangedNotification, std::move(userInfo));
}

std::optional<std::string> VQDNetworkCenter::stringForReachabilityStatus(long status) {
    // Handled here because the tracker's texts cover 0 to 2 and give nothing for this value,
    // LONG_MAX.
    if (status == VQDReachabilityStatusUnknown) return "Unknown";
    return VQDReachabilityTracker::stringForReachabilityStatus(status);
}
