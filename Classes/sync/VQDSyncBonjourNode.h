/*
 * Declares the node that joins a service browser, a local server and client connections, together
 * with the delegate it informs. The node is the delegate of all of these through plain pointers,
 * so it must clear them before it goes. Two separate switches control it, one for server and
 * clients and one for the browser.
 */
#pragma once

#include "Classes/sync/VQDSyncBonjourClient.h"
#include "Classes/sync/VQDSyncBonjourServer.h"
#include "platform/net/NetServiceBrowser.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class VQDSyncBonjourNode;

// Has an empty default, so an implementer overrides it just when it wants the prompt.
class VQDSyncBonjourNodeDelegate {
public:
    virtual ~VQDSyncBonjourNodeDelegate() = default;
    virtual void bonjourNodeDidReceiveNotification(VQDSyncBonjourNode&) {}
};

// Prompts the user's other devices on the local network to sync at once: publishes a service
// for the signed-in user, connects to the services of the same user it finds, sends them a
// "sync" message when asked, and tells its delegate when such a message arrives. Only the
// user's exposable identity and a random server ID travel. Main thread only.
class VQDSyncBonjourNode : public std::enable_shared_from_this<VQDSyncBonjourNode>,
                           public platform::NetServiceBrowser::Delegate,
                           public platform::NetService::Delegate,
                           public VQDBonjourServerDelegate,
                           public VQDBonjourConnectionDelegate {
public:
    // In seconds, applied to dates in the past and in the future alike.
    static constexpr double kMessageMaximumAge = 600;

    static std::shared_ptr<VQDSyncBonjourNode> make();
    ~VQDSyncBonjourNode() override;

    // Not owned: the delegate must pass nullptr before it is destroyed.
    void setDelegate(VQDSyncBonjourNodeDelegate* delegate) { delegate_ = delegate; }
    void startWithUserIdentity(const std::string& userIdentity);
    void stop();
    void notify();
    void startBrowser();
    void stopBrowser();
    bool isRunning() const { return running_; }
    bool isBrowserRunning() const { return browserRunning_; }

    static bool isJSONMessageValid(const platform::Value& object);
    // Dated at the moment of the call, so a message kept for more than kMessageMaximumAge is
    // refused by the receiver.
    platform::Value JSONMessage() const;

    // Null until the first start; after stop it still holds the last server.
    const std::shared_ptr<VQDSyncBonjourServer>& bonjourServer() const { return bonjourServer_; }
    // Lists services of other users too; the identity is compared when connecting.
    const std::vector<std::shared_ptr<platform::NetService>>& foundServices() const { return foundServices_; }
    const std::vector<std::shared_ptr<VQDSyncBonjourClient>>& bonjourClients() const { return bonjourClients_; }

    void netServiceBrowserDidFindService(platform::NetServiceBrowser&, std::shared_ptr<platform::NetService> service,
                                         bool moreComing) override;
    void netServiceBrowserDidRemoveService(platform::NetServiceBrowser&, std::shared_ptr<platform::NetService> service,
                                           bool moreComing) override;
    void netServiceDidUpdateTXTRecordData(platform::NetService& service, const platform::Data&) override;
    void serverDidReceiveObject(VQDBonjourServer&, VQDBonjourConnection&, const platform::Value& object) override;
    void connectionDidReceiveObject(VQDBonjourConnection&, const platform::Value& object) override;
    void connectionDidClose(VQDBonjourConnection& connection) override;

private:
    // Private so that nodes come from make, which also sets the browser's delegate.
    VQDSyncBonjourNode() = default;
    void updateFoundServices();
    void connect(const std::shared_ptr<platform::NetService>& service);
    void received(const platform::Value& object);

    VQDSyncBonjourNodeDelegate* delegate_ = nullptr;
    bool running_ = false;
    bool browserRunning_ = false;
    std::shared_ptr<platform::NetServiceBrowser> serviceBrowser_ = std::make_shared<platform::NetServiceBrowser>();
    // Holds the services alive while their TXT records are awaited; a service leaves on being
    // identified or removed.
    std::set<std::shared_ptr<platform::NetService>> unidentifiedServices_;
    std::vector<std::shared_ptr<platform::NetService>> foundServices_;
    std::shared_ptr<VQDSyncBonjourServer> bonjourServer_;
    // Connections this node opened, not those that peers opened to its server.
    std::vector<std::shared_ptr<VQDSyncBonjourClient>> bonjourClients_;
    std::string userIdentity_;
};
