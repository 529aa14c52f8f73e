#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Value.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

// A connected TCP socket whose events reach a run loop, as the platform's scheduled streams do:
// bytes received in the order they came, then one end (the peer closed, or an error). A thread
// reads; writes go out whole from the caller's thread. Close it on the loop's thread.
class SocketConnection : public std::enable_shared_from_this<SocketConnection> {
public:
    struct Handlers {
        std::function<void(SocketConnection&, const Data&)> received;
        std::function<void(SocketConnection&)> ended; // once, unless closed first
    };

    // Takes an accepted socket; nothing when the descriptor is not valid.
    static std::shared_ptr<SocketConnection> adopt(int socket, std::shared_ptr<RunLoop> loop);
    // Connects to a host and port (a name or an address); nothing when that fails.
    static std::shared_ptr<SocketConnection> connect(const std::string& host, std::uint16_t port, std::shared_ptr<RunLoop> loop);
    ~SocketConnection();
    SocketConnection(const SocketConnection&) = delete;
    SocketConnection& operator=(const SocketConnection&) = delete;

    void setHandlers(Handlers handlers) { handlers_ = std::move(handlers); }
    // Starts reading; the handlers must be set first.
    void open();
    // False when the socket is closed or the peer is gone.
    [[nodiscard]] bool send(const Data& bytes);
    // Stops reading and closes the socket; no event follows.
    void close();
    bool isOpen() const { return !core_->closed.load(); }

private:
    struct Token {};

public:
    SocketConnection(Token, int socket, std::shared_ptr<RunLoop> loop);

private:
    // What the reading thread shares: the socket stays open until both sides let it go, so its
    // number is never reused under a read.
    struct Core {
        explicit Core(int socket) : fd(socket) {}
        ~Core();
        const int fd;
        std::atomic<bool> closed{false};
    };

    std::shared_ptr<Core> core_;
    std::shared_ptr<RunLoop> loop_;
    Handlers handlers_;
    bool reading_ = false;
};

} // namespace platform
