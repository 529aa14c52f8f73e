#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

#include <optional>
#include <string>

// The client of one logical request of a resilient group; the ID is the request's high ID.
class VQDResilientHTTPConnectionClient {
public:
    virtual ~VQDResilientHTTPConnectionClient() = default;

    virtual void connectionIDDidFinishWithError(const std::string& connectionID, const platform::Error& error) = 0;
    // nullopt in chunk mode, and for requests ended when the group is set down.
    virtual void connectionIDDidFinishWithData(const std::string& connectionID, const std::optional<platform::Data>& data) = 0;
    virtual void connectionIDDidReceiveChunk(const std::string& connectionID, const std::optional<platform::Data>& chunk) {}
};
