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
};

inline platform::Error serviceError(ServiceErrorCode code, std::string description) {
    return platform::Error(kServiceErrorDomain, static_cast<long>(code), std::move(description));
}

} // namespace service
