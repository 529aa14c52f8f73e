#pragma once

#include "platform/foundation/Value.h"

#include <string>

namespace platform {

// The domain of the file, property-list and defaults errors, as the system names it.
inline constexpr const char* NSCocoaErrorDomain = "NSCocoaErrorDomain";

// An error value: a string domain per component, an integer code, a fixed description.
struct Error {
    std::string domain;
    long code = 0;
    std::string description;
    Dictionary userInfo;

    Error() = default;
    Error(std::string domain, long code, std::string description = {}, Dictionary userInfo = {})
        : domain(std::move(domain)), code(code), description(std::move(description)), userInfo(std::move(userInfo)) {}

    // The description, else the "localizedDescription" entry of the user info, else a generic text.
    std::string localizedDescription() const;
    std::string debugDescription() const;

    bool operator==(const Error& other) const { return domain == other.domain && code == other.code; }
};

} // namespace platform
