/*
 * Follows the log centre as the app leaves for the background and comes back. SetUp leaves session
 * 0 holding "startSession" and one life-cycle event, with a token set. The tests then post the
 * app's notifications, move the clock through stayAway, and judge the outcome by the stored
 * events, the server's requests and the number of active background tasks.
 */
#include "LogStoreFixture.h"

#include "Classes/analytics/LOG_GAEvent_LifeCycle.h"
#include "Classes/logging/VQDLogReporter.h"
#include "Classes/net/VQLApplicationNotifications.h"
#include "Classes/net/VQServerHosts.h"

#include "platform/system/BackgroundTasks.h"
#include "support/LoopbackServer.h"

using logtest::LogStoreTest;

namespace {
class VQDLogCenterTest : public LogStoreTest {
protected:
    testsupport::LoopbackServer server;

    void SetUp() override {
        server.respond("/v2/events", 200, R"({"result":"ok"})", "application/json");
        // Sends uploads to the loopback server although log_url names an https address. Both
        // settings come before LogStoreTest::SetUp, which makes the centre that reads them.
        ASSERT_TRUE(VQServerHosts::setServiceOverride("127.0.0.1:" + std::to_string(server.port())));
        platform::UserDefaults::standardUserDefaults().setObject(platform::Value("https://logs.varnello.net/v2/events"),
                                                                 "log_url");
        LogStoreTest::SetUp();
        newSession();
        // Comes after newSession because the token is given to the session that is current at the
        // time.
        setCurrentSession(std::nullopt, std::nullopt, std::string("tok"));
        LOG_GAEvent_LifeCycle::logStateType("active");
        settle();
    }
    void post(const char* name) { platform::NotificationCenter::defaultCenter().post(name); }
    // Enters the background, lets its first upload finish, then moves the clock on in steps;
    // an upload the background timer starts finishes before the clock moves again.
    void stayAway(double seconds) {
        post(kVQLApplicationDidEnterBackgroundNotification);
        // A count of one means that the upload's own task has ended and the task the centre holds
        // for its stay is left.
        ASSERT_TRUE(env.runUntil([] { return platform::BackgroundTasks::activeCount() == 1; }));
        for (double t = 0; t < seconds; t += 1) {
            env.advance(1);
            settle();
            // At most one, not exactly one: once the stay is long enough the centre ends its own
            // task and the count falls to 0.
            ASSERT_TRUE(env.runUntil([] { return platform::BackgroundTasks::activeCount() <= 1; }));
        }
    }
    // Gives one entry per stored event, so {0} means a single event, in session 0.
    std::vector<int> sessionIDs() {
        std::vector<int> ids;
        for (const auto& e : events()) ids.push_back(e.session);
        return ids;
    }
};
} // namespace

TEST_F(VQDLogCenterTest, AShortStayInTheBackgroundKeepsTheSession) {
    stayAway(10);
    post(kVQLApplicationWillEnterForegroundNotification);
    settle();
    EXPECT_FALSE(center->isHoldingBackgroundTask());
    EXPECT_EQ(platform::BackgroundTasks::activeCount(), 0u);
    LOG_GAEvent_LifeCycle::logStateType("foreground");
    // The background upload sent the first events; what follows stays in session 0.
    EXPECT_EQ(sessionIDs(), std::vector<int>{0});
    EXPECT_EQ(sessions().size(), 1u);
    EXPECT_TRUE(sessions()[0].current);
}

TEST_F(VQDLogCenterTest, ALongStayEndsAndUploadsTheSessionAndTheReturnBeginsTheNext) {
    stayAway(30);
    EXPECT_FALSE(center->isHoldingBackgroundTask());
    EXPECT_TRUE(events().empty()); // everything up to "endSession" was accepted
    auto last = server.requests().back().body;
    EXPECT_NE(last.find("\"endSession\""), std::string::npos);
    // The uploaded session may be gone or still stored; either way it must no longer be current.
    EXPECT_TRUE(sessions().empty() || !sessions()[0].current);

    post(kVQLApplicationWillEnterForegroundNotification);
    LOG_GAEvent_LifeCycle::logStateType("foreground"); // held until the new session has started
    settle();
    std::vector<std::string> names;
    for (const auto& e : events()) names.push_back(std::to_string(e.session) + ":" + e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"1:startSession", "1:lifeCycle"}));
}

TEST_F(VQDLogCenterTest, ADisabledCentreIgnoresTheLifeCycle) {
    bool off = false;
    center->setEnabled(false, [&] { off = true; });
    ASSERT_TRUE(env.runUntil([&] { return off; }));
    // Taken once the centre is off, so earlier uploads do not count.
    std::size_t requests = server.requestCount();
    post(kVQLApplicationDidEnterBackgroundNotification);
    // As long as the stay that ends a session in the test above.
    env.advance(30);
    post(kVQLApplicationWillEnterForegroundNotification);
    settle();
    EXPECT_EQ(server.requestCount(), requests);
    EXPECT_EQ(platform::BackgroundTasks::activeCount(), 0u);
    bool completed = false;
    center->beginNewSessionCompletion([&] { completed = true; });
    // Read without running the loop: with no session to begin, the completion has to run inside
    // the call.
    EXPECT_TRUE(completed); // at once
}
