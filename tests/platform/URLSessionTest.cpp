/*
 * Checks the life of a data task against a local server: it starts suspended, runs once resumed,
 * and reports once on the session's queue, whether it ends with a response or by cancellation. The
 * helper makes a task on the shared session whose completion fills an Outcome, and the tests run
 * the environment until that report arrives. They then drain what is still queued before they
 * count again, so that a second report would show.
 */
#include "platform/net/URLSession.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/net/URLError.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include <sys/eventfd.h>
#include <unistd.h>

using platform::TestEnvironment;

namespace {

// Filled on the session's queue and read on the test's thread, so both sides take the mutex.
struct Outcome {
    std::mutex mutex;
    int calls = 0;
    bool onSessionQueue = false;
    std::optional<std::string> body;
    long status = 0;
    std::optional<platform::Error> error;
};

// The completion writes to the outcome by reference, so the outcome must outlive the report; the
// tests wait for the call before it leaves scope.
std::shared_ptr<platform::URLSessionDataTask> task(const std::string& url, Outcome& outcome) {
    auto session = platform::URLSession::sharedSession();
    return session->dataTaskWithRequest(platform::URLRequest(url), [&outcome, queue = session->delegateQueue()](
                                                                       const std::optional<platform::Data>& data,
                                                                       const std::optional<platform::URLResponse>& response,
                                                                       const std::optional<platform::Error>& error) {
        std::lock_guard lock(outcome.mutex);
        // Counted rather than flagged, so that a second report fails the tests.
        ++outcome.calls;
        outcome.onSessionQueue = queue->isCurrent();
        if (data) outcome.body = std::string(data->begin(), data->end());
        if (response) outcome.status = response->statusCode;
        outcome.error = error;
    });
}

int calls(Outcome& outcome) {
    std::lock_guard lock(outcome.mutex);
    return outcome.calls;
}

} // namespace

TEST(URLSessionTest, ADataTaskReportsOnceOnTheSessionQueue) {
    TestEnvironment env;
    testsupport::LoopbackServer server;
    server.respond("/a", 404, "missing");
    Outcome outcome;
    auto loaded = task(server.url("/a"), outcome);
    EXPECT_EQ(loaded->originalRequest().timeoutInterval(), 60.0);
    // Gives a task that wrongly started by itself the chance to reach the server before its
    // requests are counted.
    env.drain();
    EXPECT_EQ(server.requestCount(), 0u); // made suspended
    loaded->resume();
    ASSERT_TRUE(env.runUntil([&] { return calls(outcome) == 1; }));
    loaded->cancel(); // ended already: nothing more
    env.drain();
    std::lock_guard lock(outcome.mutex);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_TRUE(outcome.onSessionQueue);
    EXPECT_EQ(outcome.status, 404);
    EXPECT_EQ(outcome.body, "missing");
    EXPECT_FALSE(outcome.error);
}

TEST(URLSessionTest, CancelReportsTheCancellationOnceWhetherStartedOrNot) {
    for (const bool resumed : {false, true}) {
        SCOPED_TRACE(resumed);
        TestEnvironment env;
        testsupport::LoopbackServer server;
        server.hold("/slow");
        Outcome outcome;
        auto loading = task(server.url("/slow"), outcome);
        if (resumed) {
            loading->resume();
            // Without this wait the cancel could come before the request was sent, and both rounds
            // would test much the same case.
            ASSERT_TRUE(server.waitForRequests(1, "/slow"));
        }
        loading->cancel();
        loading->cancel();
        ASSERT_TRUE(env.runUntil([&] { return calls(outcome) == 1; }));
        // Lets the held answer go only after the cancellation, so that a late report from it would
        // be counted below.
        server.release();
        env.drain();
        std::lock_guard lock(outcome.mutex);
        EXPECT_EQ(outcome.calls, 1);
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->domain, platform::URLError::kDomain);
        EXPECT_EQ(outcome.error->code, platform::URLError::Cancelled);
        EXPECT_FALSE(outcome.body);
    }
}

// libcurl closes a socket it gives up as it connects without telling the network thread, whose
// wait may have seen it connect; meanwhile another thread takes the freed numbers for its files.
TEST(URLSessionTest, TasksCancelledAsTheyConnectLeaveTheNetworkWorking) {
    TestEnvironment env;
    testsupport::LoopbackServer server;
    server.respond("/a", 200, "fine");
    std::atomic<bool> churning{true};
    std::thread churn([&] {
        while (churning.load()) {
            // The kernel hands out the lowest free descriptor number, so this loop quickly picks
            // up numbers that the network side has just closed, then frees them again.
            const int fd = ::eventfd(0, EFD_CLOEXEC);
            if (fd >= 0) ::close(fd);
        }
    });
    for (int i = 0; i < 1000; ++i) {
        Outcome outcome;
        auto loading = task(server.url("/a"), outcome);
        loading->resume();
        loading->cancel();
        // Waits in each round, because the completion refers to that round's outcome.
        ASSERT_TRUE(env.runUntil([&] { return calls(outcome) == 1; }));
    }
    churning = false;
    churn.join();
    Outcome outcome;
    // A plain load at the end shows that the network thread still serves new tasks after all the
    // cancelled ones.
    auto loaded = task(server.url("/a"), outcome);
    loaded->resume();
    ASSERT_TRUE(env.runUntil([&] { return calls(outcome) == 1; }));
    std::lock_guard lock(outcome.mutex);
    EXPECT_EQ(outcome.body, "fine");
}
