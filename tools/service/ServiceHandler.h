#pragma once

#include "tools/service/ServiceExchange.h"

#include <cstdint>
#include <span>
#include <string>

namespace service {

// The content type of every XML answer.
inline constexpr const char* kXmlContentType = "text/xml; charset=utf-8";

// A text body as the bytes an exchange sends.
inline std::span<const std::uint8_t> asBytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// One family of server methods (recognition, API methods, pages...). The router asks each
// handler in turn whether a request is its own.
class ServiceHandler {
public:
    virtual ~ServiceHandler() = default;
    virtual bool handles(const ServiceRequest& request) const = 0;
    // Reads what it needs of the body and answers; runs on the connection's thread.
    virtual void handle(ServiceExchange& exchange) = 0;
};

} // namespace service
