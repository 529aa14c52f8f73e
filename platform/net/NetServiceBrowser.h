#pragma once

#include "platform/net/NetService.h"

#include <memory>
#include <string>

namespace platform {

// Finds the services of one type through the process's backend (NetServiceBackend): those
// announced already, then each one announced or withdrawn later. Main thread only; the delegate
// is told on the main run loop.
class NetServiceBrowser : public std::enable_shared_from_this<NetServiceBrowser> {
public:
    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual void netServiceBrowserDidFindService(NetServiceBrowser&, std::shared_ptr<NetService>, bool moreComing) {}
        virtual void netServiceBrowserDidRemoveService(NetServiceBrowser&, std::shared_ptr<NetService>, bool moreComing) {}
    };

    ~NetServiceBrowser();
    void setDelegate(Delegate* delegate) { delegate_ = delegate; }
    Delegate* delegate() const { return delegate_; }
    void searchForServicesOfType(const std::string& type, const std::string& domain);
    void stop();
    bool isSearching() const { return searching_; }

private:
    friend class NetServiceDirectory;
    friend class AvahiNetServiceBackend;
    Delegate* delegate_ = nullptr;
    std::string type_;
    bool searching_ = false;
};

} // namespace platform
