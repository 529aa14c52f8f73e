/*
 * Feeds session documents to PRVAppSession through a local HTTP service and checks what ends up in
 * the session and in the user defaults. A test writes a document into the service's resource
 * folder, has the shared session fetch it and reads the values back. Later documents build on what
 * earlier ones left, so the order of the fetches within a test matters. The last two tests go by
 * way of the launched application, and by the address of the update check alone.
 */
#include "AppShellTestFixture.h"
#include "support/RunUntilAdvancing.h"

#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/VQFAdTracking.h"
#include "Classes/analytics/LifeTimeValueManager.h"
#include "Classes/app/PRVAppSession.h"
#include "Classes/app/PRVRegisteredDefaults.h"
#include "Classes/net/PeravoGrabber.h"
#include "Classes/net/VQDAppServerClient.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/system/InAppAnalyticsService.h"
#include "tools/service/VarnelloService.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using platform::Value;

namespace {

// Wraps the elements of a test in the root and the container that the session expects, so that
// each test writes just the part it is about.
std::string sessionDocument(const std::string& inner) {
    return "<corvane><update_information>" + inner + "</update_information></corvane>";
}

} // namespace

// The session against the local service, whose session document each test writes.
class PRVAppSessionTest : public AppShellTest {
protected:
    PRVAppSessionTest() {
        fs::create_directories(resources_);
        service::ServiceConfig config;
        config.resources = resources_;
        service_ = std::make_unique<service::VarnelloService>(config);
        auto port = service_->start(0);
        EXPECT_TRUE(port);
        // Replaces the refusing port that the base constructor stored. The fallback port 0 keeps
        // the constructor going when the service did not start, since the failed expectation above
        // has already been recorded.
        defaults().setObject(Value("http://127.0.0.1:" + std::to_string(port.valueOr(0))), PRVAppSession::kAPIBaseURLKey);
        // Registered values are what a key reads as while nothing has been stored for it. The
        // tests that expect an empty or absent attribute to leave a value alone depend on them.
        PRVRegisteredDefaults::registerDefaults(defaults());
    }

    // Opening the stream truncates the previous document, and the temporary closes at the end of
    // the statement, so the whole text is on disk before a fetch asks for it.
    void serve(const std::string& document) { std::ofstream(resources_ / "session-document.xml") << document; }
    void serveFixture() {
        fs::copy_file(service::ResultFixtures::defaultDirectory() / "session-document.xml", resources_ / "session-document.xml",
                      fs::copy_options::overwrite_existing);
    }

    // Fetches the served document into the shared session; true when it was parsed and announced.
    bool refresh(const std::string& inner) {
        serve(sessionDocument(inner));
        return fetch();
    }
    // A failed fetch reports after a short delay on the test clock, which `failing` moves on.
    bool fetch(bool failing = false) {
        // Created for this one fetch, so announcements of earlier fetches are not counted.
        NotificationRecorder recorder;
        auto session = PRVAppSession::sharedPRVAppSession();
        session->requestNewSession();
        // Waits for the end of the fetch, not for the announcement, because a refused document
        // ends the fetch without one. The failure delay is passed just when a failure is expected,
        // and otherwise the clock is moved by nothing.
        EXPECT_TRUE(testsupport::runUntilAdvancing(
            env_, [&] { return !session->isFetching(); }, failing ? PeravoGrabber::kFailureReportDelay : 0));
        env_.drain();
        // Exactly one announcement counts as success, so a document announced twice would fail as
        // well.
        return recorder.count(kPRVAppSessionRefreshedNotification) == 1;
    }

    // Built from env_ of the base class, which exists by then. It is declared before the service,
    // so the service is destroyed first and does not outlive the path it was configured with.
    fs::path resources_ = env_.dataRoot() / "service";
    std::unique_ptr<service::VarnelloService> service_;
};

TEST_F(PRVAppSessionTest, SyncTuningIsClampedAndEmptyAttributesChangeNothing) {
    // Five values lie outside their limits and are moved to the nearest one: 500 becomes 100, -5
    // becomes 0, 1 becomes 5, 10 becomes 3600 and 700 becomes 600. The empty push size is no
    // number at all and must not be taken as zero.
    ASSERT_TRUE(refresh(R"(<per_user pull_batch_size="500" retry_delay="-5" auto_sync_interval="1"
                                     reset_db_minimum_interval="10" push_batch_size="" rate_limit_interval="700"/>)"));
    EXPECT_EQ(defaults().integerForKey("pull_batch_size"), 100);
    EXPECT_EQ(defaults().doubleForKey("retry_delay"), 0);
    EXPECT_EQ(defaults().doubleForKey("auto_sync_interval"), 5);
    EXPECT_EQ(defaults().doubleForKey("reset_db_minimum_interval"), 3600);
    EXPECT_EQ(defaults().doubleForKey("rate_limit_interval"), 600);
    EXPECT_EQ(defaults().integerForKey("push_batch_size"), 50); // registered value kept
    EXPECT_EQ(defaults().doubleForKey("inter_batch_delay"), 0);

    // Values inside the limits are taken as given; a later document without them keeps them.
    ASSERT_TRUE(refresh(R"(<per_user push_batch_size="7" inter_batch_delay="2.5"/>)"));
    EXPECT_EQ(defaults().integerForKey("push_batch_size"), 7);
    EXPECT_EQ(defaults().doubleForKey("inter_batch_delay"), 2.5);
    // The second document says nothing of the pull size, so the clamped value of the first one is
    // still there.
    EXPECT_EQ(defaults().integerForKey("pull_batch_size"), 100);
}

TEST_F(PRVAppSessionTest, LoggingValuesAreClampedAsWritten) {
    auto session = PRVAppSession::sharedPRVAppSession();
    // Never given: zero, and analytics stay on.
    EXPECT_EQ(session->logMaxBufferTime(), 0);
    EXPECT_EQ(session->logMaxBufferCount(), 0);
    EXPECT_EQ(session->logMaxUpdateCheckInterval(), 0);

    // One document's logging attributes and the values the session must hold afterwards. The
    // analytics switch is read from the defaults, the others from the session.
    struct Case {
        std::string attributes;
        double bufferTime;
        std::int64_t bufferCount;
        double checkInterval;
        double sessionDuration;
        bool analytics;
    };
    // The rows are applied in turn to the same session and cannot be reordered. The first raises
    // each number to its lower limit, as in 3 to 10 and 10 to 300. The second cuts 5000 to 1000
    // and 100000 to 86400, a day in seconds. The third leaves out the buffer time and the check
    // interval, so 60 and 900 remain from the second.
    const Case cases[] = {
        {R"(max_buffer_time="3" max_buffer_count="5" max_update_check_interval="10" session_timeout="1")", 10, 10, 300, 10, true},
        {R"(max_buffer_time="60" max_buffer_count="5000" max_update_check_interval="900" session_timeout="100000" ll_enabled="0")",
         60, 1000, 900, 86400, false},
        {R"(max_buffer_count="50" session_timeout="600" ll_enabled="1")", 60, 50, 900, 600, true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(refresh("<logging " + c.attributes + "/>")) << c.attributes;
        EXPECT_EQ(session->logMaxBufferTime(), c.bufferTime) << c.attributes;
        EXPECT_EQ(session->logMaxBufferCount(), c.bufferCount) << c.attributes;
        EXPECT_EQ(session->logMaxUpdateCheckInterval(), c.checkInterval) << c.attributes;
        EXPECT_EQ(session->sessionDuration(), c.sessionDuration) << c.attributes;
        EXPECT_EQ(defaults().boolForKey("inAppAnalyticsEnabled"), c.analytics) << c.attributes;
    }
}

TEST_F(PRVAppSessionTest, LoggingEndpointAndGroups) {
    ASSERT_TRUE(refresh(R"(<logging server_url="" token="t1">
                             <groups default_levels="error, warning">
                               <group name="search" level="info,debug  trace"/>
                               <group name="" level="info"/>
                               <group name="quiet" level=" , "/>
                             </groups>
                           </logging>)"));
    auto session = PRVAppSession::sharedPRVAppSession();
    // An empty address counts as none, while the token beside it is still taken.
    EXPECT_EQ(session->logServerURLString(), std::nullopt);
    EXPECT_EQ(session->logToken(), "t1");
    // Commas and spaces both separate levels, and repeated ones add no empty level: "info,debug
    // trace" gives three. The group without a name and the one whose level text holds nothing but
    // separators are left out.
    EXPECT_EQ(session->logGroups(), (std::map<std::string, std::set<std::string>>{{"search", {"info", "debug", "trace"}}}));
    EXPECT_EQ(session->defaultLogLevels(), (std::set<std::string>{"error", "warning"}));
}

TEST_F(PRVAppSessionTest, AdZonesAndTheGlobalSwitch) {
    auto session = PRVAppSession::sharedPRVAppSession();
    EXPECT_FALSE(session->showAds());
    // Just one of the three children becomes a zone, as the others have an empty name or a
    // different element name. The zone's own switch is off while the global one is on, which shows
    // that the two are kept apart.
    ASSERT_TRUE(refresh(R"(<zones show_ads="1"><zone name="a" show_ads="0"/><zone name=""/><other/></zones>)"));
    EXPECT_TRUE(session->showAds());
    ASSERT_EQ(session->adZones().size(), 1u);
    EXPECT_FALSE(session->adZones().at("a").showAds());

    // Without "show_ads" the switch stays; the zone table is replaced by the new one.
    ASSERT_TRUE(refresh(R"(<zones><zone name="b" show_ads="1"/></zones>)"));
    EXPECT_TRUE(session->showAds());
    EXPECT_EQ(session->adZones().count("a"), 0u);
    EXPECT_TRUE(session->adZones().at("b").showAds());
    // A document without "zones" leaves both.
    ASSERT_TRUE(refresh(""));
    EXPECT_EQ(session->adZones().size(), 1u);

    // A new run starts with ads off until a document says otherwise.
    PRVAppSession::resetForTesting();
    EXPECT_FALSE(PRVAppSession::sharedPRVAppSession()->showAds());
    EXPECT_TRUE(PRVAppSession::sharedPRVAppSession()->adZones().empty());
}

TEST_F(PRVAppSessionTest, ConsentStreamingAndFooterLinks) {
    // Lives across both documents, so its count of availability changes goes from 1 to 2.
    NotificationRecorder recorder;
    ASSERT_TRUE(refresh(R"(<gdpr consent_required="1"/><applemusic enabled="1" figaro_token="F"/>
                           <footer><facebook_like url="https://social.example.com/v" title="Like"/><contact_us/></footer>)"));
    auto session = PRVAppSession::sharedPRVAppSession();
    EXPECT_TRUE(session->isGDPREnabled());
    EXPECT_TRUE(defaults().boolForKey("AppleMusicEnabled"));
    EXPECT_EQ(defaults().stringForKey("appleMusicFigaroTokenUserDefaultsKey"), "F");
    EXPECT_EQ(defaults().stringForKey("appleMusicCampaignTokenUserDefaultsKey"), "kovbersdantwilq"); // registered
    EXPECT_EQ(recorder.count(kServiceAvailabilityChangedNotification), 1);

    auto archived = defaults().dataForKey("footer_facebook_like_url");
    ASSERT_TRUE(archived);
    // The link is stored as an archive, and decoding names the two classes expected in it.
    auto decoded =
        platform::KeyedUnarchiver::unarchiveObject(*archived, {PeravoExternalLink::kClassName, VQFAdTracking::kClassName});
    ASSERT_TRUE(decoded);
    auto link = std::dynamic_pointer_cast<PeravoExternalLink>(*decoded);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->title(), "Like");

    // Gone "gdpr" turns consent off; gone "applemusic" turns the service off; an empty footer
    // child removes its link.
    defaults().setObject(Value("x"), "footer_contact_us_url");
    ASSERT_TRUE(refresh("<footer><facebook_like/></footer>"));
    EXPECT_FALSE(session->isGDPREnabled());
    EXPECT_FALSE(defaults().boolForKey("AppleMusicEnabled"));
    EXPECT_EQ(recorder.count(kServiceAvailabilityChangedNotification), 2);
    EXPECT_FALSE(defaults().dataForKey("footer_facebook_like_url"));
    EXPECT_EQ(defaults().stringForKey("footer_contact_us_url"), "x");
}

TEST_F(PRVAppSessionTest, StoreButtonSizes) {
    auto session = PRVAppSession::sharedPRVAppSession();
    // The letters are matched without regard to case, and an unknown or absent size gives 2.
    // Because "huge" follows "xl", the test also shows that an unknown size goes back to 2 instead
    // of keeping the 4 set before it.
    const std::pair<std::string, int> cases[] = {
        {R"(size="XS")", 0}, {R"(size="s")", 1}, {R"(size="xl")", 4}, {R"(size="huge")", 2}, {"", 2}};
    for (const auto& [attributes, size] : cases) {
        ASSERT_TRUE(refresh("<store_button " + attributes + "/>"));
        EXPECT_EQ(session->iTunesButtonSizeForTopOfTrackPage(), size) << attributes;
    }
}

TEST_F(PRVAppSessionTest, AFailedOrForeignAnswerChangesNothingAndPostsNothing) {
    auto session = PRVAppSession::sharedPRVAppSession();
    // Well-formed, but under another root element. Like the cut-off document after it, it asks for
    // ads to be shown, so if either were taken in, even in part, the switch checked at the end
    // would be on.
    serve("<other><update_information><zones show_ads=\"1\"/></update_information></other>");
    EXPECT_FALSE(fetch()) << "foreign";
    serve("<corvane><update_information><zones show_ads=\"1\">"); // cut off
    EXPECT_FALSE(fetch()) << "cut";
    fs::remove(resources_ / "session-document.xml"); // the service answers 500
    EXPECT_FALSE(fetch(true)) << "500";
    EXPECT_FALSE(session->showAds());
    // No refresh date is set, so a failed attempt does not pass for a refresh.
    EXPECT_FALSE(session->lastRefeshDate());
}

// Through the application: the launch fetches the shipped document, every return to the
// foreground fetches it again.
TEST_F(PRVAppSessionTest, TheLaunchAndEveryReturnToTheForegroundRefreshTheSession) {
    // The document has to be in place before the launch, which already asks for it. As the
    // service's address is stored by now, launch() keeps it and does not fall back to the refusing
    // port.
    serveFixture();
    PeravoAppServerClient::setCurrent(std::make_shared<VQDAppServerClient>());
    // A fixed time makes the refresh date exact: 1000 for the launch and 2000 for the return to
    // the foreground.
    env_.clock().setNow(platform::Date(1000));
    // Listens from before the launch, because launch() drains the run loop and the announcement
    // may come during that.
    NotificationRecorder recorder;
    platform::ApplicationHost& host = launch();
    auto session = PRVAppSession::sharedPRVAppSession();
    ASSERT_TRUE(env_.runUntil([&] { return recorder.count(kPRVAppSessionRefreshedNotification) == 1; }));
    EXPECT_EQ(session->lastRefeshDate(), platform::Date(1000));

    EXPECT_TRUE(session->showAds());
    EXPECT_FALSE(session->adZones().at("no_results").showAds());
    EXPECT_EQ(session->logServerURLString(), "https://logs.varnello.net/v2/events");
    EXPECT_EQ(session->logMaxBufferCount(), 50);
    EXPECT_EQ(session->sessionDuration(), 600);
    EXPECT_TRUE(session->isGDPREnabled());
    // The service's own help page, at the address the application reached it by.
    EXPECT_EQ(session->helpDocumentURLString(),
              defaults().stringForKey(PRVAppSession::kAPIBaseURLKey).value_or("") + "/web/help.html");
    EXPECT_EQ(session->facebookBasicPermissions(), (std::vector<std::string>{"public_profile", "email"}));
    EXPECT_EQ(session->iTunesButtonSizeForTopOfTrackPage(), 3);
    EXPECT_TRUE(defaults().boolForKey("quillo_enabled_by_server"));
    EXPECT_EQ(defaults().stringForKey("Max Silence After Full Query Seconds"), "0.8");
    EXPECT_EQ(defaults().stringForKey("quillo_listening_screen_title"), "Listening");
    EXPECT_TRUE(defaults().boolForKey("spotify_integration_enabled"));
    EXPECT_TRUE(defaults().boolForKey("youtube_enabled"));
    EXPECT_TRUE(defaults().boolForKey("use_inapp_itunes_browser"));
    EXPECT_EQ(defaults().stringForKey("local_audio_segments"), "30,10;-40,10");
    EXPECT_TRUE(defaults().dataForKey("footer_appstore_rate_url"));
    auto values = LifeTimeValueManager::sharedInstance();
    EXPECT_EQ(values->LTValue(LifeTimeValueManager::LTVType::ad, "dfpsdk", LifeTimeValueManager::LTVAction::d), 3);
    EXPECT_EQ(values->LTValue(LifeTimeValueManager::LTVType::store, "itunes", LifeTimeValueManager::LTVAction::t), 10);

    host.enterBackground();
    // The clock is moved before the return, so the new date proves that a second fetch took place
    // and that the first date was not simply kept.
    env_.clock().setNow(platform::Date(2000));
    host.enterForeground();
    ASSERT_TRUE(env_.runUntil([&] { return recorder.count(kPRVAppSessionRefreshedNotification) == 2; }));
    EXPECT_EQ(session->lastRefeshDate(), platform::Date(2000));
    // A fresh install adds its (unpriced) value once per run, not once per document.
    EXPECT_EQ(platform::InAppAnalyticsService::shared()->calls("incrementValueBy"),
              (std::vector<platform::InAppAnalyticsService::Call>{{"incrementValueBy", {0, "User Revenue"}}}));
    EXPECT_FALSE(defaults().objectForKey(LifeTimeValueManager::kRevenueDefaultsKey).isNull());
}

TEST_F(AppShellTest, TheUpdateCheckNamesItsReasonAndFollowsThePortSetting) {
    // The fixture has stored a loopback address, and while it is there the check would not use the
    // built-in one.
    defaults().removeObjectForKey(PRVAppSession::kAPIBaseURLKey);
    defaults().setObject(Value("80"), "should_use_port");
    defaults().setBool(false, "allow_prebuffering");
    const std::string url = PRVAppSession::checkForUpdateURLString("launch now");
    // rfind with position 0 tests whether the address starts with this text. The text stops before
    // the value of info_length, which is left open.
    EXPECT_EQ(url.rfind("https://api.varnello.net/v2/?method=checkForUpdate&info_length=", 0), 0u) << url;
    // The reason is encoded for the query, so its space becomes a plus sign, and the prebuffering
    // setting of false is sent as 0.
    EXPECT_NE(url.find("&prebuffer=0&status=launch+now"), std::string::npos) << url;
}
