/*
 * Turns Beast's asynchronous WebSocket operations into blocking calls for the server side of one
 * connection. accept() adopts a raw descriptor and answers the upgrade; read(), send() and close()
 * then each start one operation and hand it to Impl::run, which drives a private io_context on the
 * caller's thread until it ends or its time is up. Two members decide what later calls may do:
 * broken_ after a failure or our own close, and peerClose_ once the peer has closed. Nothing here
 * locks, so calls on one session must not overlap.
 */
#include "library/StreamWire/WebSocketServerSession.h"

#include "library/StreamWire/StreamWireError.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <unistd.h>

namespace streamwire {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;

// The io_context comes first because the stream is built on it and must be destroyed before it.
struct WebSocketServerSession::Impl {
    net::io_context io;
    websocket::stream<tcp::socket> ws{io};
    beast::flat_buffer buffer;

    // Runs one asynchronous operation to its end or the time-out; a late operation is cancelled
    // and reported as timed out.
    template <class Start>
    beast::error_code run(double timeout, bool& timedOut, Start start) {
        // Stays empty until the handler has run, which is how a late operation is told from one
        // that ended with an error.
        std::optional<beast::error_code> result;
        start([&result](beast::error_code ec, auto&&...) { result = ec; });
        // An io_context that has run out of work stays stopped, so without this the second
        // operation on a session would return at once.
        io.restart();
        // Seconds become whole milliseconds, the rest cut off: 1.5 gives 1500.
        io.run_for(std::chrono::milliseconds(static_cast<long>(timeout * 1000)));
        timedOut = !result.has_value();
        if (timedOut) {
            beast::error_code ignored;
            ws.next_layer().cancel(ignored);
            io.restart();
            // Cancelling merely queues the handler. It writes to the local result, and the
            // operation may still use the caller's buffers, so it has to finish before this frame
            // goes away.
            io.run();
        }
        // After a cancel the handler has normally stored its own abort error, so callers learn of
        // a time-out from timedOut and not from this code.
        return result.value_or(beast::error::timeout);
    }
};

WebSocketServerSession::WebSocketServerSession(Options options) : options_(options), impl_(std::make_unique<Impl>()) {}

// Drops the socket without a closing handshake; call close() first if the peer should get one. An
// error has nowhere to go from a destructor.
WebSocketServerSession::~WebSocketServerSession() {
    beast::error_code ignored;
    impl_->ws.next_layer().close(ignored);
}

platform::Result<std::unique_ptr<WebSocketServerSession>> WebSocketServerSession::accept(int fd, std::string receivedBytes,
                                                                                         Options options) {
    std::unique_ptr<WebSocketServerSession> session(new WebSocketServerSession(options));
    Impl& impl = *session->impl_;
    beast::error_code ec;
    impl.ws.next_layer().assign(tcp::v4(), fd, ec);
    // The stream did not take the descriptor, so it is closed by hand. From here on the session
    // owns it, and the later error returns close it through the destructor.
    if (ec) {
        ::close(fd);
        return wireError(WireErrorCode::SocketFailed, ec.message());
    }
    impl.ws.read_message_max(options.maxMessageBytes);
    bool timedOut = false;
    // The buffer points into receivedBytes, which outlives the operation because run() does not
    // return before the handler has run.
    ec = impl.run(options.timeout, timedOut,
                  [&](auto handler) { impl.ws.async_accept(net::buffer(receivedBytes), std::move(handler)); });
    // Tested before ec, since a cancelled upgrade carries an error too and would be reported as a
    // malformed head.
    if (timedOut) return wireError(WireErrorCode::InactivityTimedOut, "upgrade timed out");
    if (ec) return wireError(WireErrorCode::MalformedHead, ec.message());
    return session;
}

platform::Result<std::optional<WebSocketMessage>> WebSocketServerSession::read() {
    if (broken_) return wireError(WireErrorCode::SocketFailed, "session failed earlier");
    // Once the peer has closed, further reads keep giving the same empty answer rather than an
    // error.
    if (peerClose_) return std::optional<WebSocketMessage>();
    Impl& impl = *impl_;
    bool timedOut = false;
    const auto ec =
        impl.run(options_.timeout, timedOut, [&](auto handler) { impl.ws.async_read(impl.buffer, std::move(handler)); });
    if (timedOut) {
        broken_ = true;
        return wireError(WireErrorCode::InactivityTimedOut, "peer silent");
    }
    // A close by the peer is an ordinary end: the reason is kept for peerClose() and broken_ stays
    // false, so a later close() succeeds without sending.
    if (ec == websocket::error::closed) {
        peerClose_ = CloseReason{static_cast<int>(impl.ws.reason().code), std::string(impl.ws.reason().reason.c_str())};
        return std::optional<WebSocketMessage>();
    }
    if (ec) {
        broken_ = true;
        return wireError(ec == websocket::error::message_too_big ? WireErrorCode::BodyTooLarge : WireErrorCode::SocketFailed,
                         ec.message());
    }
    // An empty message still comes back as a message with no bytes, distinct from the empty
    // optional that means closed.
    WebSocketMessage message{impl.ws.got_binary(), beast::buffers_to_string(impl.buffer.data())};
    // async_read appends to the buffer, so what is left here would become the start of the next
    // message.
    impl.buffer.consume(impl.buffer.size());
    return std::optional<WebSocketMessage>(std::move(message));
}

platform::Status WebSocketServerSession::send(const WebSocketMessage& message) {
    if (broken_ || peerClose_) return wireError(WireErrorCode::SocketFailed, "session is closed");
    Impl& impl = *impl_;
    // The text or binary kind is a setting of the stream that holds for later writes, so it is set
    // anew for each message.
    impl.ws.binary(message.binary);
    bool timedOut = false;
    const auto ec = impl.run(options_.timeout, timedOut,
                             [&](auto handler) { impl.ws.async_write(net::buffer(message.bytes), std::move(handler)); });
    if (ec) {
        // Part of a frame may already be on the wire, so another message could not follow it
        // intelligibly.
        broken_ = true;
        return wireError(timedOut ? WireErrorCode::InactivityTimedOut : WireErrorCode::SocketFailed, ec.message());
    }
    return {};
}

platform::Status WebSocketServerSession::close(int code, const std::string& reason) {
    if (broken_) return wireError(WireErrorCode::SocketFailed, "session failed earlier");
    if (peerClose_) return {}; // the peer's close was already answered
    Impl& impl = *impl_;
    bool timedOut = false;
    const websocket::close_reason ours(static_cast<websocket::close_code>(code), reason);
    const auto ec = impl.run(options_.timeout, timedOut, [&](auto handler) { impl.ws.async_close(ours, std::move(handler)); });
    // Set on success as well, so a second close() reports SocketFailed, while peerClose() stays
    // empty after a handshake we began.
    broken_ = true; // nothing more goes either way
    if (ec) return wireError(timedOut ? WireErrorCode::InactivityTimedOut : WireErrorCode::SocketFailed, ec.message());
    return {};
}

} // namespace streamwire
