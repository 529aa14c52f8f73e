/*
 * Runs one text query over a WebSocket on the main queue: version, signed nonce, compressed
 * request information, then a JSON answer and possibly an XML one. received() steps through
 * state_, storing each part of the answer, and the result is delivered when the socket closes.
 * Errors leave through raise() and success through closed(); both take the completion handler out
 * before calling it and then close the connection. Since any failing send can end the query and
 * drop link_, code that goes on after sendJSON must check link_ first.
 */
#include "VQQuillo/VQWebSocketTextSearch.h"

#include "VQQuillo/VQAuthenticationManager.h"
#include "VQQuillo/VQGZipCompressor.h"
#include "library/StreamWire/WebSocketClient.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/JSONSerialization.h"
#include "platform/foundation/RunLoop.h"

// Forwards client events to the search, which owns this object; the pointer back is weak to avoid
// an ownership cycle. The HTTP status, close code and close reason are not passed on, so the
// search judges the end by what it has received.
struct VQWebSocketTextSearch::Link : streamwire::WebSocketClientDelegate {
    std::weak_ptr<VQWebSocketTextSearch> search;
    std::shared_ptr<streamwire::WebSocketClient> client;

    void webSocketDidOpen(streamwire::WebSocketClient&) override {
        if (auto s = search.lock()) s->opened();
    }
    void webSocketDidReceiveMessage(streamwire::WebSocketClient&, const streamwire::WebSocketMessage& message) override {
        if (auto s = search.lock()) s->received(message.binary, message.bytes);
    }
    void webSocketDidFail(streamwire::WebSocketClient&, const platform::Error& error, int) override {
        if (auto s = search.lock()) s->failed(error);
    }
    void webSocketDidClose(streamwire::WebSocketClient&, int, const std::string&) override {
        if (auto s = search.lock()) s->closed();
    }
};

namespace {

// Packs when compress is true and unpacks otherwise, gathering the coder's output pieces into one
// string. Unpacking also requires the coder to report complete output, so a gzip stream cut short
// gives nullopt rather than partial text.
std::optional<std::string> transform(bool compress, const std::string& bytes) {
    VQGZipCompressor coder(compress);
    std::string out;
    const auto collect = [&](const platform::Data& piece) { out.append(piece.begin(), piece.end()); };
    const platform::Data input(bytes.begin(), bytes.end());
    const auto status = compress ? coder.compressData(input, collect) : coder.decompressData(input, collect);
    if (!status || (!compress && !coder.outputComplete())) return std::nullopt;
    return out;
}

} // namespace

// Only stores its arguments; no connection exists until start(). The shared_ptr made here is
// needed later, when start() and the timer take weak pointers to the search.
std::shared_ptr<VQWebSocketTextSearch> VQWebSocketTextSearch::initWithRequest(platform::URLRequest request, std::string query,
                                                                              platform::Data requestInfoData,
                                                                              std::string clientID, std::string clientKey,
                                                                              CompletionHandler completionHandler) {
    std::shared_ptr<VQWebSocketTextSearch> search(new VQWebSocketTextSearch());
    search->request_ = std::move(request);
    search->query_ = std::move(query);
    search->requestInfoData_ = std::move(requestInfoData);
    search->clientID_ = std::move(clientID);
    search->clientKey_ = std::move(clientKey);
    search->completionHandler_ = std::move(completionHandler);
    return search;
}

VQWebSocketTextSearch::~VQWebSocketTextSearch() { cancelTimeout(); }

platform::Error VQWebSocketTextSearch::errorWithCode(long code) {
    const char* text = "Unknown error";
    switch (code) {
    case NoError: text = "No error occurred"; break;
    case SendFailed: text = "Failed to send message to server"; break;
    case CannotConnect: text = "Cannot connect to websocket"; break;
    case IncorrectVersion: text = "Incorrect websocket version"; break;
    case VerificationFailed: text = "Client Verification failed"; break;
    case InvalidRequestInfo: text = "Invalid RequestInfo sent to server"; break;
    case ParseError: text = "Error parsing message from server"; break;
    case NoAnswer: text = "The server sent no answer"; break;
    default: break;
    }
    return platform::Error(VQWebSocketTextSearchErrorDomain, code, text);
}

void VQWebSocketTextSearch::start() {
    sequence_.checkCalledOnValidSequence();
    // An existing link means the query is already under way, so a second start() changes nothing.
    if (link_) return;
    link_ = std::make_shared<Link>();
    link_->search = weak_from_this();
    streamwire::WebSocketClient::Headers headers;
    // The request's own headers go into the upgrade here, unlike the voice streamer, which passes
    // none.
    for (const auto& [name, value] : request_.allHTTPHeaderFields()) headers[name] = value;
    link_->client = streamwire::WebSocketClient::create(request_.url(), std::move(headers), platform::DispatchQueue::main());
    // The delegate is set before opening, so that no event of the connection can be missed.
    link_->client->setDelegate(link_);
    link_->client->open();
    state_ = Opening;
    // The time-out runs from the opening, so a server that never completes the connection also
    // ends in NoAnswer.
    restartTimeout();
}

// May be called at any stage, also twice or before start(). It drops the handler without calling
// it, so closing from outside ends the query silently; raise() and closed() therefore deliver
// their result first.
void VQWebSocketTextSearch::closeConnection() {
    sequence_.checkCalledOnValidSequence();
    cancelTimeout();
    if (link_) {
        link_->client->close(1000, "");
        // With the delegate cleared, later events of this client no longer reach the search.
        link_->client->setDelegate({});
        link_.reset();
    }
    state_ = Closed;
    completionHandler_ = nullptr;
}

// Cancels the previous timer first, so at most one is pending and each message from the server
// allows a full new interval.
void VQWebSocketTextSearch::restartTimeout() {
    cancelTimeout();
    timeout_ = platform::RunLoop::main().schedule(kInactivityTimeout, [weak = weak_from_this()] {
        if (auto self = weak.lock()) self->raise(errorWithCode(NoAnswer));
    });
}

void VQWebSocketTextSearch::cancelTimeout() {
    if (timeout_) timeout_->cancel();
    timeout_.reset();
}

void VQWebSocketTextSearch::sendJSON(const platform::Value& object) {
    auto data = platform::JSONSerialization::dataWithJSONObject(object);
    // raise() closes the connection and resets link_, which is why opened() and received() test
    // link_ before they set the next state. Without that test a failed send would turn Closed back
    // into a waiting state.
    if (!data) return raise(errorWithCode(SendFailed));
    link_->client->sendText(std::string(data->begin(), data->end()));
}

void VQWebSocketTextSearch::opened() {
    sequence_.checkCalledOnValidSequence();
    sendJSON(platform::Value(platform::Dictionary{{"version", platform::Value("1.0-vq")}}));
    if (link_) state_ = VersionSent;
}

void VQWebSocketTextSearch::received(bool binary, const std::string& bytes) {
    sequence_.checkCalledOnValidSequence();
    restartTimeout();
    // Binary messages are gunzipped, text messages are used as they are.
    const auto payload = binary ? transform(false, bytes) : std::optional<std::string>(bytes);
    if (!payload) return raise(errorWithCode(ParseError));
    const platform::Data data(payload->begin(), payload->end());
    const auto json = platform::JSONSerialization::JSONObjectWithData(data);
    const bool dictionary = json && json->isDictionary();
    // Stays empty for a reply that is not a dictionary or has no string status; an empty optional
    // differs from "ok", so the handshake steps below reject it.
    const auto status = dictionary ? (*json)["status"].stringValue() : std::nullopt;
    switch (state_) {
    case VersionSent: {
        const auto nonce = dictionary ? (*json)["nonce"].stringValue() : std::nullopt;
        if (status != "ok" || !nonce) return raise(errorWithCode(IncorrectVersion));
        // A key that does not decode would sign with nothing: the query fails instead.
        auto signature = VQAuthenticationManager::instance()->encode(clientKey_, *nonce);
        if (!signature) return raise(signature.error());
        sendJSON(platform::Value(
            platform::Dictionary{{"access_id", platform::Value(clientID_)}, {"signature", platform::Value(*signature)}}));
        if (link_) state_ = SignatureSent;
        return;
    }
    case SignatureSent: {
        if (status != "ok") return raise(errorWithCode(VerificationFailed));
        // The request information goes out only after the server has accepted the signature.
        auto packed = transform(true, std::string(requestInfoData_.begin(), requestInfoData_.end()));
        if (!packed) return raise(errorWithCode(SendFailed));
        link_->client->sendBinary(std::move(*packed));
        state_ = RequestInfoSent;
        return;
    }
    // The first message after the request information must be a dictionary and is kept whole as
    // the JSON answer; its status is not examined.
    case RequestInfoSent:
        if (!dictionary) return raise(errorWithCode(InvalidRequestInfo));
        JSONResponse_ = json->dictionary();
        state_ = JSONReceived;
        return;
    case JSONReceived:
        // Kept as received, after any inflating, without checking that it is XML. The handler is
        // not called here but in closed().
        XMLResponse_ = data;
        state_ = XMLReceived;
        return;
    // Reached by a message in a state that expects none, such as a third answer message. Parts
    // already stored are kept, and closed() can still deliver them.
    default: state_ = Closed; return;
    }
}

void VQWebSocketTextSearch::failed(const platform::Error& error) {
    sequence_.checkCalledOnValidSequence();
    state_ = Closed;
    raise(error);
}

// The handler is moved out before the call, so it runs at most once even if it calls
// closeConnection() itself. It gets the error and the query text but no answer, even when part of
// one had arrived.
void VQWebSocketTextSearch::raise(const platform::Error& error) {
    auto handler = std::move(completionHandler_);
    completionHandler_ = nullptr;
    if (handler) handler(error, query_, std::nullopt, std::nullopt, platform::Value(), platform::Value());
    closeConnection();
}

void VQWebSocketTextSearch::closed() {
    sequence_.checkCalledOnValidSequence();
    // Without the JSON answer the query has no result: that is a failure, not an empty success.
    if (!JSONResponse_) return raise(errorWithCode(NoAnswer));
    // The JSON answer alone is enough for success; XMLResponse_ is passed as it stands, whether or
    // not a second message came.
    state_ = XMLReceived;
    auto handler = std::move(completionHandler_);
    completionHandler_ = nullptr;
    if (handler) handler(std::nullopt, query_, XMLResponse_, JSONResponse_, platform::Value(), platform::Value());
    closeConnection();
}
