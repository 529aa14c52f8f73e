#pragma once

#include "library/StreamWire/HeaderList.h"

#include <map>
#include <optional>
#include <string>

namespace service {

// A request head as the service received it.
struct ServiceRequest {
    std::string method;
    std::string target;                       // as sent: path and query
    std::string path;                         // without the query
    std::map<std::string, std::string> query; // decoded; a repeated name keeps its first value
    streamwire::HeaderList headers;

    std::optional<std::string> parameter(const std::string& name) const;
    bool acceptsGzip() const { return headers.hasToken("Accept-Encoding", "gzip"); }

    // From a request line "METHOD target HTTP/1.x" and the header fields.
    static std::optional<ServiceRequest> fromHead(const std::string& requestLine, streamwire::HeaderList headers);
};

std::string percentDecode(std::string_view text);

} // namespace service
