#pragma once

#include "platform/foundation/Error.h"

#include <optional>
#include <string>

inline constexpr const char* kVQServerResponseErrorDomain = "VQServerResponseErrorDomain";

// The account server's "error" texts as codes: 0 for none or an unknown text, then "auth_fail"
// 1 ... "generic" 10. Texts compare exactly.
class VQServerResponseError {
public:
    enum Code : long {
        None = 0,
        AuthFail = 1,
        BadAuthType = 2,
        BadEmail = 3,
        BadPass = 4,
        BadName = 5,
        BadFacebook = 6,
        Duplicate = 7,
        NoAccount = 8,
        VerifyFail = 9,
        Generic = 10,
    };

    static long errorCodeFromString(const std::optional<std::string>& text);
    static platform::Error errorFromServerResponseString(const std::optional<std::string>& text);
    static platform::Error errorWithCode(long code);
};
