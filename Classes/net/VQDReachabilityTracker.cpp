/*
 * Wraps a platform reachability object, turning its flags into a status and its callbacks into
 * notifications. The factories return null when that object cannot be made, so a tracker they do
 * return has one. startNotifier() ties the callback to the calling thread's run loop, and
 * stopNotifier(), which the destructor also calls, takes it off again. Status queries work without
 * the notifier.
 */
#include "Classes/net/VQDReachabilityTracker.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/ReachabilityFlags.h"

#include <arpa/inet.h>
#include <netinet/in.h>

namespace {

std::shared_ptr<VQDReachabilityTracker> trackerFor(std::shared_ptr<platform::NetworkReachability> reachability) {
    if (!reachability) return nullptr;
    return std::make_shared<VQDReachabilityTracker>(VQDReachabilityTracker::Token{}, std::move(reachability));
}

// The braces zero the port and the remaining fields; inet_pton stores the address in network byte
// order.
sockaddr_in IPv4Address(const char* text) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    inet_pton(AF_INET, text, &address.sin_addr);
    return address;
}

} // namespace

std::shared_ptr<VQDReachabilityTracker> VQDReachabilityTracker::reachabilityWithHostName(const std::string& hostName) {
    return trackerFor(platform::NetworkReachability::createWithName(hostName));
}

std::shared_ptr<VQDReachabilityTracker> VQDReachabilityTracker::reachabilityWithAddress(const sockaddr* address) {
    return trackerFor(platform::NetworkReachability::createWithAddress(address));
}

std::shared_ptr<VQDReachabilityTracker> VQDReachabilityTracker::reachabilityForInternetConnection() {
    auto zero = IPv4Address("0.0.0.0");
    return reachabilityWithAddress(reinterpret_cast<const sockaddr*>(&zero));
}

std::shared_ptr<VQDReachabilityTracker> VQDReachabilityTracker::reachabilityForLocalWiFi() {
    auto linkLocal = IPv4Address("169.254.0.0");
    auto tracker = reachabilityWithAddress(reinterpret_cast<const sockaddr*>(&linkLocal));
    // Makes currentReachabilityStatus() read the flags with localWiFiStatusForFlags instead of the
    // general rule.
    if (tracker) tracker->localWiFiRef_ = true;
    return tracker;
}

VQDReachabilityTracker::~VQDReachabilityTracker() { stopNotifier(); }

bool VQDReachabilityTracker::startNotifier() {
    // scheduledLoop_ doubles as the running mark, so a second start succeeds without registering
    // again.
    if (scheduledLoop_) return true;
    // A strong reference in the callback would make the tracker own itself through
    // reachabilityRef_, and its destructor would not run.
    std::weak_ptr<VQDReachabilityTracker> weak = weak_from_this();
    bool registered = reachabilityRef_->setCallback([weak](platform::NetworkReachability&, std::uint32_t) {
        if (auto self = weak.lock())
            platform::NotificationCenter::defaultCenter().post(kVQDReachabilityTrackerChangedNotification, self.get());
    });
    if (!registered) return false;
    auto loop = platform::RunLoop::currentLoop();
    if (!reachabilityRef_->scheduleWithRunLoop(loop)) return false;
    // Recorded once both steps have succeeded, so a failed start can be tried again.
    scheduledLoop_ = loop;
    return true;
}

void VQDReachabilityTracker::stopNotifier() {
    if (!reachabilityRef_ || !scheduledLoop_) return;
    // Uses the loop remembered from the start, as the current loop may be a different one when the
    // tracker is stopped or destroyed.
    reachabilityRef_->unscheduleFromRunLoop(scheduledLoop_);
    scheduledLoop_.reset();
}

long VQDReachabilityTracker::currentReachabilityStatus() {
    std::uint32_t flags = 0;
    // A failed check counts as not reachable, so callers cannot tell the two apart here;
    // reachabilityFlags() can, by returning nothing.
    if (!reachabilityRef_->getFlags(&flags)) return VQDReachabilityStatusNotReachable;
    return localWiFiRef_ ? localWiFiStatusForFlags(flags) : networkStatusForFlags(flags);
}

bool VQDReachabilityTracker::connectionRequired() {
    std::uint32_t flags = 0;
    // False also covers flags that could not be read, so it does not prove that a connection is
    // up.
    if (!reachabilityRef_->getFlags(&flags)) return false;
    return flags & platform::kReachabilityFlagsConnectionRequired;
}

std::optional<std::uint32_t> VQDReachabilityTracker::reachabilityFlags() {
    std::uint32_t flags = 0;
    if (!reachabilityRef_->getFlags(&flags)) return std::nullopt;
    return flags;
}

// The order of the tests decides. Reachable with IsWWAN gives 2 even if ConnectionRequired is set,
// and Reachable alone gives 1. Reachable with ConnectionRequired and ConnectionOnDemand also gives
// 1, since the connection comes up by itself, but adding InterventionRequired gives 0.
long VQDReachabilityTracker::networkStatusForFlags(std::uint32_t flags) {
    using namespace platform;
    if (!(flags & kReachabilityFlagsReachable)) return VQDReachabilityStatusNotReachable;
    if (flags & kReachabilityFlagsIsWWAN) return VQDReachabilityStatusReachableViaWWAN;
    if (!(flags & kReachabilityFlagsConnectionRequired)) return VQDReachabilityStatusReachableViaWiFi;
    bool onDemand = flags & (kReachabilityFlagsConnectionOnDemand | kReachabilityFlagsConnectionOnTraffic);
    if (onDemand && !(flags & kReachabilityFlagsInterventionRequired)) return VQDReachabilityStatusReachableViaWiFi;
    return VQDReachabilityStatusNotReachable;
}

// Reachable alone gives 0 here, where the general rule gives 1; IsDirect must be set too. The WWAN
// status is never returned.
long VQDReachabilityTracker::localWiFiStatusForFlags(std::uint32_t flags) {
    using namespace platform;
    bool direct = (flags & kReachabilityFlagsReachable) && (flags & kReachabilityFlagsIsDirect);
    return direct ? VQDReachabilityStatusReachableViaWiFi : VQDReachabilityStatusNotReachable;
}

std::optional<std::string> VQDReachabilityTracker::stringForReachabilityStatus(long status) {
    switch (status) {
    case VQDReachabilityStatusNotReachable: return "Not reachable";
    case VQDReachabilityStatusReachableViaWiFi: return "Reachable via WiFi";
    case VQDReachabilityStatusReachableViaWWAN: return "Reachable via WWAN";
    default: return std::nullopt;
    }
}
