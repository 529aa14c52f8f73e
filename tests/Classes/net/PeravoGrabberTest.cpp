#include "Classes/net/PeravoGrabber.h"
#include "Classes/analytics/VQDLogHelper.h"
#include "Classes/net/VQDUserAgent.h"
#include "library/VQFoundation/VQFNetworkActivityIndicator.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/URLError.h"
#include "platform/net/private/NetworkThread.h"
#include "support/LoggedEvents.h"
#include "support/LoopbackServer.h"
#include "support/RunUntilAdvancing.h"

#include <gtest/gtest.h>

using namespace platform;
using testsupport::LoopbackServer;
using testsupport::RefusingPort;

namespace {

struct RecordingDelegate : PeravoGrabberDelegate {
    int reports = 0;
    bool offMain = false;
    std::optional<Data> result;
    unsigned long status = 0;
    std::optional<Error> error;
    bool showsUI = false;
    std::function<void(const std::shared_ptr<PeravoGrabber>&)> during;

    void grabberFinished(const std::shared_ptr<PeravoGrabber>& grabber) override {
        ++reports;
        offMain = offMain || !RunLoop::isMainThread();
        result = grabber->result();
        status = grabber->resultStatus();
        error = grabber->error();
        if (during) during(grabber);
    }
    bool grabberErrorShowsUI(const std::shared_ptr<PeravoGrabber>&) override { return showsUI; }
    std::string body() const { return result ? std::string(result->begin(), result->end()) : "<none>"; }
};

class PeravoGrabberTest : public ::testing::Test {
protected:
    PeravoGrabberTest() { VQDLogHelper::installAPIErrorReporting(); }
    bool reported(RecordingDelegate& d, int count = 1) {
        return env.runUntil([&] { return d.reports >= count; });
    }
    // Failures are reported a moment after the last connection failed.
    bool failed(RecordingDelegate& d) {
        return testsupport::runUntilAdvancing(
            env, [&] { return d.reports >= 1; }, PeravoGrabber::kFailureReportDelay);
    }

    TestEnvironment env;
    LoopbackServer server;
    testsupport::LoggedEvents logged;
};

TEST_F(PeravoGrabberTest, GetSucceedsOnTheMainThreadWithTheApplicationUserAgent) {
    server.respond("/doc", 200, "<doc/>");
    auto caller = std::make_shared<RecordingDelegate>();
    auto grabber = PeravoGrabber::initWithUrl(server.url("/doc"), caller);
    ASSERT_TRUE(grabber);
    ASSERT_TRUE(reported(*caller));
    EXPECT_FALSE(caller->offMain);
    EXPECT_EQ(caller->body(), "<doc/>");
    EXPECT_EQ(caller->status, 200u);
    EXPECT_FALSE(caller->error);
    // The server trims the header's trailing space.
    auto sent = server.requests().at(0).headers["user-agent"];
    auto expected = PeravoGrabber::defaultUserAgent();
    EXPECT_EQ(sent + " ", expected);
    EXPECT_NE(sent.find("MFR=apple "), std::string::npos);
    EXPECT_NE(sent.find(" TZ="), std::string::npos);
    env.drain();
    EXPECT_EQ(caller->reports, 1);
    EXPECT_EQ(VQFNetworkActivityIndicator::activityCount(), 0u);
}

TEST_F(PeravoGrabberTest, PostAndPutSendTheirBodyAndHeaders) {
    server.handle("/up", [](const LoopbackServer::Request& q) {
        return LoopbackServer::Response{200, q.method + " " + q.body + " " + q.headers.at("x-token")};
    });
    for (bool post : {true, false}) {
        auto caller = std::make_shared<RecordingDelegate>();
        Data body{'h', 'i'};
        PeravoGrabber::Headers headers{{"X-Token", "t1"}};
        auto grabber = post ? PeravoGrabber::initWithUrlPostBody(server.url("/up"), caller, body, headers)
                            : PeravoGrabber::initWithUrlPutBody(server.url("/up"), caller, body, headers);
        ASSERT_TRUE(reported(*caller));
        EXPECT_EQ(caller->body(), post ? "POST hi t1" : "PUT hi t1");
    }
}

TEST_F(PeravoGrabberTest, StatusOutsideTwoHundredsFailsWithBadServerResponse) {
    server.respond("/missing", 404, "nope");
    server.respond("/redirected", 300, "choices");
    for (std::string path : {"/missing", "/redirected"}) {
        logged.clear();
        auto caller = std::make_shared<RecordingDelegate>();
        caller->showsUI = path == "/missing";
        auto grabber = PeravoGrabber::initWithUrl(server.url(path), caller);
        ASSERT_TRUE(failed(*caller)) << path;
        EXPECT_FALSE(caller->result) << path;
        ASSERT_TRUE(caller->error);
        EXPECT_EQ(caller->error->domain, "NSURLErrorDomain");
        EXPECT_EQ(caller->error->code, -1011);
        EXPECT_FALSE(caller->offMain);
        auto errors = logged.named("systemError");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0]["errorType"], "apiConnectionFail");
        EXPECT_EQ(errors[0]["displayedToUser"], caller->showsUI ? "displayed" : "notDisplayed");
    }
}

TEST_F(PeravoGrabberTest, AConnectionClosedUnansweredIsAFailureNotAnEmptyResult) {
    testsupport::ClosingServer closing;
    auto caller = std::make_shared<RecordingDelegate>();
    auto grabber = PeravoGrabber::initWithUrl(closing.url("/x"), caller);
    ASSERT_TRUE(failed(*caller));
    EXPECT_FALSE(caller->result);
    ASSERT_TRUE(caller->error);
    EXPECT_EQ(caller->error->code, URLError::NetworkConnectionLost);
}

TEST_F(PeravoGrabberTest, ParallelRetriesStartEveryIntervalAndTheFirstAnswerWins) {
    server.hold("/busy");
    server.respond("/busy", 200, "finally");
    auto caller = std::make_shared<RecordingDelegate>();
    double start = env.clock().uptime();
    auto grabber = PeravoGrabber::initWithUrlRetryInterval(server.url("/busy"), caller, 5, 2);
    ASSERT_TRUE(server.waitForRequests(1, "/busy"));
    for (std::size_t n = 2; n <= 4; ++n) {
        env.advance(5);
        ASSERT_TRUE(server.waitForRequests(n, "/busy")) << n;
    }
    env.advance(10);
    EXPECT_EQ(server.requestCount("/busy"), 4u);
    std::vector<double> times;
    for (double t : server.connectionTimes()) times.push_back(t - start);
    EXPECT_EQ(times, (std::vector<double>{0, 5, 10, 15}));

    server.release();
    ASSERT_TRUE(reported(*caller));
    env.drain();
    EXPECT_EQ(caller->reports, 1);
    EXPECT_EQ(caller->body(), "finally");
}

TEST_F(PeravoGrabberTest, AnErrorAnswerUsesTheRetriesLeftAndThenReportsTheFailure) {
    server.respond("/broken", 500, "down");
    auto caller = std::make_shared<RecordingDelegate>();
    auto grabber = PeravoGrabber::initWithUrlRetryInterval(server.url("/broken"), caller, 5, 2);
    ASSERT_TRUE(grabber);
    // Each answer is taken in (its connection ended) before the clock reaches the next retry. The
    // count rises on the main queue: drained first, it is above 0 until the connection ends.
    for (std::size_t n = 1; n <= 2; ++n) {
        ASSERT_TRUE(server.waitForRequests(n, "/broken")) << n;
        env.drain();
        ASSERT_TRUE(env.runUntil([] { return VQFNetworkActivityIndicator::activityCount() == 0; })) << n;
        EXPECT_EQ(caller->reports, 0);
        env.advance(5);
    }
    ASSERT_TRUE(server.waitForRequests(3, "/broken"));
    ASSERT_TRUE(failed(*caller));
    EXPECT_FALSE(caller->result);
    ASSERT_TRUE(caller->error);
    EXPECT_EQ(caller->error->code, URLError::BadServerResponse);
    env.advance(20);
    EXPECT_EQ(caller->reports, 1);
    EXPECT_EQ(server.requestCount("/broken"), 3u); // the first request and the two retries
}

TEST_F(PeravoGrabberTest, ZeroRetriesBehavesLikeAPlainGet) {
    server.hold("/busy");
    server.respond("/busy", 200, "ok");
    auto caller = std::make_shared<RecordingDelegate>();
    auto grabber = PeravoGrabber::initWithUrlRetryInterval(server.url("/busy"), caller, 5, 0);
    ASSERT_TRUE(server.waitForRequests(1));
    env.advance(20);
    EXPECT_EQ(server.requestCount(), 1u);
    server.release();
    ASSERT_TRUE(reported(*caller));
}

TEST(PeravoGrabberPorts, Port443URLs) {
    struct Case {
        const char* url;
        bool port443;
    };
    for (auto c : {Case{"https://h/x", true}, Case{"HTTPS://h/x", true}, Case{"http://h:443/x", true},
                   Case{"https://h:8443/x", false}, Case{"http://h/x", false}, Case{"https://h:80/x", false}})
        EXPECT_EQ(PeravoGrabber::isPort443URL(c.url), c.port443) << c.url;
}

TEST_F(PeravoGrabberTest, PortSettingRewritesServiceURLs) {
    std::string service = "https://api.varnello.net:443/a?b=api.varnello.net:443";
    EXPECT_EQ(PeravoGrabber::switchPortForUrlString(service), "https://api.varnello.net/a?b=api.varnello.net:443");
    EXPECT_EQ(PeravoGrabber::switchPortForUrlString("https://other.net:443/a"), "https://other.net:443/a");

    auto& defaults = UserDefaults::standardUserDefaults();
    struct Case {
        const char* setting;
        bool port80;
        bool switched;
    };
    for (auto c : {Case{"80", false, true}, Case{"auto", true, true}, Case{"auto", false, false}, Case{"", true, false}}) {
        defaults.setObject(Value(c.setting), PeravoGrabber::kShouldUsePortDefaultsKey);
        PeravoGrabber::setShouldUsePort80(c.port80);
        EXPECT_EQ(PeravoGrabber::updatePortForUrlString(service) != service, c.switched) << c.setting << c.port80;
    }
}

// The service host's port-443 and port-80 forms both lead to loopback: 443 refuses, 80 answers.
class PortFallbackTest : public PeravoGrabberTest {
protected:
    PortFallbackTest() {
        NetworkThread::shared().setConnectToForTesting(
            {std::string(PeravoGrabber::kServiceDomain) + ":443:127.0.0.1:" + std::to_string(refused.port()),
             std::string(PeravoGrabber::kServiceDomain) + ":80:127.0.0.1:" + std::to_string(server.port())});
        server.handle("/svc", [](const LoopbackServer::Request& q) {
            return LoopbackServer::Response{200, q.headers.at("host")};
        });
    }
    std::string serviceURL() const { return "http://" + std::string(PeravoGrabber::kServiceDomain) + ":443/svc"; }

    RefusingPort refused;
};

TEST_F(PortFallbackTest, AutoFallsBackToTheOtherFormAndRemembersIt) {
    UserDefaults::standardUserDefaults().setObject(Value("auto"), PeravoGrabber::kShouldUsePortDefaultsKey);
    auto caller = std::make_shared<RecordingDelegate>();
    auto grabber = PeravoGrabber::initWithUrl(serviceURL(), caller);
    ASSERT_TRUE(reported(*caller));
    EXPECT_EQ(caller->body(), PeravoGrabber::kServiceDomain);
    EXPECT_TRUE(PeravoGrabber::shouldUsePort80());

    // The next request goes to the port-80 form first.
    auto next = std::make_shared<RecordingDelegate>();
    auto second = PeravoGrabber::initWithUrl(serviceURL(), next);
    EXPECT_EQ(second->urlStr(), "http://" + std::string(PeravoGrabber::kServiceDomain) + "/svc");
    ASSERT_TRUE(reported(*next));
    EXPECT_EQ(server.requestCount("/svc"), 2u);
}

TEST_F(PortFallbackTest, WithoutAutoAFailureIsNotRetriedOnTheOtherForm) {
    UserDefaults::standardUserDefaults().setObject(Value("443"), PeravoGrabber::kShouldUsePortDefaultsKey);
    auto caller = std::make_shared<RecordingDelegate>();
    auto grabber = PeravoGrabber::initWithUrl(serviceURL(), caller);
    ASSERT_TRUE(failed(*caller));
    EXPECT_EQ(caller->error->code, URLError::CannotConnectToHost);
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_FALSE(PeravoGrabber::shouldUsePort80());
}

TEST_F(PeravoGrabberTest, CancelReportsAtOnceWithNoResultAndOnlyOnce) {
    server.hold("/slow");
    server.respond("/slow", 200, "late");
    auto caller = std::make_shared<RecordingDelegate>();
    std::shared_ptr<PeravoGrabber> grabber;
    caller->during = [&](const std::shared_ptr<PeravoGrabber>& g) { g->cancel(); }; // re-entrant cancel
    grabber = PeravoGrabber::initWithUrl(server.url("/slow"), caller);
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_TRUE(env.runUntil([] { return VQFNetworkActivityIndicator::activityCount() == 1; }));
    grabber->cancel();
    EXPECT_EQ(caller->reports, 1);
    EXPECT_FALSE(caller->result);
    EXPECT_TRUE(grabber->cancelled());
    EXPECT_FALSE(grabber->delegate());
    EXPECT_TRUE(logged.all().empty()); // a cancel with no failure is no API error
    server.release();
    env.advance(1);
    EXPECT_EQ(caller->reports, 1);
    EXPECT_TRUE(env.runUntil([] { return VQFNetworkActivityIndicator::activityCount() == 0; }));
}

TEST_F(PeravoGrabberTest, FireAndForgetFreesItselfAndLeavesTheIndicatorAlone) {
    server.respond("/ping", 200, "pong");
    std::weak_ptr<PeravoGrabber> weak;
    {
        auto grabber = PeravoGrabber::initWithUrl(server.url("/ping"), nullptr);
        grabber->arcRetainHack();
        weak = grabber;
    }
    EXPECT_FALSE(weak.expired());
    EXPECT_EQ(VQFNetworkActivityIndicator::activityCount(), 0u);
    ASSERT_TRUE(env.runUntil([&] { return weak.expired(); }));
    EXPECT_EQ(server.requestCount("/ping"), 1u);
}

TEST_F(PeravoGrabberTest, InvalidURLTextGivesNoGrabber) {
    auto caller = std::make_shared<RecordingDelegate>();
    EXPECT_FALSE(PeravoGrabber::initWithUrl("not a url", caller));
    EXPECT_FALSE(PeravoGrabber::initWithUrl("", caller));
    env.drain();
    EXPECT_EQ(caller->reports, 0);
}

} // namespace
