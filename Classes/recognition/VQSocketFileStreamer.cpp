/*
 * Sends audio blocks as one chunked POST and repeats it on a new connection when the server could
 * not be reached or the connection was lost. Blocks collect in upload_, which all attempts share,
 * and each new block wakes the current attempt. start opens the retry window and calls
 * beginAttempt; every attempt's end arrives at attemptDidEnd, which finishes the upload or
 * schedules beginAttempt again. Attempt ids let the late end of a replaced attempt be told apart.
 * The mutex guards the current attempt, its id and the cancelled flag; the results belong to the
 * main thread.
 */
#include "Classes/recognition/VQSocketFileStreamer.h"

#include "Classes/recognition/VQDAudioStage.h"
#include "library/StreamWire/Attempt.h"
#include "library/StreamWire/RequestHead.h"
#include "library/StreamWire/StreamWireError.h"
#include "platform/foundation/Clock.h"

#include <thread>

using streamwire::WireErrorCode;

// What is left of an attempt once it has ended, tagged with its id. status tells whether the
// exchange itself worked and statusCode what the server said, so an answer of 500 has a good
// status and still counts as a failure.
struct VQSocketFileStreamer::Outcome {
    std::uint64_t attemptId = 0;
    platform::Status status;
    int statusCode = 0;
    bool hadHead = false;
    platform::Data body;
};

namespace {

platform::Error httpError(int status) {
    return platform::Error(kVQSocketFileStreamerErrorDomain, status, "The server answered with status " + std::to_string(status));
}

// Failures before the server was reached, which the other port may avoid.
bool isConnectionFailure(const platform::Error& error) {
    return streamwire::isWireError(error, WireErrorCode::ConnectFailed) ||
           streamwire::isWireError(error, WireErrorCode::ConnectTimedOut) ||
           streamwire::isWireError(error, WireErrorCode::TlsFailed);
}

// A connection that broke under the exchange; the recording may go through on another one.
bool isConnectionLoss(const platform::Error& error) {
    return streamwire::isWireError(error, WireErrorCode::Truncated) ||
           streamwire::isWireError(error, WireErrorCode::SocketFailed);
}

// Guards the test certificates, which are read afresh for each attempt; a change does not touch an
// exchange already under way.
std::mutex trustMutex;
std::optional<std::string> trustedCertificates;

std::optional<std::string> testTrust() {
    std::lock_guard lock(trustMutex);
    return trustedCertificates;
}

} // namespace

void VQSocketFileStreamer::setTrustedCertificatesForTesting(std::optional<std::string> pem) {
    std::lock_guard lock(trustMutex);
    trustedCertificates = std::move(pem);
}

VQSocketFileStreamer::VQSocketFileStreamer(std::string urlString, std::map<std::string, std::string> extraHeaders,
                                           std::optional<std::vector<std::string>> endTags)
    : urlString_(std::move(urlString)), extraHeaders_(std::move(extraHeaders)),
      endTags_(streamwire::EndTagMatcher::defaultTags()) {
    if (endTags) endTags_.insert(endTags_.end(), endTags->begin(), endTags->end());
}

std::shared_ptr<VQSocketFileStreamer> VQSocketFileStreamer::initWithURLStringAndExtraHeadersAndEndTags(
    std::string urlString, std::map<std::string, std::string> extraHeaders, std::optional<std::vector<std::string>> endTags) {
    return std::make_shared<VQSocketFileStreamer>(std::move(urlString), std::move(extraHeaders), std::move(endTags));
}

VQSocketFileStreamer::~VQSocketFileStreamer() {
    // Declared outside the locked block, so that the join happens with mutex_ free.
    std::shared_ptr<Attempt> attempt;
    {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
        attempt = std::move(attempt_);
    }
    retryWindow_.cancelPending();
    // The attempt's destructor cancels the exchange and joins its thread.
}

void VQSocketFileStreamer::setDelegate(std::weak_ptr<VQSocketFileStreamerDelegate> delegate) { delegate_ = std::move(delegate); }
std::shared_ptr<VQSocketFileStreamerDelegate> VQSocketFileStreamer::delegate() const { return delegate_.lock(); }
void VQSocketFileStreamer::setRetryDuration(double seconds) { retryDuration_ = seconds; }
double VQSocketFileStreamer::retryDuration() const { return retryDuration_; }
void VQSocketFileStreamer::setTimeoutInterval(double seconds) { timeout_ = seconds; }

// Unlike currentAttempt, this also says no after a cancel, so a finished upload is not reported
// once the caller has given up.
bool VQSocketFileStreamer::isCurrentAttempt(std::uint64_t id) const {
    std::lock_guard lock(mutex_);
    return !cancelled_ && attempt_ && currentId_ == id;
}

bool VQSocketFileStreamer::isCancelled() const {
    std::lock_guard lock(mutex_);
    return cancelled_;
}

void VQSocketFileStreamer::start() {
    if (!platform::RunLoop::isMainThread()) {
        // The weak reference needs a streamer held by a shared_ptr; one released before the block
        // runs is never started.
        platform::RunLoop::main().perform([weak = weak_from_this()] {
            if (auto self = weak.lock()) self->start();
        });
        return;
    }
    mainSequence_.checkCalledOnValidSequence();
    // One streamer makes one upload: started_ is never cleared, so a second start does nothing,
    // even after the end.
    if (started_) return;
    started_ = true;
    // Opened once, before the first attempt, so that all attempts share one duration instead of
    // each getting its own.
    retryWindow_.open(retryDuration_);
    beginAttempt();
}

void VQSocketFileStreamer::beginAttempt() {
    mainSequence_.checkCalledOnValidSequence();
    // Also catches a start that follows a cancel: nothing is sent and the delegate hears nothing.
    if (isCancelled()) return;
    ++attempts_;
    const std::uint64_t id = ++lastAttemptId_;
    auto delegate = this->delegate();
    std::string url = urlString_;
    // The answer is used for this attempt only; urlString_ stays as given, so each retry asks
    // again from the original URL.
    if (delegate && delegate->implementsUpdateURL()) url = delegate->fileStreamerUpdateURL(*this, urlString_);
    // The delegate may have cancelled while it was asked for the URL.
    if (isCancelled()) return;
    if (delegate) delegate->fileStreamerDidBeginNetworkActivity(*this);

    // Reports a request that could not be built by the same path as an ended exchange, so that the
    // begin told above still gets its end.
    auto fail = [&](platform::Error error) {
        Outcome outcome;
        outcome.attemptId = id;
        outcome.status = std::move(error);
        platform::RunLoop::main().perform([weak = weak_from_this(), outcome = std::move(outcome)]() mutable {
            if (auto self = weak.lock()) self->attemptDidEnd(std::move(outcome));
        });
    };

    auto endpoint = streamwire::EndpointUrl::parse(url);
    if (!endpoint) {
        // The id has to be recorded even without an attempt. If currentId_ stayed at 1 while this
        // outcome carries 2, attemptDidEnd would drop it and the upload would never complete.
        setAttempt(nullptr, id);
        return fail(endpoint.error());
    }
    streamwire::HeaderList headers;
    for (const auto& [name, value] : extraHeaders_) headers.add(name, value);
    auto head = streamwire::RequestHead::chunkedPost(*endpoint, headers).serialize();
    if (!head) {
        setAttempt(nullptr, id);
        return fail(head.error());
    }

    streamwire::ExchangeOptions options;
    options.connectTimeout = timeout_;
    options.inactivityTimeout = timeout_;
    options.endTags = endTags_;
    options.trustedCertificatesPem = testTrust();
    const auto weak = weak_from_this();
    streamwire::Attempt::Handlers handlers;
    handlers.didFinishSending = [weak, id](streamwire::Exchange&) {
        // Checked again on the main thread, because the attempt may have been replaced or
        // cancelled before this block runs.
        platform::RunLoop::main().perform([weak, id] {
            auto streamer = weak.lock();
            if (!streamer || !streamer->isCurrentAttempt(id)) return;
            if (auto delegate = streamer->delegate()) delegate->fileStreamerDidFinishUploading(*streamer);
        });
    };
    // The handler captures only the id and a weak streamer. An attempt that held itself through
    // its own handler would never be destroyed.
    handlers.didEnd = [weak, id](platform::Status status) {
        auto streamer = weak.lock();
        if (!streamer) return;
        Outcome outcome;
        outcome.attemptId = id;
        outcome.status = std::move(status);
        if (auto attempt = streamer->currentAttempt(id)) {
            // The attempt's thread is done with the response once its end is handed over.
            const auto& response = attempt->exchange().response();
            outcome.hadHead = response.hasHead();
            outcome.statusCode = response.statusCode();
            outcome.body = response.body();
        }
        // Called directly, so didEnd has to arrive on the main thread, which attemptDidEnd checks.
        streamer->attemptDidEnd(std::move(outcome));
    };
    auto attempt = std::make_shared<streamwire::Attempt>(std::move(*endpoint), std::move(*head), upload_, std::move(options),
                                                         std::move(handlers));
    // Made current before the launch: an end that came first would carry an unknown id and be
    // dropped, and a wake would miss the new attempt.
    setAttempt(attempt, id);
    attempt->launch();
}

std::shared_ptr<streamwire::Attempt> VQSocketFileStreamer::currentAttempt(std::uint64_t id) const {
    std::lock_guard lock(mutex_);
    return attempt_ && currentId_ == id ? attempt_ : nullptr;
}

void VQSocketFileStreamer::setAttempt(std::shared_ptr<Attempt> attempt, std::uint64_t id) {
    std::shared_ptr<Attempt> previous;
    {
        std::lock_guard lock(mutex_);
        previous = std::move(attempt_);
        attempt_ = std::move(attempt);
        currentId_ = id;
    }
    // Dropped here, outside the lock: the previous attempt's thread has ended or ends at once.
}

// Turns the end of one attempt into an answer, a retry or a final error. On a failure the delegate
// hears of the ended network activity first, then of a failed port where that applies, then of the
// error, and of completion only when no retry follows.
void VQSocketFileStreamer::attemptDidEnd(Outcome outcome) {
    mainSequence_.checkCalledOnValidSequence();
    {
        std::lock_guard lock(mutex_);
        if (outcome.attemptId != currentId_) return;
    }
    auto delegate = this->delegate();
    // Told before the check for a cancel, so that the begin of a cancelled attempt is matched too.
    if (delegate) delegate->fileStreamerDidEndNetworkActivity(*this);
    if (isCancelled()) return;

    statusCode_ = outcome.statusCode;
    // The code alone is not enough: an answer cut off after its head has status code 200 but a
    // failed status, and is handled as a failure.
    if (outcome.status && outcome.statusCode == 200) {
        responseBody_ = std::move(outcome.body);
        return finish(std::nullopt);
    }
    platform::Error error = outcome.status ? httpError(outcome.statusCode) : outcome.status.error();
    // A connection that ends before any answer was lost, whatever the socket said; once one was
    // lost, a later attempt that cannot connect does not hide that.
    if (isConnectionLoss(error) && !outcome.hadHead) error = streamwire::wireError(WireErrorCode::SocketFailed);
    // Each loss overwrites the one before, so this holds the latest.
    if (isConnectionLoss(error)) lostConnection_ = error;
    // Both are taken from this attempt's own error, before the next step may replace it. If
    // attempt 1 lost its connection and attempt 2 cannot connect, the delegate still hears of the
    // failed port, but the error it gets is the earlier loss.
    const bool refused = streamwire::isRefusedOnLoopback(error);
    const bool failedToConnect = isConnectionFailure(error);
    if (failedToConnect && lostConnection_) error = *lostConnection_;
    if (delegate && !outcome.hadHead && failedToConnect) delegate->fileStreamerRequestDidFailOnPort(*this);
    if (delegate) delegate->fileStreamerDidFailWithError(*this, error);
    // The delegate may cancel from either call above; then there is neither a retry nor a
    // completion.
    if (isCancelled()) return;
    // Only a failure to connect or a lost connection is worth sending the recording again: an
    // answer, however wrong (a redirect, an error status, one too large), would come again.
    // A loopback peer that refused the connection would refuse it again: nothing listens there.
    const bool worthAnotherAttempt = !outcome.status && (failedToConnect || isConnectionLoss(error)) && !refused;
    if (worthAnotherAttempt && retryWindow_.isOpen()) {
        hadFailure_ = true;
        retryWindow_.scheduleRetry([weak = weak_from_this()] {
            if (auto self = weak.lock()) self->beginAttempt();
        });
        return;
    }
    finish(std::move(error));
}

std::optional<double> VQSocketFileStreamer::retrySecondsLeft() const {
    mainSequence_.checkCalledOnValidSequence();
    // hadFailure_ is set when the first retry is scheduled and never cleared, so the seconds are
    // also given while a later attempt is running.
    if (!hadFailure_ || complete_.load() || isCancelled()) return std::nullopt;
    return retryWindow_.secondsLeft();
}

void VQSocketFileStreamer::finish(std::optional<platform::Error> error) {
    mainSequence_.checkCalledOnValidSequence();
    // The results are stored before the delegate is told, so that it can read them from the
    // streamer during the call.
    complete_ = true;
    error_ = std::move(error);
    if (error_) responseBody_.clear();
    if (auto delegate = this->delegate()) delegate->fileStreamerDidComplete(*this);
}

void VQSocketFileStreamer::cancel() {
    std::shared_ptr<Attempt> attempt;
    {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
        // Copied, not moved out as in the destructor: the attempt stays current, so its end is
        // still recognised and the network activity closed.
        attempt = attempt_;
    }
    retryWindow_.cancelPending();
    if (attempt) attempt->cancel();
}

void VQSocketFileStreamer::wakeAttempt() {
    // The copy keeps the attempt alive during the wake, even if the main thread replaces it
    // meanwhile.
    std::shared_ptr<Attempt> attempt;
    {
        std::lock_guard lock(mutex_);
        attempt = attempt_;
    }
    if (attempt) attempt->wake();
}

bool VQSocketFileStreamer::appendBytes(const std::uint8_t* bytes, std::size_t length) {
    // An empty block must not reach the body, since a chunk of size zero marks the end in chunked
    // framing.
    if (length == 0) return true;
    if (!upload_->append(std::span(bytes, length))) return false;
    // Without a current attempt this does nothing; the block waits in upload_ for the next one.
    wakeAttempt();
    return true;
}

void VQSocketFileStreamer::close() {
    if (upload_->close()) wakeAttempt();
}

void VQSocketFileStreamer::audioSourceAvailableBytes(VQDAudioSource*, const std::uint8_t* bytes, std::size_t length) {
    appendBytes(bytes, length);
}

void VQSocketFileStreamer::audioSourceDidFinishSending(VQDAudioSource*, FinishHandler completion) {
    close();
    // true says that the body is closed, not that the server has answered; the result comes
    // through the delegate.
    if (completion) VQDRunOnMainQueue([completion = std::move(completion)] { completion(true); });
}

void VQSocketFileStreamer::audioSourceDidCancel(VQDAudioSource*, CancelHandler completion) {
    // An exchange that has already been answered keeps its answer.
    if (!complete_.load()) cancel();
    if (completion) VQDRunOnMainQueue(std::move(completion));
}

// Does not wait for the network: this destination has caught up as soon as a block is in upload_.
void VQSocketFileStreamer::audioSourceRunBlockWhenCaughtUp(VQDAudioSource*, Block block) {
    if (block) VQDRunOnMainQueue(std::move(block));
}
