#pragma once

#include "platform/foundation/Result.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace service {

// The service's TLS door on 127.0.0.1: each connection's handshake is made with the given
// certificate, and its decrypted bytes go both ways to the plain listener on the back port, so
// every method is served over TLS as it is in the clear. A handshake has a time limit, a
// connection that stays silent is closed, and at most kMaxConnections are open at once.
class TlsListener {
public:
    static constexpr std::size_t kMaxConnections = 64;
    static constexpr int kHandshakeSeconds = 10;
    static constexpr int kIdleSeconds = 30;

    // PEM texts of the certificate (chain) and its private key.
    TlsListener(std::string certificatePem, std::string keyPem);
    ~TlsListener();
    TlsListener(const TlsListener&) = delete;
    TlsListener& operator=(const TlsListener&) = delete;

    // Port 0 picks a free one; answers the port listened on.
    platform::Result<std::uint16_t> start(std::uint16_t port, std::uint16_t backPort);
    void stop();
    std::uint16_t port() const { return port_; }

private:
    void acceptLoop();
    void serve(int client);
    void reapFinishedWorkers();

    std::string certificatePem_;
    std::string keyPem_;
    void* context_ = nullptr; // SSL_CTX*
    int listenFd_ = -1;
    int wakeFds_[2] = {-1, -1};
    std::uint16_t port_ = 0;
    std::uint16_t backPort_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptThread_;

    std::mutex mutex_;
    std::set<int> open_; // client sockets being served, shut down on stop
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::vector<Worker> workers_; // finished ones are joined as new connections come
    std::atomic<std::size_t> active_{0};
};

} // namespace service
