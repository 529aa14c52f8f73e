/*
 * Covers four SDK helpers: the log ring, HTTP errors, the main-queue calls and the long-task
 * counter. Log tests write through logf and read the stored text back through ring, or split by
 * entries. The queue and task tests use TestEnvironment to decide when queued work runs and when
 * time passes, so an effect can be checked both before and after it is due. The log and task
 * managers are shared instances, so the tests depend on the state they start from and leave
 * behind.
 */
#include "VQQuillo/VQErrors.h"
#include "VQQuillo/VQLog.h"
#include "VQQuillo/VQLogManager.h"
#include "VQQuillo/VQLongTaskManager.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/net/HTTPStatusText.h"
#include "platform/system/BackgroundTasks.h"

#include <gtest/gtest.h>

#include <regex>
#include <thread>

using platform::TestEnvironment;

namespace {

// Declared apart from its definition so it can carry the attribute, which has the compiler check
// the arguments against the format string. It calls VQLogV because messages sent with VQLog do not
// show up in the ring.
void logf(VQLogType type, const char* format, ...) __attribute__((format(printf, 2, 3)));
void logf(VQLogType type, const char* format, ...) {
    va_list args;
    va_start(args, format);
    VQLogV({}, type, format, args);
    va_end(args);
}

// The handler writes to a local by reference, so this relies on it running before the call
// returns.
std::string ring() {
    std::string all;
    VQLogManager::instance()->logMessagesWithCompletionHandler([&](const std::string& text) { all = text; });
    return all;
}

// Splits at the blank line that ends an entry and keeps the first of its two newlines:
// "a\n\nb\n\n" gives "a\n" and "b\n". It expects the text to end with a blank line and no message
// to contain one.
std::vector<std::string> entries() {
    std::vector<std::string> out;
    std::string all = ring();
    std::size_t at = 0;
    while (at < all.size()) {
        std::size_t end = all.find("\n\n", at);
        out.push_back(all.substr(at, end - at + 1));
        at = end + 2;
    }
    return out;
}

struct LogRing : ::testing::Test {
    TestEnvironment env;
};

} // namespace

TEST_F(LogRing, EntriesCarryNumberTimeLabelAndMessage) {
    logf(VQLogTypeWarning, "disk %s at %d%%", "full", 97);
    // 7 stands for a type without a label, which is printed as UNKNOWN.
    logf(7, "odd type");
    auto e = entries();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_TRUE(std::regex_match(e[0], std::regex(R"(\[1\] \d{4}-\d\d-\d\d \d\d:\d\d:\d\d: WARNING: \{ disk full at 97% \}\n)")))
        << e[0];
    EXPECT_NE(e[1].find("[2] "), std::string::npos);
    EXPECT_NE(e[1].find("UNKNOWN: { odd type }"), std::string::npos);
    // Putting back the newline that entries() dropped must rebuild the ring's text exactly.
    EXPECT_EQ(ring(), e[0] + "\n" + e[1] + "\n");
}

TEST_F(LogRing, NumberingContinuesThroughTrimsAndWhileStoringIsOff) {
    auto manager = VQLogManager::instance();
    for (int i = 0; i < 150; ++i) {
        logf(VQLogTypeInfo, "m%d", i);
    }
    auto e = entries();
    // Of 150 messages the newest 100 stay, so the first one held is number 51.
    ASSERT_EQ(e.size(), 100u);
    EXPECT_EQ(e.front().substr(0, 5), "[51] ");
    EXPECT_EQ(e.back().substr(0, 6), "[150] ");

    manager->setLogMessageCountMaximum(10);
    // Message 151 is stored under the new limit, and the ring is cut to 10 entries, not just by
    // one.
    logf(VQLogTypeInfo, "after lowering");
    EXPECT_EQ(entries().size(), 10u);

    std::vector<std::string> console;
    manager->setConsoleWriterForTesting([&](const std::string& line) { console.push_back(line); });
    manager->setEnableConsoleLogging(true);
    // A maximum of 0 stops storing but does not clear the ten entries held. The message still
    // takes number 152 and still goes to the console, where it has neither number nor time.
    manager->setLogMessageCountMaximum(0);
    logf(VQLogTypeError, "not stored");
    EXPECT_EQ(entries().size(), 10u);
    EXPECT_EQ(manager->logMessageIndex(), 152u);
    ASSERT_EQ(console.size(), 1u);
    EXPECT_EQ(console[0], "ERROR: { not stored }\n\n");

    manager->setLogMessageCountMaximum(100);
    logf(VQLogTypeInfo, "stored again");
    EXPECT_EQ(entries().back().substr(0, 6), "[153] ");
}

TEST_F(LogRing, LoggingOffFormatsAndCountsNothing) {
    auto manager = VQLogManager::instance();
    manager->setEnableLogging(false);
    // With logging off the index stays at 0, unlike a maximum of 0, which keeps counting.
    logf(VQLogTypeInfo, "%s", "ignored");
    EXPECT_EQ(manager->logMessageIndex(), 0u);
    EXPECT_EQ(ring(), "");
    // The SDK's own entry points never reach the ring.
    manager->setEnableLogging(true);
    VQLog(VQLogTypeError, "quiet %d", 1);
    VQAssert(false, "quiet");
    EXPECT_EQ(manager->logMessageIndex(), 0u);
}

TEST(SdkErrors, HTTPErrorsAndComparison) {
    platform::Error notFound = HTTPErrorForCode(404);
    EXPECT_EQ(notFound.domain, "VQHTTPErrorDomain");
    EXPECT_EQ(notFound.code, 404);
    EXPECT_EQ(notFound.localizedDescription(), platform::localizedStringForStatusCode(404));
    EXPECT_TRUE(VQErrorIsEqual(notFound, VQHTTPErrorDomain, 404));
    EXPECT_FALSE(VQErrorIsEqual(notFound, VQAudioManagerErrorDomain, 404));
    EXPECT_FALSE(VQErrorIsEqual(notFound, VQHTTPErrorDomain, 500));
    // A missing error equals no domain and code.
    EXPECT_FALSE(VQErrorIsEqual(std::nullopt, VQHTTPErrorDomain, 404));
}

TEST(SdkMainQueue, SyncRunsInPlaceOnMainAndAfterWaitsForTheDelay) {
    TestEnvironment env;
    bool ran = false;
    dispatch_main_queue_sync([&] { ran = true; }); // the test runs on the main thread
    EXPECT_TRUE(ran);

    bool fromOtherThread = false;
    std::thread other([&] { dispatch_main_queue_sync([&] { fromOtherThread = platform::DispatchQueue::main()->isCurrent(); }); });
    // The other thread waits inside the sync call until the main queue runs its block. The main
    // thread therefore has to pump the queue before it joins, or both would wait forever.
    EXPECT_TRUE(env.runUntil([&] { return fromOtherThread; }));
    other.join();

    int async = 0;
    dispatch_main_queue([&] { ++async; });
    // Unlike the sync call, this one defers its block even when called on the main thread.
    EXPECT_EQ(async, 0);
    env.drain();
    EXPECT_EQ(async, 1);

    bool late = false;
    dispatch_main_queue_after(0.5, [&] { late = true; });
    // The two steps stop one nanosecond short of 0.5 s and then one nanosecond past it.
    env.advance(0.499999999);
    EXPECT_FALSE(late);
    env.advance(0.000000002);
    EXPECT_TRUE(late);
}

TEST(SdkLongTasks, OneBackgroundTaskWhileAnyLongTaskIsOpen) {
    TestEnvironment env;
    auto tasks = VQLongTaskManager::instance();

    tasks->begin();
    tasks->begin();
    EXPECT_EQ(tasks->taskCount(), 2);
    EXPECT_EQ(platform::BackgroundTasks::activeCount(), 1u);
    tasks->end();
    // Draining lets any queued end of the background task run, so the count of 1 shows that the
    // first end really left it open.
    env.drain();
    EXPECT_EQ(platform::BackgroundTasks::activeCount(), 1u);
    tasks->end();
    env.drain();
    EXPECT_EQ(platform::BackgroundTasks::activeCount(), 0u);

    // An unmatched end resets the count; expiry ends the task early and the count stays.
    tasks->end();
    env.drain();
    EXPECT_EQ(tasks->taskCount(), 0);
    tasks->begin();
    platform::BackgroundTasks::expireAllForTesting();
    env.drain();
    EXPECT_EQ(platform::BackgroundTasks::activeCount(), 0u);
    EXPECT_EQ(tasks->taskCount(), 1);
    // Going from one open task to two does not start a new background task after the expiry.
    tasks->begin();
    EXPECT_EQ(tasks->taskCount(), 2);
    EXPECT_EQ(platform::BackgroundTasks::activeCount(), 0u);
    // Two ends match the two open begins and bring the shared manager back to 0.
    tasks->end();
    tasks->end();
    env.drain();
    EXPECT_EQ(tasks->taskCount(), 0);
}
