/*
 * Runs a small loopback server on its own thread and hands each accepted connection, after the TLS
 * handshake when a certificate was given, to a handler as a Peer. The constructor binds, listens
 * and loads the certificate before it starts the thread, so the port is known and clients can
 * connect once it returns. The thread serves connections one after another; a handler that blocks
 * holds up the next client and also the destructor, which joins the thread.
 */
#include "LoopbackServer.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <utility>

namespace streamwire::test {

namespace {
// serve() divides this by 1000 for the socket timeout, so a value below 1000 would become 0 there,
// which means no timeout.
constexpr int kGuardMs = 10000;

// Also true when the other side hung up or the socket has an error, because poll() counts those as
// events; the read that follows reports them.
bool waitReadable(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
}
} // namespace

// Returns the byte count, 0 when the read finds the end or an error, and -1 when nothing became
// readable within the guard time.
long Peer::readSome(char* buffer, std::size_t size) {
    if (ssl_) {
        // Decrypted bytes can wait inside the SSL object while the socket is idle: a 5000-byte
        // record read into 4096 bytes leaves 904 there. Polling first would then time out on data
        // already received.
        if (SSL_pending(static_cast<SSL*>(ssl_)) == 0 && !waitReadable(fd_, kGuardMs)) return -1;
        const int n = SSL_read(static_cast<SSL*>(ssl_), buffer, static_cast<int>(size));
        return n > 0 ? n : 0;
    }
    if (!waitReadable(fd_, kGuardMs)) return -1;
    const ssize_t n = ::recv(fd_, buffer, size, 0);
    return n > 0 ? n : 0;
}

// Searches the whole buffer after each read, so a marker split over two reads is found. Bytes
// behind it stay in pending_: with marker "|", "ab|cd" returns "ab|" and keeps "cd".
std::optional<std::string> Peer::readUntil(std::string_view marker) {
    while (true) {
        if (const auto at = pending_.find(marker); at != std::string::npos) {
            std::string out = pending_.substr(0, at + marker.size());
            pending_.erase(0, at + marker.size());
            return out;
        }
        char buffer[4096];
        const long n = readSome(buffer, sizeof buffer);
        if (n <= 0) return std::nullopt;
        pending_.append(buffer, static_cast<std::size_t>(n));
    }
}

std::string Peer::readSomething() {
    if (!pending_.empty()) return std::exchange(pending_, {});
    char buffer[4096];
    const long n = readSome(buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

std::string Peer::readToEnd() {
    char buffer[4096];
    while (true) {
        const long n = readSome(buffer, sizeof buffer);
        if (n <= 0) break;
        pending_.append(buffer, static_cast<std::size_t>(n));
    }
    return std::exchange(pending_, {});
}

void Peer::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const long n = ssl_ ? SSL_write(static_cast<SSL*>(ssl_), bytes.data(), static_cast<int>(bytes.size()))
                            : ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

bool Peer::waitForClientClose() {
    char buffer[4096];
    while (true) {
        const long n = readSome(buffer, sizeof buffer);
        if (n == 0) return true;
        if (n < 0) return false;
    }
}

LoopbackServer::LoopbackServer(Handler handler, std::optional<TestCertificate> tls) : handler_(std::move(handler)) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 16) != 0)
        throw std::runtime_error("cannot listen on loopback");
    socklen_t len = sizeof addr;
    // The port was left at 0, so the kernel chose a free one; this reads it back.
    getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);

    if (tls) {
        SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
        BIO* certBio = BIO_new_mem_buf(tls->certificatePem.data(), static_cast<int>(tls->certificatePem.size()));
        X509* cert = PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr);
        BIO* keyBio = BIO_new_mem_buf(tls->keyPem.data(), static_cast<int>(tls->keyPem.size()));
        EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
        SSL_CTX_use_certificate(ctx, cert);
        SSL_CTX_use_PrivateKey(ctx, key);
        // The context holds its own references to certificate and key, so these can go.
        X509_free(cert);
        EVP_PKEY_free(key);
        BIO_free(certBio);
        BIO_free(keyBio);
        sslContext_ = ctx;
    }
    // Started last, since serve() uses the socket and the context without a lock.
    thread_ = std::thread([this] { serve(); });
}

LoopbackServer::~LoopbackServer() {
    stop_ = true;
    // Joined before the socket is closed and the context freed, as the thread uses both until it
    // ends.
    thread_.join();
    ::close(listenFd_);
    if (sslContext_) SSL_CTX_free(static_cast<SSL_CTX*>(sslContext_));
}

std::string LoopbackServer::url(std::string_view pathAndQuery, std::string_view scheme, std::string_view host) const {
    return std::string(scheme) + "://" + std::string(host) + ":" + std::to_string(port_) + std::string(pathAndQuery);
}

void LoopbackServer::serve() {
    while (!stop_) {
        // The short wait bounds how long an idle thread takes to notice stop_.
        if (!waitReadable(listenFd_, 20)) continue;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        ++accepted_;
        SSL* ssl = nullptr;
        if (sslContext_) {
            ssl = SSL_new(static_cast<SSL_CTX*>(sslContext_));
            SSL_set_fd(ssl, fd);
            timeval guard{kGuardMs / 1000, 0};
            // SSL_accept() blocks in the socket, not in poll(). Without this timeout, a client
            // that connects and stays silent would hang the thread.
            setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard);
            if (SSL_accept(ssl) != 1) {
                ++failedHandshakes_;
                ERR_clear_error();
                SSL_free(ssl);
                ::close(fd);
                continue;
            }
        }
        Peer peer(fd, ssl);
        if (ssl) {
            // Null when the client sent no server name; serverName() then stays empty.
            if (const char* name = SSL_get_servername(ssl, TLSEXT_NAMETYPE_host_name)) peer.setServerName(name);
        }
        handler_(peer);
        if (ssl) {
            SSL_shutdown(ssl);
            SSL_free(ssl);
        }
        ::close(fd);
    }
}

} // namespace streamwire::test
