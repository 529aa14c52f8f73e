#pragma once

#include "platform/foundation/Value.h"
#include "platform/net/URLBodyStream.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// What to load: a plain value, copied freely. Nothing is ever cached, so the cache policy only
// records what the caller asked for.
class URLRequest {
public:
    enum class CachePolicy { UseProtocolCachePolicy = 0, ReloadIgnoringLocalCacheData = 1 };
    using HeaderList = std::vector<std::pair<std::string, std::string>>;

    static constexpr double kDefaultTimeoutInterval = 60.0;
    // Most body bytes (after decoding) an answer may bring: above the largest document or
    // artwork the app loads, so a hostile or broken server cannot fill memory.
    static constexpr std::uint64_t kDefaultMaximumResponseLength = 8u << 20;

    URLRequest() = default;
    explicit URLRequest(std::string url, CachePolicy policy = CachePolicy::UseProtocolCachePolicy,
                        double timeoutInterval = kDefaultTimeoutInterval)
        : url_(std::move(url)), cachePolicy_(policy), timeoutInterval_(timeoutInterval) {}

    const std::string& url() const { return url_; }
    void setURL(std::string url) { url_ = std::move(url); }

    const std::string& httpMethod() const { return method_; }
    void setHTTPMethod(std::string method) { method_ = std::move(method); }

    // Header names compare without regard to case; setting replaces, adding appends with ", ".
    const HeaderList& allHTTPHeaderFields() const { return headers_; }
    std::optional<std::string> valueForHTTPHeaderField(std::string_view name) const;
    void setValueForHTTPHeaderField(std::optional<std::string> value, std::string_view name);
    void addValueForHTTPHeaderField(const std::string& value, std::string_view name);

    const std::optional<Data>& httpBody() const { return body_; }
    void setHTTPBody(std::optional<Data> body);
    // A body read while the request is sent; it replaces httpBody. Streams are read once.
    const std::shared_ptr<URLBodyStream>& httpBodyStream() const { return bodyStream_; }
    void setHTTPBodyStream(std::shared_ptr<URLBodyStream> stream);

    // Seconds without progress after which the load fails with a time-out.
    double timeoutInterval() const { return timeoutInterval_; }
    void setTimeoutInterval(double seconds) { timeoutInterval_ = seconds; }

    // Beyond it the load fails with URLError::DataLengthExceedsMaximum, checked as bytes arrive.
    std::uint64_t maximumResponseLength() const { return maximumResponseLength_; }
    void setMaximumResponseLength(std::uint64_t bytes) { maximumResponseLength_ = bytes; }

    CachePolicy cachePolicy() const { return cachePolicy_; }
    void setCachePolicy(CachePolicy policy) { cachePolicy_ = policy; }

    // Whether the shared cookie store is read and written for this request.
    bool httpShouldHandleCookies() const { return handleCookies_; }
    void setHTTPShouldHandleCookies(bool handle) { handleCookies_ = handle; }

private:
    std::string url_;
    std::string method_ = "GET";
    HeaderList headers_;
    std::optional<Data> body_;
    std::shared_ptr<URLBodyStream> bodyStream_;
    CachePolicy cachePolicy_ = CachePolicy::UseProtocolCachePolicy;
    double timeoutInterval_ = kDefaultTimeoutInterval;
    std::uint64_t maximumResponseLength_ = kDefaultMaximumResponseLength;
    bool handleCookies_ = true;
};

} // namespace platform
