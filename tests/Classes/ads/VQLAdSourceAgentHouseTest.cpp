/*
 * Loads house ads through the agent and compares what its delegate was told, kept as strings so
 * that order and number of reports can be checked too. A TestEnvironment is built first in each
 * test, and the test itself then moves the clock and the queued work. One test loads an inline
 * snippet, the other a page held open by a loopback server until the timeout passes.
 */
#include "Classes/ads/VQLAdSourceAgentHouse.h"

#include "support/LoopbackServer.h"

#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct HouseListener : VQLAdSourceAgentDelegate {
    std::vector<std::string> events;
    void sourceAgentLoadedAdView(VQLAdSourceAgent&, const ViewPtr& view) override {
        // Width and height are cast to int, so a fraction is dropped: a 703 by 90 frame gives
        // "loaded 703x90".
        events.push_back("loaded " + std::to_string(int(view->frame().width())) + "x" +
                         std::to_string(int(view->frame().height())));
    }
    void sourceAgentFailedToLoadAdView(VQLAdSourceAgent&) override { events.push_back("failed"); }
    void sourceAgentAdViewDidResize(VQLAdSourceAgent&, Size) override {}
};

std::shared_ptr<VQLAdSourceAgentHouse> houseAgent(Size nominal, Dictionary attributes,
                                                  const std::shared_ptr<HouseListener>& listener) {
    auto agent = VQLAdSourceAgentHouse::make({}, nominal, 0);
    agent->setAttributes(std::move(attributes));
    agent->setDelegate(listener);
    return agent;
}

} // namespace

// The snippet beats the page, the pad's banner is the house size, and the report comes a turn later.
TEST(VQLAdSourceAgentHouseTest, TheSnippetIsShownAtTheHouseSizeAndReportedALaterTurn) {
    TestEnvironment env;
    EXPECT_EQ(VQLAdSourceAgentHouse::compatibleSize({704, 50}), (Size{703, 90}));
    EXPECT_EQ(VQLAdSourceAgentHouse::compatibleSize({320, 50}), (Size{320, 50}));
    auto listener = std::make_shared<HouseListener>();
    auto agent = houseAgent({704, 50}, {{"src", Value("<p>House</p>")}, {"url", Value("http://127.0.0.1:1/page")}}, listener);
    ASSERT_TRUE(agent->loadAd());
    EXPECT_TRUE(listener->events.empty()) << "never from inside the load";
    env.drain();
    EXPECT_EQ(listener->events, std::vector<std::string>{"loaded 703x90"});
    ASSERT_TRUE(agent->webView());
    EXPECT_EQ(agent->webView()->textBlocks(), std::vector<std::string>{"House"});
    // Reported once: the timeout that was armed never fires a failure after it.
    env.advance(VQLAdSourceAgentHouse::kDefaultTimeoutDuration + 1);
    EXPECT_EQ(listener->events.size(), 1u);
}

// An ad with nothing to show is refused at once; a page that never comes fails at the timeout.
TEST(VQLAdSourceAgentHouseTest, NothingToShowIsRefusedAndAPageThatNeverComesFailsAtTheTimeout) {
    TestEnvironment env;
    auto listener = std::make_shared<HouseListener>();
    EXPECT_FALSE(houseAgent({320, 50}, {{"src", Value("")}}, listener)->loadAd());

    testsupport::LoopbackServer server;
    server.hold("/never");
    auto agent = houseAgent({320, 50}, {{"url", Value(server.url("/never"))}}, listener);
    ASSERT_TRUE(agent->loadAd());
    ASSERT_TRUE(server.waitForRequests(1, "/never"));
    // Waiting for the request first shows that the page was really asked for. The clock then stops
    // 0.1 short of the limit, where nothing may be reported, and the next step of 0.2 ends 0.1
    // past it.
    env.advance(VQLAdSourceAgentHouse::kDefaultTimeoutDuration - 0.1);
    EXPECT_TRUE(listener->events.empty());
    env.advance(0.2);
    env.drain();
    // The refused agent shares this listener, so a single entry also shows that its refusal was
    // not reported.
    EXPECT_EQ(listener->events, std::vector<std::string>{"failed"});
    EXPECT_TRUE(agent->timedOut());
}
