#pragma once

#include "platform/foundation/RunLoop.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

struct sockaddr;

namespace platform {

// Whether one host name or address can be reached, in the platform's reachability flag bits
// (platform/net/ReachabilityFlags.h). A host is reachable when its name resolves and the
// system has a route to one of its addresses; an address of this machine or of a directly
// attached network is also marked local or direct. Checks run on a thread of their own; a
// handle scheduled on a run loop is told the flags there once they are known and again each
// time they change, and every scheduled handle is checked again when the system reports a
// change of links, addresses or routes.
class NetworkReachability : public std::enable_shared_from_this<NetworkReachability> {
public:
    using Callback = std::function<void(NetworkReachability&, std::uint32_t flags)>;

    // Null for an empty name.
    static std::shared_ptr<NetworkReachability> createWithName(const std::string& hostName);
    // Null for an address that is neither IPv4 nor IPv6.
    static std::shared_ptr<NetworkReachability> createWithAddress(const sockaddr* address);

    ~NetworkReachability();

    // The host name, or the address as text.
    const std::string& target() const { return target_; }
    // The last flags reported, else a check made now (it may wait for name resolution).
    bool getFlags(std::uint32_t* flags);
    bool setCallback(Callback callback);
    bool scheduleWithRunLoop(std::shared_ptr<RunLoop> loop);
    bool unscheduleFromRunLoop(const std::shared_ptr<RunLoop>& loop);

    // For tests: a target given flags reports them instead of being checked (nullopt restores
    // the real check); scheduled handles of that target are told on their loops.
    static void setFlagsForTesting(const std::string& target, std::optional<std::uint32_t> flags);
    // Checks every scheduled handle again, as after a change of the network.
    static void networkChanged();
    static void resetForTesting(); // forgets every test flag

    struct Token {};
    NetworkReachability(Token, std::string target, bool isName, std::string address);

private:
    friend class ReachabilityMonitor;
    std::uint32_t check() const;
    void report(std::uint32_t flags);

    std::string target_;
    bool isName_;
    std::string address_; // sockaddr bytes when made from an address

    mutable std::mutex mutex_;
    Callback callback_;
    std::shared_ptr<RunLoop> loop_;
    std::optional<std::uint32_t> lastFlags_;
};

} // namespace platform
