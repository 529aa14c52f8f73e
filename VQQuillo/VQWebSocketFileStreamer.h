#pragma once

#include "VQQuillo/VQFileStreamer.h"

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

namespace platform {
class DispatchQueue;
class Timer;
} // namespace platform

inline constexpr const char* VQWebSocketFileStreamerErrorDomain = "VQWebSocketFileStreamerErrorDomain";

// A voice query over a WebSocket: version, signed nonce, then the request information (the
// first block, gzipped) and the encoded audio as binary messages, then {"endOfAudio":true};
// every server message after the handshake is one piece of the answer. Serves one query: it
// cannot resend, so restart and the replace calls do nothing.
//
// Threads: calls may come from any thread; protocol work and delegate calls run on the
// streamer's own queue, the inactivity time-out on the main run loop, the audio blocks reach the
// delegate on the encoder's thread.
class VQ_EXPORT VQWebSocketFileStreamer : public VQFileStreamer, public std::enable_shared_from_this<VQWebSocketFileStreamer> {
public:
    // The server's silence after which the query ends (error 5).
    static constexpr double kInactivityTimeout = 15;
    // A larger server message ends the query (error 3): answer objects are a few kilobytes.
    static constexpr std::size_t kMaxMessageBytes = 1024 * 1024;
    // All the answer's messages together; more ends the query (error 3).
    static constexpr std::size_t kMaxAnswerBytes = 4 * kMaxMessageBytes;
    // From the end of the audio, the answer must be complete within this time however often the
    // server speaks (error 5): endless partial transcripts would keep the inactivity time-out away.
    static constexpr double kAnswerTimeout = 15;
    enum State : unsigned { Created = 0, Opening = 1, VersionSent = 2, SignatureSent = 3, Streaming = 4, Finished = 5 };
    enum ErrorCode : long { NoError = 0, Cancelled = 1, InvalidState = 2, InvalidResponse = 3, ServerError = 4, TimedOut = 5 };

    static std::shared_ptr<VQWebSocketFileStreamer> initWithURL(std::string url, std::string clientID, std::string clientKey);
    ~VQWebSocketFileStreamer() override;
    VQWebSocketFileStreamer(const VQWebSocketFileStreamer&) = delete;
    VQWebSocketFileStreamer& operator=(const VQWebSocketFileStreamer&) = delete;

    static platform::Error errorWithCode(long code);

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
    std::uint64_t statusCode() const override { return statusCode_.load(); }
    Headers responseHeaders() const override { return {}; }
    unsigned state() const;

    // VQAudioDestination
    void audioSourceWillBeginSending(VQAudioSource* source) override {}
    void audioSourceAvailableData(VQAudioSource* source, VQAudioData data) override;
    void audioSourceDidFinishSending(VQAudioSource* source, FinishHandler completionHandler) override;
    void audioSourceDidCancel(VQAudioSource* source, CancelHandler completionHandler) override;
    void audioSourceRunBlockWhenCaughtUp(VQAudioSource* source, Block block) override;

    struct Link;

private:
    VQWebSocketFileStreamer(std::string clientID, std::string clientKey);

    // Queue only.
    void opened();
    void received(bool binary, const std::string& bytes);
    void failed(const platform::Error& error, int httpStatus);
    void closed(const std::string& reason);
    void flush();
    void sendEndOfAudio();
    void sendJSON(const platform::Value& object);
    void raise(const platform::Error& error);
    void finish(); // state 5 and the delegate's completion

    // Main thread.
    void scheduleTimeout();
    void cancelTimeout();
    void cancelTimeouts(); // both
    void timeout();
    void scheduleAnswerTimeout();

    const std::string clientID_;
    const std::string clientKey_;
    std::shared_ptr<platform::DispatchQueue> queue_;
    std::shared_ptr<Link> link_;

    mutable std::mutex mutex_;
    std::weak_ptr<VQFileStreamerDelegate> delegate_;
    std::shared_ptr<platform::Timer> timeoutTimer_;       // main thread
    std::shared_ptr<platform::Timer> answerTimeoutTimer_; // main thread

    std::atomic<bool> cancelled_{false};
    std::atomic<std::uint64_t> statusCode_{0};
    std::atomic<unsigned> state_{Created};
    // What decides the order of the outgoing messages: the queue's work and the direct sends of
    // appendBytes both hold it.
    std::mutex sendMutex_;
    std::size_t queuedAppends_ = 0;
    bool closeRequested_ = false;
    bool firstMessageAdded_ = false;
    bool endOfAudioSent_ = false;
    bool endOfAudioWanted_ = false; // close() came before streaming began
    std::deque<std::string> messages_;
    // Queue only.
    bool timedOut_ = false;
    std::size_t answerBytes_ = 0;
};
