#pragma once

#include "Classes/net/VQDHTTPResiliencePolicy.h"

#include <cstdint>

// Plain exponential back-off: a failed attempt n that is worth repeating is tried again at the
// same URL after 2^(n-1) seconds. A connection a loopback peer refused is not: it fails at once.
class VQDHTTPDefaultResiliencePolicy : public VQDHTTPResiliencePolicy {
public:
    // 404, 408, 500, 502, 503, 504 (not 501: the server will never do it).
    static bool isRetryableStatusCode(long statusCode);
    // Time-out, host not found, cannot connect, connection lost (not an unsupported URL).
    static bool isRetryableErrorCode(long code);
    // 2^exponent seconds, in 32-bit arithmetic with the exponent taken modulo 32.
    static double backoffSeconds(unsigned exponent) { return double(std::uint32_t(1) << (exponent % 32)); }

    void URLResponseFailed(const std::optional<std::string>& url, unsigned attempt, long statusCode,
                           const RetryAction& retryAction, const FailureAction& failureAction) override;
    void URLDataFailed(const std::optional<std::string>& url, unsigned attempt, const platform::Error& error,
                       const RetryAction& retryAction, const FailureAction& failureAction) override;
    void URLResponseSucceeded(const std::optional<std::string>& url, unsigned attempt) override {}
    void URLDataSucceeded(const std::optional<std::string>& url, unsigned attempt) override {}
    std::optional<std::string> policyURLForURL(const std::optional<std::string>& url, unsigned attempt) override { return url; }
};
