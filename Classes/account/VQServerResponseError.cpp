#include "Classes/account/VQServerResponseError.h"

#include <array>
#include <string_view>

long VQServerResponseError::errorCodeFromString(const std::optional<std::string>& text) {
    static constexpr std::array<std::string_view, 10> kTexts = {"auth_fail",   "bad_auth_type", "bad_email", "bad_pass",
                                                                "bad_name",    "bad_fb",        "duplicate", "no_account",
                                                                "verify_fail", "generic"};
    if (!text) return None;
    for (std::size_t i = 0; i < kTexts.size(); ++i)
        if (*text == kTexts[i]) return static_cast<long>(i + 1);
    return None;
}

platform::Error VQServerResponseError::errorFromServerResponseString(const std::optional<std::string>& text) {
    return errorWithCode(errorCodeFromString(text));
}

platform::Error VQServerResponseError::errorWithCode(long code) { return platform::Error(kVQServerResponseErrorDomain, code); }
