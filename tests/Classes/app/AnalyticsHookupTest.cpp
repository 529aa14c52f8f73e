#include "AppShellTestFixture.h"

#include "Classes/app/VQDAnalyticsHookup.h"
#include "Classes/ui/VQViewController.h"
#include "PlayerSDK/VQDPlayerEventLog.h"
#include "support/LoggedEvents.h"

#include "platform/system/InAppAnalyticsService.h"

using AnalyticsHookupTest = AppShellTest;

namespace {
class TrackPage : public VQViewController {
public:
    std::optional<std::string> logPageItemID() const override { return "t9"; }
    std::optional<std::string> logPageItemIDType() const override { return "track"; }
};
} // namespace

TEST_F(AnalyticsHookupTest, PagesRowsAndPlayersReachTheirEventClasses) {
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

    EXPECT_EQ(logged.names(), (std::vector<std::string>{"onEnterPage", "uiEvent2", "uiEvent", "trackPlayed"}));
    auto enter = logged.named("onEnterPage").at(0);
    EXPECT_EQ(enter["itemID"], "t9");
    EXPECT_EQ(enter["itemIDType"], "track");
    auto tap = logged.named("uiEvent").at(0);
    EXPECT_EQ(tap["impression"], "tap");
    EXPECT_EQ(tap["destination"], "artist");
    EXPECT_EQ(tap["positionOnPage"], "0");
    EXPECT_EQ(logged.named("uiEvent2").at(0)["impression"], "display");
    EXPECT_EQ(logged.named("trackPlayed").at(0).group, "Common_Components_PlatformEvent");
    EXPECT_EQ(platform::InAppAnalyticsService::shared()->calls("incrementValueBy").size(), 1u);
    EXPECT_EQ(platform::InAppAnalyticsService::shared()->calls("tagScreen").size(), 1u);
}
