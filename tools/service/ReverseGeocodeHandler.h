#pragma once

#include "tools/service/ResultFixtures.h"
#include "tools/service/ServiceHandler.h"

#include <string>

namespace service {

// The geocoding service's "/reverse" (GET, "lat" and "lon"): answers, as JSON in the common
// jsonv2 form, the place of geocoder/places.json nearest to the point within that place's
// radius, or {"error": "Unable to geocode"} when none is near. A point that is not a pair of
// finite coordinates gets 400.
class ReverseGeocodeHandler : public ServiceHandler {
public:
    explicit ReverseGeocodeHandler(ResultFixtures fixtures = ResultFixtures()) : fixtures_(std::move(fixtures)) {}

    bool handles(const ServiceRequest& request) const override;
    void handle(ServiceExchange& exchange) override;

    // The answer for a point, from the place table's text.
    static std::string reverseReply(double latitude, double longitude, const std::string& table);

private:
    ResultFixtures fixtures_;
};

} // namespace service
