#pragma once

#include "tools/service/ResultFixtures.h"
#include "tools/service/ServiceHandler.h"

#include <map>
#include <mutex>
#include <string>

namespace service {

// The station methods on "/v2/":
// - "getStationInformation" (station_id): the station of "stations/<id>.xml";
// - "getStationPlaylist" (station_id): the station's playlists "stations/<id>-playlist-<n>.xml",
//   n = 1, 2, ... in turn, so that a refresh adds and drops songs.
// An ID other than letters, digits, '-' and '_' names no station. An unknown station answers an
// empty result.
class StationHandler : public ServiceHandler {
public:
    explicit StationHandler(ResultFixtures fixtures = ResultFixtures()) : fixtures_(std::move(fixtures)) {}

    bool handles(const ServiceRequest& request) const override;
    void handle(ServiceExchange& exchange) override;

    static bool isStationID(const std::string& id);

private:
    std::string nextPlaylist(const std::string& id);

    ResultFixtures fixtures_;
    std::mutex mutex_;
    std::map<std::string, int> served_; // playlists served per station
};

} // namespace service
