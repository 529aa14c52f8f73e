#pragma once

#include "tools/service/ServiceHandler.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace service {

// Hands each request to the first handler that claims it; others get a 404 document.
class ServiceRouter {
public:
    void add(std::shared_ptr<ServiceHandler> handler);
    void route(ServiceExchange& exchange) const;

private:
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<ServiceHandler>> handlers_;
};

// A legacy document carrying only an error message, for failed requests.
std::string errorDocument(const std::string& text);
// A small request body read whole; past `maxBytes`, or when the client fails, the error
// document has been answered (413, or the body error's status) and none is returned.
std::optional<std::string> readSmallBody(ServiceExchange& exchange, std::size_t maxBytes, const char* what);
// The text as a quoted JSON string: quotes, backslashes and control characters escaped.
std::string jsonString(const std::string& text);
// The text with &, <, > and " written as entities, for an XML attribute value.
std::string escapeAttribute(const std::string& text);

} // namespace service
