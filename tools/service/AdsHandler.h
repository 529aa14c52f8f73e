#pragma once

#include "tools/service/ResultFixtures.h"
#include "tools/service/ServiceHandler.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace service {

struct AdsOptions {
    std::optional<std::filesystem::path> recordFile; // one line per ad log or pixel
};

// The ad server: "getAdvertisements" answers "ads/<zone>.xml" of the resources (an empty package
// for a zone without one), "logAdvertisement" and "/pixel/NAME" are recorded, "/ads/house/NAME"
// serves house ad pages ("ads/house/NAME.html"), and "/ads/serve" answers the ad-serving kit by
// unit: "ads/serve/UNIT.html" (markup), ".json" (an app event), ".png" (an image), "error" a
// server error, any other unit no fill. A zone's "ads/<zone>-<ad_number>.xml" comes first.
class AdsHandler : public ServiceHandler {
public:
    explicit AdsHandler(ResultFixtures fixtures = ResultFixtures(), AdsOptions options = {})
        : fixtures_(std::move(fixtures)), options_(std::move(options)) {}

    bool handles(const ServiceRequest& request) const override;
    void handle(ServiceExchange& exchange) override;

    // "log QUERY" (the whole query) per ad log, "pixel NAME" per pixel and "serve QUERY" per kit
    // load, in arrival order.
    std::vector<std::string> records() const;
    // A zone or page name that may name a fixture file: letters, digits, "_" and "-".
    static bool isFixtureName(const std::string& name);

private:
    void record(const std::string& line);
    void serve(ServiceExchange& exchange, const std::string& host);

    ResultFixtures fixtures_;
    AdsOptions options_;
    mutable std::mutex mutex_;
    std::vector<std::string> records_;
};

} // namespace service
