/*
 * Checks that StreamingInstaller::install() joins the settings, item-card and account hooks, and
 * the availability news, to the shared streaming manager. Both tests install first, then act
 * through a hook or a notification and read the outcome from the manager, another hook or a
 * loopback server. Disconnections finish as the test environment runs, so it is drained or
 * advanced before the active type is read.
 */
#include "Classes/streaming/StreamingInstaller.h"
#include "Classes/account/VQAccountHooks.h"
#include "Classes/cardkinds/item/VQUItemCardHooks.h"
#include "Classes/settings/PreferencesSettingsHooks.h"
#include "Classes/streaming/VQUStreamingServiceManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "support/LoopbackServer.h"
#include "support/RunUntilAdvancing.h"

#include <gtest/gtest.h>

namespace {

TEST(StreamingHookupTest, TheAreasBelowReachTheManager) {
    platform::TestEnvironment env;
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    StreamingInstaller::install();
    auto& settings = PreferencesSettingsHooks::current();
    defaults.setBool(true, "AppleMusicEnabled");
    // The hooks pass service types as plain integers: 2 stands for appleMusic, as the active type
    // set below reads back as 2. Service 1 has not been switched on and 0 is no service, so
    // neither is available.
    EXPECT_TRUE(settings.isStreamingServiceAvailable(2));
    EXPECT_FALSE(settings.isStreamingServiceAvailable(1));
    EXPECT_FALSE(settings.isStreamingServiceAvailable(0));
    VQUStreamingServiceManager::sharedInstance()->setActiveServiceType(VQUStreamingServiceType::appleMusic);
    EXPECT_EQ(settings.activeStreamingServiceType(), 2);
    EXPECT_EQ(VQUItemCardHooks::current().activeServiceType(), 2);
    EXPECT_EQ(settings.streamingNotificationNames,
              (std::vector<std::string>{"activeServiceChanged", "serviceAvailabilityChanged"}));

    // Signing out of the own account lets the service go without telling the server.
    VQAccountHooks::current().disconnectActiveStreamingService();
    env.drain();
    EXPECT_EQ(settings.activeStreamingServiceType(), 0);
}

TEST(StreamingHookupTest, AServiceTheServerSwitchedOffIsDisconnectedAndTheServerTold) {
    platform::TestEnvironment env;
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    testsupport::LoopbackServer server;
    server.respond("/v2/", 200, "<disconnect_service success=\"true\"/>", "text/xml");
    defaults.setObject(platform::Value(server.url("")), "api_base_url");
    StreamingInstaller::install();
    auto manager = VQUStreamingServiceManager::sharedInstance();
    defaults.setBool(true, "AppleMusicEnabled");
    manager->setActiveServiceType(VQUStreamingServiceType::appleMusic);

    // Still offered: nothing happens.
    platform::NotificationCenter::defaultCenter().post(VQUStreamingServiceManager::serviceAvailabilityChanged);
    env.drain();
    EXPECT_EQ(server.requestCount("/v2/"), 0u);

    // The default goes off before the post, so the handler finds the service withdrawn when it
    // looks.
    defaults.setBool(false, "AppleMusicEnabled");
    platform::NotificationCenter::defaultCenter().post(VQUStreamingServiceManager::serviceAvailabilityChanged);
    ASSERT_TRUE(testsupport::runUntilAdvancing(
        env, [&] { return manager->activeServiceType() == VQUStreamingServiceType::none; }, 0.01));
    // front() below needs a request to exist, hence ASSERT; a count of exactly 1 also rules out a
    // second disconnection.
    ASSERT_EQ(server.requestCount("/v2/"), 1u);
    EXPECT_NE(server.requests().front().query.find("method=disconnectService&interface=applemusic"), std::string::npos);
}

} // namespace
