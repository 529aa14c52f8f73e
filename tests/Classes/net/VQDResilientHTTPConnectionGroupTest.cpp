/*
 * Exercises a connection group that retries failed HTTP requests, pauses and resumes them, and
 * reports the final result to a client, a completion and a group delegate. The group asks a policy
 * after each failed attempt, and the policy answers through one of two callbacks: retry these URLs
 * after a delay, or give up with an error. Attempts run against a loopback server in real time,
 * while back-off delays pass on the environment's clock, which the tests move by hand. That split
 * makes the delays exact and the tests quick. The policy is also checked by itself, and the last
 * test covers the main-thread rule.
 */
#include "Classes/net/VQDResilientHTTPConnectionGroup.h"
#include "Classes/net/VQDHTTPDefaultResiliencePolicy.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/net/URLError.h"
#include "support/LoopbackServer.h"
#include "tests/Classes/net/VQDHTTPConnectionTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace platform;
using namespace nettest;
using testsupport::LoopbackServer;
using testsupport::RefusingPort;

namespace {

// Writes the group's callbacks as short strings, so a test can compare the whole sequence at once.
// Pausing and unpausing record how many connections were affected, not which.
struct GroupEvents : VQDResilientHTTPConnectionGroupDelegate {
    std::vector<std::string> events;
    void connectionGroupDidStartConnectionWithID(VQDResilientHTTPConnectionGroup&, const std::string&) override {
        events.push_back("start");
    }
    void connectionGroupDidFinishConnectionWithID(VQDResilientHTTPConnectionGroup&, const std::string&) override {
        events.push_back("finish");
    }
    void connectionGroupWillPauseConnections(VQDResilientHTTPConnectionGroup&, const std::vector<std::string>& ids) override {
        events.push_back("pause:" + std::to_string(ids.size()));
    }
    void connectionGroupDidUnpauseConnections(VQDResilientHTTPConnectionGroup&, const std::vector<std::string>& ids) override {
        events.push_back("unpause:" + std::to_string(ids.size()));
    }
};

class VQDResilientHTTPConnectionGroupTest : public ::testing::Test {
protected:
    // With no policy given, the group gets a new default one. The retry budget is not the number
    // of retries: see the tests below for what a budget allows.
    std::shared_ptr<VQDResilientHTTPConnectionGroup> makeGroup(unsigned retries,
                                                               std::shared_ptr<VQDHTTPResiliencePolicy> policy = nullptr) {
        auto group = std::make_shared<VQDResilientHTTPConnectionGroup>(events, 10);
        group->setUpGroupWithDataSizeLimit(0, 0, retries, false,
                                           policy ? policy : std::make_shared<VQDHTTPDefaultResiliencePolicy>());
        return group;
    }
    // Starts a request with just the client listening. If it cannot start, the expectation fails
    // and an empty id comes back, so the caller goes on to fail at its own checks.
    std::string perform(const std::shared_ptr<VQDResilientHTTPConnectionGroup>& group, const std::string& url,
                        std::shared_ptr<ClientRecorder> client) {
        auto id = group->performHTTPRequestToURL(url, client, std::nullopt, "agent", std::nullopt);
        EXPECT_TRUE(id.ok());
        return id.ok() ? *id : std::string();
    }
    // Lets each attempt fail in real time, then moves the clock a second at a time until the
    // next retry starts; the server's request times then show the back-off.
    bool endsAfterBackoff(VQDResilientHTTPConnectionGroup& group, ClientRecorder& client, int maxSteps = 100) {
        // The step limit turns a request that never ends into a failed assertion, not a hang. A
        // back-off second costs one step, and so does waiting for a running attempt.
        for (int i = 0; i < maxSteps && !client.ended(); ++i) {
            if (group.activeConnectionCount() > 0)
                env.runUntil([&] { return client.ended() || group.activeConnectionCount() == 0; }, 5);
            else
                env.advance(1);
        }
        return client.ended();
    }
    // Seconds between one request's arrival and the next, on the clock the tests advance: n
    // requests give n - 1 gaps. Because that clock moves in whole seconds, the gaps can be
    // compared for equality.
    std::vector<double> requestGaps() const {
        std::vector<double> gaps;
        auto requests = server.requests();
        for (std::size_t i = 1; i < requests.size(); ++i) gaps.push_back(requests[i].uptime - requests[i - 1].uptime);
        return gaps;
    }

    TestEnvironment env;
    LoopbackServer server;
    // Held by the fixture because the group takes its delegate as a weak pointer and will not keep
    // it alive.
    std::shared_ptr<GroupEvents> events = std::make_shared<GroupEvents>();
};

TEST_F(VQDResilientHTTPConnectionGroupTest, DefaultPolicyRetriesWithDoublingDelays) {
    for (int status : {404, 408, 500, 502, 503, 504}) {
        // A server of its own for each status, so that the request count starts from zero.
        LoopbackServer failing;
        failing.respond("/x", status, "no");
        auto group = makeGroup(1);
        auto client = std::make_shared<ClientRecorder>();
        perform(group, failing.url("/x"), client);
        ASSERT_TRUE(endsAfterBackoff(*group, *client)) << status;
        // A budget of 1 allows two retries.
        EXPECT_EQ(failing.requestCount(), 3u) << status;
        ASSERT_TRUE(client->error) << status;
        EXPECT_EQ(client->error->domain, URLError::kDomain);
        // When retries run out, the HTTP status itself becomes the error code.
        EXPECT_EQ(client->error->code, status);
    }
}

TEST_F(VQDResilientHTTPConnectionGroupTest, BudgetOfFourAllowsFiveRetriesAfterOneTwoFourEightSixteenSeconds) {
    server.respond("/x", 503);
    auto group = makeGroup(4);
    auto client = std::make_shared<ClientRecorder>();
    auto id = perform(group, server.url("/x"), client);
    ASSERT_TRUE(endsAfterBackoff(*group, *client));
    // A budget of 4 gives the first attempt and five retries, six requests in all. The delay
    // doubles with each failure: 1 + 2 + 4 + 8 + 16 = 31 seconds, well within the default 100
    // steps.
    EXPECT_EQ(server.requestCount(), 6u);
    EXPECT_EQ(requestGaps(), (std::vector<double>{1, 2, 4, 8, 16}));
    // The client hears of the final failure alone; the five before it are not reported.
    EXPECT_EQ(client->events, (std::vector<std::string>{"error:" + id}));
    EXPECT_EQ(client->error->code, 503);
    EXPECT_EQ(group->connectionCount(), 0u);
}

TEST_F(VQDResilientHTTPConnectionGroupTest, NotRetriedFailuresEndAtOnce) {
    server.respond("/x", 501);
    RefusingPort refused;
    struct Case {
        std::string url;
        // Zero is a special case. A budget of 1 allows two retries and 4 allows five, but 0 allows
        // none.
        unsigned budget;
        long code;
    };
    std::vector<Case> cases = {
        {server.url("/x"), 3, 501},                            // not implemented: asking again will not help
        {"ftp://127.0.0.1/file", 3, URLError::UnsupportedURL}, // -1002
        {refused.url("/x"), 0, URLError::CannotConnectToHost}, // no budget: the first failure is final
        {refused.url("/y"), 3, URLError::CannotConnectToHost}, // a loopback refusal is final: nothing listens
    };
    for (auto& c : cases) {
        auto group = makeGroup(c.budget);
        auto client = std::make_shared<ClientRecorder>();
        perform(group, c.url, client);
        // The clock is not advanced here, so a request that went into back-off would never end and
        // the wait would fail.
        ASSERT_TRUE(env.runUntil([&] { return client->ended(); })) << c.url;
        ASSERT_TRUE(client->error) << c.url;
        EXPECT_EQ(client->error->code, c.code) << c.url;
    }
    // Of the four cases only the 501 reaches this server, and it does so once.
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(VQDResilientHTTPConnectionGroupTest, TransportFailuresAreRetried) {
    testsupport::ClosingServer closing;
    // Here the connection breaks after the reply has begun, unlike the closing server.
    server.dropMidBody("/cut", 1000, 10);
    for (auto url : {closing.url("/x"), server.url("/cut")}) {
        auto group = makeGroup(1);
        auto client = std::make_shared<ClientRecorder>();
        perform(group, url, client);
        ASSERT_TRUE(endsAfterBackoff(*group, *client)) << url;
        ASSERT_TRUE(client->error) << url;
        EXPECT_TRUE(VQDHTTPDefaultResiliencePolicy::isRetryableErrorCode(client->error->code)) << client->error->code;
    }
    // The first attempt and the two retries that a budget of 1 allows.
    EXPECT_EQ(server.requestCount("/cut"), 3u);
    EXPECT_EQ(closing.acceptedCount(), 3u);

    // Time-outs: each attempt the server holds is timed out by moving the clock past 10 s.
    server.hold("/slow");
    auto group = makeGroup(1);
    auto client = std::make_shared<ClientRecorder>();
    perform(group, server.url("/slow"), client);
    for (std::size_t timedOut = 0; timedOut < 3; ++timedOut) {
        // The attempt has to be at the server before the clock moves; otherwise the step could
        // pass before there is anything to time out.
        ASSERT_TRUE(server.waitForRequests(timedOut + 1, "/slow"));
        // After the time-out the back-off is crossed one second at a time, stopping as soon as the
        // next attempt is active, so that little of that attempt's own time is used up. Three
        // rounds cover the first attempt and both retries.
        env.advance(10);
        while (!client->ended() && group->activeConnectionCount() == 0) env.advance(1);
    }
    ASSERT_TRUE(client->error);
    EXPECT_EQ(client->error->code, URLError::TimedOut);
    // Frees the server's held workers, which would otherwise still be waiting.
    server.release();
}

TEST_F(VQDResilientHTTPConnectionGroupTest, SuccessReachesClientThenCompletionAndDelegate) {
    server.respond("/ok", 200, "fine");
    auto group = makeGroup(2);
    auto client = std::make_shared<ClientRecorder>();
    std::vector<std::string> order;
    auto id =
        group->performHTTPRequestToURL(server.url("/ok"), client, std::nullopt, std::nullopt, std::nullopt,
                                       [&](const std::optional<Data>& data, const std::optional<Error>& error) {
                                           // By the time the completion runs, the client must
                                           // already have its result.
                                           order.push_back(client->ended() ? "completion after client" : "completion first");
                                           EXPECT_EQ(text(*data), "fine");
                                           EXPECT_FALSE(error);
                                       });
    ASSERT_TRUE(id.ok());
    ASSERT_TRUE(env.runUntil([&] { return !order.empty(); }));
    EXPECT_EQ(order, (std::vector<std::string>{"completion after client"}));
    EXPECT_EQ(client->events, (std::vector<std::string>{"data:" + *id}));
    EXPECT_EQ(events->events, (std::vector<std::string>{"start", "finish"}));
}

TEST_F(VQDResilientHTTPConnectionGroupTest, CancelVoidsAPendingRetry) {
    server.respond("/x", 500);
    auto group = makeGroup(3);
    auto client = std::make_shared<ClientRecorder>();
    bool completed = false;
    auto id = group->performHTTPRequestToURL(server.url("/x"), client, std::nullopt, std::nullopt, std::nullopt,
                                             [&](auto&, auto&) { completed = true; });
    ASSERT_TRUE(id.ok());
    // No attempt active after one request means that the first attempt has failed and its retry is
    // waiting for the clock.
    ASSERT_TRUE(env.runUntil([&] { return group->activeConnectionCount() == 0 && server.requestCount() == 1; }));
    env.drain();
    group->cancelConnectionID(*id);
    // The first retry would be due after 1 second, so ten are ample to show that it was dropped.
    env.advance(10);
    EXPECT_EQ(server.requestCount(), 1u);
    // A cancel is silent: neither the client nor the completion is told.
    EXPECT_FALSE(client->ended());
    EXPECT_FALSE(completed);
    EXPECT_EQ(group->connectionCount(), 0u);
}

TEST_F(VQDResilientHTTPConnectionGroupTest, PausedRequestsWaitForTheLastUnpause) {
    server.respond("/ok", 200, "fine");
    auto group = makeGroup(1);
    group->unpause(); // not paused: ignored, never below zero
    EXPECT_FALSE(group->isPaused());
    // Pauses nest: after two of them the first unpause must not start anything.
    group->pause();
    group->pause();
    auto client = std::make_shared<ClientRecorder>();
    perform(group, server.url("/ok"), client);
    group->unpause();
    env.drain();
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(group->isPaused());
    group->unpause();
    ASSERT_TRUE(env.runUntil([&] { return client->ended(); }));
    EXPECT_EQ(text(*client->data), "fine");
    EXPECT_EQ(group->pauseCount(), 0);
    // The inner pause and unpause report nothing. The pause came before any request, hence 0.
    // "start" precedes the unpause because the delegate is told when the request is accepted, even
    // though it reaches the server later.
    EXPECT_EQ(events->events, (std::vector<std::string>{"pause:0", "start", "unpause:1", "finish"}));
}

TEST_F(VQDResilientHTTPConnectionGroupTest, PauseCancelsAttemptsAndUnpauseStartsThemAfresh) {
    // Counted in the server's handler and read by the test's wait, hence atomic.
    std::atomic<int> served{0};
    server.hold("/slow");
    server.handle("/slow", [&](const LoopbackServer::Request&) {
        // The first answer is lost to the pause; the restarted attempt fails once, then succeeds.
        int n = ++served;
        return n <= 2 ? LoopbackServer::Response{503, "busy"} : LoopbackServer::Response{200, "done"};
    });
    auto group = makeGroup(1);
    auto client = std::make_shared<ClientRecorder>();
    perform(group, server.url("/slow"), client);
    ASSERT_TRUE(server.waitForRequests(1));
    group->pause();
    // Pausing ends the running attempt but keeps the request, so there are no active connections
    // and still one known to the group.
    EXPECT_EQ(group->activeConnectionCount(), 0u);
    EXPECT_EQ(group->connectionCount(), 1u);
    server.release();
    // The held worker may wake after the restarted attempt arrives: let it take the first answer.
    ASSERT_TRUE(env.runUntil([&] { return served == 1; }));
    // Lets anything left over from the cancelled attempt arrive while still paused, so it cannot
    // be taken for the restarted one's answer.
    env.drain();
    group->unpause();
    // The restarted attempt's failure is retried like a first one (not hidden by the cancelled attempt).
    ASSERT_TRUE(endsAfterBackoff(*group, *client));
    ASSERT_TRUE(client->data);
    EXPECT_EQ(text(*client->data), "done");
    // The cancelled attempt, the restarted one that got 503, and its retry that got 200.
    EXPECT_EQ(server.requestCount(), 3u);
}

// Retries go to a URL that can never start.
struct UnstartablePolicy : VQDHTTPDefaultResiliencePolicy {
    void URLResponseFailed(const std::optional<std::string>&, unsigned, long, const RetryAction& retry,
                           const FailureAction&) override {
        // Asks for a retry after 1 second whatever the status or the number of failures, so the
        // budget plays no part; what ends the request is the URL.
        retry({"no scheme here"}, 1);
    }
};

TEST_F(VQDResilientHTTPConnectionGroupTest, ARetryThatCannotStartEndsTheRequest) {
    server.respond("/x", 503);
    auto group = makeGroup(2, std::make_shared<UnstartablePolicy>());
    auto client = std::make_shared<ClientRecorder>();
    perform(group, server.url("/x"), client);
    ASSERT_TRUE(env.runUntil([&] { return server.requestCount() == 1 && group->activeConnectionCount() == 0; }));
    env.drain();
    // The retry falls due in this step and fails to start. The loop is not run again afterwards,
    // so the error has to reach the client during the advance.
    env.advance(1);
    ASSERT_TRUE(client->error);
    EXPECT_EQ(client->error->code, VQDNetworkStatusCodeBadURL);
    EXPECT_EQ(group->connectionCount(), 0u);
}

TEST_F(VQDResilientHTTPConnectionGroupTest, SetDownEndsEveryRequestWithNoData) {
    server.hold("/slow");
    auto group = makeGroup(1);
    auto running = std::make_shared<ClientRecorder>();
    auto id = perform(group, server.url("/slow"), running);
    ASSERT_TRUE(server.waitForRequests(1));
    group->setDownGroup();
    // The client gets its "data" callback with nothing in it, not an error, and gets it before
    // setDownGroup returns. The held reply plays no part, as it is released later.
    EXPECT_EQ(running->events, (std::vector<std::string>{"data:" + id}));
    EXPECT_FALSE(running->data);
    EXPECT_EQ(group->connectionCount(), 0u);
    EXPECT_FALSE(group->isSetUp());
    server.release();
}

TEST(VQDHTTPDefaultResiliencePolicyTest, DecidesByStatusAndErrorCode) {
    VQDHTTPDefaultResiliencePolicy policy;
    struct Outcome {
        std::vector<std::string> urls;
        // Stays at -1 if the retry callback is never called, which tells "no retry" from a retry
        // with no delay.
        double delay = -1;
        std::optional<Error> error;
    };
    // Hands a policy method the two callbacks and returns what they recorded. They refer to a
    // local, so this works because the policy decides before its method returns.
    auto run = [&](auto call) {
        Outcome out;
        call([&](const std::vector<std::string>& urls, double delay) { out.urls = urls, out.delay = delay; },
             [&](const Error& e) { out.error = e; });
        return out;
    };
    const std::string url = "http://api.example/x";
    for (long code : {-1001L, -1003L, -1004L, -1005L}) {
        auto out = run([&](auto r, auto f) { policy.URLDataFailed(url, 3, URLError::make(code), r, f); });
        EXPECT_EQ(out.urls, std::vector<std::string>{url}) << code;
        // Third failure, so the delay has doubled twice: 1, 2, 4 seconds.
        EXPECT_EQ(out.delay, 4) << code;
    }
    // An unsupported URL, a cancelled transfer and a missing internet connection are not retried;
    // the error is handed back with its code unchanged.
    for (long code : {-1002L, -999L, -1009L}) {
        auto out = run([&](auto r, auto f) { policy.URLDataFailed(url, 1, URLError::make(code), r, f); });
        EXPECT_TRUE(out.urls.empty()) << code;
        EXPECT_EQ(out.error->code, code);
    }
    // Without an attempt URL there is nothing to retry.
    auto noURL = run([&](auto r, auto f) { policy.URLDataFailed(std::nullopt, 1, URLError::make(-1001), r, f); });
    EXPECT_TRUE(noURL.error);
    auto first = run([&](auto r, auto f) { policy.URLResponseFailed(url, 1, 408, r, f); });
    EXPECT_EQ(first.delay, 1);
    auto unimplemented = run([&](auto r, auto f) { policy.URLResponseFailed(url, 1, 501, r, f); });
    EXPECT_EQ(unimplemented.error->code, 501);
    // The default policy keeps to the same URL however many attempts have failed.
    EXPECT_EQ(policy.policyURLForURL(url, 7), url);
}

} // namespace

namespace {

TEST(VQDResilientHTTPConnectionGroupDeathTest, AMainThreadCallFromAnotherThreadFailsInDebug) {
    if (!platform::SequenceChecker::kEnabled) GTEST_SKIP() << "thread checks are compiled out of release builds";
    // This style runs the test afresh in a child process and does not simply fork, which matters
    // for a death test that involves threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TestEnvironment env;
    auto group = std::make_shared<VQDResilientHTTPConnectionGroup>(std::weak_ptr<VQDResilientHTTPConnectionGroupDelegate>{}, 10);
    group->setUpGroupWithDataSizeLimit(0, 0, 0, false, std::make_shared<VQDHTTPDefaultResiliencePolicy>());
    // Paused first, so that the unpause in the other thread would have real work to do if the
    // check let it through.
    group->pause();
    EXPECT_DEATH(std::thread([&] { group->unpause(); }).join(), "unpause called on thread");
    // The failing call ran in the child process; here the group is still paused and is unpaused on
    // the proper thread.
    group->unpause();
}

} // namespace
