/*
 * Accepts TCP connections on a detached thread and hands them to a run loop. The listening socket,
 * the wake pipe and the closed flag sit in a Core shared by the owner, the thread and the queued
 * hand-overs, so the descriptors close only when the last of them lets go. Closing sets the flag
 * first and then writes to the pipe, which brings the thread out of poll to see it.
 */
#include "platform/net/ListeningSocket.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace platform {

ListeningSocket::Core::~Core() {
    // -1 marks a descriptor that was not opened, so a Core that listen() gives up half-way is
    // released here too.
    for (int fd : {fd, wake[0], wake[1]})
        if (fd >= 0) ::close(fd);
}

std::shared_ptr<ListeningSocket> ListeningSocket::listen(Accepted accepted, std::shared_ptr<RunLoop> loop, std::uint16_t port) {
    // The default is the caller's loop, so it is looked up before the accepting thread starts.
    if (!loop) loop = RunLoop::currentLoop();
    auto core = std::make_shared<Core>();
    core->fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(port);
    if (core->fd < 0 || ::setsockopt(core->fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0 ||
        ::bind(core->fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(core->fd, 16) != 0 ||
        ::pipe2(core->wake, O_CLOEXEC | O_NONBLOCK) != 0)
        return nullptr;
    // For port 0 the system has chosen by now; the socket is asked so that port() gives the real
    // number.
    socklen_t length = sizeof address;
    ::getsockname(core->fd, reinterpret_cast<sockaddr*>(&address), &length);
    auto listening = std::make_shared<ListeningSocket>(Token{}, core, ntohs(address.sin_port));
    std::thread([core, loop, accepted = std::move(accepted)] {
        while (!core->closed.load()) {
            // revents start at zero, so after a signal interrupts poll the POLLIN test fails and
            // the loop goes round again.
            pollfd polled[2] = {{core->fd, POLLIN, 0}, {core->wake[0], POLLIN, 0}};
            if (::poll(polled, 2, -1) < 0 && errno != EINTR) return;
            if (core->closed.load()) return;
            if (!(polled[0].revents & POLLIN)) continue;
            const int socket = ::accept4(core->fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (socket < 0) continue;
            const int one = 1;
            ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            auto connection = SocketConnection::adopt(socket, loop);
            loop->perform([core, accepted, connection] {
                // close() may come between the accept and this turn of the loop; the connection is
                // then dropped without a call.
                if (!core->closed.load()) accepted(connection);
            });
        }
    }).detach();
    return listening;
}

ListeningSocket::~ListeningSocket() { close(); }

void ListeningSocket::close() {
    // Only the first call writes to the pipe; the destructor calls this again after an explicit
    // close().
    if (core_->closed.exchange(true)) return;
    const char byte = 0;
    (void)!::write(core_->wake[1], &byte, 1);
}

} // namespace platform
