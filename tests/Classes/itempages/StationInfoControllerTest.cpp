/*
 * Drives the station page against a loopback server and a clock the test moves by hand.
 * stationPlaylistChange and stationPlaylistURL are checked directly; the page tests then follow
 * the data from the server's XML through the page's playlist to the table's cells and row updates.
 * StationServer writes its own address into the user defaults, so a test creates it before the
 * page that sends requests. After env.advance has moved the clock, env.runUntil lets the answer
 * arrive before anything is compared.
 */
#include "Classes/itempages/StationInfoController.h"

#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoWebSite.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/pages/DownloadingTableCell.h"
#include "Classes/pages/VQHeaderInfoCell.h"
#include "tests/support/LoopbackServer.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

using namespace platform;

namespace {

using Ids = std::vector<std::optional<std::string>>;

Ids stationIds(std::initializer_list<const char*> ids) {
    Ids out;
    for (const char* id : ids) out.emplace_back(id);
    return out;
}

// Ids go into the XML unescaped, so they must hold no markup characters. {"k"} gives one track
// named "Song k"; an empty list gives a tracks element without children, which the page turns into
// a playlist of count 0, not a null one.
std::string stationPlaylistXml(const std::vector<std::string>& ids) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><corvane><tracks name=\"Playlist\">";
    for (const auto& id : ids) xml += "<track track_id=\"" + id + "\" track_name=\"Song " + id + "\"/>";
    return xml + "</tracks></corvane>";
}

// The station's server: its information, then each playlist in turn (the last one repeats).
struct StationServer {
    testsupport::LoopbackServer server;
    // Held while a playlist is picked and served moves on, so two requests answered at once cannot
    // take the same turn.
    std::mutex mutex;
    std::vector<std::string> playlists;
    std::size_t served = 0;

    // Needs at least one playlist, because the index below is capped at size() - 1. The handler
    // captures this, so the object has to stay where it was built.
    explicit StationServer(std::vector<std::string> lists) : playlists(std::move(lists)) {
        server.handle("/v2/", [this](const testsupport::LoopbackServer::Request& request) {
            testsupport::LoopbackServer::Response response;
            response.contentType = "text/xml";
            // Information requests return before served is touched and so use up no playlist. Any
            // other request under /v2/ is answered with one.
            if (request.query.find("method=getStationInformation") != std::string::npos) {
                response.body = "<?xml version=\"1.0\"?><corvane><stations><station station_id=\"st9\" title=\"Harbour FM\" "
                                "subtitle=\"All day\"/></stations></corvane>";
                return response;
            }
            std::lock_guard lock(mutex);
            // With three playlists the first three requests get indexes 0, 1 and 2; the fourth
            // gets min(3, 2) = 2, the last one again.
            response.body = playlists[std::min(served++, playlists.size() - 1)];
            return response;
        });
        // The page's request URLs begin with this default, so setting it brings them to the
        // loopback server.
        UserDefaults::standardUserDefaults().setObject(Value(server.url("/v2/")), VQServerHosts::kSecureAPIBaseURLKey);
    }
    // Counts from the server's own record of requests and not from served, so information requests
    // stay out of the number.
    std::size_t playlistRequests() const {
        std::size_t count = 0;
        for (const auto& r : server.requests()) count += r.query.find("getStationPlaylist") != std::string::npos;
        return count;
    }
};

} // namespace

TEST(StationInfoControllerTest, PlaylistChangesAnimateOnlyWhenTheListsLineUp) {
    struct Case {
        Ids current, fresh;
        bool reload;
        // Deletions are rows of the current list in descending order, insertions rows of the fresh
        // list in ascending order; the comparison depends on that order.
        std::vector<long> deletions, insertions;
    };
    // Lists of different length reload, and so do equal ones. In the first case k and m slide down
    // one row: row 2 (t) goes and x comes in at row 0. In the fifth, m and t keep their places but
    // nothing has slid, so the three rows are replaced.
    const std::vector<Case> cases{
        {stationIds({"k", "m", "t"}), stationIds({"x", "k", "m"}), false, {2}, {0}},
        {stationIds({"k", "m", "t"}), stationIds({"k", "m", "t"}), true, {}, {}},
        {stationIds({"k", "m"}), stationIds({"x", "k", "m"}), true, {}, {}},
        {stationIds({"k", "m"}), stationIds({"k", "m", "t"}), true, {}, {}},
        {stationIds({"k", "m", "t"}), stationIds({"x", "m", "t"}), false, {2, 1, 0}, {0, 1, 2}},
        {stationIds({"k"}), stationIds({"x", "y", "k"}), true, {}, {}},
        {stationIds({}), stationIds({"x"}), true, {}, {}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto change = stationPlaylistChange(cases[i].current, cases[i].fresh);
        EXPECT_EQ(change.reload, cases[i].reload) << i;
        EXPECT_EQ(change.deletions, cases[i].deletions) << i;
        EXPECT_EQ(change.insertions, cases[i].insertions) << i;
    }
}

TEST(StationInfoControllerTest, RequestValuesAreEncoded) {
    TestEnvironment env;
    UserDefaults::standardUserDefaults().setObject(Value(std::string("https://api.example/v2/")),
                                                   VQServerHosts::kSecureAPIBaseURLKey);
    auto station = PeravoWebSite::initWithStationID("a&b c");
    // An unencoded & would end the station_id value early, so it becomes %26 and the space becomes
    // +. The id that goes to page logging, checked below, stays raw.
    EXPECT_EQ(StationInfoController::stationPlaylistURL(*station),
              "https://api.example/v2/?method=getStationPlaylist&station_id=a%26b+c&from=");
    auto page = std::make_shared<StationInfoController>(station);
    EXPECT_EQ(page->pageName(), "station");
    EXPECT_EQ(page->logPageItemID(), "a&b c");
}

TEST(StationInfoControllerTest, RefreshesEveryMinuteOnScreenWithOneTimer) {
    TestEnvironment env;
    // One playlist for each stage: the first display, a shift by one row, and an empty list.
    StationServer server({stationPlaylistXml({"k", "m", "t"}), stationPlaylistXml({"x", "k", "m"}), stationPlaylistXml({})});
    auto page = StationInfoController::initWithWebSite(PeravoWebSite::initWithStationID("st9"));
    // The heading texts checked below come from this answer, so it has to be in before the view is
    // built.
    ASSERT_TRUE(env.runUntil([&] { return !page->isRequestingInfo(); }));
    EXPECT_TRUE(page->didGetMoreInfo());
    page->view();
    auto table = page->groupedFlatTable();
    table->layoutIfNeeded();
    EXPECT_TRUE(std::dynamic_pointer_cast<DownloadingTableCell>(table->gftCellForRowAtIndexPath({3, 0}))) << "loading row";
    EXPECT_TRUE(std::dynamic_pointer_cast<VQHeaderInfoCell>(table->gftCellForRowAtIndexPath({1, 0})));

    page->viewWillAppear(false);
    EXPECT_EQ(page->infoView()->headingView()->label()->text(), "Harbour FM");
    EXPECT_EQ(page->infoView()->headingView()->subLabel()->text(), "All day");
    // A repeated appearance must start neither a second request nor a second timer; the request
    // counts below would show either.
    page->viewWillAppear(false);
    EXPECT_TRUE(page->hasRefreshTimer());
    ASSERT_TRUE(env.runUntil([&] { return page->playlist() != nullptr; }));
    EXPECT_EQ(server.playlistRequests(), 1u) << "no second request while one runs";
    EXPECT_EQ(page->playlist()->count(), 3u);

    env.advance(StationInfoController::kPlaylistRefreshInterval);
    // Both conditions are needed: the count reaches 2 when the server has the request, before the
    // page has read the answer, and the flag alone may be false before the request starts.
    ASSERT_TRUE(env.runUntil([&] { return !page->isRequestingPlaylist() && server.playlistRequests() == 2; }));
    EXPECT_EQ(server.playlistRequests(), 2u) << "appearing twice left one timer";
    ASSERT_EQ(page->playlist()->count(), 3u);
    EXPECT_EQ(page->playlist()->objectAtIndex(0)->itemId(), "x");
    const auto& updates = table->lastAppliedUpdates();
    EXPECT_EQ(updates.size(), 2u) << "one deletion and one insertion, animated";

    env.advance(StationInfoController::kPlaylistRefreshInterval);
    ASSERT_TRUE(env.runUntil([&] { return !page->isRequestingPlaylist() && server.playlistRequests() == 3; }));
    ASSERT_TRUE(page->playlist());
    EXPECT_EQ(page->playlist()->count(), 0u);
    table->layoutIfNeeded();
    EXPECT_TRUE(std::dynamic_pointer_cast<SimpleTableCell>(table->gftCellForRowAtIndexPath({3, 0}))) << "no-playlist row";

    page->viewWillDisappear(false);
    EXPECT_FALSE(page->hasRefreshTimer());
    // Two intervals leave time for a timer that survived the disappearance to fire.
    env.advance(StationInfoController::kPlaylistRefreshInterval * 2);
    EXPECT_EQ(server.playlistRequests(), 3u) << "no refresh off screen";
}

TEST(StationInfoControllerTest, AStationWithoutAddressAsksForNoPlaylist) {
    TestEnvironment env;
    StationServer server({stationPlaylistXml({"k"})});
    // This station gets an id but does not come from initWithStationID, so it has no address to
    // build a playlist request from.
    auto station = std::make_shared<PeravoWebSite>();
    station->setSiteId(std::string("st9"));
    auto page = std::make_shared<StationInfoController>(station);
    page->view();
    page->viewWillAppear(false);
    EXPECT_FALSE(page->isRequestingPlaylist());
    EXPECT_FALSE(page->isRequestingInfo()) << "made without the information request";
}
