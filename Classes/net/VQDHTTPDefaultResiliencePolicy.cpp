#include "Classes/net/VQDHTTPDefaultResiliencePolicy.h"

#include "Classes/net/NSError+VQ.h"
#include "platform/net/URLError.h"

bool VQDHTTPDefaultResiliencePolicy::isRetryableStatusCode(long statusCode) {
    switch (statusCode) {
    case 404:
    case 408:
    case 500:
    case 502:
    case 503:
    case 504: return true;
    default: return false;
    }
}

bool VQDHTTPDefaultResiliencePolicy::isRetryableErrorCode(long code) {
    using namespace platform::URLError;
    return code == TimedOut || code == CannotFindHost || code == CannotConnectToHost || code == NetworkConnectionLost;
}

void VQDHTTPDefaultResiliencePolicy::URLResponseFailed(const std::optional<std::string>& url, unsigned attempt, long statusCode,
                                                       const RetryAction& retryAction, const FailureAction& failureAction) {
    if (url && isRetryableStatusCode(statusCode)) {
        if (retryAction) retryAction({*url}, backoffSeconds(attempt - 1));
    } else if (failureAction) {
        failureAction(errorWithHTTPStatusCode(statusCode, url.value_or(std::string())));
    }
}

void VQDHTTPDefaultResiliencePolicy::URLDataFailed(const std::optional<std::string>& url, unsigned attempt,
                                                   const platform::Error& error, const RetryAction& retryAction,
                                                   const FailureAction& failureAction) {
    // A loopback peer that refused the connection answers the same at once: that is known.
    if (url && isRetryableErrorCode(error.code) && !platform::URLError::isRefusedOnLoopback(error)) {
        if (retryAction) retryAction({*url}, backoffSeconds(attempt - 1));
    } else if (failureAction) {
        failureAction(error);
    }
}
