#pragma once

#include "library/StreamWire/WebSocketClient.h"
#include "platform/foundation/Result.h"

#include <memory>
#include <optional>
#include <string>

namespace streamwire {

// The server end of one WebSocket connection whose upgrade request a listener has already read.
// Blocking: each call waits at most the time-out, so a silent peer cannot hold its thread.
// Pings are answered and the peer's close is echoed inside read().
class WebSocketServerSession {
public:
    struct Options {
        std::size_t maxMessageBytes = 16 * 1024 * 1024;
        double timeout = 30; // seconds for the upgrade and for each read or send
    };
    struct CloseReason {
        int code = 0;
        std::string reason;
    };

    // Takes the connected socket (closed on failure too) and the bytes read from it so far: the
    // upgrade request's head and anything after it. Answers the upgrade with 101.
    static platform::Result<std::unique_ptr<WebSocketServerSession>> accept(int fd, std::string receivedBytes, Options options);
    static platform::Result<std::unique_ptr<WebSocketServerSession>> accept(int fd, std::string receivedBytes) {
        return accept(fd, std::move(receivedBytes), Options{});
    }
    ~WebSocketServerSession();
    WebSocketServerSession(const WebSocketServerSession&) = delete;
    WebSocketServerSession& operator=(const WebSocketServerSession&) = delete;

    // The next message; none when the peer closed (its reason in peerClose()). A time-out
    // fails with InactivityTimedOut and leaves the session unusable.
    platform::Result<std::optional<WebSocketMessage>> read();
    [[nodiscard]] platform::Status send(const WebSocketMessage& message);
    [[nodiscard]] platform::Status sendText(std::string text) { return send({false, std::move(text)}); }
    [[nodiscard]] platform::Status sendBinary(std::string bytes) { return send({true, std::move(bytes)}); }
    // The closing handshake: sends our close and waits for the peer's.
    [[nodiscard]] platform::Status close(int code, const std::string& reason);
    std::optional<CloseReason> peerClose() const { return peerClose_; }
    void setTimeout(double seconds) { options_.timeout = seconds; }

    struct Impl;

private:
    explicit WebSocketServerSession(Options options);

    Options options_;
    std::unique_ptr<Impl> impl_;
    std::optional<CloseReason> peerClose_;
    bool broken_ = false;
};

} // namespace streamwire
