/*
 * Reads a request body from a socket under size and time limits and writes one answer to the same
 * socket. readBody() settles from the headers how the body ends, then passes the bytes that came
 * with the head, and after them those from receiveBody(), through one feed step to the caller's
 * sink. The answering side does not depend on it: respond(), or beginChunked() with writeChunk()
 * and endChunked(), may run from inside the sink. The first answer begun sets answered_, and later
 * attempts to start one do nothing. Output here goes through writeAll(), whose first failure
 * silences the rest.
 */
#include "tools/service/ServiceExchange.h"

#include "library/StreamWire/ChunkDecoder.h"
#include "library/StreamWire/ChunkedUpload.h"
#include "library/StreamWire/HeaderList.h"
#include "tools/service/ServiceError.h"

#include <chrono>
#include <poll.h>
#include <sys/socket.h>

namespace service {

std::string reasonPhrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 408: return "Request Timeout";
    case 413: return "Payload Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

namespace {
// Prefers the decoder's own "detail" text and falls back to a fixed phrase when there is none.
std::string chunkFault(const platform::Error& error) {
    const auto detail = error.userInfo.find("detail");
    return detail != error.userInfo.end() && detail->second.stringValue() ? *detail->second.stringValue() : "bad framing";
}
} // namespace

ServiceExchange::ServiceExchange(int fd, ServiceRequest request, std::vector<std::uint8_t> bodyStart, BodyLimits limits)
    : fd_(fd), request_(std::move(request)), bodyStart_(std::move(bodyStart)), limits_(limits) {}

platform::Result<std::size_t> ServiceExchange::receiveBody(std::span<std::uint8_t> buffer) {
    using Clock = std::chrono::steady_clock;
    for (;;) {
        // MSG_DONTWAIT makes recv return at once even on a blocking socket, so waiting happens
        // only in the poll below, where it is timed.
        const ssize_t n = ::recv(fd_, buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (n > 0) {
            bodyReceived_ += static_cast<std::uint64_t>(n);
            // Only idle_ starts again. waited_ keeps growing over the whole body, so a client that
            // sends a byte now and then still meets the total limit.
            idle_ = 0;
            return static_cast<std::size_t>(n);
        }
        if (n == 0) return std::size_t(0);
        if (errno == EINTR) continue;
        // Other socket errors are reported as 0, like an orderly close; readBody() turns both into
        // the same failure.
        if (errno != EAGAIN && errno != EWOULDBLOCK) return std::size_t(0);
        // The client's turn: its waits add up against the total, and after the grace its
        // average rate must hold.
        if (waited_ >= limits_.rateGraceSeconds &&
            static_cast<double>(bodyReceived_) < waited_ * static_cast<double>(limits_.minBytesPerSecond))
            return serviceError(ServiceErrorCode::RequestTimedOut, "the request body arrives too slowly");
        // The nearer limit decides: with the defaults, 50 s waited in total and 5 s idle leave
        // min(10, 25) = 10 s.
        const double left = std::min<double>(limits_.totalWaitSeconds - waited_, limits_.idleSeconds - idle_);
        if (left <= 0) return serviceError(ServiceErrorCode::RequestTimedOut, "the request body took too long");
        // Wake at least once a second to check the rate.
        const double slice = std::min(left, 1.0);
        pollfd p{fd_, POLLIN, 0};
        const auto began = Clock::now();
        // The cast drops fractions of a millisecond; adding 1 keeps a remainder such as 0.4 ms
        // from becoming a zero timeout and a busy loop.
        const int ready = ::poll(&p, 1, static_cast<int>(slice * 1000) + 1);
        const double waited = std::chrono::duration<double>(Clock::now() - began).count();
        // Only time spent in poll is counted, so a slow sink is not charged to the client.
        waited_ += waited;
        idle_ += waited;
        if (ready < 0 && errno != EINTR) return std::size_t(0);
    }
}

platform::Status ServiceExchange::readBody(const BodySink& sink) {
    const auto& h = request_.headers;
    // One transfer coding is understood, once: anything else would leave the body's end unclear.
    bool chunked = false;
    for (const auto& [name, value] : h.fields()) {
        if (!streamwire::equalsIgnoringCase(name, "Transfer-Encoding")) continue;
        // The whole trimmed value must be "chunked", so a list such as "gzip, chunked" is refused,
        // and so is a second field.
        if (chunked || !streamwire::equalsIgnoringCase(streamwire::trimmed(value), "chunked"))
            return serviceError(ServiceErrorCode::MalformedRequest, "unsupported Transfer-Encoding");
        chunked = true;
    }
    // Every Content-Length field, and every value in a list, must agree; and a length beside a
    // transfer coding is refused: a proxy in front could read the body's end differently.
    std::optional<std::uint64_t> length;
    for (const auto& [name, value] : h.fields()) {
        if (!streamwire::equalsIgnoringCase(name, "Content-Length")) continue;
        std::string_view list = value;
        while (true) {
            const auto comma = list.find(',');
            const auto one = streamwire::parseDecimal64(streamwire::trimmed(list.substr(0, comma)));
            if (!one) return serviceError(ServiceErrorCode::MalformedRequest, "bad Content-Length");
            // "5, 5" passes as one length of 5, while "5, 6" is a conflict, whether the values
            // share a field or not.
            if (length && *length != *one)
                return serviceError(ServiceErrorCode::MalformedRequest, "conflicting Content-Length fields");
            length = one;
            if (comma == std::string_view::npos) break;
            list.remove_prefix(comma + 1);
        }
    }
    if (length && h.contains("Transfer-Encoding"))
        return serviceError(ServiceErrorCode::MalformedRequest, "Content-Length together with Transfer-Encoding");
    if (!chunked) {
        if (!length) length = 0;
        // A declared length is checked before the sink sees any byte; a chunked body declares no
        // total and is counted as it is decoded.
        if (*length > limits_.maxBytes) return serviceError(ServiceErrorCode::RequestTooLarge, "request body too large");
    }

    streamwire::ChunkDecoder decoder;
    std::uint64_t received = 0;
    platform::Status sinkStatus;
    const auto feed = [&](std::span<const std::uint8_t> bytes) -> platform::Status {
        if (chunked) {
            decoder.consume(bytes, [&](std::span<const std::uint8_t> data) {
                // Keeps the first failure: if the decoder hands over more data after it, the sink
                // is not called again.
                if (!sinkStatus) return;
                received += data.size();
                // The piece is already counted here, so the one that crosses the limit never
                // reaches the sink.
                sinkStatus = received > limits_.maxBytes
                                 ? platform::Status(serviceError(ServiceErrorCode::RequestTooLarge, "request body too large"))
                                 : sink(data);
            });
            if (!sinkStatus) return sinkStatus;
            if (decoder.isFailed())
                return serviceError(ServiceErrorCode::MalformedRequest,
                                    "The chunked request body is malformed: " + chunkFault(decoder.error()));
            bodyEnded_ = decoder.isDone();
            return {};
        }
        // Bytes past the declared length are cut off: with length 10, 8 received and a piece of 5,
        // only 2 reach the sink.
        const auto take = bytes.first(static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), *length - received)));
        received += take.size();
        // Set before the sink runs, so bodyEnded() is already true while the sink handles the last
        // piece. For a chunked body it turns true only after consume() has returned.
        bodyEnded_ = received == *length;
        return take.empty() ? platform::Status() : sink(take);
    };

    if (!chunked && *length == 0) {
        bodyEnded_ = true;
        return {};
    }
    if (auto status = feed(bodyStart_); !status) return status;
    bodyStart_.clear();
    std::uint8_t buffer[4096];
    while (!bodyEnded_) {
        auto n = receiveBody(buffer);
        if (!n) return n.error();
        if (*n == 0) return serviceError(ServiceErrorCode::MalformedRequest, "connection ended inside the request body");
        if (auto status = feed(std::span(buffer, *n)); !status) return status;
    }
    return {};
}

void ServiceExchange::writeAll(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty() && !writeFailed_) {
        // MSG_NOSIGNAL makes a write to a closed connection fail with an error instead of raising
        // SIGPIPE, which by default ends the process.
        const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            writeFailed_ = true; // the client went away; nothing more to say
            return;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
}

void ServiceExchange::writeHead(int status, const std::string& contentType, const streamwire::HeaderList& extra,
                                const std::string& framing) {
    std::string head = "HTTP/1.1 " + std::to_string(status) + " " + reasonPhrase(status) + "\r\n";
    head += "Content-Type: " + contentType + "\r\n";
    for (const auto& [name, value] : extra.fields()) head += name + ": " + value + "\r\n";
    head += framing + "\r\nConnection: close\r\n\r\n";
    writeAll(std::span(reinterpret_cast<const std::uint8_t*>(head.data()), head.size()));
}

void ServiceExchange::beginChunked(int status, const std::string& contentType, const streamwire::HeaderList& extra) {
    if (answered_) return;
    answered_ = true;
    chunkedOpen_ = true;
    writeHead(status, contentType, extra, "Transfer-Encoding: chunked");
}

void ServiceExchange::writeChunk(std::span<const std::uint8_t> bytes) {
    // An empty piece is skipped because a chunk of size zero marks the end of a chunked body.
    if (!chunkedOpen_ || bytes.empty()) return;
    platform::Data framed;
    streamwire::ChunkedUpload::frameChunk(framed, bytes);
    writeAll(framed);
}

void ServiceExchange::endChunked() {
    if (!chunkedOpen_) return;
    chunkedOpen_ = false;
    const std::string last = streamwire::ChunkedUpload::kLastChunk;
    writeAll(std::span(reinterpret_cast<const std::uint8_t*>(last.data()), last.size()));
}

void ServiceExchange::respond(int status, const std::string& contentType, std::span<const std::uint8_t> body,
                              const streamwire::HeaderList& extra) {
    // Also true once beginChunked() has run, so a late error answer cannot be mixed into open
    // chunks.
    if (answered_) return;
    answered_ = true;
    writeHead(status, contentType, extra, "Content-Length: " + std::to_string(body.size()));
    writeAll(body);
}

} // namespace service
