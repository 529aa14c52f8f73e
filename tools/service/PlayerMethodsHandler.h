#pragma once

#include "tools/service/ResultFixtures.h"
#include "tools/service/ServiceHandler.h"

#include <string>
#include <vector>

namespace service {

// The player's API methods on "/v2/":
// - "setPreferredMusicSource" (GET, "interface" the lower-cased player type): answers
//   <connect_preferred_music_source success="true"/>, "false" for an interface no service has;
// - "getTracksFromPartnerIds" (POST of <corvane><ids type="T"><id id="X" />...</ids></corvane>):
//   answers, inside <tracks>, the tracks of "partner-tracks.xml" that carry an asked ID of type T.
class PlayerMethodsHandler : public ServiceHandler {
public:
    explicit PlayerMethodsHandler(ResultFixtures fixtures = ResultFixtures()) : fixtures_(std::move(fixtures)) {}

    bool handles(const ServiceRequest& request) const override;
    void handle(ServiceExchange& exchange) override;

    // The reply to a lookup body, from the fixture's text; an unreadable body asks for nothing.
    static std::string partnerTracksReply(const std::string& requestBody, const std::string& fixture);
    static std::string preferredMusicSourceReply(const std::string& interface);

private:
    ResultFixtures fixtures_;
};

} // namespace service
