#pragma once

#include "platform/foundation/Error.h"

#include <string>

inline constexpr const char* kVQAccountControllerErrorDomain = "VQAccountControllerErrorDomain";

// The error account delegates receive; its description is the localised text of its code.
class VQAccountControllerError {
public:
    enum Code : long {
        None = 0,
        AuthFail = 1,
        UnsupportedAuthType = 2,
        BadEmail = 3,
        BadPassword = 4,
        BadName = 5,
        BadToken = 6,
        AccountExists = 7,
        Generic = 8,
        Cancelled = 9,
        Network = 10,
        NoAccount = 11,
        VerifyFail = 12,
        UnmatchedIDs = 13,
    };

    static long errorCodeFromServiceError(const platform::Error& serviceError);
    static platform::Error errorWithUnderlyingAccountServiceError(const platform::Error& serviceError);
    static platform::Error errorWithCode(long code);
    // The localised key of a code; empty for none.
    static std::string localizedKeyForCode(long code);
};
