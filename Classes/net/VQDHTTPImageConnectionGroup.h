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
    struct ImageLoads {
        std::vector<std::string> connectionIDs;
        std::optional<platform::Error> lastError; // of the last URL that could not start
    };
    // IDs in the order of the URLs. A URL that cannot start puts the placeholder in its place
    // when continuing on errors, else ends the list there.
    [[nodiscard]] ImageLoads loadImagesFromURLs(const std::vector<std::string>& urls, bool continueOnErrors);

    double timeoutDuration() const { return timeoutDuration_; }
    void setTimeoutDuration(double seconds) { timeoutDuration_ = seconds > 0 ? seconds : 0; }

    void connectionDidFinishLoading(VQDURLConnection& connection) override;

private:
    double timeoutDuration_ = 0;
};
