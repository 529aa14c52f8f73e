#include "Classes/net/VQDAPICenter.h"
#include "Classes/net/VQDAPITransaction.h"
#include "Classes/net/VQDImageCenter.h"
#include "Classes/net/VQDNetworkCenter.h"
#include "Classes/net/VQDUserAgent.h"
#include "Classes/net/VQLApplicationNotifications.h"
#include "Classes/net/VQPreferences.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/NetworkReachability.h"
#include "platform/net/ReachabilityFlags.h"
#include "platform/net/URLError.h"
#include "platform/net/private/NetworkThread.h"
#include "support/LoopbackServer.h"
#include "tests/Classes/net/VQDHTTPConnectionTestSupport.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace nettest;
using testsupport::LoopbackServer;

namespace {

struct TransactionRecorder : VQDAPITransactionDelegate {
    std::optional<Data> data;
    std::optional<Error> error;
    int calls = 0;
    void apiTransactionDidFinishWithData(VQDAPITransaction&, const Data& d) override { ++calls, data = d; }
    void apiTransactionDidFinishWithError(VQDAPITransaction&, const Error& e) override { ++calls, error = e; }
};

void resetCentres() {
    VQDAPICenter::resetForTesting();
    VQDImageCenter::resetForTesting();
    VQDNetworkCenter::resetForTesting();
    NetworkReachability::resetForTesting();
    UserDefaults::resetForTesting();
    VQDUserAgent::resetForTesting();
}

class VQDAPICenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        NetworkThread::shared().setConnectToForTesting({"api.test:80:127.0.0.1:" + std::to_string(server.port()),
                                                        "api.test:443:127.0.0.1:" + std::to_string(server.port())});
    }
    std::shared_ptr<VQDAPITransaction> send(const std::string& path, std::shared_ptr<TransactionRecorder> recorder) {
        auto transaction = VQDAPITransaction::requestWithURLString("http://api.test" + path, recorder);
        transaction->performRequest();
        return transaction;
    }
    static unsigned portOf(const LoopbackServer::Request& request) { return std::stoul(request.headers.at("host").substr(9)); }

    TestEnvironment env;
    LoopbackServer server;
};

TEST_F(VQDAPICenterTest, RememberedPortIsEightyOnlyWhenStoredAsEighty) {
    struct Case {
        Value stored;
        unsigned port;
    };
    for (auto& c : std::vector<Case>{{Value(), 443}, {Value(8080), 443}, {Value(80), 80}, {Value(443), 443}}) {
        resetCentres();
        UserDefaults::standardUserDefaults().setObject(c.stored, VQDAPICenter::kAPICurrentPortDefaultsKey);
        EXPECT_EQ(VQDAPICenter::sharedVQDAPICenter().apiResiliencePolicy()->portNumberInUse(), c.port);
    }
    // The port in use is written when the application goes to the background.
    VQDAPICenter::sharedVQDAPICenter().apiResiliencePolicy()->setPortNumberInUse(443);
    NotificationCenter::defaultCenter().post(kVQLApplicationDidEnterBackgroundNotification);
    EXPECT_EQ(UserDefaults::standardUserDefaults().integerForKey(VQDAPICenter::kAPICurrentPortDefaultsKey), 443);
}

TEST_F(VQDAPICenterTest, PortPreferenceIsReadAgainOnEveryPreferencesChange) {
    auto& defaults = UserDefaults::standardUserDefaults();
    defaults.setObject(Value("443"), kVQShouldUsePortPreferenceKey);
    auto& api = VQDAPICenter::sharedVQDAPICenter();
    api.setApiRetries(2);
    EXPECT_EQ(api.portSetting(), VQDHTTPAPIResiliencePolicy::PortSetting443);
    VQDNetworkCenter::sharedVQDNetworkCenter().startNetwork();
    server.respond("/fail", 500);
    auto recorder = std::make_shared<TransactionRecorder>();
    auto transaction = send("/fail", recorder);
    auto& group = *api.apiConnectionGroup();
    for (int step = 0; step < 50 && !recorder->calls; ++step) {
        if (group.activeConnectionCount() > 0)
            env.runUntil([&] { return recorder->calls || group.activeConnectionCount() == 0; }, 5);
        else
            env.advance(1);
    }
    ASSERT_TRUE(env.runUntil([&] { return recorder->calls == 1; }));
    EXPECT_EQ(recorder->error->code, 500);
    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 4u); // a budget of 2 allows three retries
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(portOf(seen[i]), 443u);
        if (i > 0) {
            EXPECT_EQ(seen[i].uptime - seen[i - 1].uptime, double(1u << (i - 1)));
        }
    }

    // The settings screen posts without naming the setting.
    defaults.setObject(Value("auto"), kVQShouldUsePortPreferenceKey);
    NotificationCenter::defaultCenter().post(kVQPreferencesDidChangeNotification);
    EXPECT_EQ(api.portSetting(), VQDHTTPAPIResiliencePolicy::PortSettingAutomatic);
    EXPECT_EQ(api.apiResiliencePolicy()->portSetting(), VQDHTTPAPIResiliencePolicy::PortSettingAutomatic);
    defaults.setObject(Value("80"), kVQShouldUsePortPreferenceKey);
    NotificationCenter::defaultCenter().post(kVQPreferencesDidChangeNotification);
    EXPECT_EQ(api.apiResiliencePolicy()->portNumberInUse(), 80u);
}

TEST_F(VQDAPICenterTest, TransactionSendsAGetWithTheUserAgentAndTellsItsDelegateOnce) {
    VQDNetworkCenter::sharedVQDNetworkCenter().startNetwork();
    server.respond("/ok", 200, "<ok/>");
    server.respond("/missing", 404);
    auto ok = std::make_shared<TransactionRecorder>();
    auto missing = std::make_shared<TransactionRecorder>();
    auto invalid = std::make_shared<TransactionRecorder>();
    auto first = send("/ok", ok);
    auto second = send("/missing", missing);
    auto third = VQDAPITransaction::requestWithURLString("not a url", invalid);
    third->performRequest();
    EXPECT_TRUE(third->connectionID().empty());
    EXPECT_FALSE(first->connectionID().empty());
    first.reset(); // the transaction keeps itself alive while it runs
    ASSERT_TRUE(env.runUntil([&] { return ok->calls && missing->calls; }));
    env.drain();
    EXPECT_EQ(text(*ok->data), "<ok/>");
    EXPECT_EQ(missing->error->code, 404);
    EXPECT_EQ(ok->calls + missing->calls, 2);
    EXPECT_EQ(invalid->calls, 0);
    auto request = server.requests().at(0);
    EXPECT_EQ(request.method, "GET");
    // The server trims the value's trailing space.
    std::string userAgent = VQDUserAgent::sharedVQDUserAgent().userAgentString();
    EXPECT_EQ(request.headers["user-agent"], userAgent.substr(0, userAgent.find_last_not_of(' ') + 1));
    EXPECT_EQ(request.headers["content-type"], "text/xml");
}

TEST_F(VQDAPICenterTest, AConnectionClosedUnansweredFailsTheTransactionAfterItsRetries) {
    testsupport::ClosingServer closing;
    NetworkThread::shared().setConnectToForTesting(
        {"api.test:80:127.0.0.1:" + std::to_string(closing.port()), "api.test:443:127.0.0.1:" + std::to_string(closing.port())});
    VQDNetworkCenter::sharedVQDNetworkCenter().startNetwork();
    auto& api = VQDAPICenter::sharedVQDAPICenter();
    api.setApiRetries(1);
    auto recorder = std::make_shared<TransactionRecorder>();
    auto transaction = send("/ok", recorder);
    auto& group = *api.apiConnectionGroup();
    for (int step = 0; step < 50 && !recorder->calls; ++step) {
        if (group.activeConnectionCount() > 0)
            env.runUntil([&] { return recorder->calls || group.activeConnectionCount() == 0; }, 5);
        else
            env.advance(1);
    }
    ASSERT_TRUE(env.runUntil([&] { return recorder->calls == 1; }));
    EXPECT_FALSE(recorder->data);
    ASSERT_TRUE(recorder->error);
    EXPECT_EQ(recorder->error->code, URLError::NetworkConnectionLost);
    EXPECT_GE(closing.acceptedCount(), 2u);
}

TEST_F(VQDAPICenterTest, CancelledTransactionTellsNothing) {
    VQDNetworkCenter::sharedVQDNetworkCenter().startNetwork();
    server.hold("/slow");
    server.respond("/slow", 200, "late");
    auto recorder = std::make_shared<TransactionRecorder>();
    auto transaction = send("/slow", recorder);
    ASSERT_TRUE(server.waitForRequests(1));
    transaction->cancelConnection();
    server.release();
    env.drain();
    EXPECT_EQ(recorder->calls, 0);
    EXPECT_EQ(VQDAPICenter::sharedVQDAPICenter().apiConnectionGroup()->connectionCount(), 0u);
}

TEST_F(VQDAPICenterTest, ReachabilityChangeRestartsRequestsTwoSecondsAfterTheLastChange) {
    auto& network = VQDNetworkCenter::sharedVQDNetworkCenter();
    NetworkReachability::setFlagsForTesting("api.test", kReachabilityFlagsReachable);
    network.setDefaultTrackingHostName("api.test");
    network.startNetwork();
    env.drain();
    auto& api = VQDAPICenter::sharedVQDAPICenter();
    api.apiConnectionGroup();
    EXPECT_EQ(api.currentReachability(), VQDReachabilityStatusReachableViaWiFi);
    server.hold("/slow");
    auto recorder = std::make_shared<TransactionRecorder>();
    auto transaction = send("/slow", recorder);
    ASSERT_TRUE(server.waitForRequests(1));

    NetworkReachability::setFlagsForTesting("api.test", kReachabilityFlagsReachable | kReachabilityFlagsIsWWAN);
    env.advance(1.5);
    NetworkReachability::setFlagsForTesting("api.test", kReachabilityFlagsReachable);
    env.advance(1.9); // the second change pushed the restart back
    EXPECT_EQ(server.requestCount(), 1u);
    env.advance(0.1);
    ASSERT_TRUE(server.waitForRequests(2));

    // Stopping the network drops a pending restart and holds new requests until it starts again.
    NetworkReachability::setFlagsForTesting("api.test", 0);
    env.drain();
    network.stopNetwork();
    env.advance(5);
    auto later = std::make_shared<TransactionRecorder>();
    auto waiting = send("/slow", later);
    env.drain();
    EXPECT_EQ(server.requestCount(), 2u);
    network.startNetwork();
    ASSERT_TRUE(server.waitForRequests(4)); // both requests go out again
    server.release();
    ASSERT_TRUE(env.runUntil([&] { return recorder->calls && later->calls; }));
}

TEST_F(VQDAPICenterTest, BudgetAndLimitAreReadWhenTheGroupIsMade) {
    auto& images = VQDImageCenter::sharedVQDImageCenter();
    images.setImageRetries(1);
    auto& downloader = *images.imageDownloader();
    images.setImageRetries(5);
    EXPECT_EQ(downloader.retries(), 1u);
    EXPECT_EQ(downloader.timeoutDuration(), 10);
    EXPECT_TRUE(downloader.isPaused()); // the network has not started
    VQDNetworkCenter::sharedVQDNetworkCenter().startNetwork();
    EXPECT_FALSE(downloader.isPaused());
    auto& api = VQDAPICenter::sharedVQDAPICenter();
    EXPECT_EQ(api.apiConnectionGroup()->timeoutDuration(), 30);
    EXPECT_FALSE(api.apiConnectionGroup()->isPaused());
    UserDefaults::standardUserDefaults().setObject(Value(Array{Value("dev1"), Value("dev2")}),
                                                   VQDAPICenter::kPresetNamesDefaultsKey);
    EXPECT_EQ(api.presetNames(), (std::vector<std::string>{"dev1", "dev2", "custom"}));
}

} // namespace
