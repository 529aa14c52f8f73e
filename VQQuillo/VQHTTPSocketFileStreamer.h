#pragma once

#include "VQQuillo/VQFileStreamer.h"
#include "VQQuillo/VQHTTPSocketFileStreamerThread.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace streamwire {
class ChunkedUpload;
class RetryWindow;
} // namespace streamwire

namespace platform {
class Timer;
}

// A voice query as one chunked HTTP/1.1 POST sent while the user speaks, the answer read from
// the same connection as it comes. Keeps the whole framed body, so a retry or restart sends it
// again from its first byte; answer bytes already handed on are not handed on again. Blocks
// appended after close are dropped: behind the last chunk they would not be body.
//
// Threads: start, restart, the replace calls and appends may come from any thread; the
// delegate hears the answer, failures and the end on the main thread, and the audio blocks on
// the encoder's thread.
class VQ_EXPORT VQHTTPSocketFileStreamer : public VQFileStreamer,
                                           public VQHTTPSocketFileStreamerThreadDelegate,
                                           public std::enable_shared_from_this<VQHTTPSocketFileStreamer> {
public:
    static constexpr double kRetryInterval = 0.5;

    VQHTTPSocketFileStreamer(std::string urlString, Headers extraHeaders, std::vector<std::string> endTags);
    static std::shared_ptr<VQHTTPSocketFileStreamer>
    initWithURLStringAndExtraHeadersAndEndTags(std::string urlString, Headers extraHeaders = {},
                                               std::vector<std::string> endTags = {});
    ~VQHTTPSocketFileStreamer() override;
    VQHTTPSocketFileStreamer(const VQHTTPSocketFileStreamer&) = delete;
    VQHTTPSocketFileStreamer& operator=(const VQHTTPSocketFileStreamer&) = delete;

    static platform::Error socketFileStreamerErrorWithCode(long code) {
        return VQHTTPSocketFileStreamerThread::socketFileStreamerErrorWithCode(code);
    }

    // VQFileStreamer
    void appendBytes(const std::uint8_t* bytes, std::uint64_t length) override;
    void replaceExtraHeaders(Headers headers) override;
    void replaceByteLength(std::uint64_t length, const platform::Data& data) override;
    void start() override;
    void cancel() override;
    void close() override;
    void restart() override;
    std::shared_ptr<VQFileStreamerDelegate> delegate() const override;
    void setDelegate(std::weak_ptr<VQFileStreamerDelegate> delegate) override;
    std::uint64_t statusCode() const override; // main thread
    Headers responseHeaders() const override;  // main thread

    // Main thread.
    platform::Data responseBodyData() const;
    std::optional<platform::Error> error() const;

    platform::Data streamedFileData() const;
    platform::Data chunkedFileData() const;
    double retryDuration() const { return retryDuration_.load(); }
    void setRetryDuration(double seconds) { retryDuration_.store(seconds); }
    // A one-shot time-out after which the current attempt fails for good (code 5).
    void forceTimeoutAfterInterval(double seconds);

    // VQHTTPSocketFileStreamerThreadDelegate (main thread)
    void fileStreamerThreadDidReceiveBytes(VQHTTPSocketFileStreamerThread* thread) override;
    void fileStreamerThreadDidComplete(VQHTTPSocketFileStreamerThread* thread) override;
    void fileStreamerThreadDidFailWithError(VQHTTPSocketFileStreamerThread* thread, const platform::Error& error) override;

    // VQAudioDestination
    void audioSourceWillBeginSending(VQAudioSource* source) override {}
    void audioSourceAvailableData(VQAudioSource* source, VQAudioData data) override;
    void audioSourceDidFinishSending(VQAudioSource* source, FinishHandler completionHandler) override;
    void audioSourceDidCancel(VQAudioSource* source, CancelHandler completionHandler) override;
    void audioSourceRunBlockWhenCaughtUp(VQAudioSource* source, Block block) override;

private:
    std::shared_ptr<VQHTTPSocketFileStreamerThread> currentThread() const;
    // Makes a thread for the current headers, attaches it and starts it.
    void beginThread();
    void handleForcedTimeout();
    void cancelForcedTimer();

    const std::string urlString_;
    const std::vector<std::string> endTags_;
    const std::shared_ptr<streamwire::ChunkedUpload> upload_;
    const std::unique_ptr<streamwire::RetryWindow> retryWindow_;
    std::atomic<double> retryDuration_{0};

    mutable std::mutex mutex_;
    Headers extraHeaders_;
    std::weak_ptr<VQFileStreamerDelegate> delegate_;
    std::shared_ptr<VQHTTPSocketFileStreamerThread> thread_;
    std::shared_ptr<platform::Timer> forcedTimeoutTimer_;

    // Answer bytes handed to the delegate; reset by start and restart, read on the main thread.
    std::atomic<std::uint64_t> lastPartialBodyLength_{0};
};
