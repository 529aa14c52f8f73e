#pragma once

#include "VQQuillo/VQMainQueue.h"
#include "platform/foundation/Error.h"

class VQHTTPSocketFileStreamerThread;

// Hears one connection attempt of the HTTP streamer, on the main thread. The request body is
// read straight from the streamer's upload (a StreamWire body source), so no copy callback.
class VQ_EXPORT VQHTTPSocketFileStreamerThreadDelegate {
public:
    virtual ~VQHTTPSocketFileStreamerThreadDelegate() = default;
    // The answer grew; pieces arrive in order and the network thread does not wait for them.
    virtual void fileStreamerThreadDidReceiveBytes(VQHTTPSocketFileStreamerThread* thread) = 0;
    // The attempt is over, after fileStreamerThreadDidFailWithError when it failed.
    virtual void fileStreamerThreadDidComplete(VQHTTPSocketFileStreamerThread* thread) = 0;
    virtual void fileStreamerThreadDidFailWithError(VQHTTPSocketFileStreamerThread* thread, const platform::Error& error) {}
};
