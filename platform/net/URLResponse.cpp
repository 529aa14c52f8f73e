/*
 * Finds a response header by name in any case; of repeated headers the first to arrive is
 * returned.
 */
#include "platform/net/URLResponse.h"

#include <strings.h>

namespace platform {

std::optional<std::string> URLResponse::valueForHTTPHeaderField(std::string_view name) const {
    for (auto& [key, value] : headers)
        if (key.size() == name.size() && strncasecmp(key.data(), name.data(), name.size()) == 0) return value;
    return std::nullopt;
}

} // namespace platform
