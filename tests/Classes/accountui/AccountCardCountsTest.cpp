/*
 * Checks that the hooks installed for the account card reach the real stores and screens. The
 * counts must follow searches and bookmarks as they are added, and the open hooks must push their
 * screens onto the shared navigation controller.
 */
#include "Classes/accountui/VQUAccountCardController.h"
#include "Classes/accountui/VQUAccountFlowHookup.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/history/HistorySeed.h"
#include "Classes/history/ProfileViewControllerNew.h"
#include "Classes/settings/PreferencesSettingsViewController.h"
#include "Classes/settings/SettingsInstaller.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

// The launch gives the account card the counts of the stores, not the zeros of missing hooks.
TEST(AccountCardCountsTest, TheInstalledCountsFollowTheStoredSearchesAndBookmarks) {
    platform::TestEnvironment env;
    HistoryStoresForTest stores;
    VQUAccountFlowHookup::install();
    // The hooks are fetched once, before anything is stored. The later counts of 2 and 1 through
    // this same copy show that they ask the stores at each call.
    const auto hooks = VQUAccountCardController::hooks();
    ASSERT_TRUE(hooks.numberOfSearches && hooks.numberOfBookmarks);
    EXPECT_EQ(hooks.numberOfSearches(), 0);
    EXPECT_EQ(hooks.numberOfBookmarks(), 0);

    seedFoundSearch(historySeedDay(0), {historySeedTrack("T1", "First")});
    seedFoundSearch(historySeedDay(1), {historySeedTrack("T2", "Second")});
    auto added = VQDBookSyncRepresentative().addBookmark(historySeedTrack("T1", "First"));
    // The outer check says the store could be written, the inner one that the bookmark was really
    // added.
    ASSERT_TRUE(added && *added == VQDBookSyncRepresentative::AddOutcome::Added);
    EXPECT_EQ(hooks.numberOfSearches(), 2);
    EXPECT_EQ(hooks.numberOfBookmarks(), 1);
}

// The counts line opens the history on the side tapped; the settings button opens the settings.
TEST(AccountCardCountsTest, TheCountsAndTheSettingsButtonPushTheirScreens) {
    platform::TestEnvironment env;
    HistoryStoresForTest stores;
    VQUAccountFlowHookup::install();
    SettingsInstaller::install();
    auto window = std::make_shared<platform::Window>(platform::Rect{0, 0, 375, 667});
    // A plain root screen lies underneath, so a pushed screen shows up as a new top controller.
    auto navigation = platform::NavigationController::withRootViewController(std::make_shared<platform::ViewController>());
    VarnelloController::sharedInstance()->setNavigationController(navigation);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    const auto hooks = VQUAccountCardController::hooks();
    ASSERT_TRUE(hooks.openHistory && hooks.openSettings);

    hooks.openHistory(true);
    // Lets the push finish before the top controller is read.
    ASSERT_TRUE(env.drain());
    auto history = std::dynamic_pointer_cast<ProfileViewControllerNew>(navigation->topViewController());
    ASSERT_TRUE(history);
    EXPECT_EQ(history->currentTableCategory(), 2); // favourites
    hooks.openSettings();
    ASSERT_TRUE(env.drain());
    EXPECT_TRUE(std::dynamic_pointer_cast<PreferencesSettingsViewController>(navigation->topViewController()));
    // The shared controller outlives this test, so it must let go of the navigation, and the
    // window of its root, while the environment still exists. The last drain runs whatever that
    // teardown queued.
    VarnelloController::sharedInstance()->setNavigationController(nullptr);
    window->setRootViewController(nullptr);
    ASSERT_TRUE(env.drain());
}
