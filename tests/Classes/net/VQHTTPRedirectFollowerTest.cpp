/*
 * Sends the redirect follower through chains served by two loopback servers and compares the URLs
 * it reports to its delegate. Host names are mapped to the servers' local ports, so a chain can
 * cross hosts without leaving the machine. The tests go through one helper that returns the
 * complete list of reports, so a surplus report fails a test just as a wrong one does.
 */
#include "Classes/net/VQHTTPRedirectFollower.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/net/private/NetworkThread.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

using namespace platform;
using testsupport::LoopbackServer;
using testsupport::RefusingPort;

namespace {

struct RedirectListener : VQHTTPRedirectFollowerDelegate {
    std::vector<std::string> reports;
    void httpRedirectFollower(VQHTTPRedirectFollower&, const std::string& url) override { reports.push_back(url); }
};

// Two hosts by name: "links.test" (the first server) and "store.test" (the second, the stop domain).
class VQHTTPRedirectFollowerTest : public ::testing::Test {
protected:
    VQHTTPRedirectFollowerTest() {
        // Set in the constructor's body, when both servers already exist and their ports are
        // known.
        NetworkThread::shared().setConnectToForTesting({"links.test:80:127.0.0.1:" + std::to_string(links.port()),
                                                        "hop.test:80:127.0.0.1:" + std::to_string(links.port()),
                                                        "store.test:80:127.0.0.1:" + std::to_string(store.port())});
        store.respond("/album", 200, "album page");
    }

    // Keeps the follower and its listener alive until the end, waits for a first report, then
    // moves the clock on and drains so that a late second one would be caught.
    std::vector<std::string> follow(const std::string& url, int settleSeconds = 1) {
        auto follower = std::make_shared<VQHTTPRedirectFollower>();
        auto listener = std::make_shared<RedirectListener>();
        follower->setDelegate(listener);
        follower->followHTTPRedirectsForURL(url, "store.test");
        env.runUntil([&] { return !listener->reports.empty(); });
        env.advance(settleSeconds);
        env.drain();
        return listener->reports;
    }

    TestEnvironment env;
    LoopbackServer links;
    LoopbackServer store;
};

TEST_F(VQHTTPRedirectFollowerTest, StopsAtTheStopDomainWithoutRequestingIt) {
    links.redirect("/go", 301, "http://hop.test/next");
    links.redirect("/next", 302, "http://store.test/album?i=1");
    EXPECT_EQ(follow("http://links.test/go"), (std::vector<std::string>{"http://store.test/album?i=1"}));
    EXPECT_EQ(store.requestCount(), 0u);
    // "/go" and "/next" were requested; the third URL lies in the stop domain and is reported
    // without a visit.
    EXPECT_EQ(links.requestCount(), 2u);
    EXPECT_NE(links.requests().at(0).headers["user-agent"].find("MFR=apple"), std::string::npos);
}

TEST_F(VQHTTPRedirectFollowerTest, ReportsTheStartURLWhenNothingRedirects) {
    links.respond("/plain", 200, "here");
    EXPECT_EQ(follow("http://links.test/plain"), (std::vector<std::string>{"http://links.test/plain"}));
}

TEST_F(VQHTTPRedirectFollowerTest, OtherRedirectKindsReportTheirTargetUnrequested) {
    for (int status : {303, 307}) {
        std::string path = "/r" + std::to_string(status);
        links.redirect(path, status, "/target" + std::to_string(status));
        EXPECT_EQ(follow("http://links.test" + path),
                  (std::vector<std::string>{"http://links.test/target" + std::to_string(status)}));
        EXPECT_EQ(links.requestCount("/target" + std::to_string(status)), 0u);
    }
}

TEST_F(VQHTTPRedirectFollowerTest, AFailureAfterOneRedirectReportsThatRedirectsTarget) {
    // Nothing answers at the target, so following it fails, and the last URL reached is what gets
    // reported.
    RefusingPort refused;
    links.redirect("/away", 302, refused.url("/gone"));
    EXPECT_EQ(follow("http://links.test/away"), (std::vector<std::string>{refused.url("/gone")}));
}

} // namespace
