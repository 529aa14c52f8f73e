/*
 * Checks when the log reporter uploads, what its documents contain and what stays in the store
 * afterwards. A test opens a session, gives it a token, logs events and lets their number, their
 * age or a forced run start the upload. It then waits until no run is under way and compares
 * documents(), what the server received, with events() and sessions(), what was kept. Limits and
 * the server address are read when the centre is made, so a test that changes them calls
 * restartCenter before logging.
 */
#include "LogStoreFixture.h"

#include "Classes/Model/NSManagedObjectContext+VQF.h"
#include "Classes/Model/VQDCoreDataStack.h"
#include "Classes/analytics/LOG_GAEvent_LifeCycle.h"
#include "Classes/logging/VQDLogReporter.h"
#include "Classes/logging/VQDParameter.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/ui/LoggingManager.h"

#include "platform/foundation/FileLocations.h"
#include "platform/foundation/JSONSerialization.h"
#include "support/LoopbackServer.h"

#include <sqlite3.h>

#include <mutex>
#include <set>

using logtest::LogStoreTest;

namespace {
// An https address that the reporter accepts. The service override set in SetUp still brings the
// requests to the loopback server.
constexpr const char* kEndpoint = "https://logs.varnello.net/v2/events";

class VQDLogReporterTest : public LogStoreTest {
protected:
    testsupport::LoopbackServer server;
    std::string answer = R"({"result":"ok"})";
    // Guards answer, which the test writes while the server's handler may be reading it.
    std::mutex answerMutex;

    void SetUp() override {
        // A handler instead of a fixed response, so that answer is read anew for each request and
        // a test can change it midway.
        server.handle("/v2/events", [this](const testsupport::LoopbackServer::Request&) {
            std::lock_guard lock(answerMutex);
            return testsupport::LoopbackServer::Response{200, answer, "application/json"};
        });
        ASSERT_TRUE(VQServerHosts::setServiceOverride("127.0.0.1:" + std::to_string(server.port())));
        auto& defaults = platform::UserDefaults::standardUserDefaults();
        defaults.setObject(platform::Value(kEndpoint), "log_url");
        LogStoreTest::SetUp();
    }
    void setAnswer(std::string text) {
        std::lock_guard lock(answerMutex);
        answer = std::move(text);
    }
    // Returns the documents received since the server started, in the order it recorded them. A
    // body that is not JSON is left out, so the size can be smaller than requestCount().
    std::vector<platform::Dictionary> documents() {
        std::vector<platform::Dictionary> found;
        for (const auto& request : server.requests()) {
            auto parsed =
                platform::JSONSerialization::JSONObjectWithData(platform::Data(request.body.begin(), request.body.end()));
            if (parsed) found.push_back(parsed->dictionary());
        }
        return found;
    }
    // Stores count life-cycle events, to which a test adds the "startSession" of its session:
    // after newSession, logEvents(2) makes three.
    void logEvents(int count) {
        for (int i = 0; i < count; ++i) LOG_GAEvent_LifeCycle::logStateType("active");
        settle();
    }
    void force() {
        bool done = false;
        center->logReporter()->forceLogReportingWithCompletion([&] { done = true; });
        ASSERT_TRUE(env.runUntil([&] { return done; }));
        // Lets the store finish what the run queued before the test reads it.
        settle();
    }
};
} // namespace

TEST_F(VQDLogReporterTest, TheCountRuleSendsOnTheEventThatReachesIt) {
    // "startSession" and the 48 events make 49, one short of the limit, so nothing goes out. One
    // more makes 50 and starts the upload without a forced run.
    platform::UserDefaults::standardUserDefaults().setInteger(50, "log_max_buffer_count");
    restartCenter(); // a reporter that reads the count
    newSession();
    setCurrentSession(std::nullopt, std::nullopt, std::string("tok"));
    logEvents(48); // with "startSession": 49 stored
    EXPECT_EQ(server.requestCount(), 0u);
    logEvents(1);
    ASSERT_TRUE(server.waitForRequests(1));
    // The sent events go once the answer is read, after the request reached the server.
    ASSERT_TRUE(env.runUntil([&] { return !center->logReporter()->isReportingUnderway(); }));
    settle();
    auto docs = documents();
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs[0]["events"].count(), 50u);
    EXPECT_EQ(docs[0]["v"], platform::Value(3));
    EXPECT_EQ(docs[0]["token"], platform::Value("tok"));
    EXPECT_TRUE(events().empty() || events().size() < 50u);
}

TEST_F(VQDLogReporterTest, AForcedUploadSendsOneDocumentPerSession) {
    // This is session 0, and the newSession below begins session 1. The forced run has to split
    // their events into two documents, older session first, each with its own token.
    newSession();
    setCurrentSession(std::nullopt, std::nullopt, std::string("first-token"));
    logEvents(2); // startSession and two: 3
    newSession(); // endSession ends the first: 4 events; the second starts with startSession
    setCurrentSession(std::nullopt, std::nullopt, std::string(""));
    logEvents(1);
    force();
    auto docs = documents();
    ASSERT_EQ(docs.size(), 2u);
    EXPECT_EQ(docs[0]["sid"], platform::Value(0));
    EXPECT_EQ(docs[0]["token"], platform::Value("first-token"));
    EXPECT_EQ(docs[0]["events"].count(), 4u);
    EXPECT_EQ(docs[0]["events"][0]["event"], platform::Value("startSession"));
    EXPECT_EQ(docs[0]["events"][3]["event"], platform::Value("endSession"));
    // An event's seq is its index within the session: "startSession" has 0, so the first
    // life-cycle event has 1.
    EXPECT_EQ(docs[0]["events"][1]["seq"], platform::Value(1));
    EXPECT_EQ(docs[0]["events"][1]["params"]["stateType"], platform::Value("active"));
    EXPECT_EQ(docs[1]["sid"], platform::Value(1));
    EXPECT_FALSE(docs[1].contains("token"));     // an empty token is not sent
    EXPECT_FALSE(docs[1].contains("vqAccount")); // nobody signed in
    EXPECT_EQ(docs[1]["mfr"], platform::Value("apple"));
    EXPECT_EQ(docs[1]["events"].count(), 2u);
    auto left = sessions();
    // The finished session is removed once its events are accepted. The current one stays with a
    // count of 0, since later events still need it.
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].id, 1);
    EXPECT_TRUE(left[0].current);
    EXPECT_EQ(left[0].eventCount, 0);
    EXPECT_TRUE(events().empty());
    // Starts at 1 so that a read that never took place cannot pass for an empty table.
    std::size_t parameters = 1;
    onStore([&](platform::ManagedObjectContext& context) {
        parameters = countOfObjectsForEntityName(context, VQDParameter::kEntityName);
    });
    EXPECT_EQ(parameters, 0u); // the accepted events' parameters went with them
}

// A session has no begin date until its first event is stored: it is still the newest, and the
// upload starts from the older sessions rather than from it (which would send nothing).
TEST_F(VQDLogReporterTest, ASessionWithNoEventStoredYetIsNotTheOldest) {
    newSession();
    setCurrentSession(std::nullopt, std::nullopt, std::string("tok"));
    logEvents(2); // startSession and two
    // From here only errors are kept: the next session's startSession is not stored.
    setCurrentSession(VQDSession::GroupLevels{}, VQDSession::LevelSet{"error"}, std::string("tok"));
    newSession(); // endSession ends the first: 4 events
    ASSERT_EQ(sessions().size(), 2u);
    force();
    auto docs = documents();
    // A run that began with the newest session would find no events there and send nothing; one
    // document for session 0 shows that it began with the older one.
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs[0]["sid"], platform::Value(0));
    EXPECT_EQ(docs[0]["events"].count(), 4u);
    auto left = sessions();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].id, 1);
    EXPECT_TRUE(left[0].current);
    EXPECT_TRUE(events().empty());
}

// Each refusal multiplies the back-off by 1.5: 10, 15, 22.5. backOffInterval() is already one step
// ahead of the wait in force: after the first refusal it says 15 while the next try comes after 10
// s, and after the second it says 22.5 while the next comes after 15 s. An accepted upload sets it
// back to 10.
TEST_F(VQDLogReporterTest, ARefusedBatchIsKeptAndTheNextTriesBackOff) {
    platform::UserDefaults::standardUserDefaults().setDouble(10, "log_max_buffer_time");
    restartCenter();
    VQDLogReporter::setAccountEmailSource([] { return std::optional<std::string>("someone@example.com"); });
    setAnswer(R"({"result":"error"})");
    newSession();
    setCurrentSession(std::nullopt, std::nullopt, std::string("tok"));
    logEvents(2);
    auto reporter = center->logReporter();
    // Pins the moment from both sides: one second before the wait is over no request may have gone
    // out, and once it is over one must. The request count is compared with its value at the start
    // because earlier tries stay in the server's record.
    auto attempt = [&](double wait) {
        std::size_t before = server.requestCount();
        env.advance(wait - 1);
        settle();
        EXPECT_EQ(server.requestCount(), before) << "before " << wait << " s";
        env.advance(1);
        // Asks for the check directly, since no new event is logged here that could lead to one.
        reporter->reportIfNeeded();
        // Waiting for the run to end as well makes sure the answer has been read and the back-off
        // updated before the test looks at it.
        EXPECT_TRUE(env.runUntil([&] { return server.requestCount() > before && !reporter->isReportingUnderway(); }))
            << "after " << wait << " s";
        settle();
    };
    attempt(11); // the oldest event is older than 10 s
    EXPECT_EQ(reporter->backOffInterval(), 15);
    attempt(10);
    EXPECT_EQ(reporter->backOffInterval(), 22.5);
    attempt(15);
    // "startSession" and the two logged events.
    EXPECT_EQ(events().size(), 3u); // nothing was deleted
    EXPECT_EQ(documents().back()["vqAccount"], platform::Value("someone@example.com"));

    setAnswer(R"({"result":"ok"})");
    attempt(22.5);
    EXPECT_EQ(reporter->backOffInterval(), 10);
    EXPECT_TRUE(events().empty());
}

TEST_F(VQDLogReporterTest, OnlyHTTPSOnTheMakersDomainReceivesEvents) {
    struct Case {
        const char* url;
        bool allowed;
    };
    // The host is compared without regard to case and must be the domain itself or end in a dot
    // and the domain: "evilvarnello.net" lacks the dot, and in the example.com case the domain is
    // not at the end. Port 443 may be written out, another port may not, and neither may a user
    // name or a scheme other than https.
    const Case cases[] = {
        {"https://logs.varnello.net/v2/events", true}, {"https://varnello.net/x", true},
        {"https://LOGS.Varnello.net:443/v2", true},    {"http://logs.varnello.net/v2/events", false},
        {"https://evilvarnello.net/v2", false},        {"https://logs.varnello.net.example.com/", false},
        {"https://user@logs.varnello.net/", false},    {"https://logs.varnello.net:8443/", false},
        {"ftp://logs.varnello.net/", false},           {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(VQDLogReporter::uploadURLForServerURLString(c.url).has_value(), c.allowed) << c.url;
    // The override replaces scheme, host and port; path and query are carried over.
    EXPECT_EQ(VQDLogReporter::uploadURLForServerURLString("https://logs.varnello.net/v2/events?x=1"),
              "http://127.0.0.1:" + std::to_string(server.port()) + "/v2/events?x=1");

    std::vector<std::string> lines;
    LoggingManager::setObserverForTesting([&](const std::string& line) { lines.push_back(line); });
    // Plain http, so the address is refused even though the host is right.
    platform::UserDefaults::standardUserDefaults().setObject(platform::Value("http://logs.varnello.net/v2/events"), "log_url");
    restartCenter();
    newSession();
    logEvents(1);
    force();
    // The second forced run meets the same refused address. It still completes, but adds no second
    // line to the log.
    force();
    EXPECT_EQ(server.requestCount(), 0u);
    // "startSession" and the one event are kept, because a refused address must not cost any
    // events.
    EXPECT_EQ(events().size(), 2u);
    EXPECT_EQ(lines.size(), 1u);
}

// An automatic and a forced run read the same oldest events; neither may start while the other
// is under way, or those events go up twice.
TEST_F(VQDLogReporterTest, AutomaticAndForcedRunsNeverSendAnEventTwice) {
    for (bool automaticFirst : {true, false}) {
        SCOPED_TRACE(automaticFirst ? "automatic, then forced" : "forced, then automatic");
        // The server lives through both rounds, so documents from earlier ones are skipped by this
        // offset.
        const std::size_t before = documents().size();
        platform::UserDefaults::standardUserDefaults().setDouble(1, "log_max_buffer_time");
        // Makes a reporter that reads the one-second limit. The store files carry over from the
        // round before.
        restartCenter();
        newSession();
        setCurrentSession(std::nullopt, std::nullopt, std::string("tok"));
        logEvents(3);
        env.advance(2); // the oldest event is stale
        auto reporter = center->logReporter();
        bool forcedDone = false;
        auto forceNow = [&] { reporter->forceLogReportingWithCompletion([&] { forcedDone = true; }); };
        if (automaticFirst) {
            reporter->reportIfNeeded();
            // Holds without running the loop: the run counts as under way as soon as
            // reportIfNeeded returns, and that is what holds the forced run back.
            ASSERT_TRUE(reporter->isReportingUnderway());
            forceNow();
            EXPECT_FALSE(forcedDone); // waits for the automatic run
        } else {
            forceNow();
            // The events are stale enough for an automatic run, so it is the forced run under way
            // that must keep this call from starting another.
            reporter->reportIfNeeded();
        }
        ASSERT_TRUE(env.runUntil([&] { return forcedDone && !reporter->isReportingUnderway(); }));
        settle();
        // An event is identified by session and seq together. Had four events gone up twice, count
        // would be 8 and the set would hold 4.
        std::set<std::pair<long long, long long>> sent;
        std::size_t count = 0;
        auto docs = documents();
        for (auto doc = docs.begin() + static_cast<std::ptrdiff_t>(before); doc != docs.end(); ++doc)
            for (const auto& event : (*doc)["events"].array()) {
                ++count;
                sent.emplace((*doc)["sid"].integerValue(), event["seq"].integerValue());
            }
        EXPECT_EQ(count, sent.size()) << "an event was sent twice";
        EXPECT_GE(count, 4u); // this session's startSession and three, and what earlier rounds left
        EXPECT_TRUE(events().empty());
    }
}

// A store from before the parameters were read through their event's link, with its index on the
// parameters' session: the index goes when the store opens, a delete takes only the accepted
// events with their own parameters, and the upload sends the rest with theirs.
TEST_F(VQDLogReporterTest, AStoreWithTheOldSessionIndexDeletesAndUploadsThroughTheLink) {
    newSession();
    setCurrentSession(std::nullopt, std::nullopt, std::string("tok"));
    // Four different states, stored as seq 1 to 4, let the checks below tell which events
    // survived.
    for (const char* state : {"one", "two", "three", "four"}) LOG_GAEvent_LifeCycle::logStateType(state);
    ASSERT_EQ(events().size(), 5u); // startSession, seq 0, and four

    const auto library = platform::FileLocations::libraryDirectory();
    const auto file = VQDCoreDataStack::modelStoreURLsForFileName(VQDLog::kStoreFileName, NSSQLiteStoreType, library).front();
    const std::string table = std::string("Z_") + VQDParameter::kEntityName, index = table + "_parameterSessionID";
    // Opens its own connection and looks for the index by name. A query that yields no row gives
    // -1, so a failure cannot be taken for a missing index, which gives 0.
    auto sessionIndexes = [&] {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* count = nullptr;
        sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE name = ?", -1, &count, nullptr);
        // SQLITE_TRANSIENT makes SQLite keep its own copy of the text.
        sqlite3_bind_text(count, 1, index.c_str(), -1, SQLITE_TRANSIENT);
        const int found = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int(count, 0) : -1;
        // The statement has to be finalized first: sqlite3_close refuses to close a connection
        // that still has one.
        sqlite3_finalize(count);
        sqlite3_close(db);
        return found;
    };
    // The store given the index while closed, and opened again.
    restartCenter([&] {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        const std::string create = "CREATE INDEX \"" + index + "\" ON \"" + table + "\" (\"Z_parameterSessionID\")";
        EXPECT_EQ(sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        // Proves that the index was really there; without this the 0 below would hold even if
        // opening the store removed nothing.
        EXPECT_EQ(sessionIndexes(), 1);
    });
    EXPECT_EQ(sessionIndexes(), 0);
    auto stored = events();
    // Removing the index leaves the five events in place.
    ASSERT_EQ(stored.size(), 5u);

    onStore([&](platform::ManagedObjectContext& context) {
        // Takes "two" and "four" and leaves seq 0, 1 and 3. The session is the same for the five
        // events, so a delete that chose parameters by session would also take those of the events
        // that stay.
        center->logStore()->deleteEvents(context, stored[0].session, {2, 4});
        ASSERT_TRUE(context.save());
    });
    auto left = events();
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(left[0].seq, 0);
    EXPECT_EQ(left[1].params, (std::map<std::string, std::string>{{"state", "appState"}, {"stateType", "one"}}));
    EXPECT_EQ(left[2].params, (std::map<std::string, std::string>{{"state", "appState"}, {"stateType", "three"}}));
    std::size_t parameters = 0;
    onStore([&](platform::ManagedObjectContext& context) {
        parameters = countOfObjectsForEntityName(context, VQDParameter::kEntityName);
    });
    // Two life-cycle events are left with two parameters each, which makes 4, and whatever
    // "startSession" carries is added. Parameters left behind by the deleted events would raise
    // the number by 4.
    EXPECT_EQ(parameters, left[0].params.size() + 4) << "the deleted events' parameters went with them, no other";

    force();
    auto docs = documents();
    ASSERT_FALSE(docs.empty());
    const auto& sent = docs[0]["events"];
    // The document may hold further events, so just the first three are compared with those kept.
    ASSERT_GE(sent.count(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sent[i]["seq"], platform::Value(left[i].seq));
        // Built from what the store returned, so the upload is compared with the stored parameters
        // and not with a second list written by hand.
        platform::Dictionary params;
        for (const auto& [key, value] : left[i].params) params.emplace(key, platform::Value(value));
        EXPECT_EQ(sent[i]["params"], platform::Value(params));
    }
    // The accepted events go even though the store once had the old index.
    EXPECT_TRUE(events().empty());
}
