/*
 * Checks the thin layer in front of the in-app analytics service: it passes calls on, keeps local
 * copies of counters in the user defaults while console logging is switched on, and redacts
 * secrets in tagged attributes before they leave.
 */
#include "Classes/analytics/VQInAppAnalytics.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/InAppAnalyticsService.h"

#include <gtest/gtest.h>

using Call = platform::InAppAnalyticsService::Call;

TEST(VQInAppAnalyticsTest, DeveloperCountersOnlyWhileConsoleLoggingIsOn) {
    platform::TestEnvironment env;
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    VQInAppAnalytics::incrementValueBy(1, "Shared to Twitter");
    EXPECT_TRUE(defaults.objectForKey("VQInAppAnalytics-Shared to Twitter").isNull());

    // The switch is installed only after the first increment, so that call shows the behaviour
    // with logging off.
    VQInAppAnalytics::setConsoleLoggingSwitch([] { return true; });
    const std::string attribute = "Number of Screenshots Taken";
    VQInAppAnalytics::incrementValueBy(1, attribute);
    VQInAppAnalytics::incrementValueBy(1, attribute);
    VQInAppAnalytics::decrementValueBy(1, attribute);
    VQInAppAnalytics::setValueForProfileAttribute("Yes", "Location Enabled");
    VQInAppAnalytics::setValueForCustomDimension("Preview", 2);
    // Two increments and one decrement of 1 leave 1. Only counters are mirrored under the prefixed
    // key; the profile attribute set above leaves nothing in the defaults.
    EXPECT_EQ(defaults.integerForKey("VQInAppAnalytics-" + attribute), 1);
    EXPECT_TRUE(defaults.objectForKey("VQInAppAnalytics-Location Enabled").isNull());

    auto calls = platform::InAppAnalyticsService::shared()->calls();
    ASSERT_EQ(calls.size(), 6u); // every call still reaches the service
    EXPECT_EQ(calls[0], (Call{"incrementValueBy", {1, "Shared to Twitter"}}));
    EXPECT_EQ(calls[3], (Call{"decrementValueBy", {1, attribute}}));
    EXPECT_EQ(calls[5], (Call{"setValueForCustomDimension", {"Preview", 2}}));
}

TEST(VQInAppAnalyticsTest, TaggedAttributesLoseTheirSecrets) {
    platform::TestEnvironment env;
    // The address carries both kinds of secret: the user information disappears and the code value
    // is replaced, while x=1 stays.
    VQInAppAnalytics::tagEvent("pageFlow", platform::Dictionary{{"toURL", "https://u:p@example.com/cb?code=abc&x=1"}});
    auto tagged = platform::InAppAnalyticsService::shared()->calls("tagEvent").at(0);
    EXPECT_EQ(tagged.arguments.at(1)["toURL"].string(), "https://example.com/cb?code=redacted&x=1");
}
