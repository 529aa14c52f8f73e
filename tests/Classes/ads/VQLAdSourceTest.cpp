/*
 * Runs the ad source against a loopback server: a request for a view by type starts a fetch, the
 * reply feeds that type's waterfall, and a log request follows once an ad is shown. The rig routes
 * the service address to its server and records delegate events, so tests can compare queries with
 * callbacks. Other tests hand over a ready package, let the fetch run out of time, or check the
 * log address by itself.
 */
#include "AdFakes.h"

#include "Classes/ads/VQLAdSourceAgentHouse.h"
#include "Classes/net/VQServerHosts.h"
#include "platform/foundation/TestEnvironment.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

using namespace adtest;

namespace {

// The snippet is escaped because it sits in an XML attribute; parsing the reply turns it back into
// <p>Ad</p>.
constexpr const char* kHouseBannerReply =
    "<corvane><advertisements type=\"banner\"><advertisement format=\"4\" source=\"house\" ad_id=\"h1\" "
    "src=\"&lt;p&gt;Ad&lt;/p&gt;\"/></advertisements></corvane>";

// Members are destroyed in reverse order, so the source goes before the recorder and server, and
// the environment goes last.
struct AdSourceRig {
    platform::TestEnvironment env;
    testsupport::LoopbackServer server;
    std::shared_ptr<AdSourceRecorder> recorder = std::make_shared<AdSourceRecorder>();
    std::shared_ptr<VQLAdSource> source = VQLAdSource::initWithOwningViewController({});
    AdSourceRig() {
        // The override has to name the server's port before the source makes its first fetch.
        EXPECT_TRUE(VQServerHosts::setServiceOverride("127.0.0.1:" + std::to_string(server.port())));
        source->setDelegate(recorder);
        source->setZone("no_results");
        source->setUp();
    }
    // The override is set through a static call and would outlive the rig. A second rig replaces
    // it with its own port, so the first rig's fetches must be finished by then.
    ~AdSourceRig() { (void)VQServerHosts::setServiceOverride(std::nullopt); }
    std::vector<testsupport::LoopbackServer::Request> calls(const std::string& method) const {
        std::vector<testsupport::LoopbackServer::Request> out;
        // The match is on the start of the query, so it relies on method being the first
        // parameter. Requests stay in the server's list, which makes the counts cumulative over a
        // test.
        for (const auto& r : server.requests())
            if (r.query.starts_with("method=" + method)) out.push_back(r);
        return out;
    }
};

} // namespace

TEST(VQLAdSourceTest, FetchesOnceWithZoneAndEncodedTargetsThenRunsTheWaterfall) {
    AdSourceRig rig;
    rig.server.respond("/v2/", 200, kHouseBannerReply, "text/xml");
    rig.source->setTargets({{"ad_number", platform::Value(2)}, {"mode", platform::Value("banner")}});
    auto banner = rig.source->adViewForType(0, {320, 50});
    auto tile = rig.source->adViewForType(2, {300, 250});
    // The container does not take the 300x250 asked for here; it has the 320x50 of the first
    // request.
    EXPECT_EQ(tile->frame().size, (platform::Size{320, 50}));
    // The log request travels to the server separately from the delegate calls, so both must be
    // waited for before either is compared.
    ASSERT_TRUE(rig.env.runUntil([&] { return rig.recorder->events.size() >= 2 && rig.calls("logAdvertisement").size() >= 1; }));
    const auto fetches = rig.calls("getAdvertisements");
    ASSERT_EQ(fetches.size(), 1u);
    const std::string& q = fetches[0].query;
    // The query is checked from both ends because the value after r= is not fixed by the test. The
    // targets come last, in the order they were given.
    EXPECT_TRUE(q.starts_with("method=getAdvertisements&zone=no_results&from=&r=")) << q;
    EXPECT_TRUE(q.ends_with("&ad_number=2&mode=banner")) << q;
    // Both types were asked for but the reply holds a banner list alone, so type 0 reports and
    // type 2 stays silent.
    EXPECT_EQ(rig.recorder->events, (std::vector<std::string>{"will 0", "did 0"}));
    auto log = rig.calls("logAdvertisement");
    EXPECT_NE(log[0].query.find("action=get"), std::string::npos) << log[0].query;
    EXPECT_NE(log[0].query.find("zone=no_results"), std::string::npos) << log[0].query;
    EXPECT_NE(log[0].query.find("ad_id=h1"), std::string::npos) << log[0].query;
    EXPECT_EQ(rig.source->typeSources()[0]->internalAdView()->className(), "UIWebView");

    // Set down and asked again: a new fetch.
    rig.source->setDown();
    rig.source->setUp();
    rig.source->adViewForType(0, {320, 50});
    ASSERT_TRUE(rig.env.runUntil([&] { return rig.calls("getAdvertisements").size() == 2; }));

    // Targets reach the server encoded, never as extra parameters of their own.
    AdSourceRig other;
    other.source->setTargets({{"kw", platform::Value("rock&x=1")}, {"a b", platform::Value("c?")}});
    const std::string url = other.source->fetchURL();
    EXPECT_TRUE(url.ends_with("&kw=rock%26x%3D1&a%20b=c%3F")) << url;
    (void)banner;
}

TEST(VQLAdSourceTest, AHandedPackageMakesNoRequest) {
    AdSourceRig rig;
    FakeAgents agents;
    auto package = std::make_shared<VQLAdPackage>();
    // The package is set before a view is asked for, so that request finds its list already there.
    // It is built from no elements, which leaves type 0 exhausted.
    rig.source->setAdPackage(VQLAdPackage::packageWithAdvertisementsDataElements({}));
    rig.source->adViewForType(0, {320, 50});
    rig.env.drain();
    EXPECT_TRUE(rig.server.requests().empty());
    EXPECT_TRUE(rig.source->typeSources()[0]->adListExhausted());
}

TEST(VQLAdSourceTest, AFetchPastItsTimeLimitEndsTheShownTypesWaterfallWithOneError) {
    AdSourceRig rig;
    rig.server.respond("/v2/", 500, "no");
    rig.source->adViewForType(2, {300, 250});
    ASSERT_TRUE(rig.server.waitForRequests(1));
    // The failed answer sends the fetch on to the other address form; the time limit ends it.
    rig.env.advance(VQLAdSource::kFetchTimeout);
    ASSERT_TRUE(rig.env.runUntil([&] { return !rig.recorder->events.empty(); }));
    // Draining gives a second error the chance to arrive before the list is compared. Type 2 is
    // the one type asked for, so it is the one named.
    rig.env.drain();
    EXPECT_EQ(rig.recorder->events, std::vector<std::string>{"error 2"});
    EXPECT_TRUE(rig.source->typeSources()[2]->adListExhausted());
}

TEST(VQLAdSourceTest, LogValuesAreQueryEncoded) {
    platform::TestEnvironment env;
    auto item = VQLAdLogItem::logItem();
    item->setZone("a&b");
    item->setIdentifier("x y");
    const std::string url = VQLAdSource::logURL(*item);
    EXPECT_NE(url.find("?method=logAdvertisement&"), std::string::npos) << url;
    EXPECT_NE(url.find("&zone=a%26b"), std::string::npos) << url;
    EXPECT_NE(url.find("&ad_id=x%20y"), std::string::npos) << url;
}
