#include "AppShellTestFixture.h"
#include "Classes/app/PeravoNavigationController.h"
#include "Classes/playerscreens/mini/VQDPlayerUI.h"

// What the launched application does for the mini player: its navigation installs it as its
// configuration delegate, an own link can ask for the full-screen player, and each new session
// document lets the swipe-away hint show again.
TEST_F(AppShellTest, TheShellServesTheMiniPlayersLinkTutorialAndConfigurations) {
    platform::ApplicationHost& host = launch();
    const auto& floaty = VQDPlayerUI::sharedInstance()->floatyPlayer();
    auto navigation = std::dynamic_pointer_cast<PeravoNavigationController>(floaty->floatyPlayerConfigurationDelegate());
    ASSERT_TRUE(navigation);
    EXPECT_EQ(floaty->vcForFullScreenPlayerVCPresentation(), navigation);
    auto tutorial = navigation->tutorialConfiguration(*floaty);
    ASSERT_TRUE(tutorial);
    EXPECT_NE(tutorial, navigation->tutorialConfiguration(*floaty));
    EXPECT_TRUE(navigation->shouldShowCalloutTutorial());

    const struct {
        const char* link;
        bool fullScreen;
    } links[] = {
        {"varnello://open?page=home_page&show_full_player=1", true},
        {"varnello://open?page=home_page", true}, // no word on it: left as it was
        {"varnello://open?page=home_page&show_full_player=0", false},
    };
    for (const auto& c : links) {
        EXPECT_TRUE(host.openURL(c.link));
        env_.drain();
        EXPECT_EQ(floaty->playerShouldGoFullScreen(), c.fullScreen) << c.link;
    }

    defaults().setBool(true, VQDPlayerUIFloatyPlayer::kDismissTutorialShownOnceDefaultsKey);
    platform::NotificationCenter::defaultCenter().post(kPRVAppSessionRefreshedNotification, nullptr);
    EXPECT_FALSE(defaults().boolForKey(VQDPlayerUIFloatyPlayer::kDismissTutorialShownOnceDefaultsKey));
}
