/*
 * Takes a launched app to the background and back on a clock the test moves by hand, and checks
 * what is posted and cancelled on the way. Recorders are made after launch(), so what launching
 * itself posts is not counted. The time-out tests share one order: enter the background, advance
 * the clock, enter the foreground, then look at the result.
 */
#include "AppShellTestFixture.h"

#include "Classes/net/VQLApplicationNotifications.h"
#include "Classes/ui/VQUGlobalTaskViewController.h"
#include "Classes/ui/VQUIAssistant.h"

TEST_F(AppShellTest, EveryLifeCycleChangeIsRebroadcast) {
    platform::ApplicationHost& host = launch();
    NotificationRecorder recorder;
    host.enterBackground();
    host.enterForeground();
    std::vector<std::string> own;
    // Names without the prefix are dropped, so the platform's own notifications cannot upset the
    // comparison of order and number below.
    for (const auto& name : recorder.names)
        if (name.rfind("kVQL", 0) == 0) own.push_back(name);
    EXPECT_EQ(own, (std::vector<std::string>{
                       kVQLApplicationWillResignActiveNotification, kVQLApplicationDidEnterBackgroundNotification,
                       kVQLApplicationWillEnterForegroundNotification, kVQLApplicationDidBecomeActiveNotification}));
}

TEST_F(AppShellTest, ForegroundNotificationCarriesTheDelegate) {
    platform::ApplicationHost& host = launch();
    const void* object = nullptr;
    // The callback writes to a local by reference. Declared after that local, the observer is
    // destroyed first and cannot write to a dead variable.
    platform::ScopedObserver observer(
        platform::NotificationCenter::defaultCenter(),
        platform::NotificationCenter::defaultCenter().addObserver(kVQLApplicationWillEnterForegroundNotification, nullptr,
                                                                  [&](const platform::Notification& n) { object = n.object; }));
    host.enterBackground();
    host.enterForeground();
    EXPECT_EQ(object, PeravoAppDelegate::sharedInstance().get());
}

TEST_F(AppShellTest, SessionTimesOutOnlyAfterTheBackgroundTimeOutWithNothingPlaying) {
    struct Case {
        const char* name;
        double minutesAway;
        const char* timeout; // null: the registered value
        int playerState;     // 0: no player installed
        bool timesOut;
    };
    // The limit has to be exceeded, not just reached: 15 minutes away against 15 does not time
    // out. A setting of 999999 or more switches the time-out off, so even 2000000 minutes against
    // 1000000 gives none, while 0 is a real limit that 6 seconds already pass. Player state 4
    // keeps the session alive, state 5 does not.
    const Case cases[] = {
        {"16 minutes, registered 15", 16, nullptr, 0, true},
        {"14 minutes, registered 15", 14, nullptr, 0, false},
        {"exactly 15 minutes", 15, nullptr, 0, false},
        {"16 minutes while playing", 16, nullptr, 4, false},
        {"16 minutes while paused", 16, nullptr, 5, true},
        {"never: 999999", 16, "999999", 0, false},
        {"never: above 999999", 2000000, "1000000", 0, false},
        {"Never keeps its place: 0", 0.1, "0", 0, true},
        {"60 minutes setting", 61, "60", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetShell();
        if (c.playerState) {
            auto player = std::make_shared<FakePlayerStatus>();
            player->state = c.playerState;
            PeravoPlayerStatus::setCurrent(player);
        }
        platform::ApplicationHost& host = launch();
        // Written after launch, so the setting must be read later than that. A null value lets the
        // registered 15 minutes apply.
        defaults().setObject(c.timeout ? platform::Value(c.timeout) : platform::Value(), "background_timeout");
        NotificationRecorder recorder;
        host.enterBackground();
        // The clock counts seconds: 16 minutes become 960, against a limit of 900.
        env_.clock().advance(c.minutesAway * 60);
        host.enterForeground();
        EXPECT_EQ(recorder.count(kAppSessionTimedOutNotification), c.timesOut ? 1 : 0);
    }
}

TEST_F(AppShellTest, ResignAndBecomeActiveWithoutBackgroundNeverTimeOut) {
    platform::ApplicationHost& host = launch();
    NotificationRecorder recorder;
    host.resignActive();
    // An hour is four times the registered limit, so it is the missing trip to the background that
    // prevents the time-out, not a short absence.
    env_.clock().advance(60 * 60);
    host.becomeActive();
    EXPECT_EQ(recorder.count(kAppSessionTimedOutNotification), 0);
}

namespace {
// Reports that it is executing and never that it finished, so it is still running when the session
// times out and only a cancel can end it.
class WaitingTask : public VQUGlobalUITask {
public:
    void start() override { markTaskAsExecuting(); }
};
} // namespace

TEST_F(AppShellTest, SessionTimeOutCancelsTheRunningGlobalTasks) {
    platform::ApplicationHost& host = launch();
    auto globalTasks = VQUIAssistant::sharedInstance()->globalTaskViewController();
    ASSERT_NE(globalTasks, nullptr);
    auto task = std::make_shared<WaitingTask>();
    globalTasks->submitGlobalUITask(task);
    ASSERT_TRUE(task->isExecuting());
    host.enterBackground();
    env_.clock().advance(16 * 60);
    host.enterForeground();
    EXPECT_TRUE(task->isCancelled());
    // Being flagged as cancelled is not enough; the task must also leave the controller's list.
    EXPECT_TRUE(globalTasks->arrayOfExecutingGlobalUITasks().empty());
}
