#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"
#include "platform/net/URLResponse.h"

#include <string>

namespace platform {

// What a transfer on the wire tells its owner, with the network's transfer lock held, in order; after
// transferDidFail or transferDidFinish nothing more.
class URLTransferSink {
public:
    virtual ~URLTransferSink() = default;
    virtual void transferDidReceiveResponse(const URLResponse& response) = 0;
    virtual void transferDidReceiveData(Data data) = 0;
    virtual void transferDidRedirect(const URLResponse& response, Data body, const std::string& location) = 0;
    virtual void transferDidFinish() = 0;
    virtual void transferDidFail(const Error& error) = 0;
};

} // namespace platform
