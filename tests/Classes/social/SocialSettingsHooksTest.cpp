/*
 * Installs the social hooks and asks the settings hook for the profile user ID while the fake
 * second network changes underneath it. The hook is fetched once and called repeatedly, so it has
 * to look up the current network and profile on each call.
 */
#include "Classes/account/VQSocialNetworkManager.h"
#include "Classes/settings/PreferencesSettingsHooks.h"
#include "Classes/social/SocialInstaller.h"
#include "tests/support/SocialFakes.h"

#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

// The settings' social row names the linked account: the network's profile user, none without
// a profile or a network.
TEST(SocialSettingsHooksTest, TheSocialRowNamesTheLinkedAccount) {
    platform::TestEnvironment env;
    PreferencesSettingsHooks::resetForTesting();
    SocialInstaller::install();
    auto network = std::make_shared<testsupport::FakeSocialNetwork>(2);
    // A copy of the installed targets: only the second network is replaced and the others stay.
    // Editing the copy has no effect until installTargets is called again, as at the end of the
    // test.
    auto targets = VQSocialNetworkManager::targets();
    targets.secondNetwork = [network] { return network; };
    VQSocialNetworkManager::installTargets(targets);
    const auto& hooks = PreferencesSettingsHooks::current();
    ASSERT_TRUE(hooks.socialProfileUserID);
    EXPECT_EQ(hooks.socialProfileUserID(), "");
    network->shownProfile = platform::Dictionary{{VQSocialNetworkProfileUserID, platform::Value("harbourfan")}};
    EXPECT_EQ(hooks.socialProfileUserID(), "harbourfan");
    network->shownProfile = platform::Dictionary{};
    EXPECT_EQ(hooks.socialProfileUserID(), "");
    targets.secondNetwork = nullptr;
    VQSocialNetworkManager::installTargets(targets);
    EXPECT_EQ(hooks.socialProfileUserID(), "");
    PreferencesSettingsHooks::resetForTesting();
}
