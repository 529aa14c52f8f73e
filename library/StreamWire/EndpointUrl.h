#pragma once

#include "platform/foundation/Result.h"

#include <cstdint>
#include <string>

namespace streamwire {

// The parts of an http or https URL that a streamed request needs.
struct EndpointUrl {
    bool secure = false;    // the scheme is "https", in any case
    std::string host;       // without brackets for IPv6 literals
    std::uint16_t port = 0; // the URL's port, else 443 / 80
    std::string path;       // as written, never empty ("/" at least)
    std::string query;      // as written, without "?"; may be empty

    // "path?query" as it goes in the request line.
    std::string target() const;

    // Only http and https; a URL with control characters or spaces is refused, so nothing
    // read from it can split the request head.
    static platform::Result<EndpointUrl> parse(const std::string& text);
};

} // namespace streamwire
