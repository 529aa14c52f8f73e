#include "Classes/sync/VQDSyncCenter.h"
#include "Classes/net/VQLApplicationNotifications.h"
#include "Classes/net/VQServerHosts.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using testsupport::LoopbackServer;

struct FakeSyncUser : VQDSyncUserController {
    std::optional<std::string> id = "user-7";
    std::vector<std::string> flags;
    std::optional<std::string> userID() const override { return id; }
    std::string exposableUserIdentity() const override { return "identity-7"; }
    void setEnabled(bool enabled) override { flags.push_back(enabled ? "enabled" : "disabled"); }
    void flagSyncStart() override { flags.push_back("start"); }
    void flagSyncSuccess() override { flags.push_back("success"); }
    void flagSyncFailure() override { flags.push_back("failure"); }
    void transitionToUserWithID(const std::optional<std::string>& userID,
                                std::function<void(std::optional<platform::Error>)> completion) override {
        flags.push_back("to " + userID.value_or("default"));
        completion(platform::Error("Transition", 11));
    }
};

std::string queryValue(const LoopbackServer::Request& request, const std::string& name) {
    auto at = request.query.find(name + "=");
    if (at == std::string::npos) return "";
    at += name.size() + 1;
    return request.query.substr(at, request.query.find('&', at) - at);
}

std::string interfaceOf(const LoopbackServer::Request& request) { return queryValue(request, "interface"); }

// A server whose client is always up to date and takes every push of the one add of "abc".
class VQDSyncCenterFlowTest : public ::testing::Test {
protected:
    VQDSyncCenterFlowTest() {
        server.handle("/v2/", [](const LoopbackServer::Request& request) {
            LoopbackServer::Response response;
            response.contentType = "text/xml";
            response.body =
                queryValue(request, "method") == "setUserData"
                    ? "<corvane><set_user_data success=\"true\" revisionToken=\"11\" checksumDelta=\"294\"/></corvane>"
                    : "<corvane><get_user_data_status success=\"true\" upToDate=\"true\"/></corvane>";
            return response;
        });
        EXPECT_TRUE(VQServerHosts::setServiceOverride("127.0.0.1:" + std::to_string(server.port())));
        VQDSyncCenter::setUserControllerMaker([this] { return user; });
    }
    ~VQDSyncCenterFlowTest() override {
        center.reset();
        VQDSyncCenter::setUserControllerMaker(nullptr);
        VQServerHosts::resetForTesting();
    }
    void launch() {
        center = std::make_unique<VQDSyncCenter>();
        platform::NotificationCenter::defaultCenter().post(kVQLApplicationDidLaunchNotification);
    }
    std::vector<std::string> interfaces() {
        std::vector<std::string> found;
        for (const auto& request : server.requests()) found.push_back(interfaceOf(request));
        return found;
    }
    bool settled() {
        return env.runUntil([&] { return center->state() == VQDSyncCenter::Waiting; });
    }

    platform::TestEnvironment env;
    LoopbackServer server;
    std::shared_ptr<FakeSyncUser> user = std::make_shared<FakeSyncUser>();
    std::unique_ptr<VQDSyncCenter> center;
};

TEST_F(VQDSyncCenterFlowTest, ASignedInLaunchSyncsBothChannelsTwoSecondsLater) {
    launch();
    EXPECT_EQ(center->pauseCount(), 1);
    EXPECT_TRUE(center->isConnected());
    env.advance(1.99);
    ASSERT_TRUE(env.drain());
    EXPECT_EQ(center->state(), VQDSyncCenter::None);
    env.advance(0.01);
    EXPECT_NE(center->state(), VQDSyncCenter::None); // syncing, or done already on a fast loopback
    ASSERT_TRUE(settled());
    auto started = interfaces(); // both start at once: their requests may arrive in either order
    std::sort(started.begin(), started.end());
    EXPECT_EQ(started, (std::vector<std::string>{"bookmarks", "searches"}));
    EXPECT_EQ(user->flags, (std::vector<std::string>{"enabled", "start", "success"}));
}

TEST_F(VQDSyncCenterFlowTest, NoOneSignedInStaysPaused) {
    user->id = VQDSyncUserController::kDefaultUserID;
    launch();
    EXPECT_EQ(center->pauseCount(), 2);
    env.advance(2);
    ASSERT_TRUE(env.drain());
    EXPECT_EQ(center->pauseCount(), 1);
    EXPECT_EQ(center->state(), VQDSyncCenter::None);
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_FALSE(center->bonjourNode()->isRunning());
    EXPECT_FALSE(center->bonjourNode()->isBrowserRunning());
}

TEST_F(VQDSyncCenterFlowTest, TheBackgroundStopsEverythingAtOnce) {
    launch();
    env.advance(2);
    EXPECT_NE(center->state(), VQDSyncCenter::None);
    EXPECT_TRUE(center->bonjourNode()->isRunning());
    EXPECT_TRUE(center->bonjourNode()->isBrowserRunning());
    EXPECT_EQ(center->bonjourNode()->bonjourServer()->userIdentity(), "identity-7");
    platform::NotificationCenter::defaultCenter().post(kVQLApplicationDidEnterBackgroundNotification);
    EXPECT_EQ(center->state(), VQDSyncCenter::None);
    EXPECT_FALSE(center->bonjourNode()->isRunning());
    EXPECT_FALSE(center->bonjourNode()->isBrowserRunning());
    EXPECT_FALSE(center->bookController().isEnabled());
    EXPECT_FALSE(center->isHeartbeatRunning());
    ASSERT_TRUE(env.drain());
    EXPECT_EQ(center->state(), VQDSyncCenter::None);
}

TEST_F(VQDSyncCenterFlowTest, QueuedRequestsRunBookmarksFirstOneAtATimeWithinTheRateLimit) {
    launch();
    env.advance(2);
    ASSERT_TRUE(settled());
    const auto before = server.requestCount();
    env.advance(2); // past the rate limit of the launch's sequence
    center->requestSearchHistorySyncImmediate(false);
    center->requestBookmarkSyncImmediate(false);
    env.advance(VQDSyncCenter::kHeartbeatInterval);
    // Searches start as soon as bookmarks are back in Waiting, without a heartbeat.
    ASSERT_TRUE(env.runUntil([&] { return server.requestCount() == before + 2 && center->state() == VQDSyncCenter::Waiting; }));
    auto order = interfaces();
    EXPECT_EQ(std::vector<std::string>(order.begin() + static_cast<long>(before), order.end()),
              (std::vector<std::string>{"bookmarks", "searches"}));

    // A sequence within the rate limit waits, its request kept.
    center->requestBookmarkSyncImmediate(false);
    env.advance(1);
    ASSERT_TRUE(env.drain());
    EXPECT_EQ(server.requestCount(), before + 2);
    EXPECT_TRUE(center->isBookmarkSyncRequested());
    env.advance(1.2);
    ASSERT_TRUE(env.runUntil([&] { return server.requestCount() == before + 3; }));
}

TEST_F(VQDSyncCenterFlowTest, AutosyncRequestsBothChannelsAfterTheInterval) {
    launch();
    env.advance(2);
    ASSERT_TRUE(settled());
    center->setAutosyncBookmarks(true);
    center->setAutosyncSearchHistory(true);
    const auto before = server.requestCount();
    env.advance(14.8);
    ASSERT_TRUE(env.drain());
    EXPECT_EQ(server.requestCount(), before);
    for (int i = 0; i < 3; ++i) env.advance(VQDSyncCenter::kHeartbeatInterval);
    ASSERT_TRUE(env.runUntil([&] { return server.requestCount() == before + 2 && center->state() == VQDSyncCenter::Waiting; }));
}

TEST_F(VQDSyncCenterFlowTest, TuningsAreReadFromTheDefaults) {
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setInteger(20, VQDSyncCenter::kPushBatchSizeKey);
    defaults.setDouble(7, VQDSyncCenter::kRetryDelayKey);
    launch();
    center->readTunings();
    EXPECT_EQ(center->bookController().blobSyncer()->pusher()->batchSize(), 20u);
    EXPECT_EQ(center->searchHistoryController().blobSyncer()->pusher()->batchSize(), 20u);
}

TEST_F(VQDSyncCenterFlowTest, APushThatChangedSomethingPromptsPeersAtTheNextWaiting) {
    int prompts = 0;
    launch();
    center->setBonjourPrompt([&] { ++prompts; });
    env.advance(2);
    ASSERT_TRUE(settled());
    EXPECT_EQ(prompts, 0) << "nothing was pushed at launch";

    bool queued = false;
    center->bookController().blobSyncer()->addAdditionActionItemWithBlob(platform::Data{1}, "abc",
                                                                         [&](std::optional<platform::Error> error) {
                                                                             EXPECT_FALSE(error);
                                                                             queued = true;
                                                                         });
    ASSERT_TRUE(env.runUntil([&] { return queued; }));
    center->requestBookmarkSyncImmediate(true);
    ASSERT_TRUE(settled());
    EXPECT_EQ(prompts, 1);

    // A sequence that pushes nothing prompts no one.
    env.advance(2);
    center->requestBookmarkSyncImmediate(false);
    const auto before = server.requestCount();
    env.advance(VQDSyncCenter::kHeartbeatInterval);
    ASSERT_TRUE(env.runUntil([&] { return server.requestCount() > before && center->state() == VQDSyncCenter::Waiting; }));
    EXPECT_EQ(prompts, 1);
}

TEST_F(VQDSyncCenterFlowTest, AnotherDeviceOfTheUserRequestsBothChannels) {
    launch();
    env.advance(2);
    ASSERT_TRUE(settled());
    // The other device: a node of the same identity that the centre's node finds and connects to.
    auto peer = VQDSyncBonjourNode::make();
    peer->startWithUserIdentity("identity-7");
    ASSERT_TRUE(env.runUntil([&] { return peer->bonjourServer()->connectionCount() == 1; }));
    env.advance(2); // past the rate limit
    const auto before = server.requestCount();
    peer->notify();
    ASSERT_TRUE(env.runUntil([&] { return center->isBookmarkSyncRequested() || server.requestCount() > before; }));
    for (int i = 0; i < 3; ++i) env.advance(VQDSyncCenter::kHeartbeatInterval);
    ASSERT_TRUE(env.runUntil([&] { return server.requestCount() == before + 2 && center->state() == VQDSyncCenter::Waiting; }));
    auto order = interfaces();
    EXPECT_EQ(std::vector<std::string>(order.begin() + static_cast<long>(before), order.end()),
              (std::vector<std::string>{"bookmarks", "searches"}));
    peer->stop();
}

TEST_F(VQDSyncCenterFlowTest, TransitionsGoToTheUserControllerAndStatesHaveNames) {
    launch();
    std::optional<platform::Error> heard;
    center->transitionToUserWithID(std::nullopt, [&](std::optional<platform::Error> error) { heard = error; });
    EXPECT_EQ(user->flags, (std::vector<std::string>{"to default"}));
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->code, 11);

    const std::pair<unsigned long, const char*> names[] = {
        {0, "None"}, {1, "Waiting"}, {2, "Syncing"}, {3, "Unrecognized state 3"}};
    for (const auto& [state, name] : names) EXPECT_EQ(VQDSyncCenter::stringForState(state), name);
}

} // namespace
