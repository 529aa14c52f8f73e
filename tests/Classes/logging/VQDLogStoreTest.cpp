/*
 * Logs events through the LOG_ functions, a VQDLogger or the log center, and compares what the
 * store holds afterwards with what was handed in. Where a test begins with newSession(), the first
 * stored event is that session's startSession, so the test's own events are read from index 1 on.
 * Completions arrive while env runs the queues, so a test waits for them with env.runUntil before
 * it looks at results. The tests declared with plain TEST do without the fixture and bring a
 * TestEnvironment of their own.
 */
#include "LogStoreFixture.h"

#include "Classes/analytics/LOG_Common_Components_PlatformEvent_TrackPlayed.h"
#include "Classes/analytics/LOG_GAEvent_LifeCycle.h"
#include "Classes/analytics/LOG_GAEvent_UiEvent.h"

#include "Classes/Model/VQDCoreDataStack.h"
#include "Classes/logging/VQDParameter.h"
#include "Classes/net/VQLApplicationNotifications.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/system/InAppAnalyticsService.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

using logtest::LogStoreTest;
using Names = std::vector<std::string>;

// Two identical taps are logged, but only the first of them brings a pageFirstInteraction with it,
// stored just before the tap that caused it. The session's own startSession is event 0, so the
// taps themselves end up as events 2 and 3.
TEST_F(LogStoreTest, AFreshStoresFirstSessionAndTheFirstTapOfAnInstallation) {
    newSession();
    auto first = sessions();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].id, 0);
    EXPECT_FALSE(first[0].token);
    EXPECT_TRUE(first[0].current);

    LOG_GAEvent_UiEvent::logPageName("home_page", "navHome", "tap");
    LOG_GAEvent_UiEvent::logPageName("home_page", "navHome", "tap");
    EXPECT_EQ(eventNames(), (Names{"startSession", "pageFirstInteraction", "uiEvent", "uiEvent"}));
    auto stored = events();
    // The extra event takes its action and impression from the tap: the element "navHome" becomes
    // the action.
    EXPECT_EQ(stored[1].params["action"], "navHome");
    EXPECT_EQ(stored[1].params["impression"], "tap");
    // The call gave three values, yet 16 rows are stored: parameters that were not given get a row
    // too, with an empty text.
    EXPECT_EQ(stored[2].params.size(), 16u);
    EXPECT_EQ(stored[3].seq, 3);
    EXPECT_EQ(stored[2].level, "info");
}

// Follows one event with gaps to both of its destinations, the store and the in-app analytics,
// which treat missing values differently. The track event is there for contrast, as it has no
// cardName parameter at all.
TEST_F(LogStoreTest, ParametersAreStoredAsTextsWithEmptyItemTypeAndCardNameNamed) {
    newSession();
    LOG_GAEvent_UiEvent::logPageName("track", "card", "display", "", "t1", "", {}, {}, {}, 3, {},
                                     "https://shop.example/?token=abc");
    LOG_Common_Components_PlatformEvent_TrackPlayed::logVqTrackId("t1");
    auto stored = events();
    // A "display" is not a first interaction, so there are just startSession and the two events
    // logged here.
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[1].params["itemIDType"], "none");
    EXPECT_EQ(stored[1].params["cardName"], "unknown");
    EXPECT_EQ(stored[1].params["itemID"], "t1");
    // The store holds texts only, so the number 3 comes back as "3"; the analytics call below
    // still carries it as a number.
    EXPECT_EQ(stored[1].params["positionOnPage"], "3");
    EXPECT_EQ(stored[1].params["positionInCard"], "");
    // Only the token's value is replaced; the rest of the address is kept as it was given.
    EXPECT_EQ(stored[1].params["destination"], "https://shop.example/?token=redacted");
    EXPECT_FALSE(stored[2].params.contains("cardName")); // missing stays missing

    // The in-app analytics read the same event: the item type named, the empty card name left
    // out, the secret gone.
    auto tagged = platform::InAppAnalyticsService::shared()->calls("tagEvent");
    // Other events may have been tagged as well, so the call is looked up by its event name, the
    // first argument. The assertion after it must come before the dereference, since a failed
    // search gives end().
    auto ui = std::find_if(tagged.begin(), tagged.end(), [](const auto& call) { return call.arguments.at(0) == "uiEvent"; });
    ASSERT_NE(ui, tagged.end());
    // The dictionary is compared whole, so one key too many fails as well. Parameters without a
    // value, such as positionInCard, must be absent here, although the store keeps a row with an
    // empty text for them.
    EXPECT_EQ(ui->arguments.at(1),
              platform::Value(platform::Dictionary{{"pageName", "track"},
                                                   {"uiElement", "card"},
                                                   {"impression", "display"},
                                                   {"itemIDType", "none"},
                                                   {"itemID", "t1"},
                                                   {"positionOnPage", 3},
                                                   {"destination", "https://shop.example/?token=redacted"}}));
}

// Events handed in together are stored as one batch: each keeps its own number, in order, and the
// session counts every one, in that batch and the next.
TEST_F(LogStoreTest, ABurstOfEventsIsNumberedAndCountedInOrder) {
    newSession();
    ASSERT_EQ(events().size(), 1u); // saved: the session has its row, and events go in as rows
    constexpr int kBurst = 200;
    // The loop index travels as the itemID, so that each stored row can be matched with the call
    // that made it.
    for (int i = 0; i < kBurst; ++i) LOG_GAEvent_UiEvent::logPageName("home_page", "card", "display", {}, std::to_string(i));
    LOG_GAEvent_UiEvent::logPageName("home_page", "card", "display", {}, "after");
    auto stored = events();
    // 200 burst events, the startSession before them and the "after" event behind them make 202.
    ASSERT_EQ(stored.size(), kBurst + 2u);
    for (int i = 0; i <= kBurst + 1; ++i) {
        EXPECT_EQ(stored[i].seq, i);
        if (i > 0) {
            // Numbers are one ahead of the loop index, because startSession took 0: number 1 holds
            // item "0", number 200 holds "199", and number 201 is "after".
            EXPECT_EQ(stored[i].params["itemID"], i <= kBurst ? std::to_string(i - 1) : "after");
        }
    }
    auto current = sessions().back();
    EXPECT_TRUE(current.current);
    // The count includes startSession, so it is one more than the last number given out: 202
    // events, numbered 0 to 201.
    EXPECT_EQ(current.eventCount, kBurst + 2);
    // By now the earlier events have been stored and read. One more must carry on from there, with
    // number 202 and a count of 203, and not start over or reuse a number.
    LOG_GAEvent_UiEvent::logPageName("home_page", "card", "display", {}, "last");
    EXPECT_EQ(events().back().seq, kBurst + 2);
    EXPECT_EQ(sessions().back().eventCount, kBurst + 3);
}

// Events of different kinds waiting for one save keep their own keys, in their own rows; an
// empty text stays a text, not a missing value; a text longer than the waiting rows' blocks is
// kept whole.
TEST_F(LogStoreTest, EventsOfDifferentKindsInOneBurstKeepTheirKeysAndTextsExactly) {
    newSession();
    ASSERT_EQ(events().size(), 1u); // saved: the events go in as rows
    const std::string longText(70 * 1024, 'x');
    LOG_GAEvent_UiEvent::logPageName("home_page", "card", "display", {}, "a");
    LOG_Common_Components_PlatformEvent_TrackPlayed::logVqTrackId("t1", {}, "Song");
    // The long text goes in last, behind rows of two kinds, and is checked together with its
    // neighbours' values: a text cut short or put in the wrong row would show.
    LOG_GAEvent_UiEvent::logPageName("track", longText, "display", {}, "b");
    auto stored = events();
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_EQ(stored[1].params.size(), 16u);
    EXPECT_EQ(stored[1].params["itemID"], "a");
    // Comparing the whole map shows two things at once: none of the uiEvent keys logged around
    // this event got into it, and each parameter not given is there as an empty text.
    EXPECT_EQ(stored[2].params, (std::map<std::string, std::string>{{"vqTrackId", "t1"},
                                                                    {"streamingServiceId", ""},
                                                                    {"title", "Song"},
                                                                    {"queueIndex", ""},
                                                                    {"streamingService", ""},
                                                                    {"screenName", ""},
                                                                    {"pageName", ""},
                                                                    {"playlistName", ""}}));
    EXPECT_EQ(stored[3].params.size(), 16u);
    EXPECT_EQ(stored[3].params["pageName"], "track");
    EXPECT_EQ(stored[3].params["uiElement"], longText);
    EXPECT_EQ(stored[3].params["itemID"], "b");
    // Reads the parameter rows themselves, since a map of texts could not tell an empty text from
    // a null value.
    onStore([&](platform::ManagedObjectContext& context) {
        auto parameters = context.executeFetchRequest(platform::FetchRequest(VQDParameter::kEntityName));
        ASSERT_TRUE(parameters);
        // The two uiEvents have 16 rows each and the track event 8, which makes 40; startSession
        // adds its own, counted from the event read above.
        EXPECT_EQ(parameters->size(), 16u * 2 + 8 + stored[0].params.size());
        for (const auto& parameter : *parameters) {
            EXPECT_TRUE(parameter->valueForKey("parameterKey").isString());
            EXPECT_TRUE(parameter->valueForKey("parameterValue").isString());
        }
    });
}

// Runs one event through different level settings of the current session. The GAEvent event counts
// as "info": it is stored when its group's levels or the default levels hold that level, when no
// levels are set, or when filters are bypassed. An event of a group the schema does not describe
// is stored even though the default levels here hold only "warning".
TEST_F(LogStoreTest, LevelFilter) {
    struct Case {
        const char* what;
        // An empty optional means the session has no such setting, which is different from a
        // setting that leaves the level out.
        std::optional<VQDSession::GroupLevels> groups;
        std::optional<VQDSession::LevelSet> defaults;
        bool bypass;
        const char* group; // of the logged event
        bool stored;
    };
    const Case cases[] = {
        {"the group's levels hold the level", VQDSession::GroupLevels{{"GAEvent", {"info"}}}, VQDSession::LevelSet{"error"},
         false, "GAEvent", true},
        {"the default levels hold it", VQDSession::GroupLevels{{"search", {"debug"}}}, VQDSession::LevelSet{"info"}, false,
         "GAEvent", true},
        {"neither holds it", VQDSession::GroupLevels{{"GAEvent", {"error"}}}, VQDSession::LevelSet{"warning"}, false, "GAEvent",
         false},
        {"filters bypassed", VQDSession::GroupLevels{{"GAEvent", {"error"}}}, VQDSession::LevelSet{"warning"}, true, "GAEvent",
         true},
        {"a group the schema does not describe", VQDSession::GroupLevels{{"GAEvent", {"error"}}}, VQDSession::LevelSet{"warning"},
         false, "Common_Components_PlatformEvent", true},
        {"no levels at all", std::nullopt, std::nullopt, false, "GAEvent", true},
    };
    for (const auto& c : cases) {
        // A new session for each case makes startSession the latest event again, which the check
        // below relies on. The levels are set after it because they belong to the session that is
        // current.
        newSession();
        setCurrentSession(c.groups, c.defaults, std::nullopt);
        center->setBypassFilters(c.bypass);
        if (std::string(c.group) == "GAEvent")
            LOG_GAEvent_LifeCycle::logStateType("active");
        else
            LOG_Common_Components_PlatformEvent_TrackPlayed::logVqTrackId("t");
        auto last = events().back();
        // If the event was filtered out, the last one stored is still the startSession of this
        // case's session; any other name means that the event got through.
        EXPECT_EQ(last.name != "startSession", c.stored) << c.what;
        // The bypass is set on the center, not on the session, so it is put back before the next
        // case begins.
        center->setBypassFilters(false);
    }
}

// Session events pass while the others are held back. The lifeCycle event is logged while session
// 0 is current, yet it belongs to session 1, because it is released only after that session has
// begun.
TEST_F(LogStoreTest, HeldEventsLandAtReplayAfterTheNewSessionStarts) {
    newSession();
    env.advance(5);
    VQDLogger::beginQueueingEventsExceptSession();
    LOG_GAEvent_LifeCycle::logStateType("foreground");
    env.advance(7);
    bool done = false;
    // Releasing the held events inside the completion is what gives them to the new session: by
    // then session 0 has ended and session 1 has its startSession.
    center->beginNewSessionCompletion([&] {
        VQDLogger::endQueueingEventsExceptSession();
        done = true;
    });
    ASSERT_TRUE(env.runUntil([&] { return done; }));
    auto stored = events();
    Names names;
    // Session and name are joined into one text, so that a single comparison checks both the order
    // and the owner of each event.
    for (const auto& e : stored) names.push_back(std::to_string(e.session) + ":" + e.name);
    EXPECT_EQ(names, (Names{"0:startSession", "0:endSession", "1:startSession", "1:lifeCycle"}));
    EXPECT_EQ(stored[3].date, platform::Date::now()); // dated at the replay
    EXPECT_EQ(stored[3].seq, 1);                      // sequence numbers restart per session
}

// As at launch: the store is opened on its own queue, and the session begun and the events
// logged before it has opened are all stored once it has.
TEST_F(LogStoreTest, ASessionAndEventsHandedInWhileTheStoreOpensAreAllStored) {
    // The fixture's center is closed and the shared one taken again, so that setEnabled below has
    // a store to open. The requests after it are made without waiting for that.
    closeCenter();
    center = VQDLogCenter::sharedVQDLogCenter();
    bool enabled = false, begun = false;
    center->setEnabled(true, [&] { enabled = true; });
    // Holding starts before the session is asked for, so the launch event cannot get ahead of its
    // startSession.
    VQDLogger::beginQueueingEventsExceptSession();
    center->beginNewSessionCompletion([&] {
        VQDLogger::endQueueingEventsExceptSession();
        begun = true;
    });
    LOG_GAEvent_LifeCycle::logStateType("launch");
    // The opening and the session report separately, so both flags are awaited.
    ASSERT_TRUE(env.runUntil([&] { return enabled && begun; }));
    settle();
    EXPECT_EQ(eventNames(), (Names{"startSession", "lifeCycle"}));
}

// The events in the store's file as another process would find them now, over a connection of
// its own.
int eventsOnDisk() {
    VQDCoreDataStack reader(VQDLog::kModelName, {NSSQLiteStoreType}, {VQDLog::kStoreFileName},
                            VQDCoreDataStack::kPrivateQueueConcurrencyType);
    // -1 stands for a store that could not be opened or read, which keeps it apart from a store
    // that opened and holds no events, 0.
    if (!reader.setUpModelWithBaseURL(platform::FileLocations::libraryDirectory())) return -1;
    int count = -1;
    auto context = reader.modelMOC();
    // A private-queue context may be used only on its own queue. The blocking form is needed
    // because the block writes to the local count, which is returned right after.
    context->performAndWait([&] {
        auto found = context->executeFetchRequest(platform::FetchRequest(VQDEvent::kEntityName));
        if (found) count = static_cast<int>(found->size());
    });
    return count;
}

TEST_F(LogStoreTest, EveryEventHandedInIsOnDiskWhenTheApplicationSaysItWillTerminate) {
    newSession();
    LOG_GAEvent_LifeCycle::logStateType("background");
    // Nothing of the queues is run before the file is read: the process would end here.
    platform::NotificationCenter::defaultCenter().post(kVQLApplicationWillTerminateNotification, nullptr);
    // The file is counted before events() is called, so that nothing done by that reading can help
    // events onto the disk.
    const int onDisk = eventsOnDisk();
    EXPECT_EQ(onDisk, static_cast<int>(events().size()));
    // Without this, an empty file and an empty store would agree and the test would pass with
    // nothing written.
    EXPECT_GT(onDisk, 0);
}

TEST_F(LogStoreTest, EndingAnEmptySessionStampsItsEndAsBeginning) {
    // A session whose only event is its end: begun and ended at the same moment.
    bool done = false;
    // The session is put together by hand because newSession() would log a startSession, and the
    // session has to be empty when it ends. It is linked from both sides: to its log, and as the
    // log's current session.
    center->logStore()->performCoreDataOperation([](platform::ManagedObjectContext& context) {
        auto log = VQDLog::singletonLogInMoc(context);
        auto session = std::static_pointer_cast<VQDSession>(context.insertNewObjectForEntityForName(VQDSession::kEntityName));
        session->setSessionLog(log);
        log->setLogCurrentSession(session);
        log->setLogSessionIndexValue(1);
    });
    // The clock moves on by 100 seconds after the session was made, so a beginTime equal to the
    // present can only have been taken at the end.
    env.advance(100);
    center->endExistingSessionCompletion([&] { done = true; });
    ASSERT_TRUE(env.runUntil([&] { return done; }));
    auto stored = events();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].name, "endSession");
    EXPECT_EQ(stored[0].params["sid"], "0");
    // The time is expected as whole milliseconds since 1970, with the fraction cut off and not
    // rounded.
    auto millis = static_cast<long long>(platform::Date::now().timeIntervalSince1970() * 1000);
    EXPECT_EQ(stored[0].params["beginTime"], std::to_string(millis));
    EXPECT_FALSE(sessions()[0].current);
}

// With the store disabled no session can be stored, but whoever waits for a completion must still
// get it. Both ways in are tried, through the center and directly on the store.
TEST_F(LogStoreTest, DisabledStoreCompletesSessionRequests) {
    bool off = false;
    center->setEnabled(false, [&] { off = true; });
    ASSERT_TRUE(env.runUntil([&] { return off; }));
    int completed = 0;
    center->beginNewSessionCompletion([&] { ++completed; });
    center->logStore()->createNewSessionCompletion([&] { ++completed; });
    ASSERT_TRUE(env.runUntil([&] { return completed == 2; }));
}

TEST(VQDEventTest, LoggingStrings) {
    platform::TestEnvironment env;
    struct Case {
        platform::Value value;
        const char* text;
    };
    platform::Date date = platform::Date::fromTimeIntervalSince1970(1'700'000'000);
    // Numbers, dates and texts are written plainly, a null value as "<null>", and data as Base64,
    // so the three bytes h, i, ! give "aGkh". An array writes its items by the same rules, nested
    // arrays included, with commas but no spaces or quotes: {{1}, "a"} gives "[[1],a]". A
    // dictionary gives an empty text.
    const Case cases[] = {
        {"text", "text"},
        {42, "42"},
        {0.5, "0.5"},
        {platform::Value(), "<null>"},
        {platform::Data{'h', 'i', '!'}, "aGkh"},
        {date, "2023-11-14T22:13:20Z"},
        {platform::Array{date, 7}, "[2023-11-14T22:13:20Z,7]"},
        {platform::Array{platform::Array{1}, "a"}, "[[1],a]"},
        {platform::Dictionary{{"k", "v"}}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(VQDEvent::loggingStringForObject(c.value), c.text) << c.text;
}

// Puts a database of a foreign model where the log store expects its own, then enables the log
// store. The old file must survive under another name, and a working store must stand in its
// place.
TEST(VQDLogStoreSetAsideTest, AnIncompatibleStoreIsMovedAsideNotDeleted) {
    platform::TestEnvironment env;
    auto library = platform::FileLocations::libraryDirectory();
    std::filesystem::create_directories(library);
    auto stores = VQDCoreDataStack::modelStoreURLsForFileName(VQDLog::kStoreFileName, NSSQLiteStoreType, library);
    ASSERT_FALSE(stores.empty());
    {
        // A store written by another model: a database the log model cannot open.
        platform::ManagedObjectModel::registerModel("logtest-other", [] {
            return std::make_shared<platform::ManagedObjectModel>(
                std::vector<std::shared_ptr<const platform::EntityDescription>>{std::make_shared<platform::EntityDescription>(
                    "OtherEntity", std::vector<platform::AttributeDescription>{{"other", platform::AttributeType::String}})});
        });
        // Uses the log's own file name and directory, so the foreign database lands exactly where
        // the log store will look.
        auto stack = std::make_shared<VQDCoreDataStack>("logtest-other", std::vector<std::string>{NSSQLiteStoreType},
                                                        std::vector<std::string>{VQDLog::kStoreFileName},
                                                        VQDCoreDataStack::kMainQueueConcurrencyType);
        ASSERT_TRUE(stack->setUpModelWithBaseURL(library));
        // The stack lets go of the file before the log store comes to open and move it.
        stack->setDownModel();
    }
    auto store = std::make_shared<VQDLogStore>();
    bool done = false;
    store->setEnabled(true, [&] { done = true; });
    ASSERT_TRUE(env.runUntil([&] { return done; }));
    auto aside = stores.front();
    // += adds to the end of the file name as it stands; /= would have made it a file inside a
    // directory of that name.
    aside += VQDLogStore::kSetAsideExtension;
    EXPECT_TRUE(std::filesystem::exists(aside));
    // Moving the old file is not enough: the log store must also be set up and usable in the same
    // call to setEnabled.
    ASSERT_TRUE(store->logStack() && store->logStack()->isModelSetUp());
    ASSERT_TRUE(env.drain());
}

// The logger is set up once and then logs an event for each post, without further calls. Three
// posts are made, but the last comes after the names were removed, so startSession and two events
// are stored.
TEST_F(LogStoreTest, AStandingLoggerLogsOnEveryPostOfItsNotifications) {
    newSession();
    auto logger = VQDLogger::loggerWithEvent("buy", "GAEvent");
    logger->addParameters({{"action", "buy"}, {"impression", "tap"}, {"pageName", "track"}});
    logger->addParameterNotificationName(std::string("buyTapped"));
    logger->addParameterNotificationName(std::string("buyTapped"));
    // Two additions and one removal leave a count of one. The double addition does not double the
    // events either: each post below is logged once.
    logger->removeParameterNotificationName(std::string("buyTapped")); // counted: still subscribed
    // This local name hides the fixture's log center for the rest of the test.
    auto& center = platform::NotificationCenter::defaultCenter();
    // What the post carries is added to the logger's fixed parameters for this event, and it goes
    // through the same removal of secrets.
    center.post("buyTapped", nullptr, {{"store", "https://shop.example/?token=abc"}});
    // The gap of 2 seconds must show up between the stored dates, so each event is dated at its
    // own post.
    env.advance(2);
    center.post("buyTapped");
    logger->removeAllParameterNotifications();
    center.post("buyTapped");
    auto stored = events();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[1].name, "buy");
    EXPECT_EQ(stored[1].params["store"], "https://shop.example/?token=redacted"); // no secret is stored
    EXPECT_EQ(stored[2].date.timeIntervalSince(stored[1].date), 2);
    EXPECT_TRUE(logger->parameterNotificationNames().empty());
}
