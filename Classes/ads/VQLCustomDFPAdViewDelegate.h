#pragma once

#include "platform/ui/Geometry.h"

#include <string>

class VQLCustomDFPAdView;

// What a custom image ad tells the agent that shows it. Main thread.
class VQLCustomDFPAdViewDelegate {
public:
    virtual ~VQLCustomDFPAdViewDelegate() = default;
    virtual void dfpAdViewDidFinishLoading(VQLCustomDFPAdView& view) = 0;
    virtual void dfpAdViewDidResize(VQLCustomDFPAdView& view, platform::Size size) = 0;
    virtual void dfpAdViewRequestsOpenURL(VQLCustomDFPAdView& view, const std::string& url, bool externally) = 0;
};
