#pragma once

#include "Classes/net/VQDReachabilityTracker.h"
#include "platform/foundation/NotificationCenter.h"

#include <memory>
#include <optional>
#include <string>

inline constexpr const char* kVQDNetworkCenterNetworkStartedNotification = "kVQDNetworkCenterNetworkStartedNotification";
inline constexpr const char* kVQDNetworkCenterNetworkStoppedNotification = "kVQDNetworkCenterNetworkStoppedNotification";
inline constexpr const char* kVQDNetworkCenterReachabilityChangedNotification =
    "kVQDNetworkCenterReachabilityChangedNotification";
// In the change notice when the default host's tracker reported: its flags (unsigned 32-bit).
inline constexpr const char* kVQDNetworkCenterReachabilityFlagsKey = "kVQDNetworkCenterReachabilityFlagsKey";

// The process-wide switch of the server client: while the network is started requests may go
// out. It also follows the reachability of one tracking host and posts every change. Main thread.
class VQDNetworkCenter {
public:
    static VQDNetworkCenter& sharedVQDNetworkCenter();
    static void resetForTesting(); // the next sharedVQDNetworkCenter() is made afresh

    VQDNetworkCenter() = default;
    ~VQDNetworkCenter();
    VQDNetworkCenter(const VQDNetworkCenter&) = delete;
    VQDNetworkCenter& operator=(const VQDNetworkCenter&) = delete;

    void startNetwork();
    void stopNetwork();
    bool isNetworkStarted() const { return networkStarted_; }

    void setDefaultTrackingHostName(const std::string& hostName);
    const std::optional<std::string>& defaultTrackingHostName() const { return defaultTrackingHostName_; }
    long defaultHostReachabilityStatus() const { return defaultHostReachabilityStatus_; }
    const std::shared_ptr<VQDReachabilityTracker>& defaultHostReachabilityTracker() const {
        return defaultHostReachabilityTracker_;
    }
    void startTrackingDefaultHost();
    void stopTrackingDefaultHost();
    void reachabilityTrackerChanged(const platform::Notification& notification);

    // The tracker's texts, and "Unknown" for the unknown status.
    static std::optional<std::string> stringForReachabilityStatus(long status);

private:
    void post(const char* name, platform::Dictionary userInfo = {});

    bool networkStarted_ = false;
    std::shared_ptr<VQDReachabilityTracker> defaultHostReachabilityTracker_;
    long defaultHostReachabilityStatus_ = VQDReachabilityStatusUnknown;
    std::optional<std::string> defaultTrackingHostName_;
    platform::ScopedObserver trackerObserver_;
};
