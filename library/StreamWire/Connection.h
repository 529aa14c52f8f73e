#pragma once

#include "library/StreamWire/EndpointUrl.h"
#include "platform/foundation/Result.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace streamwire {

struct ConnectOptions {
    double timeout = 30; // seconds on the platform clock
    // PEM certificates to trust instead of the system store (tests, private deployments).
    std::optional<std::string> trustedCertificatesPem;
};

// A connected TCP socket, with TLS when the URL asks for it: the chain is verified against the
// system store (or the given certificates) and the certificate must name the host (SNI is
// sent for host names). Non-blocking once open; reads and writes answer at once.
class Connection {
public:
    struct Io {
        enum class Kind { Done, WouldBlock, Closed, Failed } kind = Kind::Done;
        std::size_t count = 0;
    };

    // Polls in slices of 0.1 s, giving up when shouldStop answers true or the time-out passes.
    static platform::Result<std::unique_ptr<Connection>> open(const EndpointUrl& url, const ConnectOptions& options,
                                                              const std::function<bool()>& shouldStop = {});

    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Io read(std::span<std::uint8_t> buffer);
    Io write(std::span<const std::uint8_t> bytes);

    int fd() const { return fd_; }
    bool isSecure() const { return ssl_ != nullptr; }
    // TLS may hold decrypted bytes that the socket no longer signals.
    bool hasBufferedInput() const;
    // TLS may need the socket writable to make progress on a read, or readable for a write.
    bool wantsWritable() const { return wantWrite_; }

private:
    Connection(int fd, void* ssl, void* ctx) : fd_(fd), ssl_(ssl), ctx_(ctx) {}
    Io tlsResult(int rc);

    int fd_ = -1;
    void* ssl_ = nullptr; // SSL*
    void* ctx_ = nullptr; // SSL_CTX*
    bool wantWrite_ = false;
};

} // namespace streamwire
