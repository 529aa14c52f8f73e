/*
 * Runs the map command in process and judges it by its exit code and printed text. Each test
 * starts a local service and points the server host at it; run() then calls the command with
 * string streams and a waiter driven by the test clock. The world, filters and places modes are
 * checked against the service's data, while the mine mode reads searches seeded into the local
 * history.
 */
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDCoreDataStack.h"
#include "Classes/Model/VQDQuery.h"
#include "Classes/Model/VQDSearchHistory.h"
#include "Classes/mapscreens/VQMapCommand.h"
#include "Classes/net/VQServerHosts.h"
#include "LocatedSearchSeed.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Image.h"
#include "support/TestClockWaiter.h"
#include "tools/service/VarnelloService.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

class MapCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        service_ = std::make_unique<service::VarnelloService>(service::ServiceConfig{});
        // Port 0 lets the system pick a free port; the one actually taken comes back and goes into
        // the host override.
        auto port = service_->start(0);
        ASSERT_TRUE(port);
        ASSERT_TRUE(VQServerHosts::setServiceOverride("127.0.0.1:" + std::to_string(*port)));
    }
    void TearDown() override { (void)VQServerHosts::setServiceOverride(std::nullopt); }

    struct Run {
        int code;
        std::string out, err;
    };
    // Drains after the command returns, so work it left queued is done before the next run. The
    // error text is returned too, so a failed check can print it.
    Run run(VQMapCommand::Options options) {
        std::ostringstream out, err;
        VQCommandIO io{out, err, testsupport::testClockWaiter(env)};
        const int code = VQMapCommand::run(options, io);
        env.drain();
        return {code, out.str(), err.str()};
    }

    platform::TestEnvironment env;
    // Declared after env, so the service is destroyed before the environment.
    std::unique_ptr<service::VarnelloService> service_;
};

TEST_F(MapCommandTest, WorldMapPrintsTheRequestAndDrawsThePins) {
    const auto png = env.dataRoot() / "map.png";
    auto shown = run({"world", "recent", {"lat=40.4", "lon=-3.7", "lat_span=0.2", "lon_span=0.3", "filter=rock,latin"}, png});
    EXPECT_EQ(shown.code, VQMapCommand::Shown) << shown.err;
    // Coordinates are printed with six decimals, so 40.4 appears as 40.400000. The text stops at
    // "lat_span=" and leaves the span's value unchecked.
    EXPECT_NE(shown.out.find("request /v2/?method=getMapMarkers&type=recent&lat=40.400000&lon=-3.700000&lat_span="),
              std::string::npos)
        << shown.out;
    EXPECT_NE(shown.out.find("&filter=rock,latin\n"), std::string::npos);
    // On a first load both markers are new: there is nothing to keep or remove.
    EXPECT_NE(shown.out.find("markers added 2, kept 0, removed 0"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("marker M001 at 40.416800, -3.703800: Night Ferry - The Lanterns (exact) (preview)"),
              std::string::npos);
    auto image = platform::Image::imageWithContentsOfFile(png);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 750);

    // A region without markers is its own result, apart from the failures below for a value that
    // is not finite and for a host that does not answer.
    EXPECT_EQ(run({"world", "recent", {"lat=-60", "lon=-60", "lat_span=1", "lon_span=1"}, {}}).code, VQMapCommand::NothingFound);
    EXPECT_EQ(run({"world", "recent", {"lat=inf"}, {}}).code, VQMapCommand::Failure);
    (void)VQServerHosts::setServiceOverride("127.0.0.1:1");
    EXPECT_EQ(run({"world", "recent", {}, {}}).code, VQMapCommand::Failure);
}

TEST_F(MapCommandTest, ListsStartBuiltInThenTakeTheServers) {
    auto filters = run({"filters", {}, {}, {}});
    EXPECT_EQ(filters.code, VQMapCommand::Shown);
    // The expected text ends at the colon because the port differs from run to run.
    EXPECT_NE(filters.out.find("after the server's list\n  all: All\n  rock: Rock http://127.0.0.1:"), std::string::npos)
        << filters.out;
    auto places = run({"places", {}, {}, {}});
    EXPECT_EQ(places.code, VQMapCommand::Shown);
    EXPECT_NE(places.out.find("after the server's list\n  madrid: Madrid, Spain (city)"), std::string::npos) << places.out;
    EXPECT_NE(places.out.find("tokyo: Tokyo, Japan (city)"), std::string::npos);
}

TEST_F(MapCommandTest, MineClustersTheUsersLocatedSearches) {
    // Two searches lie 0.01 degrees apart and the third some 143 degrees of longitude away. They
    // are dated now, one and two minutes back, so "week" takes them all in.
    auto stack = seedLocatedSearches({{40.41, -3.70}, {40.42, -3.71}, {35.5, 139.5}});
    ASSERT_TRUE(stack);
    auto mine = run({"mine", {}, {"time=week"}, {}});
    EXPECT_EQ(mine.code, VQMapCommand::Shown) << mine.err;
    EXPECT_NE(mine.out.find("markers 3\n"), std::string::npos) << mine.out;
    // The pair falls within the radius and is placed at its mean: (40.41 + 40.42) / 2 = 40.415 and
    // (-3.70 - 3.71) / 2 = -3.705. The third search stays a cluster of one at its own position.
    EXPECT_NE(
        mine.out.find(
            "clusters 2 (radius 36 degrees)\n  cluster of 2 at 40.415000, -3.705000\n  cluster of 1 at 35.500000, 139.500000"),
        std::string::npos)
        << mine.out;
    // A valid region that holds none of the three gives NothingFound, whereas the unknown time
    // word below is a failure.
    auto elsewhere = run({"mine", {}, {"lat=-50", "lon=0", "lat_span=1", "lon_span=1"}, {}});
    EXPECT_EQ(elsewhere.code, VQMapCommand::NothingFound);
    EXPECT_NE(elsewhere.err.find("no search in the history has a place in this region"), std::string::npos) << elsewhere.err;
    EXPECT_EQ(run({"mine", {}, {"time=yesterday"}, {}}).code, VQMapCommand::Failure);
    // Closes the store that seedLocatedSearches opened with setUpModel.
    stack->setDownModel();
}

} // namespace
