#pragma once

#include <memory>
#include <string>

namespace platform {

class NetService;
class NetServiceBrowser;

// Where services are announced and found: the process's own directory (every browser of the
// process sees what it publishes; tests use it), or the network's multicast DNS through the
// Avahi daemon. Chosen once, before anything is published or browsed. Main thread only.
class NetServiceBackend {
public:
    virtual ~NetServiceBackend() = default;

    static NetServiceBackend& current();
    // Multicast DNS when a daemon answers, else the process's directory; answers whether the
    // daemon is used.
    static bool useMulticastDNSIfAvailable();
    // The same, asked by the first current(): a program that never publishes or browses never
    // connects to the daemon nor maps its client library.
    static void useMulticastDNSOnFirstUse();
    // Back to the process's directory.
    static void resetForTesting();
    static void setCurrentForTesting(std::unique_ptr<NetServiceBackend> backend);

    // The name the service is published under (its own, or another when taken).
    virtual std::string publish(NetService& service) = 0;
    virtual void withdraw(NetService& service) = 0;
    virtual void recordChanged(NetService& service) = 0;
    virtual void startBrowsing(const std::shared_ptr<NetServiceBrowser>& browser) = 0;
    virtual void stopBrowsing(NetServiceBrowser& browser) = 0;
    virtual void startMonitoring(const std::shared_ptr<NetService>& found) = 0;
};

} // namespace platform
