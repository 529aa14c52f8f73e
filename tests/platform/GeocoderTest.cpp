/*
 * Runs Geocoder against an HTTP server on this machine and checks both the request it sends and
 * what it makes of the answer. Look-ups by point and by text mostly go through outcomeOf, which
 * runs the environment until the completion has been called and hands back what it received. The
 * service address is static state shared by all geocoders, so a test sets it after starting its
 * server and before the look-up.
 */
#include "platform/system/Geocoder.h"
#include "platform/foundation/TestEnvironment.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

using platform::Geocoder;
using platform::TestEnvironment;

namespace {

// The list and the error are separate optionals because they can come together: finding no place
// gives an empty list and an error, while a failed request gives an error and no list.
struct GeocodeOutcome {
    bool done = false;
    std::optional<std::vector<platform::Placemark>> placemarks;
    std::optional<platform::Error> error;
};

// What a geocode started with its completion answered.
GeocodeOutcome outcomeOf(TestEnvironment& env, const std::function<void(Geocoder::Completion)>& start) {
    GeocodeOutcome outcome;
    start([&](const auto& placemarks, const auto& error) {
        outcome.done = true;
        outcome.placemarks = placemarks;
        outcome.error = error;
    });
    // Waits on the flag rather than on the placemarks, since a failure brings none and would never
    // end the wait.
    EXPECT_TRUE(env.runUntil([&] { return outcome.done; }));
    return outcome;
}

GeocodeOutcome geocodeAt(TestEnvironment& env, double latitude, double longitude) {
    platform::Location location;
    location.latitude = latitude;
    location.longitude = longitude;
    // The geocoder's only owner here is a temporary that is gone once the call returns, so the
    // answer must still arrive after the caller has let go of it.
    return outcomeOf(
        env, [&](Geocoder::Completion done) { std::make_shared<Geocoder>()->reverseGeocodeLocation(location, std::move(done)); });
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
    // The answer's own position is kept, not the 40.42 that was asked for.
    EXPECT_DOUBLE_EQ(place.location.latitude, 40.4167);
    ASSERT_EQ(server.requestCount("/reverse"), 1u);
    // Coordinates are sent with six decimals, so 40.42 becomes 40.420000.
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
    // Each rejected body isolates one cause. The server error carries a usable address, so only
    // its status can condemn it. The long answer is well-formed, but its name alone fills the
    // permitted length and the JSON around it goes over.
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
        // The extra slash at the end of the base must not spoil the path: the first case gets its
        // list only if the request still reaches /reverse.
        Geocoder::setBaseURL(server.url("/") + "/");
        auto outcome = geocodeAt(env, 1, 2);
        EXPECT_EQ(outcome.placemarks.has_value(), c.expectList);
        if (outcome.placemarks) {
            EXPECT_TRUE(outcome.placemarks->empty());
        }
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
    // The attempt is counted even though no request could be sent.
    EXPECT_EQ(Geocoder::geocodeCount(), 1);
}

namespace {

GeocodeOutcome searchFor(TestEnvironment& env, const std::string& text) {
    return outcomeOf(
        env, [&](Geocoder::Completion done) { std::make_shared<Geocoder>()->geocodeAddressString(text, std::move(done)); });
}

} // namespace

TEST(GeocoderTest, ASearchReadsTheBoxAsACircleAndTheAddressAsPostalLines) {
    TestEnvironment env;
    testsupport::LoopbackServer server;
    // Three places: one with a box and string coordinates, one whose latitude is no number, and
    // one with numeric coordinates and no box.
    server.respond("/search", 200,
                   R"([{"lat":"51.5","lon":"-0.1","name":"London","boundingbox":["51.0","52.0","-1.0","1.0"],)"
                   R"("address":{"road":"Strand","house_number":"12","postcode":"WC2N 5DN","city":"London",)"
                   R"("country":"United Kingdom","country_code":"gb"}},)"
                   R"({"lat":"north","lon":"0"},)"
                   R"({"lat":48.85,"lon":2.35,"address":{"country":"France"}}])",
                   "application/json");
    Geocoder::setBaseURL(server.url("/"));
    auto outcome = searchFor(env, "London & Co");
    ASSERT_TRUE(outcome.placemarks);
    EXPECT_FALSE(outcome.error);
    ASSERT_EQ(outcome.placemarks->size(), 2u) << "a place without a position is left out";
    const auto& london = outcome.placemarks->front();
    ASSERT_TRUE(london.region);
    // The centre comes from the box, not from the place's own -0.1: (51 + 52) / 2 = 51.5 and (-1 +
    // 1) / 2 = 0. Half the height is about 55.6 km and half the width at that latitude about 69.2
    // km, which gives a radius near 88.8 km.
    EXPECT_DOUBLE_EQ(london.region->latitude, 51.5);
    EXPECT_DOUBLE_EQ(london.region->longitude, 0);
    // Half the box's diagonal from (51, -1) to (52, 1).
    EXPECT_NEAR(london.region->radius, 88'800, 300);
    EXPECT_EQ(london.postalAddress(), "12 Strand\nWC2N 5DN London\nUnited Kingdom");
    const auto& paris = outcome.placemarks->back();
    ASSERT_TRUE(paris.region); // no box: the position itself
    EXPECT_DOUBLE_EQ(paris.region->latitude, 48.85);
    // Absent parts leave no blank lines behind.
    EXPECT_EQ(paris.postalAddress(), "France");
    ASSERT_EQ(server.requestCount("/search"), 1u);
    // The ampersand has to be escaped, or the text after it would be read as another parameter.
    EXPECT_EQ(server.requests().front().query, "format=jsonv2&addressdetails=1&limit=10&q=London%20%26%20Co");
}

TEST(GeocoderTest, ASearchFindsNothingFailsOrIsCancelled) {
    TestEnvironment env;
    testsupport::LoopbackServer server;
    server.respond("/search", 200, "[]", "application/json");
    Geocoder::setBaseURL(server.url("/"));
    auto none = searchFor(env, "Atlantis");
    ASSERT_TRUE(none.placemarks);
    EXPECT_TRUE(none.placemarks->empty());

    // A search expects an array; an object is a failure, unlike the empty array above, which is a
    // valid answer with no places.
    server.respond("/search", 200, R"({"error":"x"})", "application/json");
    EXPECT_FALSE(searchFor(env, "Atlantis").placemarks);

    // The user's text goes only over https or to this machine.
    for (const char* base : {"http://geocoder.example.org", "ftp://127.0.0.1", "http://user@127.0.0.1"}) {
        Geocoder::setBaseURL(std::string(base));
        EXPECT_FALSE(Geocoder::mayReceiveUserText(base)) << base;
        EXPECT_FALSE(searchFor(env, "London").placemarks) << base;
    }
    for (const char* base : {"https://geocoder.example.org", "http://localhost:8080", "http://127.0.0.2", "http://[::1]:80"})
        EXPECT_TRUE(Geocoder::mayReceiveUserText(base)) << base;
    // Both requests are the Atlantis searches, so no refused address fell back to the server set
    // earlier.
    EXPECT_EQ(server.requestCount("/search"), 2u);

    // A cancelled search never answers; a new one on the same geocoder does.
    Geocoder::setBaseURL(server.url("/"));
    auto geocoder = std::make_shared<Geocoder>();
    // The weights tell the callers apart: 1 means only the second search answered, while 10 or 11
    // would betray the first.
    int answers = 0;
    geocoder->geocodeAddressString("first", [&](const auto&, const auto&) { answers += 10; });
    EXPECT_TRUE(geocoder->isGeocoding());
    // Starting a search while another is under way is what cancels the first.
    geocoder->geocodeAddressString("second", [&](const auto&, const auto&) { answers += 1; });
    EXPECT_TRUE(env.runUntil([&] { return answers != 0; }));
    // Gives a late answer from the first search its chance to arrive before the total is checked.
    env.drain();
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(geocoder->isGeocoding());
    Geocoder::resetForTesting();
}
