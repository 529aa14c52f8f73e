#pragma once

#include "library/StreamWire/BodySource.h"
#include "library/StreamWire/Connection.h"
#include "library/StreamWire/ResponseReader.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace streamwire {

struct ExchangeOptions {
    // Until the response head arrives, the attempt fails when no connection is made or no
    // byte could be written for this long.
    double connectTimeout = 30;
    // After the head, the attempt fails when the server sends nothing for this long.
    double inactivityTimeout = 30;
    std::vector<std::string> endTags = EndTagMatcher::defaultTags();
    ReaderLimits limits;
    std::optional<std::string> trustedCertificatesPem;
};

class Exchange;

// Hears an exchange on the thread that runs it.
class ExchangeObserver {
public:
    virtual ~ExchangeObserver() = default;
    // New response bytes were read; the response is stable until this returns.
    virtual void exchangeDidReceiveBytes(Exchange& exchange) {}
    // The request head and the whole body (after the source reported it complete) are out.
    virtual void exchangeDidFinishSending(Exchange& exchange) {}
};

// One connection attempt of a streamed request: connects, writes the head and then the body
// as the source produces it, and reads the response concurrently until it is complete (by
// length, last chunk or end tag, even while the server keeps the socket open), fails, times
// out or is cancelled. run() blocks the calling thread; wake(), cancel() and abort() may come
// from any thread. The status code is for the caller to judge.
// On a plain connection the thread that grows the body sends it itself from wake(), so a
// stream of small blocks costs no wake-up of the exchange's thread per block; that thread
// still reads, finishes the body and takes over whatever the socket did not accept at once.
class Exchange {
public:
    Exchange(EndpointUrl url, std::string head, std::shared_ptr<BodySource> body, ExchangeOptions options = {},
             ExchangeObserver* observer = nullptr);
    ~Exchange();
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;

    platform::Status run();

    void wake();                       // the body grew or was completed: send it now
    void cancel();                     // ends the attempt with Cancelled
    void abort(platform::Error error); // ends the attempt with this error

    const ResponseReader& response() const { return reader_; }
    ResponseReader& response() { return reader_; }
    const EndpointUrl& url() const { return url_; }
    std::uint64_t bodyBytesSent() const { return bodySent_.load(); }

private:
    struct Pumped {
        bool progressed = false;
        bool drained = false;  // all there is went out; the body is still open
        bool finished = false; // the whole body went out just now
    };

    platform::Status loop(Connection& connection);
    // With sendMutex_ held. Only the exchange's thread may finish the body.
    Pumped pump(Connection& connection, bool mayFinish);
    bool sendInline();
    void signal();
    std::optional<platform::Error> takeStop();
    void drainWake();

    EndpointUrl url_;
    std::string head_;
    std::shared_ptr<BodySource> body_;
    ExchangeOptions options_;
    ExchangeObserver* observer_;
    ResponseReader reader_;

    int wakePipe_[2] = {-1, -1};
    std::mutex stopMutex_;
    std::optional<platform::Error> stop_;
    std::atomic<bool> stopRequested_{false};

    // The sending side, shared by the exchange's thread and the threads that call wake().
    std::mutex sendMutex_;
    Connection* inlineConnection_ = nullptr; // plain and open: writable from wake()
    std::size_t headSent_ = 0;
    std::atomic<std::uint64_t> bodySent_{0};
    std::uint8_t out_[4096];
    std::size_t outLength_ = 0;
    std::size_t outOffset_ = 0;
    bool finishedSending_ = false;
    bool writeFailed_ = false;
    double writeDeadline_ = 0;
};

} // namespace streamwire
