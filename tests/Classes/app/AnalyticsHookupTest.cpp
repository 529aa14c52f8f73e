/*
 * Checks that the hookup made at launch carries what pages, rows, the player and the error
 * reporter announce through to the right log events. Each test first starts the logger session,
 * then puts a collector in the logger's place, and reads the collected events by name. Pages
 * suppress repeated displays but not repeated taps, so several calls are made twice on purpose.
 * Counters and screen tags bypass the collector and are looked up at the in-app analytics service
 * instead.
 */
#include "AppShellTestFixture.h"

#include "Classes/account/VQAccountControllerError.h"
#include "Classes/account/VQAccountServiceError.h"
#include "Classes/app/VQDAnalyticsHookup.h"
#include "Classes/cards/VQAdTrackingManager.h"
#include "Classes/net/VQDAPIErrorReporter.h"
#include "Classes/ui/VQViewController.h"
#include "PlayerSDK/VQDPlayerEventLog.h"
#include "support/LoggedEvents.h"

#include "platform/system/InAppAnalyticsService.h"

using AnalyticsHookupTest = AppShellTest;

namespace {
// A page with a fixed item, so that the item fields of the logged events can be compared with
// known values.
class TrackPage : public VQViewController {
public:
    std::optional<std::string> logPageItemID() const override { return "t9"; }
    std::optional<std::string> logPageItemIDType() const override { return "track"; }
};
} // namespace

TEST_F(AnalyticsHookupTest, PagesRowsAndPlayersReachTheirEventClasses) {
    // The session has to start before the collector is made, since the collector takes over from
    // the logger that is in place at that point.
    VQDAnalyticsHookup::startLoggerSession([] { return false; });
    testsupport::LoggedEvents logged; // stands in for the logger from here on
    auto page = std::make_shared<TrackPage>();
    page->setPageName(std::string("track"));
    page->viewDidAppear(false);
    page->viewDidAppear(false); // the same page again: ignored
    page->logInternalRowItemDisplayWithType("trackRow");
    page->logInternalRowItemDisplayWithType("trackRow"); // once per page
    page->logInternalRowItemTapWithType("trackRow", std::string("artist"));
    VQDPlayerEventLog::logTrackPlayed({"t9", "s1", "Song", "0", "spotify", "track", "track", ""});
    VQDPlayerEventLog::incrementValueBy(1, "Tracks Played");

    // Eight calls leave four events: the second appearance and the second row display are
    // swallowed, and the counter goes to the service. A row's display is logged as uiEvent2 but
    // its tap as uiEvent.
    EXPECT_EQ(logged.names(), (std::vector<std::string>{"onEnterPage", "uiEvent2", "uiEvent", "trackPlayed"}));
    auto enter = logged.named("onEnterPage").at(0);
    EXPECT_EQ(enter["itemID"], "t9");
    EXPECT_EQ(enter["itemIDType"], "track");
    auto tap = logged.named("uiEvent").at(0);
    EXPECT_EQ(tap["impression"], "tap");
    EXPECT_EQ(tap["destination"], "artist");
    // The tap was given no position, and 0 stands for that; real positions count from 1.
    EXPECT_EQ(tap["positionOnPage"], "0");
    EXPECT_EQ(logged.named("uiEvent2").at(0)["impression"], "display");
    EXPECT_EQ(logged.named("trackPlayed").at(0).group, "Common_Components_PlatformEvent");
    EXPECT_EQ(platform::InAppAnalyticsService::shared()->calls("incrementValueBy").size(), 1u);
    // The repeated appearance is held back here too, so the screen is tagged once.
    EXPECT_EQ(platform::InAppAnalyticsService::shared()->calls("tagScreen").size(), 1u);
}

TEST_F(AnalyticsHookupTest, AnAccountServiceErrorIsLoggedAsTheAccountErrorTheUserReads) {
    VQDAnalyticsHookup::startLoggerSession([] { return false; });
    testsupport::LoggedEvents logged;
    // An account service error is translated to the matching account controller error before its
    // text is logged, so the log shows the wording of the latter. An error from another domain
    // keeps its own description.
    VQDAPIErrorReporter::report(VQAccountServiceError::errorWithCode(VQAccountServiceError::BadEmail), true);
    platform::Error other{"OtherDomain", 5, "The other failure", {}};
    VQDAPIErrorReporter::report(other, false);
    auto errors = logged.named("systemError");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0]["info"],
              VQAccountControllerError::errorWithCode(VQAccountControllerError::BadEmail).localizedDescription());
    // Without this check the comparison above would also pass if both descriptions were empty.
    EXPECT_FALSE(errors[0]["info"].empty());
    EXPECT_EQ(errors[1]["info"], other.localizedDescription());
    EXPECT_EQ(errors[1]["displayedToUser"], "notDisplayed");
}

TEST_F(AnalyticsHookupTest, ExternalRowsLogTheirDisplayOncePerPositionAndAddressAndEveryTap) {
    VQDAnalyticsHookup::startLoggerSession([] { return false; });
    testsupport::LoggedEvents logged;
    auto page = std::make_shared<TrackPage>();
    page->setPageName(std::string("track"));
    // The fields are filled by position: the address comes first, and the last four are campaign
    // name, campaign ID, ad ID and ad position, as the expectations below read them back.
    VQUExternalRowLink ad{std::string("https://shop.example.com/x"),
                          nullptr,
                          std::string("spring"),
                          std::string("c7"),
                          std::string("a3"),
                          std::string("2")};
    VQUExternalRowLink bare;
    page->logExternalRowItemDisplay(ad, "premiumRow", 0, 2);
    page->logExternalRowItemDisplay(ad, "premiumRow", 0, 2); // the same position and address: once
    page->logExternalRowItemDisplay(ad, "premiumRow", 1, 2); // another section
    page->logExternalRowItemDisplay(bare, "image", -1, -1);  // no address, not in a table
    // A row without an address is also logged once per position, so this repeat adds nothing.
    page->logExternalRowItemDisplay(bare, "image", -1, -1);
    page->logExternalRowItemTap(ad, "card", 0, 2);
    page->logExternalRowItemTap(ad, "card", 0, 2); // every tap

    auto events = logged.named("uiEvent");
    // Seven calls give five events: displays at section 0, at section 1 and outside a table, then
    // both taps.
    ASSERT_EQ(events.size(), 5u);
    const auto& display = events[0];
    EXPECT_EQ(display["pageName"], "track");
    EXPECT_EQ(display["impression"], "display");
    EXPECT_EQ(display["itemID"], "t9");
    // Section and row come in counted from 0 and are logged counted from 1, so section 0 and row 2
    // become 1 and 3. The -1 of a row outside a table turns into 0 by the same step.
    EXPECT_EQ(display["positionOnPage"], "1");
    EXPECT_EQ(display["positionInCard"], "3");
    EXPECT_EQ(display["destination"], "https://shop.example.com/x");
    EXPECT_EQ(display["campaignName"], "spring");
    EXPECT_EQ(display["campaignID"], "c7");
    EXPECT_EQ(display["adID"], "a3");
    EXPECT_EQ(display["adPosition"], "2");
    EXPECT_EQ(display["cardName"], ""); // external rows name no card
    EXPECT_EQ(events[1]["positionOnPage"], "2");
    EXPECT_EQ(events[2]["positionOnPage"], "0");
    EXPECT_EQ(events[2]["positionInCard"], "0");
    EXPECT_EQ(events[3]["impression"], "tap");
    EXPECT_EQ(events[4]["impression"], "tap");
    // The launch gives every page the ad tracker that fires the pixels.
    EXPECT_NE(dynamic_cast<VQAdTrackingManager*>(&page->adTrackingManager()), nullptr);
}
