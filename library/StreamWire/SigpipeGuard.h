#pragma once

#include <csignal>

namespace streamwire {

// Writing to a socket the peer closed raises SIGPIPE; while a guard lives, such a write fails
// with EPIPE on this thread instead of ending the process, and the process-wide disposition is
// left alone. TLS writes go through OpenSSL's own send(), which cannot be given MSG_NOSIGNAL.
class SigpipeGuard {
public:
    SigpipeGuard();
    ~SigpipeGuard();
    SigpipeGuard(const SigpipeGuard&) = delete;
    SigpipeGuard& operator=(const SigpipeGuard&) = delete;

private:
    sigset_t old_;
    bool wasPending_ = false;
};

} // namespace streamwire
