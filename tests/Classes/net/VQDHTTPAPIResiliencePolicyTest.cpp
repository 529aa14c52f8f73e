/*
 * Checks how failed HTTP requests are retried, first by asking the policy directly for the next
 * URLs and delay, then by running a connection group with that policy against two local servers.
 * The servers stand behind ports 80 and 443 of one host name, so a change of port shows up as a
 * request at the other server. The policy holds the port in use: the group's outcome changes it,
 * and a notification tells the fixture. Time is the test clock's, so delays can be compared
 * exactly.
 */
#include "Classes/net/VQDHTTPAPIResiliencePolicy.h"
#include "Classes/net/VQDResilientHTTPConnectionGroup.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/net/URLError.h"
#include "platform/net/private/NetworkThread.h"
#include "support/LoopbackServer.h"
#include "tests/Classes/net/VQDHTTPConnectionTestSupport.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace nettest;
using testsupport::LoopbackServer;

namespace {

// The delay starts at -1 because the delays expected are 0 or more; a retry callback that was not
// called cannot pass for one.
struct Retry {
    std::vector<std::string> urls;
    double delay = -1;
};

// Returns the policy's answer to a 503. The result is a local that the callback fills by
// reference, so this relies on the policy calling back before URLResponseFailed returns.
Retry retryOf(VQDHTTPAPIResiliencePolicy& policy, const std::string& url, unsigned attempt) {
    Retry out;
    policy.URLResponseFailed(
        url, attempt, 503,
        [&](const std::vector<std::string>& urls, double delay) {
            out = {urls, delay};
        },
        [](const Error&) { ADD_FAILURE() << "not retried"; });
    return out;
}

TEST(VQDHTTPAPIResiliencePolicyTest, PolicyURLsTakeThePortInUseAndTheFirstMatchingToken) {
    TestEnvironment env;
    VQDHTTPAPIResiliencePolicy policy;
    policy.setPortNumberInUse(443);
    struct Case {
        std::string in, out;
    };
    // A missing port, 80 and 0 give way to the port in use, while user, path and query are kept.
    // The scheme stays http even with port 443.
    for (auto& c : std::vector<Case>{
             {"http://api.example/a?b&a=1", "http://api.example:443/a?b&a=1"}, // the query stays as written
             {"http://api.example:80/a", "http://api.example:443/a"},
             {"http://user@api.example:0", "http://user@api.example:443"},
             {"http://api.example:8080/a", "http://api.example:8080/a"}, // another port is never rewritten
         })
        EXPECT_EQ(policy.policyURLForURL(c.in, 1), c.out) << c.in;
    EXPECT_EQ(policy.policyURLForURL(std::nullopt, 1), std::nullopt);

    // std::map sorts its keys, so HOST is looked for before PATH. A URL that holds both keeps its
    // PATH.
    policy.setURLTokenMapping(std::map<std::string, std::string>{{"HOST", "api.example"}, {"PATH", "v2"}});
    // Only the first token found (in the mapping's order) is replaced, everywhere it occurs.
    EXPECT_EQ(policy.policyURLForURL("http://HOST/PATH/HOST", 1), "http://api.example:443/PATH/api.example");
    // HOST does not occur here, so the search goes on to PATH.
    EXPECT_EQ(policy.policyURLForURL("http://x.example/PATH", 1), "http://x.example:443/v2");
}

TEST(VQDHTTPAPIResiliencePolicyTest, AutomaticSettingTriesBothPortsThenThePortInUse) {
    TestEnvironment env;
    VQDHTTPAPIResiliencePolicy policy;
    policy.setPortNumberInUse(443);
    const std::string url = "http://api.example:443/x";
    auto first = retryOf(policy, url, 1);
    // The first retry names port 80 first although 443 is in use, and asks for no delay.
    EXPECT_EQ(first.urls, (std::vector<std::string>{"http://api.example:80/x", "http://api.example:443/x"}));
    EXPECT_EQ(first.delay, 0);
    // After the round on both ports the back-off begins: attempts 2, 3 and 4 wait 1, 2 and 4
    // seconds.
    for (unsigned attempt : {2u, 3u, 4u}) {
        auto later = retryOf(policy, url, attempt);
        EXPECT_EQ(later.urls, std::vector<std::string>{url});
        EXPECT_EQ(later.delay, double(1u << (attempt - 2)));
    }
    // A fixed port, or a port that may not be replaced: plain back-off at the same URL.
    policy.setPortSetting(VQDHTTPAPIResiliencePolicy::PortSetting80);
    // Fixing the port changes the port in use at once, here from 443 to 80.
    EXPECT_EQ(policy.portNumberInUse(), 80u);
    // With no two-port round the back-off starts one attempt earlier: attempts 1, 2 and 3 wait 1,
    // 2 and 4 seconds.
    for (unsigned attempt : {1u, 2u, 3u}) EXPECT_EQ(retryOf(policy, url, attempt).delay, double(1u << (attempt - 1)));
    policy.setPortSetting(VQDHTTPAPIResiliencePolicy::PortSettingAutomatic);
    EXPECT_EQ(retryOf(policy, "http://api.example:8080/x", 1).urls, std::vector<std::string>{"http://api.example:8080/x"});

    bool failed = false;
    policy.URLDataFailed(url, 1, Error("other", URLError::TimedOut), nullptr, [&](const Error&) { failed = true; });
    EXPECT_TRUE(failed); // the right code in another domain is not retried
    EXPECT_EQ(VQDHTTPAPIResiliencePolicy::portSettingNameForPortSetting(2), "Port 443");
    // A value without a name gives nullopt, not a placeholder text.
    EXPECT_EQ(VQDHTTPAPIResiliencePolicy::portSettingNameForPortSetting(3), std::nullopt);
}

// Two servers stand for ports 80 and 443 of one host name.
class TwoPortRoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each entry maps a host and port to the address and port really connected to, so the
        // tests can use ports 80 and 443 while the servers listen elsewhere.
        NetworkThread::shared().setConnectToForTesting({"api.test:80:127.0.0.1:" + std::to_string(port80.port()),
                                                        "api.test:443:127.0.0.1:" + std::to_string(port443.port())});
        observer = ScopedObserver(
            NotificationCenter::defaultCenter(),
            NotificationCenter::defaultCenter().addObserver(
                kVQDHTTPAPIResiliencePolicyPortNumberInUseChangedNotifiction, nullptr, [this](const Notification& n) {
                    ports.push_back(n.userInfo.at(kVQDHTTPAPIResiliencePolicyPortNumberInUseKey).integerValue());
                }));
        // The observer is already listening, so the list is cleared after this call; it then holds
        // only the changes a test brings about.
        policy->setPortNumberInUse(443);
        ports.clear();
        // The first 0 is the data size limit and means none: a body such as "from 80" still
        // arrives.
        group->setUpGroupWithDataSizeLimit(0, 0, 4, false, policy);
    }

    TestEnvironment env;
    LoopbackServer port80;
    LoopbackServer port443;
    // Kept by the fixture as well as given to the group, so a test can change the setting and read
    // the port the group left behind.
    std::shared_ptr<VQDHTTPAPIResiliencePolicy> policy = std::make_shared<VQDHTTPAPIResiliencePolicy>();
    // The group gets an empty delegate; results go to the client handed over with each request.
    std::shared_ptr<VQDResilientHTTPConnectionGroup> group =
        std::make_shared<VQDResilientHTTPConnectionGroup>(std::weak_ptr<VQDResilientHTTPConnectionGroupDelegate>(), 30);
    ScopedObserver observer;
    std::vector<std::int64_t> ports;
};

TEST_F(TwoPortRoundTest, TheFirstPortToAnswerBecomesThePortInUse) {
    port443.respond("/api", 503);
    port80.respond("/api", 200, "from 80");
    port80.hold("/api"); // answers once both ports of the round have been reached
    auto client = std::make_shared<ClientRecorder>();
    auto id = group->performHTTPRequestToURL("http://api.test/api", client, std::nullopt, "agent", "text/xml");
    ASSERT_TRUE(id.ok());
    // The first request must reach port 443 before the hold below. If it were held too, no 503
    // would come back and no retry round would start.
    ASSERT_TRUE(port443.waitForRequests(1));
    port443.hold("/api"); // from now on port 443 never answers
    // Port 443 has then seen the first try and its part in the round, port 80 its part alone.
    ASSERT_TRUE(env.runUntil([&] { return port443.requestCount() == 2 && port80.requestCount() == 1; }));
    port80.release();
    ASSERT_TRUE(env.runUntil([&] { return client->ended(); }));
    ASSERT_TRUE(client->data) << client->error->debugDescription();
    EXPECT_EQ(text(*client->data), "from 80");
    EXPECT_EQ(port443.requestCount(), 2u); // both ports were tried together, at once
    EXPECT_EQ(port80.requestCount(), 1u);
    // Entry 0 at port 443 is the first try, so equal times also show that the round began without
    // delay.
    EXPECT_EQ(port80.requests()[0].uptime, port443.requests()[0].uptime);
    EXPECT_EQ(group->activeConnectionCount(), 0u); // the port-443 attempt was cancelled
    EXPECT_EQ(policy->portNumberInUse(), 80u);
    // Exactly one change was announced, from 443 to 80.
    EXPECT_EQ(ports, std::vector<std::int64_t>{80});
}

TEST_F(TwoPortRoundTest, FixedPortRetriesTheSamePortWithBackoff) {
    policy->setPortSetting(VQDHTTPAPIResiliencePolicy::PortSetting80);
    port80.respond("/api", 500);
    auto client = std::make_shared<ClientRecorder>();
    ASSERT_TRUE(group->performHTTPRequestToURL("http://api.test/api", client, std::nullopt, std::nullopt, std::nullopt).ok());
    for (int step = 0; step < 100 && !client->ended(); ++step) {
        // The clock stands still while a request is under way and moves by one second only between
        // requests. Moving it during a request would stretch the gaps measured below.
        if (group->activeConnectionCount() > 0)
            env.runUntil([&] { return client->ended() || group->activeConnectionCount() == 0; }, 5);
        else
            env.advance(1);
    }
    ASSERT_TRUE(client->error);
    EXPECT_EQ(client->error->code, 500);
    EXPECT_EQ(port443.requestCount(), 0u);
    auto seen = port80.requests();
    // The first request and five retries. The gaps between them are 1, 2, 4, 8 and 16 seconds, 31
    // in all, well within the 100 steps of the loop.
    ASSERT_EQ(seen.size(), 6u);
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i].uptime - seen[i - 1].uptime, double(1u << (i - 1)));
}

} // namespace
