#include "VQQuillo/VQHTTPSocketFileStreamer.h"

#include "VQQuillo/VQErrors.h"
#include "VQQuillo/VQLog.h"
#include "library/StreamWire/ChunkedUpload.h"
#include "library/StreamWire/RetryWindow.h"
#include "platform/foundation/RunLoop.h"

static_assert(VQHTTPSocketFileStreamer::kRetryInterval == streamwire::RetryWindow::kInterval);

VQHTTPSocketFileStreamer::VQHTTPSocketFileStreamer(std::string urlString, Headers extraHeaders, std::vector<std::string> endTags)
    : urlString_(std::move(urlString)), endTags_(std::move(endTags)), upload_(std::make_shared<streamwire::ChunkedUpload>()),
      retryWindow_(std::make_unique<streamwire::RetryWindow>()), extraHeaders_(std::move(extraHeaders)) {}

std::shared_ptr<VQHTTPSocketFileStreamer>
VQHTTPSocketFileStreamer::initWithURLStringAndExtraHeadersAndEndTags(std::string urlString, Headers extraHeaders,
                                                                     std::vector<std::string> endTags) {
    return std::make_shared<VQHTTPSocketFileStreamer>(std::move(urlString), std::move(extraHeaders), std::move(endTags));
}

VQHTTPSocketFileStreamer::~VQHTTPSocketFileStreamer() {
    // Timers cancel from any thread, so no wait for the main thread here.
    cancelForcedTimer();
    retryWindow_->cancelPending();
    std::shared_ptr<VQHTTPSocketFileStreamerThread> thread;
    {
        std::lock_guard lock(mutex_);
        thread = std::move(thread_);
    }
    if (thread) thread->setDelegate({});
}

std::shared_ptr<VQHTTPSocketFileStreamerThread> VQHTTPSocketFileStreamer::currentThread() const {
    std::lock_guard lock(mutex_);
    return thread_;
}

std::shared_ptr<VQFileStreamerDelegate> VQHTTPSocketFileStreamer::delegate() const {
    std::lock_guard lock(mutex_);
    return delegate_.lock();
}

void VQHTTPSocketFileStreamer::setDelegate(std::weak_ptr<VQFileStreamerDelegate> delegate) {
    std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
}

void VQHTTPSocketFileStreamer::beginThread() {
    Headers headers;
    {
        std::lock_guard lock(mutex_);
        headers = extraHeaders_;
    }
    auto thread =
        VQHTTPSocketFileStreamerThread::initWithURLAndExtraHeadersAndEndTags(urlString_, std::move(headers), endTags_, upload_);
    thread->setDelegate(weak_from_this());
    std::shared_ptr<VQHTTPSocketFileStreamerThread> previous;
    {
        std::lock_guard lock(mutex_);
        previous = std::move(thread_);
        thread_ = thread;
    }
    if (previous) {
        previous->setDelegate({});
        previous->cancel();
    }
    thread->start();
}

void VQHTTPSocketFileStreamer::start() {
    retryWindow_->open(retryDuration_.load());
    lastPartialBodyLength_.store(0);
    beginThread();
}

void VQHTTPSocketFileStreamer::restart() {
    retryWindow_->cancelPending();
    start(); // detaches and cancels the current attempt
    close();
}

void VQHTTPSocketFileStreamer::appendBytes(const std::uint8_t* bytes, std::uint64_t length) {
    if (length == 0 || bytes == nullptr) return;
    if (!upload_->append(std::span(bytes, static_cast<std::size_t>(length)))) return;
    if (auto thread = currentThread()) thread->flush();
}

void VQHTTPSocketFileStreamer::close() {
    if (!upload_->close()) return;
    if (auto thread = currentThread()) thread->flush();
}

void VQHTTPSocketFileStreamer::cancel() {
    // A retry waiting for its turn would otherwise start after the cancel.
    retryWindow_->cancelPending();
    if (auto thread = currentThread()) thread->userCancelled();
}

void VQHTTPSocketFileStreamer::replaceExtraHeaders(Headers headers) {
    std::lock_guard lock(mutex_);
    extraHeaders_ = std::move(headers);
}

void VQHTTPSocketFileStreamer::replaceByteLength(std::uint64_t length, const platform::Data& data) {
    upload_->replaceByteLength(length, data);
}

platform::Data VQHTTPSocketFileStreamer::streamedFileData() const { return upload_->streamedData(); }
platform::Data VQHTTPSocketFileStreamer::chunkedFileData() const { return upload_->framedData(); }

std::uint64_t VQHTTPSocketFileStreamer::statusCode() const {
    auto thread = currentThread();
    return thread ? static_cast<std::uint64_t>(std::max(0, thread->response().statusCode())) : 0;
}

VQFileStreamer::Headers VQHTTPSocketFileStreamer::responseHeaders() const {
    auto thread = currentThread();
    return thread ? thread->response().headers() : Headers{};
}

platform::Data VQHTTPSocketFileStreamer::responseBodyData() const {
    auto thread = currentThread();
    return thread ? thread->responseBodyData() : platform::Data{};
}

std::optional<platform::Error> VQHTTPSocketFileStreamer::error() const {
    auto thread = currentThread();
    return thread ? thread->error() : std::nullopt;
}

void VQHTTPSocketFileStreamer::cancelForcedTimer() {
    std::shared_ptr<platform::Timer> timer;
    {
        std::lock_guard lock(mutex_);
        timer = std::move(forcedTimeoutTimer_);
    }
    if (timer) timer->cancel();
}

void VQHTTPSocketFileStreamer::forceTimeoutAfterInterval(double seconds) {
    dispatch_main_queue([weak = weak_from_this(), seconds] {
        auto self = weak.lock();
        if (!self) return;
        self->cancelForcedTimer();
        auto timer = platform::RunLoop::main().schedule(seconds, [weak] {
            if (auto streamer = weak.lock()) streamer->handleForcedTimeout();
        });
        std::lock_guard lock(self->mutex_);
        self->forcedTimeoutTimer_ = std::move(timer);
    });
}

void VQHTTPSocketFileStreamer::handleForcedTimeout() {
    VQAssert(platform::RunLoop::isMainThread(), "forced timeout triggered on non-main thread");
    cancelForcedTimer();
    if (auto thread = currentThread()) thread->handleError(socketFileStreamerErrorWithCode(5));
}

void VQHTTPSocketFileStreamer::fileStreamerThreadDidReceiveBytes(VQHTTPSocketFileStreamerThread* thread) {
    if (thread != currentThread().get()) return;
    const auto& body = thread->responseBodyData();
    const std::uint64_t length = body.size();
    const std::uint64_t delivered = lastPartialBodyLength_.load();
    if (delivered >= length) return;
    lastPartialBodyLength_.store(length);
    if (auto delegate = this->delegate())
        delegate->fileStreamerDidReceiveData(
            this, platform::Data(body.begin() + static_cast<std::ptrdiff_t>(delivered), body.end()), VQResponseDataFormatJSON);
}

void VQHTTPSocketFileStreamer::fileStreamerThreadDidFailWithError(VQHTTPSocketFileStreamerThread* thread,
                                                                  const platform::Error& error) {
    if (thread != currentThread().get()) return;
    if (auto delegate = this->delegate()) delegate->fileStreamerDidFailWithError(this, error);
}

void VQHTTPSocketFileStreamer::fileStreamerThreadDidComplete(VQHTTPSocketFileStreamerThread* thread) {
    VQAssert(platform::RunLoop::isMainThread(), "fileStreamerThreadDidComplete not on main thread");
    if (thread != currentThread().get()) return;
    const auto& error = thread->error();
    const bool cancelled = error && error->domain == VQHTTPSocketFileStreamerErrorDomain && error->code == 6;
    const bool forced = error && error->domain == VQHTTPSocketFileStreamerErrorDomain && error->code == 5;
    if (cancelled) {
        cancelForcedTimer();
        return;
    }
    if (error && !forced && retryWindow_->isOpen()) {
        retryWindow_->scheduleRetry([weak = weak_from_this()] {
            if (auto self = weak.lock()) self->beginThread();
        });
        return;
    }
    cancelForcedTimer();
    if (error) thread->response().clearBodyData();
    if (auto delegate = this->delegate()) delegate->fileStreamerDidComplete(this);
}

void VQHTTPSocketFileStreamer::audioSourceAvailableData(VQAudioSource*, VQAudioData data) {
    if (!data) return;
    if (auto delegate = this->delegate()) delegate->fileStreamerDidReceiveAudioData(this, data);
    appendBytes(data->data(), data->size());
}

void VQHTTPSocketFileStreamer::audioSourceDidFinishSending(VQAudioSource*, FinishHandler completionHandler) {
    close();
    if (completionHandler) dispatch_main_queue([completionHandler = std::move(completionHandler)] { completionHandler(true); });
}

void VQHTTPSocketFileStreamer::audioSourceDidCancel(VQAudioSource*, CancelHandler completionHandler) {
    cancel();
    if (completionHandler) dispatch_main_queue(std::move(completionHandler));
}

void VQHTTPSocketFileStreamer::audioSourceRunBlockWhenCaughtUp(VQAudioSource*, Block block) {
    if (block) dispatch_main_queue(std::move(block));
}
