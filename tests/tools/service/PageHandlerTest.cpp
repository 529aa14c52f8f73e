#include "tools/service/PageHandler.h"
#include "tools/service/VarnelloService.h"

#include "platform/foundation/TestEnvironment.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

using namespace service;

namespace {

std::string shippedPageMap() {
    std::ifstream in(std::string(VARNELLO_SOURCE_DIR) + "/resources/page_map.xml");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(PageHandlerTest, AnswersEveryPageTheShippedMapFetchesAndTheVideos) {
    VarnelloService server;
    auto port = server.start(0);
    ASSERT_TRUE(port);
    httplib::Client client("127.0.0.1", *port);

    // Each fetch template of the shipped map, its placeholders left out.
    const std::string map = shippedPageMap();
    const std::regex templates(R"re(pageUpdateURL="([^"]+)")re");
    int fetches = 0;
    for (auto it = std::sregex_iterator(map.begin(), map.end(), templates); it != std::sregex_iterator(); ++it) {
        std::string query = std::regex_replace((*it)[1].str(), std::regex("&amp;"), "&");
        query = std::regex_replace(query, std::regex(R"(&[a-z_]+=\$[a-z_]+)"), "");
        auto answer = client.Get("/v2/?" + query);
        ASSERT_TRUE(answer) << query;
        EXPECT_EQ(answer->status, 200) << query;
        EXPECT_NE(answer->body.find("<card"), std::string::npos) << query;
        ++fetches;
    }
    EXPECT_GT(fetches, 0);

    struct Case {
        const char* target;
        int status;
    };
    const Case cases[] = {
        {"/v2/?method=getVideos&track_id=T1", 200},
        {"/v2/?method=getVideos&artist_id=A1", 200},
        {"/v2/?method=getVideos", 400},
        {"/v2/?method=getPage&page=nowhere", 404},
        {"/v2/?method=getPage&page=..%2Frecognition-one-track", 400},
        {"/v2/?method=getPage", 400},
        {"/v2/?method=getTrackPage&track_id=T900&station_id=S1&search_id=Q1", 200},
        {"/v2/?method=getTrackPage", 400},
        {"/v2/?method=getArtistPage&artist_id=A1&fb_access_token=tok", 200},
        {"/v2/?method=getArtistPage&track_id=T900", 400},
        {"/v2/?method=getAlbumPage&album_id=", 200},
        {"/v2/?method=getAlbumPage", 400},
    };
    for (const Case& c : cases) {
        auto answer = client.Get(c.target);
        ASSERT_TRUE(answer) << c.target;
        EXPECT_EQ(answer->status, c.status) << c.target;
    }
    // A song heard on a station has its own page, with the station's banner.
    for (const auto& [target, banner] : {std::pair{"/v2/?method=getTrackPage&track_id=T900&station_id=S1", true},
                                         std::pair{"/v2/?method=getTrackPage&track_id=T900", false}}) {
        auto answer = client.Get(target);
        ASSERT_TRUE(answer) << target;
        EXPECT_EQ(answer->body.find("<data_object name=\"banner_ad\">") != std::string::npos, banner) << target;
    }
    server.stop();
}
