/*
 * Walks the log helper through page changes, trips out of the application and system errors, and
 * reads the result from captured events and from the screens tagged in the analytics service.
 * Entering a page closes the one before it: an exit event, then a flow event, then the enter event
 * of the new page. The flow event describes the page being left along with its neighbours on both
 * sides, so the helper must remember earlier pages, and the order of calls within a test matters.
 */
#include "Classes/analytics/VQDLogHelper.h"

#include "Classes/net/VQDAPIErrorReporter.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/net/URLError.h"
#include "platform/system/InAppAnalyticsService.h"
#include "support/LoggedEvents.h"

#include <gtest/gtest.h>

using Names = std::vector<std::string>;

namespace {
class VQDLogHelperTest : public ::testing::Test {
protected:
    platform::TestEnvironment env;
    testsupport::LoggedEvents logged;
    // Fetched after the environment and the capture exist, since members are initialised in the
    // order they are declared.
    std::shared_ptr<VQDLogHelper> helper = VQDLogHelper::sharedVQDLogHelper();

    std::vector<std::string> screens() {
        std::vector<std::string> names;
        for (const auto& call : platform::InAppAnalyticsService::shared()->calls("tagScreen"))
            names.push_back(call.arguments.at(0).string());
        return names;
    }
};
} // namespace

TEST_F(VQDLogHelperTest, EachNewPageClosesThePreviousWithExitAndFlow) {
    // The value is beyond the signed 32-bit limit of 2147483647, so times must be kept in a wider
    // type. The half second is cut off in the log: 2200000000.5 is sent as 2200000000, and twelve
    // seconds later as 2200000012.
    env.clock().setNow(platform::Date::fromTimeIntervalSince1970(2'200'000'000.5)); // past 2038
    helper->enterPage(std::string("home_page"));
    EXPECT_EQ(logged.names(), Names{"onEnterPage"});

    env.advance(12);
    helper->enterPage(std::string("track"), std::string("t42"), std::string("track"));
    EXPECT_EQ(logged.names(), (Names{"onEnterPage", "onExitPage", "pageFlow", "onEnterPage"}));
    auto flow = logged.named("pageFlow").at(0);
    EXPECT_EQ(flow["pageName"], "home_page");
    // The first page has no predecessor, and this text fills the gap.
    EXPECT_EQ(flow["fromPage"], "errorNotDefined");
    EXPECT_EQ(flow["toPage"], "track");
    EXPECT_EQ(flow.parameters.at("enterTime"), platform::Value(2'200'000'000LL));
    EXPECT_EQ(flow.parameters.at("exitTime"), platform::Value(2'200'000'012LL));
    EXPECT_EQ(flow["itemIDType"], "none");
    EXPECT_EQ(flow["fromURL"], "");

    logged.clear();
    helper->enterPage(std::string("artist"));
    // The flow is logged one page late: entering artist reports track, with home_page before it
    // and artist after it.
    flow = logged.named("pageFlow").at(0);
    EXPECT_EQ(flow["pageName"], "track");
    EXPECT_EQ(flow["fromPage"], "home_page");
    EXPECT_EQ(flow["toPage"], "artist");
    EXPECT_EQ(flow["itemID"], "t42");
    EXPECT_EQ(screens(), (Names{"home_page", "track", "artist"}));
}

TEST_F(VQDLogHelperTest, RepeatedReportsOfOnePageAreIgnored) {
    auto url = platform::URL::URLWithString("https://example.com/t");
    helper->enterPage(std::string("track"), std::string("t1"), std::nullopt, url);
    // A missing type and an empty one both become "none", so this call names the same page and
    // logs nothing.
    helper->enterPage(std::string("track"), std::string("t1"), std::string(""), url); // empty type is "none"
    EXPECT_EQ(logged.names(), Names{"onEnterPage"});
    // A different item ID alone makes it a new page.
    helper->enterPage(std::string("track"), std::string("t2"), std::nullopt, url);
    EXPECT_EQ(logged.names(), (Names{"onEnterPage", "onExitPage", "pageFlow", "onEnterPage"}));
    EXPECT_EQ(helper->pageInfo()->itemIDType, "none");
}

TEST_F(VQDLogHelperTest, LeavingTheApplicationByAnAnnouncedURLAndComingBack) {
    helper->enterPage(std::string("track"), std::string("t1"), std::string("track"));
    // Announces where the user is about to go. The address and campaign are held until the
    // application enters the background, where they fill the flow event.
    helper->enterURL(platform::URL::URLWithString("spotify:track:1"), std::string("promo"));
    logged.clear();
    helper->enterBackground();
    EXPECT_EQ(logged.names(), (Names{"onExitPage", "pageFlow", "onEnterPage"}));
    auto flow = logged.named("pageFlow").at(0);
    EXPECT_EQ(flow["toPage"], "outsideApp");
    EXPECT_EQ(flow["toURL"], "spotify:track:1");
    EXPECT_EQ(flow["toURLHint"], "spotify");
    EXPECT_EQ(flow["campaignName"], "promo");
    // The outside page does not replace the last inside page, which is needed for the way back.
    // The announced address is used up, so it cannot leak into a later exit.
    EXPECT_EQ(helper->lastAppPageInfo()->name, "track");
    EXPECT_FALSE(helper->activeURL());

    logged.clear();
    // Enters the remembered page again with its item ID, so the flow of outsideApp has track on
    // both sides.
    helper->enterForeground();
    flow = logged.named("pageFlow").at(0);
    EXPECT_EQ(flow["pageName"], "outsideApp");
    EXPECT_EQ(flow["fromPage"], "track");
    EXPECT_EQ(flow["toPage"], "track");
    EXPECT_EQ(logged.named("onEnterPage").at(0)["itemID"], "t1");
    EXPECT_EQ(screens(), (Names{"track", "outsideApp", "track"}));
}

TEST_F(VQDLogHelperTest, ForegroundWithoutAnInsidePageDoesNothingAndFrontPageAsksTheShell) {
    // With no inside page to return to and no provider set, neither call has a page to enter.
    helper->enterForeground();
    helper->enterFrontPage();
    EXPECT_TRUE(logged.all().empty());
    VQDLogHelper::setFrontPageProvider([] {
        return VQDLogHelper::PageIdentity{std::string("history"), std::nullopt, std::nullopt};
    });
    helper->enterFrontPage();
    EXPECT_EQ(logged.named("onEnterPage").at(0)["pageName"], "history");
}

TEST_F(VQDLogHelperTest, SystemErrors) {
    platform::Error offline{platform::URLError::kDomain, platform::URLError::NotConnectedToInternet, "offline", {}};
    // An offline error passed with false leaves no event; the same error reported with true below
    // is logged as displayed.
    VQDLogHelper::logAPIError(offline, false);
    EXPECT_TRUE(logged.all().empty());
    // Connects the error reporter to the log, so the report in the next line arrives as a system
    // error.
    VQDLogHelper::installAPIErrorReporting();
    VQDAPIErrorReporter::report(offline, true);
    VQDLogHelper::logOMRError("upload failed");
    VQDLogHelper::logAPIErrorUserMessage("Try later");
    auto errors = logged.named("systemError");
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0]["errorType"], "apiConnectionFail");
    EXPECT_EQ(errors[0]["displayedToUser"], "displayed");
    EXPECT_EQ(errors[0]["info"], offline.localizedDescription());
    EXPECT_EQ(errors[1]["errorType"], "omrConnectionFail");
    EXPECT_EQ(errors[2]["info"], "Try later");
}

TEST(VQDLogHelperClassTest, ChartTypesAndTextComparison) {
    EXPECT_EQ(VQDLogHelper::loggingChartsTypeForChartID(std::nullopt), "chart");
    EXPECT_EQ(VQDLogHelper::loggingChartsTypeForChartID(std::string("hot")), "chart_hot");
    EXPECT_TRUE(VQDLogHelper::isString(std::nullopt, std::nullopt));
    // Two missing texts count as equal, but an empty text differs from a missing one.
    EXPECT_FALSE(VQDLogHelper::isString(std::string(""), std::nullopt));
}
