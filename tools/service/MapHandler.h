#pragma once

#include "tools/service/ResultFixtures.h"
#include "tools/service/ServiceHandler.h"

#include <string>

namespace service {

// The music map's methods: "getMapMarkers" answers the markers of map/markers.xml inside the
// request's region (all of them without spans) whose genre is one of the request's filters
// ("all" takes every genre), as a legacy result document; "getMapPlaces" and "getMapFilters"
// answer map/places.xml and map/filters.xml. "{service}" becomes the address asked.
class MapHandler : public ServiceHandler {
public:
    explicit MapHandler(ResultFixtures fixtures = ResultFixtures()) : fixtures_(std::move(fixtures)) {}

    bool handles(const ServiceRequest& request) const override;
    void handle(ServiceExchange& exchange) override;

    // The markers document for the request's parameters, from the fixture's text.
    static std::string markersDocument(const std::string& fixture, const ServiceRequest& request);

private:
    ResultFixtures fixtures_;
};

} // namespace service
