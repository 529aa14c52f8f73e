/*
 * Checks which methods the map handler takes, which markers it returns for a region and a filter,
 * and that the links stored with the markers lead to songs with a page. It works on the stored
 * marker file and on requests built by hand, without a server.
 */
#include "tools/service/MapHandler.h"
#include "tools/service/ItemPages.h"
#include "tools/service/ResultFixtures.h"
#include "tools/service/ServiceRequest.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

service::ServiceRequest mapRequest(const std::string& target) {
    streamwire::HeaderList headers;
    headers.add("Host", "127.0.0.1:9");
    return *service::ServiceRequest::fromHead("GET " + target + " HTTP/1.1", headers);
}

// Ids come in document order, so the cases below fix the order of the markers as well.
std::vector<std::string> markerIds(const std::string& document) {
    std::vector<std::string> ids;
    const std::regex id("marker_id=\"([^\"]+)\"");
    for (auto it = std::sregex_iterator(document.begin(), document.end(), id); it != std::sregex_iterator(); ++it)
        ids.push_back((*it)[1]);
    return ids;
}

TEST(MapHandlerTest, TakesTheThreeMapMethods) {
    service::MapHandler handler;
    for (const char* method : {"getMapMarkers", "getMapPlaces", "getMapFilters"})
        EXPECT_TRUE(handler.handles(mapRequest(std::string("/v2/?method=") + method))) << method;
    EXPECT_FALSE(handler.handles(mapRequest("/v2/?method=getTopTrackList")));
}

TEST(MapHandlerTest, MarkersOfTheRegionAndTheFilters) {
    const std::string fixture = *service::ResultFixtures().file("map/markers.xml");
    struct Case {
        std::string query;
        std::vector<std::string> ids;
    };
    // The first two cases share a region: "all" gives three markers, and "rock,latin" keeps those
    // matching either. Without spans the region does not apply, so M005, absent from the first
    // case, appears. A latitude of nan also drops the region instead of matching nothing. An empty
    // filter selects no marker, unlike "all".
    for (const auto& c : std::vector<Case>{
             {"&type=recent&lat=40.4&lon=-3.7&lat_span=0.2&lon_span=0.3&filter=all", {"M001", "M002", "M003"}},
             {"&type=recent&lat=40.4&lon=-3.7&lat_span=0.2&lon_span=0.3&filter=rock,latin", {"M001", "M002"}},
             {"&type=recent&lat=40.4&lon=-3.7&filter=urban", {"M003", "M005"}},
             {"&type=recent&lat=nan&lon=-3.7&lat_span=1&lon_span=1&filter=country", {"M006"}},
             {"&type=recent&filter=", {}},
         }) {
        const std::string document =
            service::MapHandler::markersDocument(fixture, mapRequest("/v2/?method=getMapMarkers" + c.query));
        EXPECT_EQ(markerIds(document), c.ids) << c.query;
        // The address must already be filled in here, with no separate step as for lists.
        EXPECT_EQ(document.find("{service}"), std::string::npos);
    }
}

// A marker's own link opens its song's page: the song is one the catalogue has a page for.
TEST(MapHandlerTest, EachMarkersOwnLinkNamesASongOfTheCatalogue) {
    const std::string fixture = *service::ResultFixtures().file("map/markers.xml");
    // The named raw string is needed because the pattern itself contains a bracket followed by a
    // quote, which would end a plain one.
    const std::regex link(R"re(url="varnello://\?t=([^"]+)")re");
    int links = 0;
    for (auto it = std::sregex_iterator(fixture.begin(), fixture.end(), link); it != std::sregex_iterator(); ++it, ++links)
        EXPECT_TRUE(service::ItemPages().page(service::ItemPages::Kind::Track, (*it)[1])) << (*it)[1];
    // Without this count, a file with no such links would pass with nothing checked.
    EXPECT_GT(links, 0);
}

} // namespace
