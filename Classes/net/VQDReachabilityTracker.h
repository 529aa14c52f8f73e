#pragma once

#include "platform/net/NetworkReachability.h"

#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct sockaddr;

// Reachability statuses.
enum VQDReachabilityStatus : long {
    VQDReachabilityStatusNotReachable = 0,
    VQDReachabilityStatusReachableViaWiFi = 1,
    VQDReachabilityStatusReachableViaWWAN = 2,
    VQDReachabilityStatusUnknown = LONG_MAX,
};

inline constexpr const char* kVQDReachabilityTrackerChangedNotification = "kVQDReachabilityTrackerChangedNotification";

// Watches whether one host or address can be reached and how. Once its notifier is started on a
// thread's run loop, every change is posted there as "kVQDReachabilityTrackerChangedNotification"
// with the tracker as object.
class VQDReachabilityTracker : public std::enable_shared_from_this<VQDReachabilityTracker> {
public:
    static std::shared_ptr<VQDReachabilityTracker> reachabilityWithHostName(const std::string& hostName);
    static std::shared_ptr<VQDReachabilityTracker> reachabilityWithAddress(const sockaddr* address);
    static std::shared_ptr<VQDReachabilityTracker> reachabilityForInternetConnection(); // 0.0.0.0
    static std::shared_ptr<VQDReachabilityTracker> reachabilityForLocalWiFi();          // 169.254.0.0

    static long networkStatusForFlags(std::uint32_t flags);
    static long localWiFiStatusForFlags(std::uint32_t flags);
    // The texts of statuses 0, 1 and 2; none for others.
    static std::optional<std::string> stringForReachabilityStatus(long status);

    ~VQDReachabilityTracker();

    bool startNotifier();
    void stopNotifier();
    long currentReachabilityStatus();
    bool connectionRequired();
    // The flags last reported, else a check made now; absent when the check fails.
    std::optional<std::uint32_t> reachabilityFlags();
    bool isLocalWiFi() const { return localWiFiRef_; }

    struct Token {};
    VQDReachabilityTracker(Token, std::shared_ptr<platform::NetworkReachability> reachability)
        : reachabilityRef_(std::move(reachability)) {}

private:
    bool localWiFiRef_ = false;
    std::shared_ptr<platform::NetworkReachability> reachabilityRef_;
    std::shared_ptr<platform::RunLoop> scheduledLoop_;
};
