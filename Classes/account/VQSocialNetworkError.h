#pragma once

#include "platform/foundation/Error.h"

// The failures every share target and the share manager report, in one domain.
class VQSocialNetworkError {
public:
    static constexpr const char* kDomain = "VQSocialNetworkErrorDomain";
    enum Code : long {
        Cancelled = 1,
        NothingToShare = 2,
        NotAuthorized = 3,
        PostFailed = 4,
        AuthorizationRejected = 5,
        BadAnswer = 6,
        Duplicate = 7,
        TooLong = 8,
    };

    static platform::Error errorWithCode(long code);
    static bool is(const platform::Error& error, long code) { return error.domain == kDomain && error.code == code; }
};
