#pragma once

#include <string>

namespace platform {

// The platform's short text for an HTTP status, as its HTTP response type gives it
// ("not found", "internal server error"); "server error" or "client error" and so on by class
// for codes it does not name.
std::string localizedStringForStatusCode(long statusCode);

} // namespace platform
