/*
 * Opens a TCP connection, with TLS on top for secure URLs, and then reads and writes without
 * blocking. Opening tries the resolved addresses in turn and then does the handshake, with one
 * deadline and one stop callback shared by the waits of both stages. Afterwards reads and writes
 * report done, would-block, closed or failed, and the caller polls the socket itself. The TLS
 * session, its context and the socket belong to the connection and are released with it.
 */
#include "library/StreamWire/Connection.h"

#include "library/StreamWire/SigpipeGuard.h"
#include "library/StreamWire/StreamWireError.h"
#include "platform/foundation/Clock.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace streamwire {

namespace {

double now() { return platform::Clock::current()->uptime(); }

bool isLoopbackAddress(const sockaddr* address) {
    if (address->sa_family == AF_INET)
        return (ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr) >> 24) == 127;
    if (address->sa_family == AF_INET6) {
        const auto& bytes = reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
        // An IPv4-mapped address carries the IPv4 address in its last four bytes, so byte 12 is
        // the first octet.
        return IN6_IS_ADDR_LOOPBACK(&bytes) || (IN6_IS_ADDR_V4MAPPED(&bytes) && bytes.s6_addr[12] == 127);
    }
    return false;
}

platform::Error connectError(int err, const sockaddr* address) {
    // A refusal on this machine gets an error of its own, so callers can tell it from a remote
    // host that refuses.
    if (err == ECONNREFUSED && isLoopbackAddress(address)) return refusedOnLoopbackError(std::strerror(err));
    return wireError(WireErrorCode::ConnectFailed, std::strerror(err));
}

// Waits for events on fd in slices of 0.1 s; false on time-out or stop.
bool waitFor(int fd, short events, double deadline, const std::function<bool()>& shouldStop, bool& stopped) {
    // The stop is asked before the deadline is checked, so it wins when both apply. A slice bounds
    // how long a stop goes unnoticed during the wait.
    while (true) {
        if (shouldStop && shouldStop()) {
            stopped = true;
            return false;
        }
        const double left = deadline - now();
        if (left <= 0) return false;
        pollfd p{fd, events, 0};
        // Rounding up matters near the end: 0.0004 s left becomes 1 ms, where 0 would make the
        // loop spin. With 0.25 s left the slice is 100 ms.
        const int ms = static_cast<int>(std::ceil(std::min(left, 0.1) * 1000));
        const int rc = ::poll(&p, 1, ms);
        // Error and hang-up events count as ready too, so true does not mean success and the
        // caller has to look at the socket's result.
        if (rc > 0) return true;
        if (rc < 0 && errno != EINTR) return true; // let the caller's next call report the error
    }
}

bool isIpLiteral(const std::string& host) {
    in6_addr a6;
    in_addr a4;
    return inet_pton(AF_INET, host.c_str(), &a4) == 1 || inet_pton(AF_INET6, host.c_str(), &a6) == 1;
}

// Empties the thread's OpenSSL error queue, oldest entry first. Entries left behind could make a
// later SSL_get_error misjudge an unrelated call.
std::string sslErrors() {
    std::string text;
    while (const unsigned long e = ERR_get_error()) {
        char buf[256];
        ERR_error_string_n(e, buf, sizeof buf);
        if (!text.empty()) text += "; ";
        text += buf;
    }
    return text;
}

platform::Status trust(SSL_CTX* ctx, const ConnectOptions& options) {
    // Given certificates replace the system store rather than add to it, since the default paths
    // are not loaded in that case.
    if (!options.trustedCertificatesPem) {
        if (SSL_CTX_set_default_verify_paths(ctx) != 1)
            return wireError(WireErrorCode::TlsFailed, "system certificate store unavailable");
        return {};
    }
    X509_STORE* store = SSL_CTX_get_cert_store(ctx);
    BIO* bio = BIO_new_mem_buf(options.trustedCertificatesPem->data(), static_cast<int>(options.trustedCertificatesPem->size()));
    int added = 0;
    while (X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
        // The store takes a reference of its own, so the certificate is freed here whether or not
        // it was added.
        added += X509_STORE_add_cert(store, cert) == 1;
        X509_free(cert);
    }
    BIO_free(bio);
    ERR_clear_error(); // the end of the PEM text reads as an error
    if (added == 0) return wireError(WireErrorCode::TlsFailed, "no trusted certificate given");
    return {};
}

platform::Result<int> connectTcp(const EndpointUrl& url, double deadline, const std::function<bool()>& shouldStop) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(url.port);
    if (const int rc = getaddrinfo(url.host.c_str(), port.c_str(), &hints, &found); rc != 0)
        return wireError(WireErrorCode::ConnectFailed, gai_strerror(rc));

    // This plain error is what the caller gets when no address even yields a socket; a failed
    // connect overwrites it with its own reason.
    platform::Error last = wireError(WireErrorCode::ConnectFailed);
    int connected = -1;
    for (addrinfo* a = found; a && connected < 0; a = a->ai_next) {
        // Non-blocking from the start, so that waitFor can bound the connect. The handshake and
        // the later reads and writes depend on this mode as well.
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
            connected = fd;
            break;
        }
        if (errno != EINPROGRESS) {
            last = connectError(errno, a->ai_addr);
            ::close(fd);
            continue;
        }
        bool stopped = false;
        // A time-out or stop ends the whole attempt instead of moving to the next address, because
        // the deadline is shared by them.
        if (!waitFor(fd, POLLOUT, deadline, shouldStop, stopped)) {
            ::close(fd);
            freeaddrinfo(found);
            return stopped ? wireError(WireErrorCode::Cancelled) : wireError(WireErrorCode::ConnectTimedOut);
        }
        // Writable means just that the connect has finished. SO_ERROR tells how: 0 is a
        // connection, another value is the reason this address failed.
        int err = 0;
        socklen_t len = sizeof err;
        getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
        if (err == 0) {
            connected = fd;
        } else {
            last = connectError(err, a->ai_addr);
            ::close(fd);
        }
    }
    freeaddrinfo(found);
    if (connected < 0) return last;
    const int one = 1;
    setsockopt(connected, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one); // small chunks leave at once
    return connected;
}

} // namespace

platform::Result<std::unique_ptr<Connection>> Connection::open(const EndpointUrl& url, const ConnectOptions& options,
                                                               const std::function<bool()>& shouldStop) {
    const double deadline = now() + options.timeout;
    auto fd = connectTcp(url, deadline, shouldStop);
    if (!fd) return fd.error();
    // Null TLS pointers are what make read() and write() use the socket directly.
    if (!url.secure) return std::unique_ptr<Connection>(new Connection(*fd, nullptr, nullptr));

    SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
    // No Connection exists yet to own the socket, so this exit has to close it by hand.
    if (!ctx) {
        ::close(*fd);
        return wireError(WireErrorCode::TlsFailed, sslErrors());
    }
    SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
    // Partial writes let SSL_write report the part it has sent. The moving-buffer mode lets a
    // write be retried from another address, as happens when the caller's buffer was refilled or
    // reallocated.
    SSL_CTX_set_mode(ctx, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    SSL* ssl = SSL_new(ctx);
    // From here the connection owns the socket, context and session.
    std::unique_ptr<Connection> connection(new Connection(*fd, ssl, ctx));
    // Tested after the connection is built, so that its destructor releases the context and socket
    // on this return and on the ones below.
    if (!ssl) return wireError(WireErrorCode::TlsFailed, sslErrors());
    // Verification uses the context's store, so certificates added after SSL_new still count for
    // this session.
    if (auto status = trust(ctx, options); !status) return status.error();

    bool named = false;
    // An address is matched against the certificate's IP entries and sent without a server name,
    // since that TLS extension carries host names alone.
    if (isIpLiteral(url.host)) {
        named = X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), url.host.c_str()) == 1;
    } else {
        // A wildcard in the certificate has to fill a whole label, so one that covers part of a
        // label does not match.
        SSL_set_hostflags(ssl, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
        named = SSL_set_tlsext_host_name(ssl, url.host.c_str()) == 1 && SSL_set1_host(ssl, url.host.c_str()) == 1;
    }
    if (!named || SSL_set_fd(ssl, *fd) != 1) return wireError(WireErrorCode::TlsFailed, "TLS set-up failed " + sslErrors());

    while (true) {
        int rc;
        {
            // OpenSSL writes to the socket itself, which can raise SIGPIPE when the peer has gone.
            SigpipeGuard guard;
            rc = SSL_connect(ssl);
        }
        if (rc == 1) break;
        const int err = SSL_get_error(ssl, rc);
        // Wanting to read or write is normal on a non-blocking socket: wait for that direction and
        // call SSL_connect again. Other results end the attempt.
        if (err != SSL_ERROR_WANT_READ && err != SSL_ERROR_WANT_WRITE) {
            const long verify = SSL_get_verify_result(ssl);
            // A failed certificate check names its cause more precisely than the error queue, so
            // it takes precedence.
            std::string detail = verify != X509_V_OK ? X509_verify_cert_error_string(verify) : sslErrors();
            ERR_clear_error();
            return wireError(WireErrorCode::TlsFailed, detail);
        }
        bool stopped = false;
        if (!waitFor(*fd, err == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT, deadline, shouldStop, stopped))
            return stopped ? wireError(WireErrorCode::Cancelled) : wireError(WireErrorCode::ConnectTimedOut);
    }
    if (SSL_get_verify_result(ssl) != X509_V_OK) return wireError(WireErrorCode::TlsFailed, "certificate not verified");
    return connection;
}

// The session goes before the socket it uses. The pointers may be null, either for a plain
// connection or after a failed SSL_new.
Connection::~Connection() {
    if (ssl_) SSL_free(static_cast<SSL*>(ssl_));
    if (ctx_) SSL_CTX_free(static_cast<SSL_CTX*>(ctx_));
    if (fd_ >= 0) ::close(fd_);
}

// Bytes OpenSSL has already decrypted do not make the socket readable, so a poll loop that skipped
// this test could wait while input is at hand.
bool Connection::hasBufferedInput() const { return ssl_ && SSL_pending(static_cast<SSL*>(ssl_)) > 0; }

// Has to follow its SSL call directly on the same thread, because SSL_get_error also looks at that
// thread's error queue. wantWrite_ describes the latest call: even a read can need the socket to
// become writable before it goes on.
Connection::Io Connection::tlsResult(int rc) {
    SSL* ssl = static_cast<SSL*>(ssl_);
    wantWrite_ = false;
    if (rc > 0) return {Io::Kind::Done, static_cast<std::size_t>(rc)};
    switch (SSL_get_error(ssl, rc)) {
    case SSL_ERROR_WANT_READ: return {Io::Kind::WouldBlock, 0};
    case SSL_ERROR_WANT_WRITE: wantWrite_ = true; return {Io::Kind::WouldBlock, 0};
    case SSL_ERROR_ZERO_RETURN: return {Io::Kind::Closed, 0};
    default: ERR_clear_error(); return {Io::Kind::Failed, 0};
    }
}

Connection::Io Connection::read(std::span<std::uint8_t> buffer) {
    // An empty buffer stays away from recv, where a result of 0 would be taken for the peer
    // closing.
    if (buffer.empty()) return {};
    if (ssl_) {
        SigpipeGuard guard; // a read may have to write (alerts, key updates)
        // SSL_read takes an int length, so a larger buffer is capped and filled over several
        // calls.
        const int rc =
            SSL_read(static_cast<SSL*>(ssl_), buffer.data(), static_cast<int>(std::min<std::size_t>(buffer.size(), INT32_MAX)));
        Io io = tlsResult(rc);
        // A peer that closes without close_notify still ends the answer; the reader decides
        // whether the body was complete.
        if (io.kind == Io::Kind::Failed && rc == 0) io.kind = Io::Kind::Closed;
        return io;
    }
    while (true) {
        const ssize_t n = ::recv(fd_, buffer.data(), buffer.size(), 0);
        if (n > 0) return {Io::Kind::Done, static_cast<std::size_t>(n)};
        if (n == 0) return {Io::Kind::Closed, 0};
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return {Io::Kind::WouldBlock, 0};
        return {Io::Kind::Failed, 0};
    }
}

// Done may cover fewer bytes than given, and the caller goes on from the returned count. After
// WouldBlock on TLS, the next write has to begin with the same bytes, because OpenSSL may already
// have encrypted them.
Connection::Io Connection::write(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return {};
    if (ssl_) {
        SigpipeGuard guard;
        return tlsResult(
            SSL_write(static_cast<SSL*>(ssl_), bytes.data(), static_cast<int>(std::min<std::size_t>(bytes.size(), INT32_MAX))));
    }
    while (true) {
        // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error, reported as Failed, so
        // this path needs no guard.
        const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n >= 0) return {Io::Kind::Done, static_cast<std::size_t>(n)};
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return {Io::Kind::WouldBlock, 0};
        return {Io::Kind::Failed, 0};
    }
}

} // namespace streamwire
