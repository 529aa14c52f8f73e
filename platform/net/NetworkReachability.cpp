/*
 * Answers whether the kernel has a route to a host or address, and tells scheduled handles when
 * that changes. One monitor serves the process: a netlink thread notices changes and queues a
 * re-check on the checking thread, which calls check() and then report() on the handles. report()
 * drops unchanged flags and queues the callback on the handle's own loop. Flags imposed by tests
 * are looked up by target and come before real checks. Monitor and handles each have a mutex, and
 * callbacks run with neither held.
 */
#include "platform/net/NetworkReachability.h"

#include "platform/foundation/Thread.h"
#include "platform/net/ReachabilityFlags.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/foundation/ResetRegistry.h"
#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <thread>
#include <vector>

namespace platform {

namespace {

// A family other than AF_INET is read as IPv6, so the callers let only those two through.
std::string addressText(const sockaddr* address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address->sa_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
    else
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text, sizeof text);
    return text;
}

socklen_t addressLength(const sockaddr* address) {
    return address->sa_family == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6);
}

bool sameNetwork(const sockaddr* a, const sockaddr* b, const sockaddr* mask) {
    if (!mask || a->sa_family != b->sa_family || mask->sa_family != a->sa_family) return false;
    const std::uint8_t *x, *y, *m;
    std::size_t size;
    if (a->sa_family == AF_INET) {
        x = reinterpret_cast<const std::uint8_t*>(&reinterpret_cast<const sockaddr_in*>(a)->sin_addr);
        y = reinterpret_cast<const std::uint8_t*>(&reinterpret_cast<const sockaddr_in*>(b)->sin_addr);
        m = reinterpret_cast<const std::uint8_t*>(&reinterpret_cast<const sockaddr_in*>(mask)->sin_addr);
        size = 4;
    } else {
        x = reinterpret_cast<const std::uint8_t*>(&reinterpret_cast<const sockaddr_in6*>(a)->sin6_addr);
        y = reinterpret_cast<const std::uint8_t*>(&reinterpret_cast<const sockaddr_in6*>(b)->sin6_addr);
        m = reinterpret_cast<const std::uint8_t*>(&reinterpret_cast<const sockaddr_in6*>(mask)->sin6_addr);
        size = 16;
    }
    for (std::size_t i = 0; i < size; ++i)
        if ((x[i] & m[i]) != (y[i] & m[i])) return false;
    return true;
}

// Only the IPv4 zero address has the special meaning; an all-zero IPv6 address is checked like any
// other.
bool isZeroAddress(const sockaddr* address) {
    if (address->sa_family != AF_INET) return false;
    return reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr == htonl(INADDR_ANY);
}

// Connecting a datagram socket sends nothing: it only asks the kernel for a route.
bool hasRoute(const sockaddr* address) {
    // A copy, because the address and port may be replaced below and the caller's address is
    // const.
    sockaddr_storage target{};
    std::memcpy(&target, address, addressLength(address));
    if (isZeroAddress(address)) {
        // The zero address stands for "the Internet": any address behind the default route.
        auto* v4 = reinterpret_cast<sockaddr_in*>(&target);
        inet_pton(AF_INET, "192.0.2.1", &v4->sin_addr);
    }
    if (target.ss_family == AF_INET)
        reinterpret_cast<sockaddr_in*>(&target)->sin_port = htons(9);
    else
        reinterpret_cast<sockaddr_in6*>(&target)->sin6_port = htons(9);
    int fd = ::socket(target.ss_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // Success means that a route exists, not that the host is up or answers.
    bool routed = ::connect(fd, reinterpret_cast<sockaddr*>(&target), addressLength(reinterpret_cast<sockaddr*>(&target))) == 0;
    ::close(fd);
    return routed;
}

std::uint32_t flagsForAddress(const sockaddr* address) {
    if (!hasRoute(address)) return 0;
    std::uint32_t flags = kReachabilityFlagsReachable;
    // The zero address stands for no particular host, so comparing it with the interfaces would
    // say nothing.
    if (isZeroAddress(address)) return flags;
    ifaddrs* list = nullptr;
    // Without the interface list the route is still known, so the plain reachable flag is
    // returned.
    if (getifaddrs(&list) != 0) return flags;
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != address->sa_family) continue;
        if (addressText(entry->ifa_addr) == addressText(address))
            flags |= kReachabilityFlagsIsLocalAddress | kReachabilityFlagsIsDirect;
        else if (sameNetwork(entry->ifa_addr, address, entry->ifa_netmask))
            flags |= kReachabilityFlagsIsDirect;
    }
    freeifaddrs(list);
    return flags;
}

} // namespace

// The checking thread (a run loop, so tests can wait for it to be idle), the netlink listener
// that reports changes of the network to it, and the flags tests impose.
class ReachabilityMonitor {
public:
    static ReachabilityMonitor& shared() {
        static auto* monitor = new ReachabilityMonitor; // lives as long as the process
        return *monitor;
    }

    // The handle is registered before its first check, so a change during that check still reaches
    // it. The lock ends before checkSoon(), which takes the same non-recursive mutex in
    // testFlags().
    void schedule(const std::shared_ptr<NetworkReachability>& handle) {
        {
            std::lock_guard lock(mutex_);
            scheduled_[handle.get()] = handle;
        }
        checkSoon(handle);
    }

    void unschedule(const NetworkReachability* handle) {
        std::lock_guard lock(mutex_);
        scheduled_.erase(handle);
    }

    // Imposed flags are reported at once on the calling thread. A real check goes to the checking
    // thread, because a name lookup can block, and holds the handle weakly so that a queued check
    // does not prolong its life.
    void checkSoon(const std::shared_ptr<NetworkReachability>& handle) {
        if (auto flags = testFlags(handle->target())) {
            handle->report(*flags);
            return;
        }
        std::weak_ptr<NetworkReachability> weak = handle;
        checker_.runLoop().perform([weak] {
            if (auto self = weak.lock()) self->report(self->check());
        });
    }

    void checkAll() {
        for (auto& handle : scheduledHandles()) checkSoon(handle);
    }

    std::optional<std::uint32_t> testFlags(const std::string& target) {
        std::lock_guard lock(mutex_);
        auto it = testFlags_.find(target);
        return it == testFlags_.end() ? std::nullopt : std::optional<std::uint32_t>(it->second);
    }

    void setTestFlags(const std::string& target, std::optional<std::uint32_t> flags) {
        {
            std::lock_guard lock(mutex_);
            if (flags)
                testFlags_[target] = *flags;
            else
                testFlags_.erase(target);
        }
        // Clearing the flags also comes this way: checkSoon() then finds none and queues a real
        // check. Handles that are not scheduled are not told.
        for (auto& handle : scheduledHandles())
            if (handle->target() == target) checkSoon(handle);
    }

    void clearTestFlags() {
        std::lock_guard lock(mutex_);
        testFlags_.clear();
    }

private:
    ReachabilityMonitor() : checker_("NetworkReachability") {
        int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
        if (fd < 0) return; // no change reports: handles keep their first answer
        sockaddr_nl local{};
        local.nl_family = AF_NETLINK;
        // Links, addresses and routes of both families are watched, since these decide the answers
        // of hasRoute() and of the interface comparison.
        local.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
            ::close(fd);
            return;
        }
        std::thread([this, fd] {
            char buffer[8192];
            // The messages are not parsed; any arrival means "look again". ENOBUFS reports that
            // messages were lost to a full buffer, which is itself a sign of change, so it leads
            // to a re-check instead of ending the thread.
            while (::recv(fd, buffer, sizeof buffer, 0) >= 0 || errno == EINTR || errno == ENOBUFS) {
                if (changePending_.exchange(true)) continue; // one re-check per burst of messages
                checker_.runLoop().perform([this] {
                    // Cleared before the checks, so a message that arrives while they run queues
                    // another round. Clearing it afterwards could lose that change.
                    changePending_ = false;
                    checkAll();
                });
            }
        }).detach();
    }

    // Returns strong references so that callers can work without the lock. They also outlast it: a
    // last reference dropped while mutex_ is held would run the handle's destructor, which takes
    // mutex_ again in unschedule().
    std::vector<std::shared_ptr<NetworkReachability>> scheduledHandles() {
        std::vector<std::shared_ptr<NetworkReachability>> handles;
        std::lock_guard lock(mutex_);
        for (auto& [key, weak] : scheduled_)
            if (auto handle = weak.lock()) handles.push_back(handle);
        return handles;
    }

    RunLoopThread checker_;
    std::mutex mutex_;
    // Keyed by plain address so that a handle can remove itself from its destructor, when its weak
    // pointer no longer locks.
    std::map<const NetworkReachability*, std::weak_ptr<NetworkReachability>> scheduled_;
    std::map<std::string, std::uint32_t> testFlags_;
    std::atomic<bool> changePending_{false};
};

NetworkReachability::NetworkReachability(Token, std::string target, bool isName, std::string address)
    : target_(std::move(target)), isName_(isName), address_(std::move(address)) {}

NetworkReachability::~NetworkReachability() { ReachabilityMonitor::shared().unschedule(this); }

std::shared_ptr<NetworkReachability> NetworkReachability::createWithName(const std::string& hostName) {
    // Only an empty name is refused here; the name is first looked up in check(), so one that does
    // not resolve still gets a handle.
    if (hostName.empty()) return nullptr;
    return std::make_shared<NetworkReachability>(Token{}, hostName, true, std::string());
}

std::shared_ptr<NetworkReachability> NetworkReachability::createWithAddress(const sockaddr* address) {
    if (!address || (address->sa_family != AF_INET && address->sa_family != AF_INET6)) return nullptr;
    std::string bytes(reinterpret_cast<const char*>(address), addressLength(address));
    return std::make_shared<NetworkReachability>(Token{}, addressText(address), false, std::move(bytes));
}

// Asks for test flags again although checkSoon() has done so, because they may have been imposed
// while the check was queued. For a name this blocks until the lookup ends.
std::uint32_t NetworkReachability::check() const {
    if (auto flags = ReachabilityMonitor::shared().testFlags(target_)) return *flags;
    if (!isName_) return flagsForAddress(reinterpret_cast<const sockaddr*>(address_.data()));
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    // A name that cannot be resolved has no flags, the same answer as an address without a route.
    if (getaddrinfo(target_.c_str(), nullptr, &hints, &found) != 0) return 0;
    std::uint32_t flags = 0;
    // Stops at the first address with a route: an IPv6 result without one gives 0, then an IPv4
    // result with one replaces it and ends the loop.
    for (addrinfo* entry = found; entry && !(flags & kReachabilityFlagsReachable); entry = entry->ai_next)
        if (entry->ai_family == AF_INET || entry->ai_family == AF_INET6) flags = flagsForAddress(entry->ai_addr);
    freeaddrinfo(found);
    return flags;
}

bool NetworkReachability::getFlags(std::uint32_t* flags) {
    if (!flags) return false;
    // Imposed flags come before remembered ones, so a test sees its value even after a real
    // report.
    if (auto test = ReachabilityMonitor::shared().testFlags(target_)) {
        *flags = *test;
        return true;
    }
    {
        std::lock_guard lock(mutex_);
        if (lastFlags_) {
            *flags = *lastFlags_;
            return true;
        }
    }
    *flags = check();
    // The fresh answer is not stored in lastFlags_, so the first report after scheduling still
    // counts as a change and reaches the callback.
    return true;
}

bool NetworkReachability::setCallback(Callback callback) {
    std::lock_guard lock(mutex_);
    callback_ = std::move(callback);
    return true;
}

bool NetworkReachability::scheduleWithRunLoop(std::shared_ptr<RunLoop> loop) {
    if (!loop) return false;
    {
        std::lock_guard lock(mutex_);
        // A handle has one loop at a time and must be unscheduled before it can move to another.
        if (loop_) return false;
        loop_ = std::move(loop);
        lastFlags_.reset(); // a new schedule is told the flags afresh
    }
    // Called after loop_ is set, since report() ignores flags while there is no loop, and imposed
    // flags are reported within this very call.
    ReachabilityMonitor::shared().schedule(shared_from_this());
    return true;
}

bool NetworkReachability::unscheduleFromRunLoop(const std::shared_ptr<RunLoop>& loop) {
    std::shared_ptr<RunLoop> current;
    {
        std::lock_guard lock(mutex_);
        if (!loop_ || loop_ != loop) return false;
        // Moving the pointer out leaves loop_ empty, which report() and deliveries already queued
        // both take as unscheduled.
        current = std::move(loop_);
    }
    ReachabilityMonitor::shared().unschedule(this);
    // The same pointer that report() passes to perform() with its deliveries.
    current->cancelPerforms(this);
    return true;
}

// Any thread: remember the flags and, when they changed, tell the callback on the handle's loop.
void NetworkReachability::report(std::uint32_t flags) {
    std::shared_ptr<RunLoop> loop;
    {
        std::lock_guard lock(mutex_);
        // Reports of reachable, reachable and none lead to two callbacks. After scheduling
        // lastFlags_ is empty, so the first report passes even when its flags are 0.
        if (!loop_ || (lastFlags_ && *lastFlags_ == flags)) return;
        lastFlags_ = flags;
        loop = loop_;
    }
    std::weak_ptr<NetworkReachability> weak = weak_from_this();
    loop->perform(
        [weak, flags] {
            auto self = weak.lock();
            if (!self) return;
            Callback callback;
            {
                std::lock_guard lock(self->mutex_);
                // The handle may have been unscheduled between queueing and this turn of the loop.
                if (!self->loop_) return;
                // Copied under the lock and called outside it, so the callback may itself call
                // getFlags(), setCallback() or unscheduleFromRunLoop(), which lock the same mutex.
                callback = self->callback_;
            }
            if (callback) callback(*self, flags);
        },
        this);
}

void NetworkReachability::setFlagsForTesting(const std::string& target, std::optional<std::uint32_t> flags) {
    ReachabilityMonitor::shared().setTestFlags(target, flags);
}

// Queues the same re-check as a netlink message, but without the pending flag, so each call adds
// its own round.
void NetworkReachability::networkChanged() { ReachabilityMonitor::shared().checkAll(); }

// Handles stay scheduled and are not checked again; their remembered flags remain until the next
// report.
void NetworkReachability::resetForTesting() { ReachabilityMonitor::shared().clearTestFlags(); }

} // namespace platform

namespace {
[[maybe_unused]] const bool kNetworkReachabilityResetRegistered =
    platform::ResetRegistry::add(&platform::NetworkReachability::resetForTesting);
} // namespace
