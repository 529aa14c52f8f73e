#pragma once

#include "platform/foundation/Error.h"

#include <string>

class VQSocketFileStreamer;

// Hears a streamed upload, always on the main thread.
class VQSocketFileStreamerDelegate {
public:
    virtual ~VQSocketFileStreamerDelegate() = default;

    // The exchange is over: answered, or failed once the retry duration ran out (the body is
    // then empty). Not called after cancel.
    virtual void fileStreamerDidComplete(VQSocketFileStreamer& streamer) = 0;

    // Asked before each attempt for the URL to use; only when implementsUpdateURL() says so.
    virtual bool implementsUpdateURL() const { return false; }
    virtual std::string fileStreamerUpdateURL(VQSocketFileStreamer& streamer, const std::string& url) { return url; }

    virtual void fileStreamerDidBeginNetworkActivity(VQSocketFileStreamer& streamer) {}
    virtual void fileStreamerDidEndNetworkActivity(VQSocketFileStreamer& streamer) {}
    // The attempt could not reach the server, which the other port might.
    virtual void fileStreamerRequestDidFailOnPort(VQSocketFileStreamer& streamer) {}
    // The request and the whole body went out.
    virtual void fileStreamerDidFinishUploading(VQSocketFileStreamer& streamer) {}
    // An attempt failed; a retry may follow.
    virtual void fileStreamerDidFailWithError(VQSocketFileStreamer& streamer, const platform::Error& error) {}
};
