#pragma once

#include "Classes/sync/VQDBonjourFrameReader.h"
#include "platform/net/NetService.h"
#include "platform/net/SocketConnection.h"

#include <memory>
#include <string>

class VQDBonjourConnection;

class VQDBonjourConnectionDelegate {
public:
    virtual ~VQDBonjourConnectionDelegate() = default;
    virtual void connectionDidReceiveObject(VQDBonjourConnection&, const platform::Value&) {}
    virtual void connectionDidClose(VQDBonjourConnection&) {}
};

// A framed connection to a peer on the local network: made on a found service or on an accepted
// socket, opened on the main run loop; it sends each object as one JSON frame and hands on each
// decoded object. A stream error, end or failed write closes it, as does a broken frame.
// Main thread only.
class VQDBonjourConnection : public std::enable_shared_from_this<VQDBonjourConnection> {
public:
    explicit VQDBonjourConnection(std::shared_ptr<platform::NetService> service);
    explicit VQDBonjourConnection(std::shared_ptr<platform::SocketConnection> socket);
    virtual ~VQDBonjourConnection();

    void setDelegate(VQDBonjourConnectionDelegate* delegate) { delegate_ = delegate; }
    const std::shared_ptr<platform::NetService>& service() const { return service_; }
    // False when the connection could not be made.
    bool open();
    // Tells the delegate once.
    void close();
    bool isOpen() const { return socket_ && socket_->isOpen(); }
    bool sendObject(const platform::Value& object);
    std::string contentType() const { return VQDBonjourFrameReader::kJSONContentType; }

private:
    void received(const platform::Data& bytes);

    std::shared_ptr<platform::NetService> service_;
    std::shared_ptr<platform::SocketConnection> socket_;
    VQDBonjourConnectionDelegate* delegate_ = nullptr;
    VQDBonjourFrameReader reader_;
    bool closed_ = false;
};
