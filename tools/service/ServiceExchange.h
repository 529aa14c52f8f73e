#pragma once

#include "tools/service/ServiceRequest.h"

#include "platform/foundation/Result.h"
#include "platform/foundation/Value.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace service {

// What a request body may cost: its size, and the client's share of its time (waiting for
// bytes): in total, between two pieces, and the average rate it must keep after a grace.
struct BodyLimits {
    std::uint64_t maxBytes = 0;
    int totalWaitSeconds = 60;
    int rateGraceSeconds = 5;
    std::size_t minBytesPerSecond = 256;
    int idleSeconds = 30;
};

// One request on one connection, as a handler sees it: the head, the body read as it arrives
// (chunked or with a length), and the answer written whole or in chunks, even while the body
// is still arriving.
class ServiceExchange {
public:
    using BodySink = std::function<platform::Status(std::span<const std::uint8_t>)>;

    ServiceExchange(int fd, ServiceRequest request, std::vector<std::uint8_t> bodyStart, BodyLimits limits);

    const ServiceRequest& request() const { return request_; }

    // Hands body bytes to the sink as they arrive until the body ends, the sink fails, the
    // framing is broken or the client is too slow (ServiceErrorCode::RequestTimedOut). Call once.
    platform::Status readBody(const BodySink& sink);
    bool bodyEnded() const { return bodyEnded_; }

    // A chunked answer: head, then chunks, then the end. Nothing is written after the end.
    void beginChunked(int status, const std::string& contentType, const streamwire::HeaderList& extra = {});
    void writeChunk(std::span<const std::uint8_t> bytes);
    void endChunked();
    // A whole answer with a length.
    void respond(int status, const std::string& contentType, std::span<const std::uint8_t> body,
                 const streamwire::HeaderList& extra = {});
    bool answered() const { return answered_; }

    // For a protocol that takes the connection over (a WebSocket upgrade): the socket, which the
    // service still closes after the handler returns, and the bytes read after the head.
    int socket() const { return fd_; }
    const std::vector<std::uint8_t>& bytesAfterHead() const { return bodyStart_; }
    bool writeFailed() const { return writeFailed_; }

private:
    void writeAll(std::span<const std::uint8_t> bytes);
    // Waits for body bytes within the limits; answers how many came (0: the client ended).
    platform::Result<std::size_t> receiveBody(std::span<std::uint8_t> buffer);
    void writeHead(int status, const std::string& contentType, const streamwire::HeaderList& extra, const std::string& framing);

    int fd_;
    ServiceRequest request_;
    std::vector<std::uint8_t> bodyStart_;
    BodyLimits limits_;
    double waited_ = 0;              // seconds spent waiting for the client's body bytes
    double idle_ = 0;                // of which since the last byte
    std::uint64_t bodyReceived_ = 0; // bytes on the wire, framing included
    bool bodyEnded_ = false;
    bool answered_ = false;
    bool chunkedOpen_ = false;
    bool writeFailed_ = false;
};

std::string reasonPhrase(int status);

} // namespace service
