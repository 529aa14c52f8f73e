#include "tests/Classes/account/AccountServiceFixture.h"
#include "tests/Classes/account/AuthorisationRedirect.h"

#include "Classes/account/VQAccountHooks.h"
#include "Classes/account/VQSpotifyAccountManager.h"
#include "Classes/app/VQSession.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/streaming/StreamingInstaller.h"
#include "Classes/streaming/VQUSpotifyStreamingService.h"
#include "Classes/streaming/VQUStreamingServiceManager.h"
#include "platform/foundation/UserDefaults.h"

namespace {

// The streaming link the account server keeps comes back on the next sign-in: the account's
// connected services are reinstated, and the streaming service signs in silently with it.
class SpotifyStoredLinkTest : public AccountServiceTest {
protected:
    void SetUp() override {
        AccountServiceTest::SetUp();
        ASSERT_TRUE(VQServerHosts::setServiceOverride("127.0.0.1:" + std::to_string(port_)));
        platform::UserDefaults::standardUserDefaults().setBool(true, VQUSpotifyStreamingService::kEnabledDefaultsKey);
        StreamingInstaller::install();
        ASSERT_TRUE(signIn());
    }
    void TearDown() override {
        VQAccountHooks::resetForTesting(); // the test's hook holds its locals
        AccountServiceTest::TearDown();
    }
    std::shared_ptr<VQSpotifyAccountManager> manager() { return VQSession::sharedInstance()->spotifyAccountManager(); }
};

TEST_F(SpotifyStoredLinkTest, TheNextSignInTakesTheLinkBackThroughTheStreamingService) {
    std::vector<int> players;
    VQAccountHooks::current().setDefaultPlayer = [&](int type) { players.push_back(type); };
    std::string opened;
    manager()->setURLOpener([&](const std::string& url) {
        opened = url;
        return true;
    });
    bool linked = false;
    manager()->attemptLoginWithCompletionHandler([&](bool success, const auto&) { linked = success; });
    // The authorisation page answers with its redirect; the browser hands it to the application.
    ASSERT_TRUE(manager()->handleOpenURL(redirectOf(port_, opened)));
    ASSERT_TRUE(testsupport::runUntilAdvancing(
        env_, [&] { return linked && !service_->streaming().streamingServicesSet().empty(); }, 0.1));
    EXPECT_EQ(VQUStreamingServiceManager::sharedInstance()->activeServiceType(), VQUStreamingServiceType::spotify);

    // Signing out of the own account lets the link go here, not on the server.
    ASSERT_TRUE(controller_->logout());
    ASSERT_TRUE(testsupport::runUntilAdvancing(
        env_, [&] { return !controller_->isLoggedIn() && !manager()->hasOAuth2Credential(); }, 0.1));
    EXPECT_FALSE(manager()->isLoggedIn());

    players.clear();
    ASSERT_TRUE(controller_->loginWithUsername("alice@example.com", kAlicePassword));
    ASSERT_TRUE(waitFor("login", 2));
    controller_->reinstateConnectedServices(true);
    ASSERT_TRUE(testsupport::runUntilAdvancing(
        env_, [&] { return manager()->isLoggedIn() && !players.empty(); }, 0.1));
    EXPECT_TRUE(manager()->hasOAuth2Credential());
    EXPECT_TRUE(VQUStreamingServiceManager::sharedInstance()->autoAddToPlaylist());
    EXPECT_EQ(VQUStreamingServiceManager::sharedInstance()->activeServiceType(), VQUStreamingServiceType::spotify);
}

} // namespace
