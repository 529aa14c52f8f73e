#pragma once

#include "platform/foundation/Value.h"

#include <optional>

class VQDHTTPConnectionDataSource;

// Where a data source sends a streamed request body (the connection carrying the request).
class VQDHTTPConnectionDataDestination {
public:
    virtual ~VQDHTTPConnectionDataDestination() = default;

    // nullopt ends the body; empty bytes say the source has nothing yet and will push later.
    virtual void sendData(const std::optional<platform::Data>& data, VQDHTTPConnectionDataSource* source) = 0;
    virtual bool isReadyForDataFromDataSource(VQDHTTPConnectionDataSource* source) const = 0;
};
