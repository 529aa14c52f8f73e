/*
 * Accepts connections on a listening socket and announces its port as a network service. Each
 * accepted connection is held in connections_ with this server as its delegate; received objects
 * are passed on to the server's own delegate, and a closing connection removes itself from the
 * list.
 */
#include "Classes/sync/VQDBonjourServer.h"

#include "platform/foundation/RunLoop.h"

#include <algorithm>

VQDBonjourServer::VQDBonjourServer(std::string type) : type_(std::move(type)) {}

VQDBonjourServer::~VQDBonjourServer() {
    *alive_ = false;
    delegate_ = nullptr;
    stop();
}

void VQDBonjourServer::setTXTRecord(const platform::NetService::TXTRecord& record) {
    record_ = record;
    if (service_) (void)service_->setTXTRecordData(platform::NetService::dataFromTXTRecordDictionary(record_));
}

bool VQDBonjourServer::start() {
    if (listening_) return true;
    // The handler captures a raw this, so it first checks a flag that the destructor sets to
    // false.
    std::weak_ptr<bool> alive = alive_;
    listening_ = platform::ListeningSocket::listen(
        [this, alive](std::shared_ptr<platform::SocketConnection> socket) {
            if (alive.lock() && *alive.lock()) accept(std::move(socket));
        },
        platform::RunLoop::mainLoop());
    if (!listening_) return false;
    // The port is known only once the socket listens, so the service is made after it.
    service_ = std::make_shared<platform::NetService>("", type_, "", listening_->port());
    (void)service_->setTXTRecordData(platform::NetService::dataFromTXTRecordDictionary(record_));
    service_->publish();
    return true;
}

void VQDBonjourServer::stop() {
    if (listening_) listening_->close();
    listening_.reset();
    if (service_) service_->stop();
    service_.reset();
    // Closing works on a moved-out list with the delegates cleared, so connectionDidClose can't
    // change the list during the loop.
    auto closing = std::move(connections_);
    connections_.clear();
    for (auto& connection : closing) {
        connection->setDelegate(nullptr);
        connection->close();
    }
}

void VQDBonjourServer::accept(std::shared_ptr<platform::SocketConnection> socket) {
    if (!listening_) return;
    auto connection = std::make_shared<VQDBonjourConnection>(std::move(socket));
    connection->setDelegate(this);
    // Added before open, because a failed open closes the connection and connectionDidClose then
    // takes it out again; the delegate never hears of it.
    connections_.push_back(connection);
    if (!connection->open()) return;
    if (delegate_) delegate_->serverDidAcceptConnection(*this, *connection);
}

void VQDBonjourServer::broadcast(const platform::Value& object) {
    auto sending = connections_; // a failed send closes its connection, which leaves the list
    for (auto& connection : sending) (void)connection->sendObject(object);
}

void VQDBonjourServer::connectionDidReceiveObject(VQDBonjourConnection& connection, const platform::Value& object) {
    if (delegate_) delegate_->serverDidReceiveObject(*this, connection, object);
}

void VQDBonjourServer::connectionDidClose(VQDBonjourConnection& connection) {
    std::erase_if(connections_, [&](const auto& held) { return held.get() == &connection; });
}
