#include "tools/service/TlsListener.h"

#include "tools/service/ServiceError.h"

#include "library/StreamWire/SigpipeGuard.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace service {

namespace {

void setTimeouts(int fd, int seconds) {
    timeval tv{seconds, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

platform::Error listenError(const std::string& why) { return serviceError(ServiceErrorCode::ListenFailed, why); }

std::string sslErrors() {
    std::string text;
    while (const unsigned long e = ERR_get_error()) {
        char buffer[256];
        ERR_error_string_n(e, buffer, sizeof buffer);
        text += (text.empty() ? "" : "; ") + std::string(buffer);
    }
    return text.empty() ? "unknown TLS error" : text;
}

// Loads the PEM certificate chain and key into a new server context.
platform::Result<SSL_CTX*> makeContext(const std::string& certificatePem, const std::string& keyPem) {
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    if (!context) return listenError("no TLS context: " + sslErrors());
    SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
    BIO* certificates = BIO_new_mem_buf(certificatePem.data(), static_cast<int>(certificatePem.size()));
    X509* leaf = PEM_read_bio_X509(certificates, nullptr, nullptr, nullptr);
    bool ok = leaf && SSL_CTX_use_certificate(context, leaf) == 1;
    X509_free(leaf);
    while (ok) {
        X509* chain = PEM_read_bio_X509(certificates, nullptr, nullptr, nullptr);
        if (!chain) break;
        if (SSL_CTX_add_extra_chain_cert(context, chain) != 1) X509_free(chain);
    }
    BIO_free(certificates);
    ERR_clear_error(); // the end of the PEM text reads as an error
    BIO* keyText = BIO_new_mem_buf(keyPem.data(), static_cast<int>(keyPem.size()));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(keyText, nullptr, nullptr, nullptr);
    BIO_free(keyText);
    ok = ok && key && SSL_CTX_use_PrivateKey(context, key) == 1 && SSL_CTX_check_private_key(context) == 1;
    EVP_PKEY_free(key);
    if (!ok) {
        const std::string why = sslErrors();
        SSL_CTX_free(context);
        return listenError("the TLS certificate or key cannot be used: " + why);
    }
    return context;
}

int connectBack(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

bool writeAll(int fd, const std::uint8_t* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t n = ::send(fd, bytes, length, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

TlsListener::TlsListener(std::string certificatePem, std::string keyPem)
    : certificatePem_(std::move(certificatePem)), keyPem_(std::move(keyPem)) {}

TlsListener::~TlsListener() {
    stop();
    if (context_) SSL_CTX_free(static_cast<SSL_CTX*>(context_));
}

platform::Result<std::uint16_t> TlsListener::start(std::uint16_t port, std::uint16_t backPort) {
    auto context = makeContext(certificatePem_, keyPem_);
    if (!context) return context.error();
    context_ = *context;
    backPort_ = backPort;
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 64) != 0 || ::pipe2(wakeFds_, O_CLOEXEC | O_NONBLOCK) != 0) {
        const std::string why = std::strerror(errno);
        stop();
        return listenError("cannot listen for TLS on 127.0.0.1:" + std::to_string(port) + ": " + why);
    }
    socklen_t length = sizeof addr;
    getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &length);
    port_ = ntohs(addr.sin_port);
    acceptThread_ = std::thread([this] { acceptLoop(); });
    return port_;
}

void TlsListener::stop() {
    if (stopping_.exchange(true)) return;
    if (wakeFds_[1] >= 0) {
        const char byte = 0;
        (void)!::write(wakeFds_[1], &byte, 1);
    }
    if (acceptThread_.joinable()) acceptThread_.join();
    std::vector<Worker> workers;
    {
        std::lock_guard lock(mutex_);
        for (int fd : open_) ::shutdown(fd, SHUT_RDWR);
        workers = std::move(workers_);
    }
    for (auto& worker : workers) worker.thread.join();
    for (int* fd : {&listenFd_, &wakeFds_[0], &wakeFds_[1]}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

void TlsListener::acceptLoop() {
    while (!stopping_.load()) {
        pollfd polled[2] = {{wakeFds_[0], POLLIN, 0}, {listenFd_, POLLIN, 0}};
        if (::poll(polled, 2, -1) < 0 && errno != EINTR) break;
        if (!(polled[1].revents & POLLIN) || stopping_.load()) continue;
        const int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        if (active_.load() >= kMaxConnections) {
            ::close(client); // busy: the client sees the connection end before any handshake
            continue;
        }
        active_.fetch_add(1);
        reapFinishedWorkers();
        auto done = std::make_shared<std::atomic<bool>>(false);
        std::lock_guard lock(mutex_);
        open_.insert(client);
        workers_.push_back({std::thread([this, client, done] {
                                serve(client);
                                done->store(true);
                            }),
                            done});
    }
}

void TlsListener::reapFinishedWorkers() {
    std::vector<Worker> finished;
    {
        std::lock_guard lock(mutex_);
        for (auto it = workers_.begin(); it != workers_.end();) {
            if (it->done->load()) {
                finished.push_back(std::move(*it));
                it = workers_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& worker : finished) worker.thread.join();
}

void TlsListener::serve(int client) {
    // OpenSSL writes to the client itself (alerts, the answer, the close): a client gone away
    // must end this connection, not the process.
    streamwire::SigpipeGuard guard;
    setTimeouts(client, kHandshakeSeconds);
    SSL* ssl = SSL_new(static_cast<SSL_CTX*>(context_));
    int back = -1;
    if (ssl && SSL_set_fd(ssl, client) == 1 && SSL_accept(ssl) == 1) back = connectBack(backPort_);
    if (back >= 0) {
        {
            std::lock_guard lock(mutex_);
            open_.insert(back);
        }
        setTimeouts(client, kIdleSeconds);
        std::uint8_t buffer[16384];
        bool clientOpen = true;
        for (;;) {
            // Bytes TLS already decrypted do not show on the socket.
            if (!(clientOpen && SSL_pending(ssl) > 0)) {
                pollfd polled[2] = {{clientOpen ? client : -1, POLLIN, 0}, {back, POLLIN, 0}};
                const int ready = ::poll(polled, 2, kIdleSeconds * 1000);
                if (ready == 0) break; // silent too long
                if (ready < 0 && errno != EINTR) break;
                if (ready < 0) continue;
                if (polled[1].revents) {
                    const ssize_t n = ::recv(back, buffer, sizeof buffer, 0);
                    if (n <= 0) break; // the service is done with this request
                    if (SSL_write(ssl, buffer, static_cast<int>(n)) <= 0) break;
                    continue;
                }
                if (!polled[0].revents) continue;
            }
            const int n = SSL_read(ssl, buffer, sizeof buffer);
            if (n > 0) {
                if (!writeAll(back, buffer, static_cast<std::size_t>(n))) break;
            } else {
                // The client ended its side: the answer may still be on its way back.
                clientOpen = false;
                ::shutdown(back, SHUT_WR);
            }
        }
        SSL_shutdown(ssl);
    }
    if (ssl) SSL_free(ssl);
    {
        std::lock_guard lock(mutex_);
        open_.erase(client);
        if (back >= 0) open_.erase(back);
    }
    if (back >= 0) ::close(back);
    ::close(client);
    active_.fetch_sub(1);
}

} // namespace service
