/*
 * Follows events from the logger's selection step to the in-app analytics service, whose recorded
 * calls are the evidence. Selection decides whether an event is tagged at all, which of its
 * parameters become attributes and whether it carries a customer value; an upload follows while
 * the user default set in the fixture is on. The recorded calls pile up within a test, so the
 * counts are running totals unless the service is reset in between.
 */
#include "Classes/analytics/VQDLoggerInAppAnalytics.h"
#include "Classes/analytics/LifeTimeValueManager.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/InAppAnalyticsService.h"

#include <gtest/gtest.h>

using platform::Dictionary;
using platform::Value;

namespace {
class VQDLoggerInAppAnalyticsTest : public ::testing::Test {
protected:
    platform::TestEnvironment env;
    // With this default off an event is still tagged but not uploaded, so the counts of two calls
    // per event below depend on it.
    void SetUp() override { platform::UserDefaults::standardUserDefaults().setBool(true, "inAppAnalyticsEnabled"); }
    std::vector<platform::InAppAnalyticsService::Call> calls() { return platform::InAppAnalyticsService::shared()->calls(); }
    void select(const std::string& event, const Dictionary& parameters) {
        VQDLoggerInAppAnalytics::inAppAnalyticsLogNowWithEvent(event, "GAEvent", parameters, {});
    }
};
} // namespace

TEST_F(VQDLoggerInAppAnalyticsTest, DisplaysAreMirroredOnlyForTheListedElements) {
    select("uiEvent", {{"pageName", "home_page"}, {"uiElement", "header"}, {"impression", "display"}});
    EXPECT_TRUE(calls().empty()); // neither tagged nor uploaded
    // The element card is mirrored where header was not. The empty cardName is left out of the
    // attributes expected below.
    select("uiEvent", {{"pageName", "home_page"}, {"uiElement", "card"}, {"impression", "display"}, {"cardName", ""}});
    auto made = calls();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].operation, "tagEvent");
    EXPECT_EQ(made[0].arguments[0], Value("uiEvent"));
    EXPECT_EQ(made[0].arguments[1],
              Value(Dictionary{{"pageName", "home_page"}, {"uiElement", "card"}, {"impression", "display"}}));
    EXPECT_EQ(made[1].operation, "upload");
    select("uiEvent2", {{"uiElement2", "watchVideo"}, {"impression", "display"}});
    // Two calls from the card and two more from watchVideo, a tag and an upload each time.
    EXPECT_EQ(calls().size(), 4u);
}

TEST_F(VQDLoggerInAppAnalyticsTest, ExtraParametersBecomeAttributesAndTheirValueACustomerValue) {
    // The extraParams text is taken apart and its entries join the attributes, except for
    // searchTerm, which must not reach the service. The entry value:3 is used twice: as the text 3
    // among the attributes and as the number 3 for the customer value.
    select("uiEvent", {{"pageName", "track"},
                       {"uiElement", "buy"},
                       {"impression", "tap"},
                       {"extraParams", "value:3,searchTerm:secret song,source:card"}});
    auto tagged = calls().at(0);
    EXPECT_EQ(tagged.arguments[1]["value"], Value("3"));
    EXPECT_EQ(tagged.arguments[1]["source"], Value("card"));
    EXPECT_FALSE(tagged.arguments[1].contains("searchTerm"));
    EXPECT_EQ(tagged.arguments[2], Value(3));
    // The value also adds to the lifetime value and its profile attribute.
    EXPECT_EQ(LifeTimeValueManager::sharedInstance()->currentLTValue(), 3);
    EXPECT_EQ(calls().at(1), (platform::InAppAnalyticsService::Call{"incrementValueBy", {3, "User Revenue"}}));

    // The first event made three calls. With uploads off and a value of 0, the second adds only
    // its tag, which makes four and leaves that tag as the last call.
    platform::UserDefaults::standardUserDefaults().setBool(false, "inAppAnalyticsEnabled");
    select("uiEvent", {{"impression", "tap"}, {"extraParams", "value:0"}});
    EXPECT_TRUE(calls().back().arguments[2].isNull()); // no customer value; no upload either
    EXPECT_EQ(calls().size(), 4u);
}

TEST_F(VQDLoggerInAppAnalyticsTest, TheSelectionTable) {
    struct Case {
        const char* event;
        Dictionary parameters;
        std::optional<Dictionary> attributes; // none: not tagged
    };
    // Which parameters survive, and whether an empty one does, depends on the event. For pageFlow
    // the empty fromPage goes, as do itemIDType and fromURL, while perfMusicSearch drops an empty
    // pageName but keeps an empty displayTime. With onExitPage nothing is left, yet the event is
    // tagged with an empty dictionary, which differs from the null that startSession passes.
    const Case cases[] = {
        {"pageFlow",
         {{"pageName", "track"}, {"fromPage", ""}, {"toPage", "artist"}, {"itemIDType", "track"}, {"fromURL", "x"}},
         Dictionary{{"pageName", "track"}, {"toPage", "artist"}}},
        {"onEnterPage", {{"pageName", "track"}, {"itemID", "1"}}, Dictionary{{"pageName", "track"}}},
        {"onExitPage", {{"pageName", ""}}, Dictionary{}},
        {"perfMusicSearch", {{"pageName", ""}, {"displayTime", ""}, {"responseTime", "1"}}, Dictionary{{"displayTime", ""}}},
        {"trackPlayed", {{"vqTrackId", "t"}, {"title", ""}}, Dictionary{{"vqTrackId", "t"}, {"title", ""}}},
        {"deeplink",
         {{"deeplinkSource", "mail"}, {"deeplinkURL", ""}},
         Dictionary{{"deeplinkSource", "mail"}, {"deeplinkURL", ""}}},
        {"startSession", {{"action", "startSession"}}, std::nullopt},
        {"lifeCycle", {{"stateType", "active"}}, std::nullopt},
        {"systemError", {{"errorType", "apiConnectionFail"}}, std::nullopt},
    };
    for (const auto& c : cases) {
        // Without this the calls of earlier cases would still be counted, and the exact sizes
        // below would fail from the second tagged event on.
        platform::InAppAnalyticsService::resetForTesting();
        select(c.event, c.parameters);
        auto made = calls();
        // This event has no attributes in the table but is tagged all the same, so it must be
        // handled before the check that takes missing attributes to mean no tag.
        if (std::string(c.event) == "startSession") {
            ASSERT_EQ(made.size(), 2u);
            EXPECT_TRUE(made[0].arguments[1].isNull()); // no attributes
            continue;
        }
        if (!c.attributes) {
            EXPECT_TRUE(made.empty()) << c.event;
            continue;
        }
        ASSERT_EQ(made.size(), 2u) << c.event;
        EXPECT_EQ(made[0].arguments[1], Value(*c.attributes)) << c.event;
    }
}

TEST(VQDLoggerInAppAnalyticsParsing, ExtraParameterText) {
    // Entries part at commas and split at their first colon, so b keeps x:y. The entry c has no
    // colon and is dropped, the later a:2 replaces a:1, and d: gives an empty text.
    EXPECT_EQ(VQDLoggerInAppAnalytics::extraParamsStringToDictionary("a:1,b:x:y,c,a:2,d:"),
              (Dictionary{{"a", "2"}, {"b", "x:y"}, {"d", ""}}));
    EXPECT_TRUE(VQDLoggerInAppAnalytics::extraParamsStringToDictionary("").empty());
}
