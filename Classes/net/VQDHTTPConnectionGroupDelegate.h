#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

#include <optional>
#include <string>

class VQDHTTPConnectionGroup;

// What a connection group tells about its requests, by connection ID. Every method is optional.
class VQDHTTPConnectionGroupDelegate {
public:
    virtual ~VQDHTTPConnectionGroupDelegate() = default;

    // A delegate that takes status codes judges them itself; otherwise any status but 100 and
    // 200 ends the request with an error.
    virtual bool respondsToConnectionIDDidReceiveStatusCode() const { return false; }
    virtual void connectionIDDidReceiveStatusCode(const std::string& connectionID, long statusCode) {}
    virtual void connectionIDDidFinishWithError(const std::string& connectionID, const platform::Error& error) {}
    // nullopt in chunk mode, where the body went out through didReceiveChunk.
    virtual void connectionIDDidFinishWithData(const std::string& connectionID, const std::optional<platform::Data>& data) {}
    // nullopt first, at the start of each body, then the pieces as they arrive.
    virtual void connectionIDDidReceiveChunk(const std::string& connectionID, const std::optional<platform::Data>& chunk) {}
    virtual void connectionGroupDidBeginNetworkActivity(VQDHTTPConnectionGroup& group) {}
    virtual void connectionGroupDidEndNetworkActivity(VQDHTTPConnectionGroup& group) {}
};
