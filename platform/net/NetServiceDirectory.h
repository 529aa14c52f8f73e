#pragma once

#include "platform/net/NetService.h"
#include "platform/net/NetServiceBackend.h"
#include "platform/net/NetServiceBrowser.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The process's services and browsers: what one publishes, every browser of its type finds.
// Main thread only.
class NetServiceDirectory : public NetServiceBackend {
public:
    static NetServiceDirectory& shared();
    static void resetForTesting();

    // A taken name gets a number.
    std::string publish(NetService& service) override;
    void withdraw(NetService& service) override;
    void recordChanged(NetService& service) override;
    void startBrowsing(const std::shared_ptr<NetServiceBrowser>& browser) override;
    void stopBrowsing(NetServiceBrowser& browser) override;
    void startMonitoring(const std::shared_ptr<NetService>& found) override;

private:
    struct Entry {
        NetService* published = nullptr;
        // Each browser's found copy, so that its removal names the object it found.
        std::map<NetServiceBrowser*, std::shared_ptr<NetService>> found;
    };
    std::shared_ptr<NetService> foundCopy(Entry& entry, NetServiceBrowser& browser);

    std::vector<Entry> entries_;
    std::vector<std::weak_ptr<NetServiceBrowser>> browsers_;
    std::vector<std::weak_ptr<NetService>> monitored_;
};

} // namespace platform
