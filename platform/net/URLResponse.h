#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// What the server answered, before the body. Status 0 means a response that is not HTTP.
struct URLResponse {
    std::string url;
    long statusCode = 0;
    std::vector<std::pair<std::string, std::string>> headers; // in arrival order
    std::int64_t expectedContentLength = -1;                  // -1 when unknown

    bool isHTTP() const { return statusCode != 0; }
    bool isRedirect() const { return statusCode >= 300 && statusCode < 400; }
    std::optional<std::string> valueForHTTPHeaderField(std::string_view name) const;
};

} // namespace platform
