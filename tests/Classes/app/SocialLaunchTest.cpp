/*
 * Launches the application with one fake share target and a stored app ID, then checks the network
 * list, the single migration, the opened URL and the activation count. The targets and the app ID
 * are set before launch(), because the launch is what takes them up.
 */
#include "AppShellTestFixture.h"

#include "Classes/account/VQSocialFacebookManager.h"
#include "Classes/account/VQSocialNetworkManager.h"
#include "platform/foundation/Base64.h"
#include "platform/system/FacebookKit.h"
#include "support/SocialFakes.h"

#include <gtest/gtest.h>

namespace {

// The launch registers the share targets once migrated, and the life cycle reaches them.
TEST_F(AppShellTest, LaunchSetsUpTheShareTargetsAndForwardsTheLifeCycle) {
    auto second = std::make_shared<testsupport::FakeSocialNetwork>(2);
    int migrations = 0;
    // The three empty factories add no network, so the list below holds two: the Facebook manager,
    // then this fake.
    VQSocialNetworkManager::installTargets({[second] { return second; }, {}, {}, {}, [&migrations] { ++migrations; }});
    const std::string appID = "4242";
    // The app ID is stored as Base64 text, and the URL opened below carries it in its scheme,
    // "fb4242".
    defaults().setObject(platform::Value(platform::Base64::encode(platform::Data(appID.begin(), appID.end()))),
                         VQSocialFacebookManager::kAppIDDefaultsKey);
    NotificationRecorder recorder;
    auto& host = launch();
    EXPECT_TRUE(defaults().boolForKey(PeravoAppDelegate::kSocialDidMigrateKey));
    EXPECT_EQ(migrations, 1);
    const auto& networks = VQSocialNetworkManager::instance()->socialNetworks();
    ASSERT_EQ(networks.size(), 2u);
    EXPECT_EQ(networks[0], VQSocialFacebookManager::instance());
    EXPECT_EQ(networks[1], second);

    // The first network's own callback is its; the notice follows.
    EXPECT_TRUE(host.openURL("fb4242://authorize#access_token=x"));
    EXPECT_EQ(recorder.count(PeravoAppDelegate::kVQFacebookAccountHandleOpenURLNotificationCompleted), 1);
    const int activations = platform::FacebookKit::shared().activations();
    host.resignActive();
    host.becomeActive();
    EXPECT_GT(platform::FacebookKit::shared().activations(), activations);
}

} // namespace
