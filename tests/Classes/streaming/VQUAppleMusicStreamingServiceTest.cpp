#include "Classes/streaming/VQUAppleMusicStreamingService.h"
#include "Classes/account/AccountServiceFixture.h"
#include "Classes/streaming/VQUStreamingServiceManager.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/CloudServiceController.h"
#include "platform/system/URLHandlers.h"

#include <gtest/gtest.h>

namespace {

using CloudService = platform::CloudServiceController;
using Service = VQUAppleMusicStreamingService;

// The subscription service's connection against the local service, with a signed-in account.
class AppleMusicConnectTest : public AccountServiceTest {
protected:
    void SetUp() override {
        AccountServiceTest::SetUp();
        platform::UserDefaults::standardUserDefaults().setObject(platform::Value("http://127.0.0.1:" + std::to_string(port_)),
                                                                 "api_base_url");
    }
    std::optional<bool> connect(const platform::Dictionary& options) {
        auto result = std::make_shared<std::optional<bool>>();
        Service::sharedInstance()->connectWithOptions(options, [result](bool ok) { *result = ok; });
        (void)testsupport::runUntilAdvancing(
            env_, [&] { return result->has_value(); }, 0.1);
        env_.drain();
        return *result;
    }
    static platform::Dictionary skipBoth() {
        return {{Service::skipAddToPlaylistScreenConnectOptionKey, platform::Value(true)},
                {Service::skipPostConnectPopupConnectOptionKey, platform::Value(true)}};
    }
};

TEST_F(AppleMusicConnectTest, AGrantedPayingSignedInUserConnectsWithoutAPrompt) {
    ASSERT_TRUE(signIn());
    CloudService::setAuthorizationRequestAnswer(true);
    CloudService::setCapabilities(CloudService::CapabilityMusicCatalogPlayback | CloudService::CapabilityAddToCloudMusicLibrary);
    EXPECT_EQ(connect(skipBoth()), std::optional<bool>(true));
    EXPECT_EQ(CloudService::authorizationRequestCount(), 1);
    EXPECT_EQ(VQUStreamingServiceManager::sharedInstance()->activeServiceType(), VQUStreamingServiceType::appleMusic);
    EXPECT_EQ(VQDPlayerCoordinator::sharedInstance()->defaultPlayer(), VQDPlayerServiceTypeAppleMusic);
    EXPECT_EQ(service_->streaming().streamingServicesSet(), std::vector<std::string>{"applemusic"});
    EXPECT_TRUE(VQUStreamingServiceManager::sharedInstance()->autoAddToPlaylist());
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().stringForKey(Service::kMemberDefaultsKey),
              std::optional<std::string>("Yes"));
}

TEST_F(AppleMusicConnectTest, EveryRefusalEndsTheConnectionWithFalse) {
    const auto playing = CloudService::CapabilityMusicCatalogPlayback | CloudService::CapabilityAddToCloudMusicLibrary;
    const struct {
        const char* name;
        bool signedIn, grant;
        std::uint64_t capabilities;
        platform::Dictionary options;
        bool paid;
    } cases[] = {
        {"signed out", false, true, playing, skipBoth(), true},
        {"no skip option: the connect prompt", true, true, playing, {}, false},
        {"a string among the options: none",
         true,
         true,
         playing,
         {{Service::skipAddToPlaylistScreenConnectOptionKey, platform::Value(true)}, {"x", platform::Value("y")}},
         false},
        {"permission refused", true, false, playing, skipBoth(), false},
        {"no catalogue playback", true, true, CloudService::CapabilityMusicCatalogSubscriptionEligible, skipBoth(), false},
        {"no cloud library", true, true, CloudService::CapabilityMusicCatalogPlayback, skipBoth(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        relaunch();
        // The account stays signed in across the runs.
        if (c.signedIn && !controller_->isLoggedIn()) ASSERT_TRUE(signIn());
        CloudService::setAuthorizationRequestAnswer(c.grant);
        CloudService::setCapabilities(c.capabilities);
        EXPECT_EQ(connect(c.options), std::optional<bool>(false));
        EXPECT_EQ(Service::sharedInstance()->isPaidUser(), c.paid);
        EXPECT_EQ(VQUStreamingServiceManager::sharedInstance()->activeServiceType(), VQUStreamingServiceType::none);
    }
    EXPECT_TRUE(service_->streaming().streamingServicesSet().empty());
}

// A later check that finds no catalogue playback says so.
TEST_F(AppleMusicConnectTest, EachCheckSetsWhetherTheUserPays) {
    CloudService::setAuthorizationStatus(CloudService::AuthorizationStatus::Authorized);
    CloudService::setCapabilities(CloudService::CapabilityMusicCatalogPlayback);
    (void)connect(skipBoth());
    EXPECT_TRUE(Service::sharedInstance()->isPaidUser());
    CloudService::setCapabilities(0);
    (void)connect(skipBoth());
    EXPECT_FALSE(Service::sharedInstance()->isPaidUser());
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().stringForKey(Service::kMemberDefaultsKey),
              std::optional<std::string>("No"));
}

// Neither paying nor eligible: the store's page opens, its tokens encoded, and the connection fails.
TEST_F(AppleMusicConnectTest, TheSubscribePageCarriesTheTokensEncoded) {
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setObject(platform::Value("a b&c"), Service::kAffiliateTokenDefaultsKey);
    defaults.setObject(platform::Value("f=1"), Service::kFigaroTokenDefaultsKey);
    defaults.setObject(platform::Value("camp"), Service::kCampaignTokenDefaultsKey);
    CloudService::setAuthorizationStatus(CloudService::AuthorizationStatus::Authorized);
    EXPECT_EQ(connect(skipBoth()), std::optional<bool>(false));
    ASSERT_EQ(platform::URLHandlers::requestedURLs().size(), 1u);
    EXPECT_EQ(platform::URLHandlers::requestedURLs()[0],
              std::string(Service::kSubscribePage) + "?app=music&at=a+b%26c&wiqyb=f%3D1&ct=camp");
    // Without the figaro token its entry is missing; asked not to offer, nothing opens.
    defaults.removeObjectForKey(Service::kFigaroTokenDefaultsKey);
    EXPECT_EQ(Service::subscribePageURL(), std::string(Service::kSubscribePage) + "?app=music&at=a+b%26c&ct=camp");
    auto options = skipBoth();
    options[Service::dontShowSignupConnectOptionKey] = platform::Value(true);
    EXPECT_EQ(connect(options), std::optional<bool>(false));
    EXPECT_EQ(platform::URLHandlers::requestedURLs().size(), 1u);
}

} // namespace
