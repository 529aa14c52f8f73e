#pragma once

#include "TestTls.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace streamwire::test {

// One accepted connection, seen from the server. Reads give up after ten seconds of real
// time so a broken test fails instead of hanging.
class Peer {
public:
    Peer(int fd, void* ssl) : fd_(fd), ssl_(ssl) {}
    // Reads until the received bytes contain the marker; returns them up to and including it.
    std::optional<std::string> readUntil(std::string_view marker);
    // One read: whatever arrives first.
    std::string readSomething();
    // Reads until the client closes its side or stops sending for the guard time.
    std::string readToEnd();
    void write(std::string_view bytes);
    // True when the client closed the connection within the guard time.
    bool waitForClientClose();
    const std::string& serverName() const { return serverName_; }
    // The plain socket, for a protocol server that takes it over (the server still closes it).
    int fd() const { return fd_; }
    void setServerName(std::string name) { serverName_ = std::move(name); }

private:
    long readSome(char* buffer, std::size_t size);
    int fd_;
    void* ssl_;
    std::string pending_;
    std::string serverName_;
};

// A server on 127.0.0.1 that runs a handler for each connection, one at a time, optionally
// behind TLS with the given certificate.
class LoopbackServer {
public:
    using Handler = std::function<void(Peer&)>;

    explicit LoopbackServer(Handler handler, std::optional<TestCertificate> tls = std::nullopt);
    ~LoopbackServer();

    std::uint16_t port() const { return port_; }
    int accepted() const { return accepted_.load(); }
    int failedHandshakes() const { return failedHandshakes_.load(); }
    std::string url(std::string_view pathAndQuery, std::string_view scheme = "http", std::string_view host = "127.0.0.1") const;

private:
    void serve();

    Handler handler_;
    int listenFd_ = -1;
    std::uint16_t port_ = 0;
    void* sslContext_ = nullptr;
    std::atomic<bool> stop_{false};
    std::atomic<int> accepted_{0};
    std::atomic<int> failedHandshakes_{0};
    std::thread thread_;
};

} // namespace streamwire::test
