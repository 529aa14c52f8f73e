#pragma once

#include "Classes/sync/VQDBonjourConnection.h"
#include "platform/net/ListeningSocket.h"
#include "platform/net/NetService.h"

#include <memory>
#include <string>
#include <vector>

class VQDBonjourServer;

class VQDBonjourServerDelegate {
public:
    virtual ~VQDBonjourServerDelegate() = default;
    virtual void serverDidAcceptConnection(VQDBonjourServer&, VQDBonjourConnection&) {}
    virtual void serverDidReceiveObject(VQDBonjourServer&, VQDBonjourConnection&, const platform::Value&) {}
};

// A service of one type on the local network: listens on a port the system chooses, publishes
// itself under the default name with its TXT record, and keeps the connections it accepts.
// Main thread only.
class VQDBonjourServer : public VQDBonjourConnectionDelegate {
public:
    explicit VQDBonjourServer(std::string type);
    ~VQDBonjourServer() override;
    VQDBonjourServer(const VQDBonjourServer&) = delete;
    VQDBonjourServer& operator=(const VQDBonjourServer&) = delete;

    void setDelegate(VQDBonjourServerDelegate* delegate) { delegate_ = delegate; }
    // Applied to the published service at once when it is published.
    void setTXTRecord(const platform::NetService::TXTRecord& record);
    // False when no port could be listened on.
    bool start();
    // Withdraws the service and closes every accepted connection.
    void stop();
    bool isStarted() const { return listening_ != nullptr; }
    // Sends the object on every accepted connection; failures are ignored.
    void broadcast(const platform::Value& object);
    const std::shared_ptr<platform::NetService>& service() const { return service_; }
    std::size_t connectionCount() const { return connections_.size(); }

    void connectionDidReceiveObject(VQDBonjourConnection& connection, const platform::Value& object) override;
    void connectionDidClose(VQDBonjourConnection& connection) override;

private:
    void accept(std::shared_ptr<platform::SocketConnection> socket);

    std::string type_;
    platform::NetService::TXTRecord record_;
    VQDBonjourServerDelegate* delegate_ = nullptr;
    std::shared_ptr<platform::ListeningSocket> listening_;
    std::shared_ptr<platform::NetService> service_;
    std::vector<std::shared_ptr<VQDBonjourConnection>> connections_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
