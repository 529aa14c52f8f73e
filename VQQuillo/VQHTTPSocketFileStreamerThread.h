#pragma once

#include "VQQuillo/VQHTTPSocketFileStreamerResponse.h"
#include "VQQuillo/VQHTTPSocketFileStreamerThreadDelegate.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace streamwire {
class Attempt;
class BodySource;
} // namespace streamwire

inline constexpr const char* VQHTTPSocketFileStreamerErrorDomain = "VQHTTPSocketFileStreamerErrorDomain";
// Posted by the host application; every running attempt then fails with code 7.
inline constexpr const char* kVarnelloNetworkReachabilityDidChangeNotification =
    "kVarnelloNetworkReachabilityDidChangeNotification";

// One connection attempt of the HTTP streamer: a StreamWire exchange on a thread of its own
// that posts the request head and the streamer's chunked body as it grows, and reads the
// answer meanwhile. New answer bytes and the end reach the delegate on the main thread.
class VQ_EXPORT VQHTTPSocketFileStreamerThread : public std::enable_shared_from_this<VQHTTPSocketFileStreamerThread> {
public:
    using Headers = std::map<std::string, std::string>;
    static constexpr double kConnectionTimeout = 30;
    // Silence allowed once the answer's head has arrived; as long as the wait for the head.
    static constexpr double kInactivityTimeout = 30;

    VQHTTPSocketFileStreamerThread(std::string url, Headers extraHeaders, std::vector<std::string> endTags,
                                   std::shared_ptr<streamwire::BodySource> body);
    static std::shared_ptr<VQHTTPSocketFileStreamerThread>
    initWithURLAndExtraHeadersAndEndTags(std::string url, Headers extraHeaders, std::vector<std::string> endTags,
                                         std::shared_ptr<streamwire::BodySource> body);
    ~VQHTTPSocketFileStreamerThread();

    static platform::Error socketFileStreamerErrorWithCode(long code);
    // Whether the body, ignoring trailing white space and control bytes, ends with the tag,
    // letters compared without case.
    static bool caselessCompareEndOfASCIIData(const platform::Data& data, const std::string& tag);

    void start();
    void cancel(); // ends the attempt; reported as code 6 only after userCancelled
    void userCancelled();
    void flush();                            // the body grew or was closed
    void handleError(platform::Error error); // ends the attempt with this error; any thread

    std::shared_ptr<VQHTTPSocketFileStreamerThreadDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VQHTTPSocketFileStreamerThreadDelegate> delegate) { delegate_ = std::move(delegate); }

    // Main thread.
    VQHTTPSocketFileStreamerResponse& response() { return response_; }
    const VQHTTPSocketFileStreamerResponse& response() const { return response_; }
    const platform::Data& responseBodyData() const { return response_.bodyData(); }
    const std::optional<platform::Error>& error() const { return error_; }
    const std::vector<std::string>& endTags() const { return endTags_; }
    // The request head as sent, once the attempt started.
    std::string headerData() const;

private:
    std::shared_ptr<streamwire::Attempt> attempt() const;
    void didReceive(const VQHTTPSocketFileStreamerResponse::Piece& piece);
    void handleComplete(platform::Status status);

    std::string url_;
    Headers extraHeaders_;
    std::vector<std::string> endTags_;
    std::shared_ptr<streamwire::BodySource> body_;
    std::weak_ptr<VQHTTPSocketFileStreamerThreadDelegate> delegate_;
    std::atomic<bool> wasUserCancelled_{false};
    std::atomic<bool> started_{false};

    mutable std::mutex mutex_;
    std::shared_ptr<streamwire::Attempt> attempt_;
    std::optional<platform::Error> pendingStop_; // stopped before the attempt existed
    std::string headerData_;

    // Main thread.
    VQHTTPSocketFileStreamerResponse response_;
    std::optional<platform::Error> error_;
    bool didComplete_ = false;

    // Network thread.
    std::uint64_t postedBodyBytes_ = 0;
    bool postedHeaders_ = false;
};
