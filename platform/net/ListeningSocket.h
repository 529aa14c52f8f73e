#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/net/SocketConnection.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

// A TCP port listened on by a thread; each accepted connection reaches a run loop, not yet open.
class ListeningSocket : public std::enable_shared_from_this<ListeningSocket> {
public:
    using Accepted = std::function<void(std::shared_ptr<SocketConnection>)>;

    // Listens on every address of this host on a port the system chooses (or the given one);
    // nothing when that fails.
    static std::shared_ptr<ListeningSocket> listen(Accepted accepted, std::shared_ptr<RunLoop> loop, std::uint16_t port = 0);
    ~ListeningSocket();
    ListeningSocket(const ListeningSocket&) = delete;
    ListeningSocket& operator=(const ListeningSocket&) = delete;

    std::uint16_t port() const { return port_; }
    // Stops accepting; no connection is handed on after it.
    void close();

private:
    struct Core {
        ~Core();
        int fd = -1;
        int wake[2] = {-1, -1};
        std::atomic<bool> closed{false};
    };
    struct Token {};

public:
    ListeningSocket(Token, std::shared_ptr<Core> core, std::uint16_t port) : core_(std::move(core)), port_(port) {}

private:
    std::shared_ptr<Core> core_;
    std::uint16_t port_ = 0;
};

} // namespace platform
