#pragma once

#include "Classes/net/VQDHTTPConnectionGroup.h"

// A connection group with one time-out for all its requests.
class VQDHTTPDataConnectionGroup : public VQDHTTPConnectionGroup {
public:
    platform::Result<std::string> loadDataFromURL(const std::string& url, const std::optional<platform::Data>& bodyData,
                                                  const std::optional<std::string>& userAgentString,
                                                  const std::optional<std::string>& contentType);

    double timeoutDuration() const { return timeoutDuration_; }
    void setTimeoutDuration(double seconds) { timeoutDuration_ = seconds > 0 ? seconds : 0; }

private:
    double timeoutDuration_ = 0;
};
