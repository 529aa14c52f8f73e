/*
 * Follows an ad card from its XML attributes to its agent. The attributes configure the data
 * source, the card fetches its ads from a loopback server, and the ad in the answer becomes a fake
 * agent that holds its load back until the card appears. The host override must be set before the
 * card is made, and the event loop has to run before there is an agent to look at.
 */
#include "AdFakes.h"

#include "Classes/ads/VQFAdViewCardContentDataSource.h"
#include "Classes/ads/VQUAdViewCardController.h"
#include "Classes/net/VQServerHosts.h"
#include "platform/foundation/TestEnvironment.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

using namespace adtest;

TEST(VQUAdViewCardControllerTest, ExtraParametersAndRowHeights) {
    // An empty name or value is kept, but "a=b=c" is dropped because it has two equals signs.
    EXPECT_EQ(VQFAdViewCardContentDataSource::convertStringToDictionary("kw=rock;=x;a=b=c;genre="),
              (platform::Dictionary{{"kw", "rock"}, {"", "x"}, {"genre", ""}}));
    EXPECT_TRUE(VQFAdViewCardContentDataSource::convertStringToDictionary(std::nullopt).empty());
    EXPECT_EQ(VQUAdViewCardController::adRowHeight({300, 250}, 375), 250);
    EXPECT_EQ(VQUAdViewCardController::adRowHeight({320, 50}, 1000), 50);
    // Wide ads shrink to the row, 90 * 375 / 728 = 46.36, while narrower ones keep their height. A
    // zero width gives 0.
    EXPECT_NEAR(VQUAdViewCardController::adRowHeight({728, 90}, 375), 46.36, 0.01);
    EXPECT_EQ(VQUAdViewCardController::adRowHeight({0, 90}, 375), 0);
}

TEST(VQUAdViewCardControllerTest, LoadsOnlyOnceShownTargetsTheZoneAndCollapsesOnError) {
    platform::TestEnvironment env;
    FakeAgents agents;
    testsupport::LoopbackServer server;
    server.respond("/v2/", 200,
                   "<corvane><advertisements type=\"tile\"><advertisement format=\"5\" source=\"dfpsdk\" ad_id=\"t1\" "
                   "publisher_id=\"/1/tile\"/></advertisements></corvane>",
                   "text/xml");
    ASSERT_TRUE(VQServerHosts::setServiceOverride("127.0.0.1:" + std::to_string(server.port())));
    auto content = std::make_shared<VQFAdViewCardContentDataSource>();
    content->initWithXMLAttributes(
        {{"zone", "ad_cards"}, {"ad_number", "2"}, {"ad_size", "big_tile"}, {"get_ads_extra_params", "kw=rock;mode=tile"}});
    content->setTitle("Sponsored");
    auto card = VQUAdViewCardController::make(content);
    ASSERT_TRUE(card->adView());
    EXPECT_EQ(card->adView()->bounds().size, (platform::Size{300, 250}));
    ASSERT_TRUE(env.runUntil([&] { return !agents.made.empty(); }));
    const auto query = server.requests().at(0).query;
    // mode goes out ahead of kw although the attribute lists kw first.
    EXPECT_TRUE(query.ends_with("&ad_number=2&mode=tile&kw=rock")) << query;
    auto agent = agents.made[0];
    EXPECT_TRUE(agent->useDeferredLoad());
    EXPECT_EQ(agent->deferredLoads, 0);
    EXPECT_FALSE(card->adLoaded());
    card->cardWillAppear();
    // A second appearance must not start a second load.
    card->cardWillAppear();
    EXPECT_EQ(agent->deferredLoads, 1);

    agent->fail();
    EXPECT_TRUE(card->adFailed());
    EXPECT_FALSE(card->adLoaded());
    EXPECT_FALSE(content->title());
    (void)VQServerHosts::setServiceOverride(std::nullopt);
}
