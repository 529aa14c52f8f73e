/*
 * Runs the whole service on a local port and checks its advertising answers over HTTP. The first
 * test follows a house ad from the zone's answer through its pages, then checks what is recorded
 * in memory and on disk. The second asks for ad units by name and checks status, content type and
 * the record, then how the ad number picks an ad within a zone.
 */
#include "tools/service/AdsHandler.h"
#include "tools/service/VarnelloService.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

using namespace service;

TEST(AdsHandlerTest, ZonesLogsPixelsAndHousePages) {
    // The process id keeps runs side by side apart. A leftover file is removed first because the
    // end of the test compares the whole content.
    const auto record = std::filesystem::temp_directory_path() / ("ads-record-" + std::to_string(::getpid()) + ".txt");
    std::filesystem::remove(record);
    ServiceConfig config;
    config.ads.recordFile = record;
    VarnelloService server(config);
    // Port 0 lets the system pick a free port; the one returned goes into the client and into the
    // addresses expected below.
    auto port = server.start(0);
    ASSERT_TRUE(port);
    httplib::Client client("127.0.0.1", *port);
    const std::string host = "127.0.0.1:" + std::to_string(*port);

    auto map = client.Get("/v2/?method=getAdvertisements&zone=map&from=&r=1");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->status, 200);
    EXPECT_NE(map->body.find("http://" + host + "/ads/house/map"), std::string::npos) << map->body;
    // An unknown zone, one that tries to climb out of its folder (%2F is a slash) and an empty one
    // get a normal 200 without an ad, not an error.
    for (const char* zone : {"nowhere", "..%2Fsession-document", ""}) {
        auto none = client.Get(std::string("/v2/?method=getAdvertisements&zone=") + zone);
        ASSERT_TRUE(none) << zone;
        EXPECT_EQ(none->status, 200) << zone;
        EXPECT_EQ(none->body.find("advertisement"), std::string::npos) << zone;
    }
    auto page = client.Get("/ads/house/map");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("<a href="), std::string::npos);
    // A house ad's link leads to a landing page of the service, which a tap opens in the browser,
    // and every link of a landing page leads to another page of the service: none names an
    // outside host, which the browser could only say it cannot find.
    for (const char* ad : {"map", "lyrics", "history", "station"}) {
        SCOPED_TRACE(ad);
        std::vector<std::string> pages = {std::string("/ads/house/") + ad};
        // The list grows while it is walked, hence an index and not an iterator. Pages already
        // seen are not filtered out, so links in a circle would go on for ever; the limit below
        // stops the walk once ten pages are listed.
        for (std::size_t next = 0; next < pages.size(); ++next) {
            SCOPED_TRACE(pages[next]);
            ASSERT_LT(pages.size(), 10u) << "the pages link round in a circle";
            auto shown = client.Get(pages[next]);
            ASSERT_TRUE(shown);
            EXPECT_EQ(shown->status, 200);
            // Entry 0 is the ad itself; only the pages it leads to must have a heading.
            if (next > 0) {
                EXPECT_NE(shown->body.find("<h1>"), std::string::npos);
            }
            const std::regex href("href=\"([^\"]*)\"");
            // The matches point into shown->body, so the answer and the pattern must both outlive
            // this loop.
            for (auto at = std::sregex_iterator(shown->body.begin(), shown->body.end(), href); at != std::sregex_iterator();
                 ++at) {
                const std::string origin = "http://" + host;
                const std::string url = (*at)[1].str();
                ASSERT_TRUE(url.starts_with(origin + "/ads/house/")) << url;
                // Leaves the path alone, as client.Get takes it: the origin followed by
                // "/ads/house/x" becomes "/ads/house/x".
                pages.push_back(url.substr(origin.size()));
            }
        }
        EXPECT_GT(pages.size(), 2u) << "the ad's page and its landing page's link";
    }
    auto missing = client.Get("/ads/house/..%2F..%2Fsession-document");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);

    ASSERT_TRUE(client.Get("/v2/?method=logAdvertisement&action=get&zone=map"));
    ASSERT_TRUE(client.Get("/pixel/imp1"));
    // The match is exact, so the ad and house page requests made earlier must have left no record.
    const std::vector<std::string> expected = {"log method=logAdvertisement&action=get&zone=map", "pixel imp1"};
    EXPECT_EQ(server.ads().records(), expected);
    // Read while the server is still running: the lines must reach the file without waiting for a
    // shutdown.
    std::ifstream in(record);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "log method=logAdvertisement&action=get&zone=map\npixel imp1\n");
    std::filesystem::remove(record);
}

TEST(AdsHandlerTest, ServesTheKitByUnitAndGivesOneAdOfAZoneItsOwnPackage) {
    VarnelloService server(ServiceConfig{});
    auto port = server.start(0);
    ASSERT_TRUE(port);
    httplib::Client client("127.0.0.1", *port);
    const std::string host = "127.0.0.1:" + std::to_string(*port);

    struct Case {
        std::string unit;
        int status;
        std::string type;
    };
    // A unit that is not known, here a climbing path, gets the same empty 204 as "no-fill", while
    // "error" gives a 500. An empty type means the header is not checked.
    for (const Case& c : std::vector<Case>{{"markup-banner", 200, "text/html"},
                                           {"custom-slide", 200, "application/json"},
                                           {"image-banner", 200, "image/png"},
                                           {"no-fill", 204, ""},
                                           {"..%2Fmap", 204, ""},
                                           {"error", 500, "text/plain"}}) {
        auto answer = client.Get("/ads/serve?unit=" + c.unit + "&size=320x50");
        ASSERT_TRUE(answer) << c.unit;
        EXPECT_EQ(answer->status, c.status) << c.unit;
        if (!c.type.empty()) {
            // Compares the beginning only, so a charset after the type does no harm.
            EXPECT_TRUE(answer->get_header_value("Content-Type").starts_with(c.type)) << c.unit;
        }
        if (c.unit == "custom-slide") {
            EXPECT_NE(answer->body.find("http://" + host + "/images/"), std::string::npos);
        }
    }
    // The loop's first request is the first record, with its query kept as sent. No record file is
    // configured here, yet the records can be read from memory.
    EXPECT_EQ(server.ads().records().front(), "serve unit=markup-banner&size=320x50");

    // Same zone, different ad_number: 3 gives the kit's package, 1 the house banner.
    auto third = client.Get("/v2/?method=getAdvertisements&zone=ad_cards&from=&r=1&ad_number=3&mode=banner");
    ASSERT_TRUE(third);
    EXPECT_NE(third->body.find("kit-custom-slide"), std::string::npos) << third->body;
    auto first = client.Get("/v2/?method=getAdvertisements&zone=ad_cards&from=&r=1&ad_number=1&mode=banner");
    ASSERT_TRUE(first);
    EXPECT_NE(first->body.find("house-cards-banner"), std::string::npos) << first->body;
}
