#pragma once

#include "platform/foundation/Error.h"

#include <optional>

inline constexpr const char* kVQAccountServiceErrorDomain = "VQAccountServiceErrorDomain";
// The one user-info key of the account services' notifications.
inline constexpr const char* kVQAccountServiceUserInfoErrorKey = "kVQAccountServiceUserInfoErrorKey";

// The account services' errors; a wrapped error travels under the underlying-error key.
class VQAccountServiceError {
public:
    enum Code : long {
        None = 0,
        AuthFail = 1,
        BadAuthType = 2,
        BadEmail = 3,
        BadPassword = 4,
        BadName = 5,
        BadFacebookToken = 6,
        AccountExists = 7,
        Generic = 8,
        Cancelled = 9,
        UnmatchedIDs = 10,
        Network = 11,
        NoAccount = 12,
        VerifyFail = 13,
    };

    static long errorCodeFromResponseErrorCode(long replyCode);
    static platform::Error errorWithUnderlyingServiceResponseError(const platform::Error& replyError);
    static platform::Error errorWithUnderlyingNSError(const platform::Error& error);
    static platform::Error errorWithCode(long code);

    // The error a notification carries, if any.
    static std::optional<platform::Error> fromUserInfo(const platform::Dictionary& userInfo);
    static platform::Dictionary userInfoWithError(const platform::Error& error);
};
