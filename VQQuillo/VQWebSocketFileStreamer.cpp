/*
 * Drives one voice query through its states, Created to Finished, in answer to callbacks from the
 * WebSocket client, which Link forwards. Audio may arrive on another thread before the handshake
 * ends, so blocks wait in messages_ and go out when the state becomes Streaming; after that
 * appendBytes may send directly. sendMutex_ guards that switch and keeps blocks, queued work and
 * the end of audio in order. Timers live on the main run loop and only ask the queue to close the
 * socket; closed() then works out from the reason text and timedOut_ how the query ended.
 */
#include "VQQuillo/VQWebSocketFileStreamer.h"

#include "VQQuillo/VQAuthenticationManager.h"
#include "VQQuillo/VQGZipCompressor.h"
#include "VQQuillo/VQLog.h"
#include "library/StreamWire/StreamWireError.h"
#include "library/StreamWire/WebSocketClient.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/JSONSerialization.h"

// The client's delegate, so the streamer's header needs nothing of the wire core.
struct VQWebSocketFileStreamer::Link : streamwire::WebSocketClientDelegate {
    // Weak because the streamer owns this link: a strong pointer back would keep both alive for
    // good. A callback that comes after the streamer is gone finds nothing to lock and is dropped.
    std::weak_ptr<VQWebSocketFileStreamer> streamer;
    std::shared_ptr<streamwire::WebSocketClient> client;

    void webSocketDidOpen(streamwire::WebSocketClient&) override {
        if (auto s = streamer.lock()) s->opened();
    }
    void webSocketDidReceiveMessage(streamwire::WebSocketClient&, const streamwire::WebSocketMessage& message) override {
        if (auto s = streamer.lock()) s->received(message.binary, message.bytes);
    }
    void webSocketDidFail(streamwire::WebSocketClient&, const platform::Error& error, int httpStatus) override {
        if (auto s = streamer.lock()) s->failed(error, httpStatus);
    }
    void webSocketDidClose(streamwire::WebSocketClient&, int, const std::string& reason) override {
        if (auto s = streamer.lock()) s->closed(reason);
    }
};

namespace {

constexpr const char* kVersionMessage = "1.0-vq";

std::string toString(const platform::Data& data) { return std::string(data.begin(), data.end()); }

} // namespace

VQWebSocketFileStreamer::VQWebSocketFileStreamer(std::string clientID, std::string clientKey)
    : clientID_(std::move(clientID)), clientKey_(std::move(clientKey)),
      queue_(platform::DispatchQueue::create(std::string(kVQQueueLabelPrefix) + ".websocket-streamer")),
      link_(std::make_shared<Link>()) {}

std::shared_ptr<VQWebSocketFileStreamer> VQWebSocketFileStreamer::initWithURL(std::string url, std::string clientID,
                                                                              std::string clientKey) {
    std::shared_ptr<VQWebSocketFileStreamer> streamer(new VQWebSocketFileStreamer(std::move(clientID), std::move(clientKey)));
    // The link can be tied to the streamer only here, once a shared_ptr owns it; the constructor
    // has no owner yet to take a weak pointer from.
    streamer->link_->streamer = streamer;
    // A plain request: the query's headers travel in the first message, not the upgrade.
    streamwire::WebSocketOptions options;
    options.maxMessageBytes = kMaxMessageBytes;
    // The client gets the streamer's own queue, because opened, received, failed and closed touch
    // queue-only fields such as timedOut_ and answerBytes_ without a lock.
    streamer->link_->client = streamwire::WebSocketClient::create(std::move(url), {}, streamer->queue_, options);
    streamer->link_->client->setDelegate(streamer->link_);
    return streamer;
}

VQWebSocketFileStreamer::~VQWebSocketFileStreamer() {
    std::shared_ptr<platform::Timer> timer, answerTimer;
    {
        std::lock_guard lock(mutex_);
        // The timers are taken out under the lock and cancelled after it is released, so mutex_ is
        // never held during a cancel. The same pattern is used in cancelTimeout and
        // cancelTimeouts.
        timer = std::move(timeoutTimer_);
        answerTimer = std::move(answerTimeoutTimer_);
    }
    if (timer) timer->cancel();
    if (answerTimer) answerTimer->cancel();
}

platform::Error VQWebSocketFileStreamer::errorWithCode(long code) {
    const char* text = "Unknown error";
    switch (code) {
    case NoError: text = "No error occurred"; break;
    case Cancelled: text = "Cancelled"; break;
    case InvalidState: text = "Invalid state"; break;
    case InvalidResponse: text = "Invalid response"; break;
    case ServerError: text = "Server error"; break;
    case TimedOut: text = "Timed out"; break;
    // An unlisted code keeps its number in the error and gets the text "Unknown error".
    default: break;
    }
    return platform::Error(VQWebSocketFileStreamerErrorDomain, code, text);
}

unsigned VQWebSocketFileStreamer::state() const { return state_.load(); }

std::shared_ptr<VQFileStreamerDelegate> VQWebSocketFileStreamer::delegate() const {
    std::lock_guard lock(mutex_);
    return delegate_.lock();
}

void VQWebSocketFileStreamer::setDelegate(std::weak_ptr<VQFileStreamerDelegate> delegate) {
    std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
}

void VQWebSocketFileStreamer::start() {
    // The inactivity timer begins with the query, so it also covers connecting and the handshake.
    // The main-queue block holds the streamer weakly and does not prolong its life, while the
    // queue block below holds it strongly so that the opening step still runs.
    dispatch_main_queue([weak = weak_from_this()] {
        if (auto self = weak.lock()) self->scheduleTimeout();
    });
    queue_->async([self = shared_from_this()] {
        if (self->state_ != Created) return; // one query per streamer
        self->state_ = Opening;
        self->link_->client->open();
    });
}

void VQWebSocketFileStreamer::appendBytes(const std::uint8_t* bytes, std::uint64_t length) {
    // A null pointer gives an empty block whatever the length says. As the first block it still
    // counts as the leading message, so the audio block after it is sent uncompressed.
    std::string block(reinterpret_cast<const char*>(bytes), bytes ? static_cast<std::size_t>(length) : 0);
    {
        // While streaming, with nothing queued before it and no close asked for, a block goes
        // straight to the client: one thread hop less for every encoded frame. The first block
        // always takes the queue, where it is compressed, even when the handshake ended first.
        std::lock_guard lock(sendMutex_);
        if (state_ == Streaming && queuedAppends_ == 0 && !closeRequested_ && firstMessageAdded_) {
            if (!endOfAudioSent_) link_->client->sendBinary(std::move(block));
            return;
        }
        // Counted before the block is queued, so that a later block cannot overtake it. If A is
        // queued during the handshake and the state turns to Streaming before A's turn, B sees a
        // count of 1 and queues behind A instead of going straight out.
        ++queuedAppends_;
    }
    queue_->async([self = shared_from_this(), block = std::move(block)]() mutable {
        // The lock is held from the decrement until flush() has run. Released in between, a direct
        // send could see a count of 0 and go out ahead of this block.
        std::unique_lock lock(self->sendMutex_);
        --self->queuedAppends_;
        if (!self->firstMessageAdded_) {
            self->firstMessageAdded_ = true;
            // An empty leading block stays an empty message: there is nothing to compress.
            if (!block.empty()) {
                auto packed = VQGZipCompressor::gzip(block);
                if (!packed) {
                    // raise() calls the delegate, which may call appendBytes or close in turn;
                    // both lock sendMutex_, which is not recursive, so it has to be free by then.
                    lock.unlock();
                    return self->raise(errorWithCode(InvalidState));
                }
                block = std::move(*packed);
            }
        }
        self->messages_.push_back(std::move(block));
        self->flush();
    });
}

// Callers hold sendMutex_. Before Streaming the blocks stay queued for a later call; while
// Streaming they go out in arrival order, or are discarded if the end of audio has already been
// sent, since nothing may follow it.
void VQWebSocketFileStreamer::flush() {
    if (state_ != Streaming) return;
    if (!endOfAudioSent_)
        for (auto& message : messages_) link_->client->sendBinary(std::move(message));
    messages_.clear();
}

void VQWebSocketFileStreamer::close() {
    {
        std::lock_guard lock(sendMutex_);
        // Set on the caller's thread at once rather than in the queued block, otherwise an append
        // made right after close() could still take the direct path.
        closeRequested_ = true; // later blocks take the queue, behind this close
    }
    queue_->async([self = shared_from_this()] {
        // Blocks appended before the close were queued earlier or sent directly, so they precede
        // the end of audio. The test below also covers a close made before start(), as Created is
        // 0 and Streaming is 4.
        std::lock_guard lock(self->sendMutex_);
        // A close during the handshake is remembered: the end of audio follows the queued blocks.
        if (self->state_ < Streaming) self->endOfAudioWanted_ = true;
        if (self->state_ == Streaming) self->sendEndOfAudio();
    });
}

// Callers hold sendMutex_. The flag makes repeated closes harmless: the message is sent once and
// the answer time-out is started once.
void VQWebSocketFileStreamer::sendEndOfAudio() {
    if (endOfAudioSent_) return;
    endOfAudioSent_ = true;
    dispatch_main_queue([weak = weak_from_this()] {
        if (auto self = weak.lock()) self->scheduleAnswerTimeout();
    });
    sendJSON(platform::Value(platform::Dictionary{{"endOfAudio", platform::Value(true)}}));
}

void VQWebSocketFileStreamer::cancel() {
    // Set before anything is queued, so that a timer firing in the meantime does nothing and a
    // message arriving now does not start a new one. The reason "cancel" is what closed() looks
    // for to report Cancelled, so the two strings must stay the same.
    cancelled_ = true;
    dispatch_main_queue([weak = weak_from_this()] {
        if (auto self = weak.lock()) self->cancelTimeouts();
    });
    queue_->async([self = shared_from_this()] { self->link_->client->close(1001, "cancel"); });
}

void VQWebSocketFileStreamer::restart() { VQAssert(false, "restart not supported on web sockets"); }
void VQWebSocketFileStreamer::replaceExtraHeaders(Headers) { VQAssert(false, "restart not supported on web sockets"); }
void VQWebSocketFileStreamer::replaceByteLength(std::uint64_t, const platform::Data&) {
    VQAssert(false, "restart not supported on web sockets");
}

void VQWebSocketFileStreamer::sendJSON(const platform::Value& object) {
    auto data = platform::JSONSerialization::dataWithJSONObject(object);
    if (data) link_->client->sendText(toString(*data));
}

void VQWebSocketFileStreamer::opened() {
    // The streamer reports 200 for an opened socket, although a WebSocket upgrade itself answers
    // 101. When the connection fails with an HTTP status, failed() stores that one instead.
    statusCode_ = 200;
    if (state_ != Opening) return raise(errorWithCode(InvalidState));
    // The state moves on before the send, so that the server's reply is judged against the step it
    // answers.
    state_ = VersionSent;
    sendJSON(platform::Value(platform::Dictionary{{"version", platform::Value(kVersionMessage)}}));
}

// Handles each server message by state: handshake replies must carry a "status" of "ok", whereas
// during Streaming the payload goes to the delegate unexamined apart from its format. Binary
// messages are gunzipped first and text is taken as it is.
void VQWebSocketFileStreamer::received(bool binary, const std::string& bytes) {
    // Any message, whatever its content, gives the server a fresh 15 seconds. Timers belong to the
    // main thread, hence the hop.
    dispatch_main_queue([weak = weak_from_this()] {
        auto self = weak.lock();
        if (!self) return;
        self->cancelTimeout();
        if (!self->cancelled_) self->scheduleTimeout();
    });
    if (state_ == Finished) return;
    std::optional<std::string> payload = binary ? VQGZipCompressor::gunzip(bytes) : std::optional<std::string>(bytes);
    if (!payload) return raise(errorWithCode(InvalidResponse));
    const platform::Data data(payload->begin(), payload->end());
    auto json = platform::JSONSerialization::JSONObjectWithData(data);
    if (state_ == Streaming) {
        // Counts bytes after inflating, so a small compressed message can weigh far more than its
        // wire size. Four payloads of 1048576 bytes reach 4194304 and still pass; one byte more
        // ends the query.
        answerBytes_ += data.size();
        if (answerBytes_ > kMaxAnswerBytes) return raise(errorWithCode(InvalidResponse));
        // The format depends only on whether the payload parses as JSON; whatever does not parse
        // is passed on as XML.
        if (auto delegate = this->delegate())
            delegate->fileStreamerDidReceiveData(this, data, json ? VQResponseDataFormatJSON : VQResponseDataFormatXML);
        return;
    }
    const auto status = json && json->isDictionary() ? (*json)["status"].stringValue() : std::nullopt;
    if (status == "error") return raise(errorWithCode(ServerError));
    // Also catches a reply that is not a dictionary or has no string status, because an empty
    // optional differs from "ok".
    if (status != "ok") return raise(errorWithCode(InvalidResponse));
    if (state_ == VersionSent) {
        const auto nonce = (*json)["nonce"].stringValue();
        if (!nonce) return raise(errorWithCode(InvalidResponse));
        // A key that does not decode would sign with nothing: the query fails instead.
        auto signature = VQAuthenticationManager::instance()->encode(clientKey_, *nonce);
        if (!signature) return raise(signature.error());
        state_ = SignatureSent;
        sendJSON(platform::Value(
            platform::Dictionary{{"access_id", platform::Value(clientID_)}, {"signature", platform::Value(*signature)}}));
    } else if (state_ == SignatureSent) {
        // The state change and the flush share one hold of the lock. Otherwise appendBytes could
        // see Streaming with nothing counted as queued and send a new block ahead of the older
        // ones still in messages_.
        std::lock_guard lock(sendMutex_);
        state_ = Streaming;
        flush();
        // Comes after the flush, because flush() discards blocks once the end of audio is marked
        // as sent.
        if (endOfAudioWanted_) sendEndOfAudio();
    } else {
        raise(errorWithCode(InvalidState));
    }
}

void VQWebSocketFileStreamer::failed(const platform::Error& error, int httpStatus) {
    if (httpStatus > 0) statusCode_ = static_cast<std::uint64_t>(httpStatus);
    // A message past the cap, or a frame that breaks the protocol, is a response the query cannot
    // take, like one that does not inflate.
    if (streamwire::isWireError(error, streamwire::WireErrorCode::BodyTooLarge) ||
        streamwire::isWireError(error, streamwire::WireErrorCode::ProtocolViolation))
        return raise(errorWithCode(InvalidResponse));
    raise(error);
}

void VQWebSocketFileStreamer::closed(const std::string& reason) {
    dispatch_main_queue([weak = weak_from_this()] {
        if (auto self = weak.lock()) self->cancelTimeouts();
    });
    // Cancel is tested first, so a query that was both cancelled and timed out reports Cancelled
    // if the close carries that reason.
    if (reason == "cancel") return raise(errorWithCode(Cancelled));
    if (timedOut_) return raise(errorWithCode(TimedOut));
    finish();
}

void VQWebSocketFileStreamer::finish() {
    state_ = Finished;
    if (auto delegate = this->delegate()) delegate->fileStreamerDidComplete(this);
}

// The first error wins: the state becomes Finished before the delegate is told, so an error raised
// from within its callback is ignored. The delegate hears the failure and then the completion,
// except after a cancel, when it hears the failure alone.
void VQWebSocketFileStreamer::raise(const platform::Error& error) {
    if (state_ == Finished) return;
    state_ = Finished;
    auto delegate = this->delegate();
    if (delegate) delegate->fileStreamerDidFailWithError(this, error);
    const bool cancelled = error.domain == VQWebSocketFileStreamerErrorDomain && error.code == Cancelled;
    if (delegate && !cancelled) delegate->fileStreamerDidComplete(this);
    link_->client->close(1001, "error");
}

void VQWebSocketFileStreamer::scheduleTimeout() {
    // The timer holds the streamer weakly, so a pending time-out does not keep a released query
    // alive. The lock below is needed although timers are set on the main thread, because the
    // destructor may run on another one.
    auto timer = platform::RunLoop::main().schedule(kInactivityTimeout, [weak = weak_from_this()] {
        if (auto self = weak.lock()) self->timeout();
    });
    std::lock_guard lock(mutex_);
    timeoutTimer_ = std::move(timer);
}

void VQWebSocketFileStreamer::scheduleAnswerTimeout() {
    if (cancelled_) return;
    // The same end as the inactivity time-out; later server messages do not move it.
    auto timer = platform::RunLoop::main().schedule(kAnswerTimeout, [weak = weak_from_this()] {
        if (auto self = weak.lock()) self->timeout();
    });
    std::lock_guard lock(mutex_);
    answerTimeoutTimer_ = std::move(timer);
}

void VQWebSocketFileStreamer::cancelTimeout() {
    std::shared_ptr<platform::Timer> timer;
    {
        std::lock_guard lock(mutex_);
        timer = std::move(timeoutTimer_);
    }
    if (timer) timer->cancel();
}

void VQWebSocketFileStreamer::cancelTimeouts() {
    cancelTimeout();
    std::shared_ptr<platform::Timer> timer;
    {
        std::lock_guard lock(mutex_);
        timer = std::move(answerTimeoutTimer_);
    }
    if (timer) timer->cancel();
}

void VQWebSocketFileStreamer::timeout() {
    if (cancelled_) return;
    queue_->async([self = shared_from_this()] {
        // Marked before the close, so that closed() can tell a time-out from an ordinary end; the
        // empty reason carries no hint of it.
        self->timedOut_ = true;
        self->link_->client->close(1001, "");
    });
}

void VQWebSocketFileStreamer::audioSourceAvailableData(VQAudioSource*, VQAudioData data) {
    if (!data) return;
    // The delegate sees the block before it is sent, on the thread that delivered it.
    if (auto delegate = this->delegate()) delegate->fileStreamerDidReceiveAudioData(this, data);
    appendBytes(data->data(), data->size());
}

void VQWebSocketFileStreamer::audioSourceDidFinishSending(VQAudioSource*, FinishHandler completionHandler) {
    close();
    // The handler gets true once the close has been queued; it does not wait for the end of audio
    // to go out or for the answer.
    if (completionHandler) dispatch_main_queue([completionHandler = std::move(completionHandler)] { completionHandler(true); });
}

void VQWebSocketFileStreamer::audioSourceDidCancel(VQAudioSource*, CancelHandler completionHandler) {
    cancel();
    if (completionHandler) dispatch_main_queue(std::move(completionHandler));
}

void VQWebSocketFileStreamer::audioSourceRunBlockWhenCaughtUp(VQAudioSource*, Block block) {
    // Runs on the main queue without waiting for blocks still held in messages_.
    if (block) dispatch_main_queue(std::move(block));
}
