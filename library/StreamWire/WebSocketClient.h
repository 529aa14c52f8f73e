#pragma once

#include "platform/foundation/Error.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class DispatchQueue;
}

namespace streamwire {

// One message as it arrived, or as it goes out.
struct WebSocketMessage {
    bool binary = false;
    std::string bytes;
};

struct WebSocketOptions {
    // A larger message fails the connection (close code 1009) rather than growing without end.
    std::size_t maxMessageBytes = 16 * 1024 * 1024;
    // Connecting, the TLS handshake and the upgrade together.
    double openTimeout = 30;
    // How long a closing handshake may wait for the peer's close frame.
    double closeTimeout = 1;
    // PEM certificates to trust instead of the system store (tests, private deployments).
    std::optional<std::string> trustedCertificatesPem;
};

class WebSocketClient;

// Hears a client on the queue it was made with, in the order things happened.
class WebSocketClientDelegate {
public:
    virtual ~WebSocketClientDelegate() = default;
    virtual void webSocketDidOpen(WebSocketClient& client) {}
    virtual void webSocketDidReceiveMessage(WebSocketClient& client, const WebSocketMessage& message) {}
    // The connection could not be made or broke; httpStatus is the server's answer to a refused
    // upgrade, else 0. Nothing follows a failure.
    virtual void webSocketDidFail(WebSocketClient& client, const platform::Error& error, int httpStatus) {}
    // The closing handshake ended (ours or the peer's).
    virtual void webSocketDidClose(WebSocketClient& client, int code, const std::string& reason) {}
};

// A WebSocket connection (ws or wss URL, any case) on its own network thread. Everything is
// asynchronous: calls return at once and may come from any thread; results reach the delegate
// on the callback queue. wss verifies the chain and the host name, and sends the name for SNI.
// A message is read off the wire only once the delegate has heard the one before, so a peer that
// floods is held back by the network rather than queued in memory. A frame that breaks the
// protocol fails the connection at once (after our close frame; no wait for the peer's).
// Releasing the client stops its thread (joined, so not from a delegate call on that thread,
// which never happens: delegate calls run on the callback queue).
class WebSocketClient : public std::enable_shared_from_this<WebSocketClient> {
public:
    using Headers = std::map<std::string, std::string>;

    static std::shared_ptr<WebSocketClient> create(std::string url, Headers headers,
                                                   std::shared_ptr<platform::DispatchQueue> callbackQueue,
                                                   WebSocketOptions options = {});
    ~WebSocketClient();
    WebSocketClient(const WebSocketClient&) = delete;
    WebSocketClient& operator=(const WebSocketClient&) = delete;

    void setDelegate(std::weak_ptr<WebSocketClientDelegate> delegate);
    const std::string& url() const;

    // Once; a bad URL or a header value holding CR or LF fails at once.
    void open();
    // Messages go out in call order; sends before the open completes wait for it.
    void sendText(std::string text);
    void sendBinary(std::string bytes);
    // After the queued messages. Before the open has completed the attempt is dropped and
    // reported as closed with this code and reason.
    void close(int code, std::string reason);

    struct Impl;

private:
    WebSocketClient() = default;
    std::shared_ptr<Impl> impl_;
};

} // namespace streamwire
