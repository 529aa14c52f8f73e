#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace platform {

// The platform's user-info keys of an error.
inline constexpr const char* kLocalizedDescriptionKey = "NSLocalizedDescription";
inline constexpr const char* kUnderlyingErrorKey = "NSUnderlyingError";
inline constexpr const char* kURLErrorKey = "NSURL";

// An error as a user-info value (an underlying error travels this way).
inline Value errorValue(const Error& error) {
    return Value(Dictionary{{"domain", Value(error.domain)},
                            {"code", Value(static_cast<long long>(error.code))},
                            {kLocalizedDescriptionKey, Value(error.localizedDescription())},
                            {"userInfo", Value(error.userInfo)}});
}

} // namespace platform
