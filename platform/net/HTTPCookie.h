#pragma once

#include "platform/foundation/Date.h"

#include <optional>
#include <string>

namespace platform {

// One cookie as the shared store keeps it.
struct HTTPCookie {
    std::string name{};
    std::string value{};
    std::string domain{}; // without a leading dot
    std::string path = "/";
    bool hostOnly = true; // false: sent to subdomains too
    bool secure = false;
    bool httpOnly = false;
    std::optional<Date> expiresDate{}; // absent for a session cookie

    bool operator==(const HTTPCookie&) const = default;
};

} // namespace platform
