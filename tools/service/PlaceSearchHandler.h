#pragma once

#include "tools/service/ResultFixtures.h"
#include "tools/service/ServiceHandler.h"

#include <string>

namespace service {

// The geocoding service's "/search" (GET, "q"): answers, as a JSON list in the common jsonv2
// form, the places of geocoder/search.json that the text names (any of a place's "names",
// whatever the case and surrounding spaces), at most "limit" of them (1 to 10, 10 by default);
// an unknown text gets []. A missing or overlong text or a bad limit gets 400.
class PlaceSearchHandler : public ServiceHandler {
public:
    static constexpr std::size_t kMaximumQueryLength = 256;
    static constexpr long kMaximumLimit = 10;

    explicit PlaceSearchHandler(ResultFixtures fixtures = ResultFixtures()) : fixtures_(std::move(fixtures)) {}

    bool handles(const ServiceRequest& request) const override;
    void handle(ServiceExchange& exchange) override;

    // The answer for a text, from the place table's text.
    static std::string searchReply(const std::string& text, long limit, const std::string& table);

private:
    ResultFixtures fixtures_;
};

} // namespace service
