/*
 * Joins a socket to a frame reader: bytes from the socket go through received to the delegate as
 * decoded objects, and sendObject writes frames the other way. Every failure ends in close, after
 * which the connection can't be opened again. Instances must be owned by a shared_ptr before open,
 * since the socket handlers hold weak pointers.
 */
#include "Classes/sync/VQDBonjourConnection.h"

#include "platform/foundation/RunLoop.h"

VQDBonjourConnection::VQDBonjourConnection(std::shared_ptr<platform::NetService> service) : service_(std::move(service)) {}

VQDBonjourConnection::VQDBonjourConnection(std::shared_ptr<platform::SocketConnection> socket) : socket_(std::move(socket)) {}

VQDBonjourConnection::~VQDBonjourConnection() {
    if (socket_) socket_->close();
}

bool VQDBonjourConnection::open() {
    if (closed_) return false;
    if (!socket_ && service_)
        socket_ = platform::SocketConnection::connect(service_->hostName(), service_->port(), platform::RunLoop::mainLoop());
    if (!socket_) {
        close();
        return false;
    }
    std::weak_ptr<VQDBonjourConnection> weak = weak_from_this();
    socket_->setHandlers({[weak](platform::SocketConnection&, const platform::Data& bytes) {
                              if (auto self = weak.lock()) self->received(bytes);
                          },
                          [weak](platform::SocketConnection&) {
                              if (auto self = weak.lock()) self->close();
                          }});
    socket_->open();
    return true;
}

void VQDBonjourConnection::received(const platform::Data& bytes) {
    auto keep = shared_from_this(); // a delegate may let this go while told
    for (const auto& object : reader_.consume(bytes)) {
        // A delegate may close the connection while handling one object; the others decoded from
        // the same bytes are then dropped.
        if (closed_) return;
        if (delegate_) delegate_->connectionDidReceiveObject(*this, object);
    }
    if (reader_.isBroken()) close();
}

bool VQDBonjourConnection::sendObject(const platform::Value& object) {
    const auto frame = VQDBonjourFrameReader::frameForObject(object, object.isDictionary() ? "Dictionary" : "Value");
    // An object without a JSON form fails here without closing the connection, unlike a failed
    // write.
    if (closed_ || frame.empty()) return false;
    if (socket_ && socket_->send(frame)) return true;
    close();
    return false;
}

void VQDBonjourConnection::close() {
    if (closed_) return;
    // Set before anything else, so a nested close returns at once and the delegate hears only one.
    closed_ = true;
    if (socket_) socket_->close();
    auto keep = weak_from_this().lock();
    if (delegate_) delegate_->connectionDidClose(*this);
}
