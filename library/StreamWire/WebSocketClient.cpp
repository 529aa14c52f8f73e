#include "library/StreamWire/WebSocketClient.h"

#include "library/StreamWire/EndpointUrl.h"
#include "library/StreamWire/HeaderList.h"
#include "library/StreamWire/StreamWireError.h"
#include "platform/foundation/DispatchQueue.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <deque>
#include <mutex>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <thread>

namespace streamwire {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;

namespace {

// A ws or wss URL read as its http or https twin, which has the same parts.
platform::Result<EndpointUrl> parseWebSocketUrl(const std::string& text) {
    const auto colon = text.find("://");
    if (colon == std::string::npos) return wireError(WireErrorCode::InvalidRequest, "URL has no scheme");
    const std::string scheme = text.substr(0, colon);
    std::string twin;
    if (equalsIgnoringCase(scheme, "ws"))
        twin = "http";
    else if (equalsIgnoringCase(scheme, "wss"))
        twin = "https";
    else
        return wireError(WireErrorCode::InvalidRequest, "URL scheme is neither ws nor wss");
    return EndpointUrl::parse(twin + text.substr(colon));
}

bool headerSafe(const std::string& text) { return text.find_first_of("\r\n") == std::string::npos; }

// The client's socket. Its teardown closes at once: after a close frame, or a protocol error,
// a peer that keeps the connection open would otherwise hold the client for as long as it likes.
class WireStream : public beast::tcp_stream {
public:
    using beast::tcp_stream::tcp_stream;
};

void closeNow(WireStream& stream) {
    beast::error_code ignored;
    stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream.socket().close(ignored);
}

template <class Handler>
void async_teardown(beast::role_type, WireStream& stream, Handler&& handler) {
    closeNow(stream);
    net::post(stream.get_executor(), beast::bind_front_handler(std::forward<Handler>(handler), beast::error_code()));
}

// Without TLS's own closing exchange, which a silent peer could also leave waiting.
template <class Handler>
void async_teardown(beast::role_type, beast::ssl_stream<WireStream>& stream, Handler&& handler) {
    closeNow(stream.next_layer());
    net::post(stream.get_executor(), beast::bind_front_handler(std::forward<Handler>(handler), beast::error_code()));
}

} // namespace

// What a connection of either kind offers the client; lives on the network thread.
struct Session {
    virtual ~Session() = default;
    virtual void run() = 0;
    virtual void send(WebSocketMessage message) = 0;
    virtual void close(int code, std::string reason) = 0;
};

struct WebSocketClient::Impl {
    explicit Impl(std::string url) : url(std::move(url)) {}
    ~Impl() {
        // Handlers still held by the context own the session; drop ours before the context goes.
        session.reset();
    }

    net::io_context io;
    std::thread thread;
    std::shared_ptr<Session> session; // network thread only, once started

    const std::string url;
    Headers headers;
    WebSocketOptions options;
    std::shared_ptr<platform::DispatchQueue> queue;
    std::weak_ptr<WebSocketClient> owner;

    std::mutex mutex;
    std::weak_ptr<WebSocketClientDelegate> delegate;
    bool opened = false; // open() was called
    // Terminal event delivered (closed or failed): nothing follows. Network thread only.
    bool finished = false;

    // then, when given, runs on the network thread once the call has run on the queue.
    void deliver(std::function<void(WebSocketClientDelegate&, WebSocketClient&)> call, std::function<void()> then = {}) {
        queue->async([weak = owner, call = std::move(call), then = std::move(then)] {
            auto client = weak.lock();
            if (!client) return;
            std::shared_ptr<WebSocketClientDelegate> target;
            {
                std::lock_guard lock(client->impl_->mutex);
                target = client->impl_->delegate.lock();
            }
            if (target) call(*target, *client);
            if (then) net::post(client->impl_->io, then);
        });
    }
    void fail(platform::Error error, int status = 0) {
        if (finished) return;
        finished = true;
        deliver([error = std::move(error), status](WebSocketClientDelegate& d, WebSocketClient& c) {
            d.webSocketDidFail(c, error, status);
        });
    }
    void closed(int code, std::string reason) {
        if (finished) return;
        finished = true;
        deliver([code, reason = std::move(reason)](WebSocketClientDelegate& d, WebSocketClient& c) {
            d.webSocketDidClose(c, code, reason);
        });
    }
};

namespace {

template <bool Secure>
class BeastSession : public Session, public std::enable_shared_from_this<BeastSession<Secure>> {
public:
    using Lowest = WireStream;
    using Stream = std::conditional_t<Secure, websocket::stream<beast::ssl_stream<Lowest>>, websocket::stream<Lowest>>;

    BeastSession(WebSocketClient::Impl& owner, EndpointUrl url, std::shared_ptr<net::ssl::context> tls)
        : owner_(owner), url_(std::move(url)), tls_(std::move(tls)), resolver_(owner.io), ws_(makeStream(owner.io, tls_.get())) {}

    void run() override {
        beast::get_lowest_layer(ws_).expires_after(
            std::chrono::milliseconds(static_cast<long>(owner_.options.openTimeout * 1000)));
        resolver_.async_resolve(url_.host, std::to_string(url_.port),
                                [self = this->shared_from_this()](beast::error_code ec, tcp::resolver::results_type results) {
                                    if (ec) return self->failOpen(ec, WireErrorCode::ConnectFailed);
                                    self->connect(results);
                                });
    }

    void send(WebSocketMessage message) override {
        if (closing_ || owner_.finished) return;
        outgoing_.push_back(std::move(message));
        if (open_) pump();
    }

    void close(int code, std::string reason) override {
        if (closing_ || owner_.finished) return;
        closing_ = true;
        closeCode_ = code;
        closeReason_ = std::move(reason);
        if (!open_) {
            // Still opening: drop the attempt; its handlers see the cancelled stream.
            resolver_.cancel();
            beast::get_lowest_layer(ws_).cancel();
            owner_.closed(code, closeReason_);
            return;
        }
        pump();
    }

private:
    static Stream makeStream(net::io_context& io, net::ssl::context* tls) {
        if constexpr (Secure)
            return Stream(io, *tls);
        else
            return Stream(io);
    }

    void failOpen(beast::error_code ec, WireErrorCode code, int status = 0) {
        if (ec == beast::error::timeout) code = WireErrorCode::ConnectTimedOut;
        owner_.fail(wireError(code, ec.message()), status);
    }

    void connect(const tcp::resolver::results_type& results) {
        beast::get_lowest_layer(ws_).async_connect(results,
                                                   [self = this->shared_from_this()](beast::error_code ec, const tcp::endpoint&) {
                                                       if (ec) return self->failOpen(ec, WireErrorCode::ConnectFailed);
                                                       if constexpr (Secure)
                                                           self->secure();
                                                       else
                                                           self->upgrade();
                                                   });
    }

    void secure() {
        if constexpr (Secure) {
            auto& tls = ws_.next_layer();
            beast::error_code notAnAddress;
            net::ip::make_address(url_.host, notAnAddress);
            // Names go out for SNI; a literal address is not a name.
            if (notAnAddress && !SSL_set_tlsext_host_name(tls.native_handle(), url_.host.c_str()))
                return failOpen(beast::error_code(static_cast<int>(::ERR_get_error()), net::error::get_ssl_category()),
                                WireErrorCode::TlsFailed);
            tls.set_verify_mode(net::ssl::verify_peer);
            tls.set_verify_callback(net::ssl::host_name_verification(url_.host));
            tls.async_handshake(net::ssl::stream_base::client, [self = this->shared_from_this()](beast::error_code ec) {
                if (ec) return self->failOpen(ec, WireErrorCode::TlsFailed);
                self->upgrade();
            });
        }
    }

    void upgrade() {
        ws_.set_option(websocket::stream_base::decorator([headers = owner_.headers](websocket::request_type& request) {
            for (const auto& [name, value] : headers) request.set(name, value);
        }));
        ws_.read_message_max(owner_.options.maxMessageBytes);
        const bool defaultPort = url_.port == (Secure ? 443 : 80);
        const bool literal6 = url_.host.find(':') != std::string::npos;
        std::string host = literal6 ? "[" + url_.host + "]" : url_.host;
        if (!defaultPort) host += ":" + std::to_string(url_.port);
        ws_.async_handshake(response_, host, url_.target(), [self = this->shared_from_this()](beast::error_code ec) {
            if (ec) {
                const int status = static_cast<int>(self->response_.result_int());
                if (ec == websocket::error::upgrade_declined) return self->failOpen(ec, WireErrorCode::UpgradeRefused, status);
                return self->failOpen(ec, WireErrorCode::ConnectFailed);
            }
            self->opened();
        });
    }

    void opened() {
        if (closing_) return; // close() already reported the end
        beast::get_lowest_layer(ws_).expires_never();
        // Once open, the handshake time limit bounds only the closing handshake.
        websocket::stream_base::timeout limits{};
        limits.handshake_timeout = std::chrono::milliseconds(static_cast<long>(owner_.options.closeTimeout * 1000));
        limits.idle_timeout = websocket::stream_base::none();
        limits.keep_alive_pings = false;
        ws_.set_option(limits);
        open_ = true;
        owner_.deliver([](WebSocketClientDelegate& d, WebSocketClient& c) { d.webSocketDidOpen(c); });
        read();
        pump();
    }

    void read() {
        ws_.async_read(buffer_, [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) return self->readFailed(ec);
            WebSocketMessage message{self->ws_.got_binary(), beast::buffers_to_string(self->buffer_.data())};
            self->buffer_.consume(self->buffer_.size());
            if (self->owner_.finished) return self->read();
            // The next read waits until the delegate has this one.
            self->owner_.deliver([message = std::move(message)](WebSocketClientDelegate& d,
                                                                WebSocketClient& c) { d.webSocketDidReceiveMessage(c, message); },
                                 [weak = self->weak_from_this()] {
                                     if (auto again = weak.lock()) again->read();
                                 });
        });
    }

    void readFailed(beast::error_code ec) {
        if (ec == websocket::error::closed) {
            if (closing_) return owner_.closed(closeCode_, closeReason_);
            const auto& reason = ws_.reason();
            return owner_.closed(static_cast<int>(reason.code), std::string(reason.reason.c_str()));
        }
        if (closeSent_) return owner_.closed(closeCode_, closeReason_);
        // The stream itself tells the peer (close code 1009, or 1002 and 1007 for broken frames).
        if (ec == websocket::error::message_too_big) return owner_.fail(wireError(WireErrorCode::BodyTooLarge, ec.message()));
        if (ec == websocket::condition::protocol_violation)
            return owner_.fail(wireError(WireErrorCode::ProtocolViolation, ec.message()));
        owner_.fail(wireError(WireErrorCode::SocketFailed, ec.message()));
    }

    // Sends the next queued message, then the close once all are out.
    void pump() {
        if (writing_ || !open_ || closeSent_) return;
        if (!outgoing_.empty()) {
            writing_ = true;
            ws_.binary(outgoing_.front().binary);
            ws_.async_write(net::buffer(outgoing_.front().bytes),
                            [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                                self->writing_ = false;
                                self->outgoing_.pop_front();
                                if (ec) return self->owner_.fail(wireError(WireErrorCode::SocketFailed, ec.message()));
                                self->pump();
                            });
            return;
        }
        if (!closing_) return;
        closeSent_ = true;
        websocket::close_reason reason(static_cast<websocket::close_code>(closeCode_), closeReason_);
        ws_.async_close(reason, [self = this->shared_from_this()](beast::error_code ec) {
            // The read loop sees the peer's answer; a peer that never answers ends here.
            if (ec) self->owner_.closed(self->closeCode_, self->closeReason_);
        });
    }

    WebSocketClient::Impl& owner_;
    const EndpointUrl url_;
    const std::shared_ptr<net::ssl::context> tls_;
    tcp::resolver resolver_;
    Stream ws_;
    websocket::response_type response_;
    beast::flat_buffer buffer_;
    std::deque<WebSocketMessage> outgoing_;
    bool open_ = false;
    bool writing_ = false;
    bool closing_ = false;
    bool closeSent_ = false;
    int closeCode_ = 1000;
    std::string closeReason_;
};

platform::Result<std::shared_ptr<net::ssl::context>> makeTlsContext(const WebSocketOptions& options) {
    auto context = std::make_shared<net::ssl::context>(net::ssl::context::tls_client);
    beast::error_code ec;
    if (options.trustedCertificatesPem)
        context->add_certificate_authority(net::buffer(*options.trustedCertificatesPem), ec);
    else
        context->set_default_verify_paths(ec);
    if (ec) return wireError(WireErrorCode::TlsFailed, ec.message());
    return context;
}

} // namespace

std::shared_ptr<WebSocketClient> WebSocketClient::create(std::string url, Headers headers,
                                                         std::shared_ptr<platform::DispatchQueue> callbackQueue,
                                                         WebSocketOptions options) {
    std::shared_ptr<WebSocketClient> client(new WebSocketClient());
    client->impl_ = std::make_shared<Impl>(std::move(url));
    client->impl_->headers = std::move(headers);
    client->impl_->options = std::move(options);
    client->impl_->queue = callbackQueue ? std::move(callbackQueue) : platform::DispatchQueue::main();
    client->impl_->owner = client;
    return client;
}

WebSocketClient::~WebSocketClient() {
    impl_->io.stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

void WebSocketClient::setDelegate(std::weak_ptr<WebSocketClientDelegate> delegate) {
    std::lock_guard lock(impl_->mutex);
    impl_->delegate = std::move(delegate);
}

const std::string& WebSocketClient::url() const { return impl_->url; }

void WebSocketClient::open() {
    {
        std::lock_guard lock(impl_->mutex);
        if (impl_->opened) return;
        impl_->opened = true;
    }
    Impl& impl = *impl_;
    auto url = parseWebSocketUrl(impl.url);
    std::optional<platform::Error> refused;
    if (!url) refused = url.error();
    for (const auto& [name, value] : impl.headers)
        if (!refused && (!headerSafe(name) || !headerSafe(value) || name.empty()))
            refused = wireError(WireErrorCode::InvalidRequest, "header " + name + " holds a line break");
    std::shared_ptr<net::ssl::context> tls;
    if (!refused && url->secure) {
        auto made = makeTlsContext(impl.options);
        if (made)
            tls = std::move(*made);
        else
            refused = made.error();
    }
    if (refused) {
        // Reported through the queue like any other failure, never from inside this call.
        impl.finished = true;
        impl.deliver([error = *refused](WebSocketClientDelegate& d, WebSocketClient& c) { d.webSocketDidFail(c, error, 0); });
        return;
    }
    if (url->secure)
        impl.session = std::make_shared<BeastSession<true>>(impl, *url, tls);
    else
        impl.session = std::make_shared<BeastSession<false>>(impl, *url, nullptr);
    net::post(impl.io, [session = impl.session] { session->run(); });
    impl.thread = std::thread([&impl] {
        auto guard = net::make_work_guard(impl.io);
        impl.io.run();
    });
}

void WebSocketClient::sendText(std::string text) {
    net::post(impl_->io, [impl = impl_.get(), text = std::move(text)]() mutable {
        if (impl->session) impl->session->send({false, std::move(text)});
    });
}

void WebSocketClient::sendBinary(std::string bytes) {
    net::post(impl_->io, [impl = impl_.get(), bytes = std::move(bytes)]() mutable {
        if (impl->session) impl->session->send({true, std::move(bytes)});
    });
}

void WebSocketClient::close(int code, std::string reason) {
    net::post(impl_->io, [impl = impl_.get(), code, reason = std::move(reason)]() mutable {
        if (impl->session) impl->session->close(code, std::move(reason));
    });
}

} // namespace streamwire
