#pragma once

#include "Classes/recognition/VQDAudioDestination.h"
#include "Classes/recognition/VQSocketFileStreamerDelegate.h"
#include "library/StreamWire/Attempt.h"
#include "library/StreamWire/ChunkedUpload.h"
#include "library/StreamWire/RetryWindow.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SequenceChecker.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

inline constexpr const char* kVQSocketFileStreamerErrorDomain = "VQSocketFileStreamerErrorDomain";

// The streamed recognition upload: one chunked HTTP/1.1 POST whose body is the audio given to
// it as an audio destination, sent while it arrives. Each attempt runs on a thread of its own
// and reads the answer as it comes (de-chunked, inflated) until it is complete, at the latest
// at its first end tag. A failed attempt is tried again 0.5 s later, from the first byte of the
// body, until the retry duration after start has passed; a connection a loopback peer refused
// ends the upload at once. The delegate hears everything on the
// main thread; start() and cancel() belong to the main thread as well.
class VQSocketFileStreamer : public VQDAudioDestination, public std::enable_shared_from_this<VQSocketFileStreamer> {
public:
    static constexpr double kRetryInterval = streamwire::RetryWindow::kInterval;
    static constexpr double kDefaultTimeout = 30;

    // No end tags: "</corvane>" and "</html>"; given tags are looked for as well.
    VQSocketFileStreamer(std::string urlString, std::map<std::string, std::string> extraHeaders = {},
                         std::optional<std::vector<std::string>> endTags = std::nullopt);
    static std::shared_ptr<VQSocketFileStreamer>
    initWithURLStringAndExtraHeadersAndEndTags(std::string urlString, std::map<std::string, std::string> extraHeaders = {},
                                               std::optional<std::vector<std::string>> endTags = std::nullopt);
    ~VQSocketFileStreamer() override;
    VQSocketFileStreamer(const VQSocketFileStreamer&) = delete;
    VQSocketFileStreamer& operator=(const VQSocketFileStreamer&) = delete;

    // Certificates (PEM) that every streamer trusts instead of the system's store, for a test's
    // own authority; none: the system's store. The host name is checked either way.
    static void setTrustedCertificatesForTesting(std::optional<std::string> pem);

    void setDelegate(std::weak_ptr<VQSocketFileStreamerDelegate> delegate);
    std::shared_ptr<VQSocketFileStreamerDelegate> delegate() const;
    void setRetryDuration(double seconds);
    double retryDuration() const;
    // Connect time-out before the answer's head, silence allowed after it.
    void setTimeoutInterval(double seconds);

    void start();
    // Abandons the upload; nothing more is reported.
    void cancel();
    // Ends the body with the last chunk, once; later blocks are refused.
    void close();
    // Appends a block to the body; false once closed.
    bool appendBytes(const std::uint8_t* bytes, std::size_t length);

    const std::string& urlString() const { return urlString_; }
    // The answer's body; empty after a failure. Main thread.
    const platform::Data& responseBodyData() const { return responseBody_; }
    int statusCode() const { return statusCode_; }
    const std::optional<platform::Error>& error() const { return error_; }
    bool isComplete() const { return complete_.load(); }
    // The body as sent: framed, and without framing.
    platform::Data chunkedFileData() const { return upload_->framedData(); }
    platform::Data streamedFileData() const { return upload_->streamedData(); }
    int attemptCount() const { return attempts_; }
    // After a failed attempt, while the upload is still being tried again: the seconds left to
    // try in. Main thread.
    std::optional<double> retrySecondsLeft() const;

    void audioSourceWillBeginSending(VQDAudioSource* source) override {}
    void audioSourceAvailableBytes(VQDAudioSource* source, const std::uint8_t* bytes, std::size_t length) override;
    // The encoder finishes only after its last frames: close here, never earlier.
    void audioSourceDidFinishSending(VQDAudioSource* source, FinishHandler completion) override;
    void audioSourceDidCancel(VQDAudioSource* source, CancelHandler completion) override;
    void audioSourceRunBlockWhenCaughtUp(VQDAudioSource* source, Block block) override;

private:
    using Attempt = streamwire::Attempt;
    struct Outcome;

    void beginAttempt();
    void setAttempt(std::shared_ptr<Attempt> attempt, std::uint64_t id);
    void attemptDidEnd(Outcome outcome);
    bool isCurrentAttempt(std::uint64_t id) const;
    std::shared_ptr<Attempt> currentAttempt(std::uint64_t id) const;
    bool isCancelled() const;
    void finish(std::optional<platform::Error> error);
    void wakeAttempt();

    std::string urlString_;
    std::map<std::string, std::string> extraHeaders_;
    std::vector<std::string> endTags_;
    std::shared_ptr<streamwire::ChunkedUpload> upload_ = std::make_shared<streamwire::ChunkedUpload>();

    // Main thread only.
    platform::SequenceChecker mainSequence_;
    std::weak_ptr<VQSocketFileStreamerDelegate> delegate_;
    double retryDuration_ = 0;
    double timeout_ = kDefaultTimeout;
    bool started_ = false;
    int attempts_ = 0;
    bool hadFailure_ = false;
    int statusCode_ = 0;
    platform::Data responseBody_;
    std::optional<platform::Error> error_;
    std::optional<platform::Error> lostConnection_; // the first attempt that lost its connection
    streamwire::RetryWindow retryWindow_;

    // Shared with the audio and attempt threads.
    mutable std::mutex mutex_;
    std::shared_ptr<Attempt> attempt_;
    bool cancelled_ = false;
    std::uint64_t lastAttemptId_ = 0;
    std::uint64_t currentId_ = 0;
    std::atomic<bool> complete_{false};
};
