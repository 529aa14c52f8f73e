#include "tools/service/AdsHandler.h"
#include "tools/service/VarnelloService.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace service;

TEST(AdsHandlerTest, ZonesLogsPixelsAndHousePages) {
    const auto record = std::filesystem::temp_directory_path() / ("ads-record-" + std::to_string(::getpid()) + ".txt");
    std::filesystem::remove(record);
    ServiceConfig config;
    config.ads.recordFile = record;
    VarnelloService server(config);
    auto port = server.start(0);
    ASSERT_TRUE(port);
    httplib::Client client("127.0.0.1", *port);
    const std::string host = "127.0.0.1:" + std::to_string(*port);

    auto map = client.Get("/v2/?method=getAdvertisements&zone=map&from=&r=1");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->status, 200);
    EXPECT_NE(map->body.find("http://" + host + "/ads/house/map"), std::string::npos) << map->body;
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
    auto missing = client.Get("/ads/house/..%2F..%2Fsession-document");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);

    ASSERT_TRUE(client.Get("/v2/?method=logAdvertisement&action=get&zone=map"));
    ASSERT_TRUE(client.Get("/pixel/imp1"));
    const std::vector<std::string> expected = {"log method=logAdvertisement&action=get&zone=map", "pixel imp1"};
    EXPECT_EQ(server.ads().records(), expected);
    std::ifstream in(record);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "log method=logAdvertisement&action=get&zone=map\npixel imp1\n");
    std::filesystem::remove(record);
}
