#include "platform/system/Geocoder.h"
#include "platform/foundation/TestEnvironment.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

using platform::Geocoder;
using platform::TestEnvironment;

namespace {

struct GeocodeOutcome {
    bool done = false;
    std::optional<std::vector<platform::Placemark>> placemarks;
    std::optional<platform::Error> error;
};

GeocodeOutcome geocodeAt(TestEnvironment& env, double latitude, double longitude) {
    GeocodeOutcome outcome;
    platform::Location location;
    location.latitude = latitude;
    location.longitude = longitude;
    std::make_shared<Geocoder>()->reverseGeocodeLocation(location, [&](const auto& placemarks, const auto& error) {
        outcome.done = true;
        outcome.placemarks = placemarks;
        outcome.error = error;
    });
    EXPECT_TRUE(env.runUntil([&] { return outcome.done; }));
    return outcome;
}

} // namespace

TEST(GeocoderTest, AServiceAnswerBecomesAPlacemarkAndTheRequestNamesThePoint) {
    TestEnvironment env;
    testsupport::LoopbackServer server;
    server.respond("/reverse", 200,
                   R"({"lat":"40.4167","lon":"-3.7037","name":"Madrid","address":{"town":"Madrid","state":"Comunidad de Madrid",)"
                   R"("country":"España","country_code":"es","city":""}})",
                   "application/json");
    Geocoder::setBaseURL(server.url("/"));
    auto outcome = geocodeAt(env, 40.42, -3.7);
    ASSERT_TRUE(outcome.placemarks);
    EXPECT_FALSE(outcome.error);
    ASSERT_EQ(outcome.placemarks->size(), 1u);
    const auto& place = outcome.placemarks->front();
    EXPECT_EQ(place.locality, "Madrid"); // an empty city gives way to the town
    EXPECT_EQ(place.administrativeArea, "Comunidad de Madrid");
    EXPECT_EQ(place.country, "España");
    EXPECT_EQ(place.isoCountryCode, "ES");
    EXPECT_DOUBLE_EQ(place.location.latitude, 40.4167);
    ASSERT_EQ(server.requestCount("/reverse"), 1u);
    EXPECT_EQ(server.requests().front().query, "format=jsonv2&lat=40.420000&lon=-3.700000");
}

TEST(GeocoderTest, NoPlaceGivesAnEmptyListAndABadAnswerGivesNoList) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        bool expectList;
        long expectedCode;
    };
    const Case cases[] = {
        {"no place there", 200, R"({"error":"Unable to geocode"})", true, Geocoder::kErrorGeocodeFoundNoResult},
        {"damaged", 200, R"({"address":{"city":"Mad)", false, Geocoder::kErrorNetwork},
        {"not a map", 200, R"(["Madrid"])", false, Geocoder::kErrorNetwork},
        {"no address", 200, R"({"name":"Madrid"})", false, Geocoder::kErrorNetwork},
        {"server error", 500, R"({"address":{"city":"Madrid"}})", false, Geocoder::kErrorNetwork},
        {"too long", 200, R"({"name":")" + std::string(Geocoder::kMaximumAnswerLength, 'x') + R"(","address":{}})", false,
         Geocoder::kErrorNetwork},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestEnvironment env;
        testsupport::LoopbackServer server;
        server.respond("/reverse", c.status, c.body, "application/json");
        Geocoder::setBaseURL(server.url("/") + "/");
        auto outcome = geocodeAt(env, 1, 2);
        EXPECT_EQ(outcome.placemarks.has_value(), c.expectList);
        if (outcome.placemarks) EXPECT_TRUE(outcome.placemarks->empty());
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->domain, Geocoder::kErrorDomain);
        EXPECT_EQ(outcome.error->code, c.expectedCode);
    }
}

TEST(GeocoderTest, WithoutAServiceNothingIsAskedAndNoListComes) {
    TestEnvironment env;
    auto outcome = geocodeAt(env, 1, 2);
    EXPECT_FALSE(outcome.placemarks);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code, Geocoder::kErrorNetwork);
    EXPECT_EQ(Geocoder::geocodeCount(), 1);
}
