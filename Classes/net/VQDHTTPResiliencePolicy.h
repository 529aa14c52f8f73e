#pragma once

#include "platform/foundation/Error.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Decides which failed attempts of a request are tried again, when, and at which URLs.
// Attempts count from 1; the URL is the one the attempt used (nullopt when it was dropped).
class VQDHTTPResiliencePolicy {
public:
    // Try again at each URL, all at once, after the delay in seconds.
    using RetryAction = std::function<void(const std::vector<std::string>& urls, double delay)>;
    using FailureAction = std::function<void(const platform::Error& error)>;

    virtual ~VQDHTTPResiliencePolicy() = default;

    virtual void URLResponseFailed(const std::optional<std::string>& url, unsigned attempt, long statusCode,
                                   const RetryAction& retryAction, const FailureAction& failureAction) = 0;
    virtual void URLDataFailed(const std::optional<std::string>& url, unsigned attempt, const platform::Error& error,
                               const RetryAction& retryAction, const FailureAction& failureAction) = 0;
    virtual void URLResponseSucceeded(const std::optional<std::string>& url, unsigned attempt) = 0;
    virtual void URLDataSucceeded(const std::optional<std::string>& url, unsigned attempt) = 0;
    virtual std::optional<std::string> policyURLForURL(const std::optional<std::string>& url, unsigned attempt) = 0;
};
