#pragma once

#include "tools/service/ServiceExchange.h"

namespace service {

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
