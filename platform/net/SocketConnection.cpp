/*
 * Joins a blocking TCP socket to a run loop. A detached thread started by open() receives bytes
 * and posts them to the loop, where the handlers run, while send() writes on its caller's thread.
 * The closed flag in the shared Core decides whether close() or the end of the stream came first.
 */
#include "platform/net/SocketConnection.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace platform {

namespace {

// Reads are handed on in pieces of at most this size.
constexpr std::size_t kReadSize = 16 * 1024;

} // namespace

SocketConnection::Core::~Core() { ::close(fd); }

SocketConnection::SocketConnection(Token, int socket, std::shared_ptr<RunLoop> loop)
    : core_(std::make_shared<Core>(socket)), loop_(std::move(loop)) {}

std::shared_ptr<SocketConnection> SocketConnection::adopt(int socket, std::shared_ptr<RunLoop> loop) {
    if (socket < 0) return nullptr;
    // Without a loop given, events go to the calling thread's current loop.
    return std::make_shared<SocketConnection>(Token{}, socket, loop ? std::move(loop) : RunLoop::currentLoop());
}

std::shared_ptr<SocketConnection> SocketConnection::connect(const std::string& host, std::uint16_t port,
                                                            std::shared_ptr<RunLoop> loop) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return nullptr;
    int socket = -1;
    // Tries the addresses in turn: if the first refuses, socket goes back to -1 and the second is
    // tried.
    for (addrinfo* at = found; at && socket < 0; at = at->ai_next) {
        socket = ::socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC, at->ai_protocol);
        if (socket < 0) continue;
        if (::connect(socket, at->ai_addr, at->ai_addrlen) != 0) {
            ::close(socket);
            socket = -1;
        }
    }
    ::freeaddrinfo(found);
    if (socket < 0) return nullptr;
    const int one = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return adopt(socket, std::move(loop));
}

// The reader is woken and ends on its own; it holds the socket until then.
SocketConnection::~SocketConnection() { close(); }

void SocketConnection::open() {
    if (reading_ || !isOpen()) return;
    reading_ = true;
    // The thread holds the connection only weakly, so the destructor can still run and wake it
    // through close().
    std::thread([weak = weak_from_this(), core = core_, loop = loop_] {
        std::uint8_t buffer[kReadSize];
        while (true) {
            const ssize_t n = ::recv(core->fd, buffer, sizeof buffer, 0);
            if (n < 0 && errno == EINTR) continue;
            // shutdown() in close() also ends recv(); returning here keeps a local close from
            // being reported as an end.
            if (core->closed.load()) return;
            if (n <= 0) {
                loop->perform([weak, core] {
                    auto self = weak.lock();
                    // Whoever sets the flag first wins: after close() no end is told, and after an
                    // end send() returns false.
                    if (!self || core->closed.exchange(true)) return;
                    if (self->handlers_.ended) self->handlers_.ended(*self);
                });
                return;
            }
            loop->perform([weak, core, bytes = Data(buffer, buffer + n)] {
                auto self = weak.lock();
                // Checked again because close() may have run since the bytes were posted.
                if (self && !core->closed.load() && self->handlers_.received) self->handlers_.received(*self, bytes);
            });
        }
    }).detach();
}

bool SocketConnection::send(const Data& bytes) {
    if (core_->closed.load()) return false;
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // The kernel may take only part: of 40000 bytes it takes 30000, and the next pass sends
        // 10000 from offset 30000.
        const ssize_t n = ::send(core_->fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

void SocketConnection::close() {
    if (core_->closed.exchange(true)) return;
    ::shutdown(core_->fd, SHUT_RDWR);
}

} // namespace platform
