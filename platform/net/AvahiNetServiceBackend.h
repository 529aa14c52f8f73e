#pragma once

#include "platform/foundation/Value.h"
#include "platform/net/NetServiceBackend.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct AvahiClient;
struct AvahiEntryGroup;
struct AvahiThreadedPoll;

namespace platform {

// Multicast DNS through the Avahi daemon. The client runs on Avahi's own thread; every event
// moves to the main queue and reaches only objects still alive. A published service is an entry
// group; a browser resolves each service it finds (address, port, TXT record) before reporting
// it, once however many interfaces it is seen on; a monitored service follows its TXT record
// with a record browser. A name taken when publishing gets Avahi's alternative name.
class AvahiNetServiceBackend : public NetServiceBackend {
public:
    // None when no daemon answers (or the Avahi client library is missing).
    static std::unique_ptr<AvahiNetServiceBackend> connect();
    ~AvahiNetServiceBackend() override;
    AvahiNetServiceBackend(const AvahiNetServiceBackend&) = delete;
    AvahiNetServiceBackend& operator=(const AvahiNetServiceBackend&) = delete;

    std::string publish(NetService& service) override;
    void withdraw(NetService& service) override;
    void recordChanged(NetService& service) override;
    void startBrowsing(const std::shared_ptr<NetServiceBrowser>& browser) override;
    void stopBrowsing(NetServiceBrowser& browser) override;
    void startMonitoring(const std::shared_ptr<NetService>& found) override;

    // For Avahi's events, on the main thread: a found service takes its address and record; a
    // monitored one hears of its record.
    static void adoptFound(NetService& service, const std::string& host, const Data& record);
    static void deliverRecord(NetService& service, const Data& record);

    struct Browse;
    struct Monitor;

private:
    AvahiNetServiceBackend(AvahiThreadedPoll* poll, AvahiClient* client) : poll_(poll), client_(client) {}
    void dropEndedMonitors();

    struct Group {
        AvahiEntryGroup* group = nullptr;
        std::string name, type;
    };
    AvahiThreadedPoll* poll_;
    AvahiClient* client_;
    std::map<NetService*, Group> groups_;
    std::map<NetServiceBrowser*, std::shared_ptr<Browse>> browses_;
    std::vector<std::shared_ptr<Monitor>> monitors_;
};

} // namespace platform
