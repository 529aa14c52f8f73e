#pragma once

#include "Classes/net/VQDHTTPConnectionGroup.h"

#include <string>
#include <vector>

// A connection group that fetches images: each finished body is decoded, and a body that is
// empty or no image ends its request with an error.
class VQDHTTPImageConnectionGroup : public VQDHTTPConnectionGroup {
public:
    static constexpr const char* kVQDHTTPConnectionGroupConnectionIDNone = "kVQDHTTPConnectionGroupConnectionIDNone";

    platform::Result<std::string> loadImageFromURL(const std::string& url);
    // IDs in the order of the URLs. A URL that cannot start puts the placeholder in its place
    // when continuing on errors, else ends the list there; *error holds the last error.
    std::vector<std::string> loadImagesFromURLs(const std::vector<std::string>& urls, platform::Error* error,
                                                bool continueOnErrors);

    double timeoutDuration() const { return timeoutDuration_; }
    void setTimeoutDuration(double seconds) { timeoutDuration_ = seconds > 0 ? seconds : 0; }

    void connectionDidFinishLoading(VQDURLConnection& connection) override;

private:
    double timeoutDuration_ = 0;
};
