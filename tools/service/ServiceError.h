#pragma once

#include "platform/foundation/Error.h"

namespace service {

inline constexpr const char* kServiceErrorDomain = "VarnelloServiceErrorDomain";

enum class ServiceErrorCode : long {
    MalformedAudio = 1,   // the Speex upload is not a valid stream
    MalformedRequest = 2, // the request head or its framing is broken
    RequestTooLarge = 3,
    MissingFixture = 4,
    ListenFailed = 5,
    RequestTimedOut = 6, // the client sent its body too slowly
};

inline platform::Error serviceError(ServiceErrorCode code, std::string description) {
    return platform::Error(kServiceErrorDomain, static_cast<long>(code), std::move(description));
}

// The answer's status for a body that could not be read.
inline int statusForBodyError(const platform::Error& error) {
    if (error.domain != kServiceErrorDomain) return 400;
    if (error.code == static_cast<long>(ServiceErrorCode::RequestTooLarge)) return 413;
    if (error.code == static_cast<long>(ServiceErrorCode::RequestTimedOut)) return 408;
    return 400;
}

} // namespace service
