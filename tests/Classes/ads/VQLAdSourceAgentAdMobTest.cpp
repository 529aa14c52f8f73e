/*
 * Runs the ad agent against a local ad server, from the request it builds to the events, log
 * actions and views it hands on. AgentRig ties one agent to its own server, recorder and log item,
 * and the server picks its answer by the unit name in the query. A test sets unit() and the
 * deferral options first, calls loadAd(), then pumps the environment until the recorder has its
 * events, since answers arrive on later turns. The kit and the ad source hooks are global, so the
 * rig resets them.
 */
#include "AdFakes.h"

#include "Classes/ads/VQLAdSourceAgentAdMob.h"
#include "Classes/ads/VQLCustomDFPAdView.h"
#include "Classes/net/VQDImageCacheRequest.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/AdServingKit.h"
#include "platform/ui/Image.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

using namespace adtest;
namespace ads = platform::adserving;

namespace {

// What an agent reports, in order.
struct AgentRecorder : VQLAdSourceAgentDelegate {
    std::vector<std::string> events;
    std::vector<platform::ViewPtr> views;
    void sourceAgentLoadedAdView(VQLAdSourceAgent&, const platform::ViewPtr& view) override {
        events.push_back("loaded " + (view ? view->className() : std::string("none")));
        views.push_back(view);
    }
    void sourceAgentFailedToLoadAdView(VQLAdSourceAgent&) override { events.push_back("failed"); }
    void sourceAgentAdViewDidResize(VQLAdSourceAgent&, platform::Size size) override {
        events.push_back("resize " + std::to_string(int(size.width)) + "x" + std::to_string(int(size.height)));
    }
    void sourceAgentWillModallyCoverOwningViewController(VQLAdSourceAgent&) override { events.push_back("cover"); }
    void sourceAgentWillModallyUncoverOwningViewController(VQLAdSourceAgent&) override { events.push_back("uncover"); }
    void sourceAgentWillLeaveApplication(VQLAdSourceAgent&) override { events.push_back("leave"); }
    void sourceAgentWillDisplayDeferredAd(VQLAdSourceAgent&) override { events.push_back("deferred display"); }
    void sourceAgentWillDisplayNonDeferredAd(VQLAdSourceAgent&) override { events.push_back("display"); }
    void sourceAgentCanModallyCoverOwningViewController(VQLAdSourceAgent&) override { events.push_back("can cover"); }
    void sourceAgentCannotModallyCoverOwningViewController(VQLAdSourceAgent&) override { events.push_back("cannot cover"); }
};

constexpr const char* kSlide =
    R"({"app_event": {"name": "custom_slide", "info": {"image": "http://127.0.0.1/slide.png", "companion": "c1"}}})";

// An ad server answering the kit by unit, and an agent for one spec.
struct AgentRig {
    // Members are destroyed from the last to the first, so the agent goes before the server and
    // the environment it works with.
    platform::TestEnvironment env;
    testsupport::LoopbackServer server;
    std::shared_ptr<AgentRecorder> recorder = std::make_shared<AgentRecorder>();
    std::shared_ptr<VQLAdSourceAgentAdMob> agent;
    std::shared_ptr<VQLAdLogItem> log = VQLAdLogItem::logItem();
    explicit AgentRig(platform::Size size = {320, 50}, std::size_t type = 0) {
        server.handle("/ads/serve", [](const testsupport::LoopbackServer::Request& r) {
            testsupport::LoopbackServer::Response answer;
            // The unit is the first parameter, with size and the others after it, so matching the
            // prefix is enough. A name not listed, such as "nofill", gets a 204 without a body.
            if (r.query.starts_with("unit=markup")) {
                answer.body = "<p>Ad</p>";
                answer.contentType = "text/html";
            } else if (r.query.starts_with("unit=slide")) {
                answer.body = kSlide;
                answer.contentType = "application/json";
            } else if (r.query.starts_with("unit=badslide")) {
                // Here info is a string that holds JSON, and its image is a number; the ad is
                // expected to count as failed, as is the deeply nested one.
                answer.body = R"({"app_event": {"name": "custom_slide", "info": "{\"image\": 5}"}})";
                answer.contentType = "application/json";
            } else if (r.query.starts_with("unit=deep")) {
                answer.body = R"({"app_event": {"name": "custom_slide", "info": {"a": [[[[[[[[[1]]]]]]]]]}}})";
                answer.contentType = "application/json";
            } else if (r.query.starts_with("unit=huge")) {
                answer.body = std::string(ads::kMaximumAnswerBytes + 10, 'x');
                answer.contentType = "text/html";
            } else if (r.query.starts_with("unit=error")) {
                answer.status = 500;
            } else {
                answer.status = 204;
            }
            return answer;
        });
        // Resetting first clears what an earlier rig left; a second rig in the same test takes the
        // shared kit over from the first.
        ads::Kit::resetForTesting();
        ads::Kit::shared().setServeBaseURL("http://127.0.0.1:" + std::to_string(server.port()));
        agent = VQLAdSourceAgentAdMob::make({}, size, type);
        agent->setDelegate(recorder);
        agent->setLogItem(log);
    }
    ~AgentRig() {
        agent->setDown();
        ads::Kit::resetForTesting();
        VQLAdSource::setHooks({});
    }
    void unit(const std::string& name, platform::Dictionary extras = {}) {
        platform::Dictionary attributes{{"publisher_id", name}};
        if (!extras.empty()) attributes[VQLAdSpec::kExtraParametersKey] = std::move(extras);
        agent->setAttributes(std::move(attributes));
    }
    // Waiting for the count alone could stop halfway; a received banner gives three events,
    // display, loaded and resize, and a first failure gives one.
    bool settle(std::size_t events) {
        return env.runUntil([&] { return recorder->events.size() >= events && !agent->isLoading(); });
    }
};

} // namespace

TEST(VQLAdSourceAgentAdMobTest, LoadsAtTheKitSizeOfItsNominalSize) {
    const struct {
        platform::Size nominal, loaded;
    } cases[] = {{{320, 50}, {320, 50}},
                 {{704, 50}, {320, 50}},
                 {{728, 90}, {468, 60}},
                 {{300, 250}, {300, 250}},
                 {{100, 250}, {300, 250}}};
    // The kit's size need not lie within the nominal one: 704x50 drops to 320x50, but 100x250
    // grows to 300x250.
    for (const auto& c : cases) EXPECT_EQ(VQLAdSourceAgentAdMob::compatibleSize(c.nominal), c.loaded);

    // Deferred display counts impressions by hand only for the larger sizes.
    for (const auto& [size, manual] : {std::pair{platform::Size{300, 250}, true}, std::pair{platform::Size{320, 50}, false}}) {
        AgentRig rig(size);
        rig.unit("markup");
        rig.agent->setUseDeferredDisplay(true);
        ASSERT_TRUE(rig.agent->loadAd());
        EXPECT_EQ(rig.agent->adMobView()->enableManualImpressions(), manual);
        ASSERT_TRUE(rig.settle(3));
        rig.agent->sendDeferredDisplay();
        rig.agent->sendDeferredDisplay();
        // Two signals count as one impression at 300x250, and at 320x50 none is counted by hand.
        EXPECT_EQ(rig.agent->adMobView()->impressionCount(), manual ? 1 : 0);
        EXPECT_EQ(rig.recorder->events.back(), "deferred display");
    }
}

TEST(VQLAdSourceAgentAdMobTest, RequestsCarryKeywordsGenderAndOnlyAConsentedLocation) {
    AgentRig rig;
    const platform::Dictionary extras{{"keywords", "rock+music,pop"}, {"gender", "f"}, {"genre", "rock"}};
    rig.unit("markup", extras);
    auto request = rig.agent->bannerRequest();
    EXPECT_TRUE(request.publisher);
    // Keywords are split at the commas and a plus becomes a space, so "rock+music,pop" gives "rock
    // music" and "pop".
    EXPECT_EQ(request.keywords, (std::vector<std::string>{"rock music", "pop"}));
    EXPECT_EQ(request.gender, ads::Gender::Female);
    EXPECT_EQ(request.customTargeting, extras);
    EXPECT_FALSE(request.location);
    EXPECT_EQ(request.networkExtras.at(VQLAdSourceAgentAdMob::kFirstPartnerExtrasLabel), extras);
    EXPECT_EQ(request.networkExtras.at(VQLAdSourceAgentAdMob::kSecondPartnerExtrasLabel), extras);
    EXPECT_TRUE(rig.agent->interstitialRequest().customTargeting.empty());

    VQLAdSource::Hooks hooks;
    hooks.adLocation = [] { return platform::Location{1.5, -2.25, 10, {}}; };
    VQLAdSource::setHooks(hooks);
    // Built anew, because the hook is asked when the request is made. Just the first partner's
    // extras gain the coordinates, as text with six decimals; the second's stay as they were.
    request = rig.agent->bannerRequest();
    ASSERT_TRUE(request.location);
    EXPECT_EQ(request.location->latitude, 1.5);
    const auto& first = request.networkExtras.at(VQLAdSourceAgentAdMob::kFirstPartnerExtrasLabel);
    EXPECT_EQ(first.at("latitude"), platform::Value("1.500000"));
    EXPECT_EQ(first.at("longitude"), platform::Value("-2.250000"));
    EXPECT_EQ(first.at("geolocation"), platform::Value("1.500000,-2.250000"));
    EXPECT_EQ(request.networkExtras.at(VQLAdSourceAgentAdMob::kSecondPartnerExtrasLabel), extras);

    // What reaches the ad server is encoded.
    ASSERT_TRUE(rig.agent->loadAd());
    ASSERT_TRUE(rig.settle(3));
    const auto loads = ads::Kit::shared().loads();
    ASSERT_EQ(loads.size(), 1u);
    // The keyword list is joined again with a comma, and then space and comma are escaped as %20
    // and %2C.
    EXPECT_NE(loads[0].url.find("unit=markup&size=320x50&gender=f&kw=rock%20music%2Cpop&lat=1.500000&lon=-2.250000"),
              std::string::npos)
        << loads[0].url;
}

TEST(VQLAdSourceAgentAdMobTest, AReceivedBannerIsReportedOnMainAndLaterFailuresAreIgnored) {
    AgentRig rig;
    rig.unit("markup");
    ASSERT_TRUE(rig.agent->loadAd());
    EXPECT_TRUE(rig.agent->isLoading());
    ASSERT_TRUE(rig.settle(3));
    EXPECT_EQ(rig.recorder->events, (std::vector<std::string>{"display", "loaded AdServingBannerView", "resize 320x50"}));
    EXPECT_EQ(rig.log->action(), VQLAdLogItem::Get);
    EXPECT_FALSE(rig.agent->adMobView()->isHidden());
    EXPECT_EQ(rig.agent->adMobView()->creativeKind(), "markup");

    // A reload that fails keeps the ad shown; an event that is no custom ad is ignored too.
    rig.unit("error");
    ASSERT_TRUE(rig.agent->loadAd());
    ASSERT_TRUE(rig.env.runUntil([&] { return !rig.agent->isLoading(); }));
    rig.agent->adMobView()->simulateAppEvent("custom_slide", "not json");
    rig.env.drain();
    // The count is still the three events of the first load: once an ad has been shown, a failed
    // reload is not passed to the delegate.
    EXPECT_EQ(rig.recorder->events.size(), 3u);
    EXPECT_TRUE(rig.agent->adMobView());
}

TEST(VQLAdSourceAgentAdMobTest, FirstFailuresAreReportedALaterTurnAndAnswersAfterSetDownReachNobody) {
    for (const char* unit : {"nofill", "error", "huge", "badslide", "deep"}) {
        // A fresh rig for each unit, because a failure is reported only if no ad has loaded
        // before. loadAd() still returns true, as the load was started; the failure comes through
        // the delegate on a later turn.
        AgentRig rig;
        rig.unit(unit);
        ASSERT_TRUE(rig.agent->loadAd()) << unit;
        ASSERT_TRUE(rig.settle(1)) << unit;
        EXPECT_EQ(rig.recorder->events, (std::vector<std::string>{"failed"})) << unit;
        EXPECT_EQ(rig.log->action(), VQLAdLogItem::Error) << unit;
        EXPECT_FALSE(rig.agent->adMobView()) << unit;
    }

    AgentRig held;
    held.server.hold("/ads/serve");
    held.unit("markup");
    ASSERT_TRUE(held.agent->loadAd());
    ASSERT_TRUE(held.server.waitForRequests(1, "/ads/serve"));
    // Keeps hold of the banner, which the agent may drop in setDown(). Its kind later turning into
    // "markup" shows that the answer did arrive, so the empty recorder is due to the set-down and
    // not to a lost answer.
    auto banner = held.agent->adMobView();
    held.agent->setDown();
    held.server.release();
    ASSERT_TRUE(held.env.runUntil([&] { return banner->creativeKind() == "markup"; }));
    held.env.drain();
    EXPECT_TRUE(held.recorder->events.empty());

    // Without an ad unit nothing loads and the waterfall moves on.
    AgentRig none;
    EXPECT_FALSE(none.agent->loadAd());
}

TEST(VQLAdSourceAgentAdMobTest, ACustomSlideSwapsInTheImageAd) {
    AgentRig rig;
    auto host = std::make_shared<platform::View>(platform::Rect(0, 0, 320, 50));
    rig.unit("slide");
    ASSERT_TRUE(rig.agent->loadAd());
    host->addSubview(rig.agent->adMobView()); // the container holds the banner before it arrives
    ASSERT_TRUE(rig.env.runUntil([&] { return rig.agent->hasLoadedOnce(); }));
    EXPECT_EQ(rig.recorder->events, (std::vector<std::string>{"loaded AdServingBannerView", "loaded VQLCustomDFPAdView"}));
    EXPECT_TRUE(rig.agent->isUsingCustomDFPAd());
    // The custom view takes a place in the banner's own superview while the banner is hidden,
    // which is why the banner has to be in a host before the answer comes.
    EXPECT_TRUE(rig.agent->adMobView()->isHidden());
    auto custom = rig.agent->customDFPAdView();
    ASSERT_TRUE(custom);
    EXPECT_EQ(custom->superview(), host);
    EXPECT_EQ(rig.agent->getDFPJsonDict()->at("companion"), platform::Value("c1"));
    EXPECT_EQ(rig.log->action(), VQLAdLogItem::Get);

    // The image arrives: the view's size is reported.
    ASSERT_TRUE(custom->imageRequest());
    // Hands the image over directly, without a download. It is 640x100, yet the report gives the
    // view's 320x50.
    custom->imageRequest()->finishWithImage(platform::Image::filled({640, 100}, 1, 0, 0, 0));
    EXPECT_EQ(rig.recorder->events.back(), "resize 320x50");
    EXPECT_EQ(VQLCustomDFPAdView::lastCompanionAdId(), "c1");
    // The last companion id is static and would carry over into later tests.
    VQLCustomDFPAdView::setLastCompanionAdId(std::nullopt);
}

TEST(VQLAdSourceAgentAdMobTest, DeferredLoadsWaitForTheirSignalOnce) {
    // Signalled before the load: the load goes at once.
    AgentRig early;
    early.unit("markup");
    early.agent->setUseDeferredLoad(true);
    early.agent->sendDeferredLoad();
    ASSERT_TRUE(early.agent->loadAd());
    EXPECT_TRUE(early.agent->adMobView());

    // Asked first: the load waits, then goes once.
    AgentRig later;
    later.unit("markup");
    later.agent->setUseDeferredLoad(true);
    ASSERT_TRUE(later.agent->loadAd());
    // loadAd() has returned true although nothing has begun: a waiting load has no banner and does
    // not count as loading.
    EXPECT_FALSE(later.agent->adMobView());
    EXPECT_FALSE(later.agent->isLoading());
    later.agent->sendDeferredLoad();
    later.agent->sendDeferredLoad();
    ASSERT_TRUE(later.settle(3));
    // The second signal starts no second load. The load of the early rig is not counted, because
    // making the later rig reset the kit.
    EXPECT_EQ(ads::Kit::shared().loads().size(), 1u);
}

TEST(VQLAdSourceAgentAdMobTest, FullScreenAndLeavingAreReportedAndLogged) {
    AgentRig rig;
    rig.unit("markup");
    ASSERT_TRUE(rig.agent->loadAd());
    ASSERT_TRUE(rig.settle(3));
    // Drops the three events of the load, so what follows comes from the click and from leaving.
    rig.recorder->events.clear();
    auto banner = rig.agent->adMobView();
    banner->simulateClick();
    banner->simulateLeaveApplication();
    rig.env.drain();
    EXPECT_EQ(rig.recorder->events, (std::vector<std::string>{"cover", "uncover", "leave"}));
    EXPECT_EQ(rig.log->action(), VQLAdLogItem::Click);
    EXPECT_FALSE(rig.agent->bannerCovers());

    AgentRig interstitial({320, 480}, 1);
    interstitial.unit("markup");
    ASSERT_TRUE(interstitial.agent->loadAd());
    EXPECT_FALSE(interstitial.agent->loadAd()); // one request at a time
    ASSERT_TRUE(interstitial.env.runUntil([&] { return !interstitial.recorder->events.empty(); }));
    // An interstitial answers with one event and no view; "cannot cover" below is its counterpart
    // to a banner's "failed".
    EXPECT_EQ(interstitial.recorder->events, (std::vector<std::string>{"can cover"}));
    EXPECT_TRUE(interstitial.agent->canModallyCover());

    AgentRig refused({320, 480}, 1);
    refused.unit("nofill");
    ASSERT_TRUE(refused.agent->loadAd());
    ASSERT_TRUE(refused.env.runUntil([&] { return !refused.recorder->events.empty(); }));
    EXPECT_EQ(refused.recorder->events, (std::vector<std::string>{"cannot cover"}));
    EXPECT_FALSE(VQLAdSourceAgentAdMob::capableOfProvidingType(3));
}

TEST(VQLAdSourceAgentAdMobTest, TheWaterfallFallsThroughKitFailuresToTheNextSpec) {
    // The rig's own agent stays idle here; its server and the kit are what the test uses, and the
    // type source makes the agents it needs.
    AgentRig rig;
    auto recorder = std::make_shared<TypeSourceRecorder>();
    auto source = VQLAdTypeSource::typeSourceWithOwningViewController({}, {320, 50});
    source->setDelegate(recorder);
    source->setUp();
    source->adView();
    source->setAdList({spec("a", "banner", {{"publisher_id", "nofill"}}), spec("b", "banner", {{"publisher_id", "error"}}),
                       spec("c", "banner", {{"publisher_id", "markup"}}), spec("d", "banner", {{"publisher_id", "markup"}})});
    ASSERT_TRUE(rig.env.runUntil([&] { return recorder->events.size() >= 2 && !source->isLoading(); }));
    // The failures of a and b stay inside the waterfall: the delegate hears one "will" and one
    // "did", and the two show up just as "error_get" in the log.
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"will", "did"}));
    EXPECT_EQ(recorder->actions, (std::vector<std::string>{"error_get", "error_get", "get"}));
    // The walk stops at the first success, so d, which would also load, has no entry.
    EXPECT_EQ(recorder->items.back()->identifier(), "c");
    EXPECT_EQ(source->internalAdView()->className(), "AdServingBannerView");
    source->setDown();
}
