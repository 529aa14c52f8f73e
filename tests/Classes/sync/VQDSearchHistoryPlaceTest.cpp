#include "Classes/Model/NSManagedObjectContext+VQF.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDQuery.h"
#include "Classes/Model/VQDSearchHistory.h"
#include "Classes/net/VQDNetworkCenter.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/sync/VQDSearchHistorySyncRepresentative.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/net/NetworkReachability.h"
#include "platform/net/ReachabilityFlags.h"
#include "platform/system/ApplicationHost.h"
#include "platform/system/Geocoder.h"
#include "tools/service/VarnelloService.h"

#include <gtest/gtest.h>

using platform::Geocoder;
using platform::Location;
using platform::Placemark;

namespace {

Placemark placemark(std::optional<std::string> locality, std::optional<std::string> area, std::optional<std::string> country) {
    Placemark place;
    place.locality = std::move(locality);
    place.administrativeArea = std::move(area);
    place.country = std::move(country);
    return place;
}

Location at(double latitude, double longitude) {
    Location location;
    location.latitude = latitude;
    location.longitude = longitude;
    return location;
}

const Geocoder::Answer kMadridAnswer{std::vector<Placemark>{placemark("Madrid", "Comunidad de Madrid", "España")}, std::nullopt};

} // namespace

TEST(VQDSearchHistoryPlaceTest, ThePlaceTextComesFromTheFirstPlacemark) {
    platform::TestEnvironment env;
    const platform::Error failed(Geocoder::kErrorDomain, Geocoder::kErrorNetwork);
    struct Case {
        const char* name;
        std::optional<std::vector<Placemark>> placemarks;
        std::optional<platform::Error> error;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"locality and area", std::vector{placemark("Madrid", "Comunidad de Madrid", "España")}, std::nullopt,
         "Madrid, Comunidad de Madrid"},
        {"no locality", std::vector{placemark(std::nullopt, "Lapland", "Finland")}, std::nullopt, "Lapland, Finland"},
        {"empty locality", std::vector{placemark("", "Lapland", "Finland")}, std::nullopt, "Lapland, Finland"},
        {"no area", std::vector{placemark("Monaco", std::nullopt, "Monaco")}, std::nullopt, "Monaco, Monaco"},
        {"one part", std::vector{placemark("Monaco", "", std::nullopt)}, std::nullopt, "Monaco"},
        {"nothing named", std::vector{placemark(std::nullopt, std::nullopt, std::nullopt)}, std::nullopt, ""},
        {"first of several", std::vector{placemark("A", "B", "C"), placemark("D", "E", "F")}, std::nullopt, "A, B"},
        {"error", std::vector{placemark("Madrid", "Comunidad de Madrid", "España")}, failed, ""},
        {"empty list", std::vector<Placemark>{}, std::nullopt, ""},
        {"no list", std::nullopt, failed, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VQDSearchHistorySyncRepresentative::placeText(c.placemarks, c.error), c.expected);
    }
}

namespace {

enum class Network { Up, Down, Unknown };

void setSearchNetwork(platform::TestEnvironment& env, Network network) {
    if (network == Network::Unknown) return;
    platform::NetworkReachability::setFlagsForTesting(
        "api.test", network == Network::Up ? std::uint32_t{platform::kReachabilityFlagsReachable} : 0u);
    auto& center = VQDNetworkCenter::sharedVQDNetworkCenter();
    center.setDefaultTrackingHostName("api.test");
    center.startNetwork();
    env.drain();
}

std::shared_ptr<PeravoQuery> searchOfType(std::uint32_t type) {
    auto query = PeravoQuery::initWithDate(platform::Date(700000000));
    query->setFormat3QueryType(type);
    if (type == VQDQueryTypePending) {
        query->writeAudioData(platform::Data(64, 7));
    } else {
        auto results = PeravoItemList::initWithTypeSearchTokenSearchId(PeravoDataTypeTrack, "token", "S-1");
        results->setArray({PeravoTrack::initWithAttributes({{"track_id", platform::Value("T1")}}, std::nullopt, nullptr)});
        query->writeResults(results, query->when());
    }
    return query;
}

std::shared_ptr<VQDQuery> theOneStoredSearch() {
    auto moc = VQDSearchHistory::standardStack()->modelMOC();
    auto found = fetchObjectsForEntityName(*moc, VQDQuery::kEntityName);
    EXPECT_TRUE(found && found->size() == 1);
    return found && found->size() == 1 ? std::dynamic_pointer_cast<VQDQuery>(found->front()) : nullptr;
}

} // namespace

TEST(VQDSearchHistoryPlaceTest, TheStoredSearchTakesTheCoordinateAndPlaceTheNetworkAndTypeAllow) {
    const auto user = at(40.42, -3.70), determined = at(51.5, -0.12);
    const platform::Error failed(Geocoder::kErrorDomain, Geocoder::kErrorNetwork);
    struct Case {
        const char* name;
        Network network;
        std::uint32_t type;
        bool lookup;
        bool background;
        std::optional<Location> determined;
        std::optional<Location> userLocation;
        Geocoder::Answer answer;
        int expectedLookups;
        int expectedGeocodes;
        std::optional<Location> expectedCoordinate;
        std::optional<std::string> expectedPlace;
    };
    const Case cases[] = {
        {"looked up and named", Network::Up, VQDQueryTypeOMR, true, false, determined, user, kMadridAnswer, 1, 1, user,
         "Madrid, Comunidad de Madrid"},
        {"unreachable recognition", Network::Down, VQDQueryTypeOMR, true, false, std::nullopt, user, kMadridAnswer, 1, 0, user,
         std::nullopt},
        {"unreachable pending", Network::Down, VQDQueryTypePending, true, false, determined, user, kMadridAnswer, 0, 0,
         std::nullopt, std::nullopt},
        {"unknown network pending", Network::Unknown, VQDQueryTypePending, true, false, determined, user, kMadridAnswer, 0, 0,
         std::nullopt, std::nullopt},
        {"reachable pending", Network::Up, VQDQueryTypePending, false, false, determined, user, kMadridAnswer, 0, 0, determined,
         std::nullopt},
        {"background uses the determined location", Network::Up, VQDQueryTypeOMR, true, true, determined, user, kMadridAnswer, 0,
         1, determined, "Madrid, Comunidad de Madrid"},
        {"background without a determined location", Network::Up, VQDQueryTypeOMR, true, true, std::nullopt, user, kMadridAnswer,
         0, 0, std::nullopt, std::nullopt},
        {"no lookup asked", Network::Up, VQDQueryTypeOMR, false, false, std::nullopt, user, kMadridAnswer, 0, 0, std::nullopt,
         std::nullopt},
        {"no fix", Network::Up, VQDQueryTypeOMR, true, false, determined, std::nullopt, kMadridAnswer, 1, 0, std::nullopt,
         std::nullopt},
        {"geocoder error",
         Network::Up,
         VQDQueryTypeOMR,
         true,
         false,
         std::nullopt,
         user,
         {std::vector<Placemark>{}, failed},
         1,
         1,
         user,
         ""},
        {"geocoder answered nothing",
         Network::Up,
         VQDQueryTypeOMR,
         true,
         false,
         std::nullopt,
         user,
         {std::nullopt, failed},
         1,
         1,
         std::nullopt,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::TestEnvironment env;
        setSearchNetwork(env, c.network);
        auto host = std::make_shared<platform::ApplicationHost>(std::make_shared<platform::ApplicationDelegate>());
        ASSERT_TRUE(host->launch());
        if (c.background) host->enterBackground();
        int lookups = 0;
        VQDSearchHistorySyncRepresentative::setLocationOfUserHook([&](auto completion) {
            ++lookups;
            // The fix arrives later, as the location service's does.
            platform::DispatchQueue::main()->async([completion, fix = c.userLocation] { completion(fix); });
        });
        Geocoder::setAnswerForTesting(c.answer);
        auto query = searchOfType(c.type);
        int announced = 0;
        auto token = platform::NotificationCenter::defaultCenter().addObserver(
            kLocationGeoDecodingCompletionNotification, query.get(), [&](const platform::Notification&) { ++announced; });
        std::optional<platform::Result<std::string>> stored;
        VQDSearchHistorySyncRepresentative().addSearchQuery(query, c.lookup, c.determined,
                                                            [&](const auto& result) { stored = result; });
        ASSERT_TRUE(env.runUntil([&] { return stored.has_value(); }));
        platform::NotificationCenter::defaultCenter().removeObserver(token);
        ASSERT_TRUE(*stored);
        EXPECT_EQ(lookups, c.expectedLookups);
        EXPECT_EQ(Geocoder::geocodeCount(), c.expectedGeocodes);
        EXPECT_EQ(announced, c.expectedPlace ? 1 : 0);
        auto record = theOneStoredSearch();
        ASSERT_TRUE(record);
        EXPECT_EQ(record->syncID(), **stored);
        if (c.expectedCoordinate) {
            EXPECT_EQ(record->queryLocationLat(), c.expectedCoordinate->latitude);
            EXPECT_EQ(record->queryLocationLong(), c.expectedCoordinate->longitude);
        } else {
            EXPECT_FALSE(record->queryLocationLat());
        }
        EXPECT_EQ(record->queryLocationString(), c.expectedPlace);
        VQDSearchHistory::standardStack()->setDownModel();
    }
}

TEST(VQDSearchHistoryPlaceTest, TheLocalServiceNamesThePlaceOfACoordinate) {
    platform::TestEnvironment env;
    service::VarnelloService service;
    auto port = service.start(0);
    ASSERT_TRUE(port);
    EXPECT_FALSE(VQServerHosts::geocoderBaseURL()); // no geocoding service of its own
    ASSERT_TRUE(VQServerHosts::setServiceOverride("127.0.0.1:" + std::to_string(*port)));
    Geocoder::setBaseURL(VQServerHosts::geocoderBaseURL());
    const std::pair<Location, std::optional<std::string>> cases[] = {
        {at(40.42, -3.70), "Madrid, Comunidad de Madrid"},
        {at(68.95, 27.1), "Lapland, Suomi / Finland"},
        {at(0, 0), ""}, // nowhere named
    };
    for (const auto& [location, expected] : cases) {
        std::optional<std::optional<std::string>> text;
        VQDSearchHistorySyncRepresentative::reverseGeocodeLocation(location.latitude, location.longitude,
                                                                   [&](std::optional<std::string> place) { text = place; });
        ASSERT_TRUE(env.runUntil([&] { return text.has_value(); }));
        EXPECT_EQ(*text, expected);
    }
    VQServerHosts::resetForTesting();
}
