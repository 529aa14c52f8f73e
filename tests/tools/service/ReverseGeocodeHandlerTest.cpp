/*
 * Looks up coordinates in a small table written into the test and checks which place answers. A
 * place counts when the point lies within its own radius, and the nearest of those wins. Each
 * lookup goes through one helper that turns the JSON reply into a value.
 */
#include "tools/service/ReverseGeocodeHandler.h"

#include "platform/foundation/JSONSerialization.h"

#include <gtest/gtest.h>

namespace {

using service::ReverseGeocodeHandler;

// Reports a reply that is no JSON without stopping, since a fatal assertion can't be used in a
// function that returns a value; the caller then gets an empty value.
platform::Value reverseAnswer(double latitude, double longitude, const std::string& table) {
    const std::string reply = ReverseGeocodeHandler::reverseReply(latitude, longitude, table);
    auto json = platform::JSONSerialization::JSONObjectWithData(platform::Data(reply.begin(), reply.end()));
    EXPECT_TRUE(json) << reply;
    return json ? *json : platform::Value();
}

TEST(ReverseGeocodeHandlerTest, AnswersTheNearestPlaceWithinItsRadius) {
    const std::string table = R"([
      {"lat": 10, "lon": 10, "radius_km": 50, "name": "Wide", "address": {"city": "Wide", "state": "North", "country": "Land"}},
      {"lat": 10.1, "lon": 10, "radius_km": 5, "name": "Small", "address": {"city": "Small", "country": "Land"}}
    ])";
    struct Case {
        const char* name;
        double latitude, longitude;
        const char* expectedCity; // none: no place
    };
    // A tenth of a degree of latitude is about 11 km. The first point is 11 km from Wide and about
    // 0.1 km from Small, so both radii hold it and Small is nearer. The second is 22 km from
    // Small, past its 5 km.
    const Case cases[] = {
        {"inside both, nearer the small one", 10.1, 10.001, "Small"},
        {"inside the wide one only", 9.9, 10, "Wide"},
        {"outside both", 12, 10, nullptr},
        {"across the date line", 10, -170, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto answer = reverseAnswer(c.latitude, c.longitude, table);
        if (!c.expectedCity) {
            EXPECT_EQ(answer["error"].string(), "Unable to geocode");
            continue;
        }
        EXPECT_EQ(answer["address"]["city"].string(), c.expectedCity);
        EXPECT_FALSE(answer["lat"].string().empty());
    }
    // The point is the centre of Wide and 11 km from Small. The display name joins city, state and
    // country with commas.
    EXPECT_EQ(reverseAnswer(10, 10, table)["display_name"].string(), "Wide, North, Land");
    // A damaged table answers no place rather than failing.
    EXPECT_EQ(reverseAnswer(10, 10, "[{")["error"].string(), "Unable to geocode");
}

} // namespace
