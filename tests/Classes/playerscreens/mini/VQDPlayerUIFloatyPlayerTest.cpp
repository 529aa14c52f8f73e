/*
 * Checks the mini player without gestures: its size on each kind of device, which controls view it
 * holds as playback changes, and the delayed step to the full-screen player. The fixture loads two
 * entries but starts none, so each test chooses when playback begins. A test then changes the
 * coordinator or the fake back ends and calls nowPlayingIndexChanged to make the player compare
 * its view with the new state.
 */
#include "Classes/playerscreens/mini/VQDPlayerUIFloatyPlayer.h"

#include "Classes/PlayerSDK/PlayerCoordinatorFixture.h"
#include "Classes/playerscreens/controls/VQDPlayerUIGenericControlsView.h"
#include "Classes/playerscreens/mini/VQDPlayerUI.h"
#include "platform/system/Device.h"
#include "platform/ui/Window.h"

namespace {

class FloatyPlayerTest : public PlayerCoordinatorTest {
protected:
    void SetUp() override {
        PlayerCoordinatorTest::SetUp();
        VQDPlayerUIGenericControlsView::installMaker();
        for (const char* id : {"1", "2"}) {
            auto entry = VQDPlaylistItem::initWithItemType(1, testsupport::makeTrack(id));
            entry->setNowPlayingInfo(VQDNowPlayingDictionary{{VQDNowPlayingPropertyTitle, std::string("T")}});
            queue.push_back(entry);
        }
        load(queue);
    }
    // Whether any back end can play anything: without one, no controls view can be made.
    void playersCanPlay(bool can) {
        for (auto& [type, service] : fakes.services) service->fake()->canPlay = [can](const VQDPlayerItem&) { return can; };
    }
    std::vector<std::shared_ptr<VQDPlaylistItem>> queue;
    // The requested 500 × 500 is deliberately unlike the resulting size, which shows that only the
    // origin of the frame is used.
    std::shared_ptr<VQDPlayerUIFloatyPlayer> floaty = VQDPlayerUIFloatyPlayer::initWithFrame({10, 20, 500, 500});
};

} // namespace

TEST_F(FloatyPlayerTest, TheFrameKeepsItsOriginAndTakesTheSixteenByNineSizeOfTheDevice) {
    EXPECT_EQ(floaty->frame().origin, (platform::Point{10, 20}));
    EXPECT_NEAR(floaty->frame().width(), 206.25, 1e-9);
    // 206.25 × 9 / 16 = 116.015625; for the pad below, 220 × 9 / 16 = 123.75.
    EXPECT_NEAR(floaty->frame().height(), 116.015625, 1e-9);
    platform::Device::setUserInterfaceIdiom(platform::UserInterfaceIdiom::Pad);
    // A second player is needed because the idiom is read when the frame is set up; the existing
    // one was made for the phone.
    auto pad = VQDPlayerUIFloatyPlayer::initWithFrame({10, 20, 500, 500});
    EXPECT_EQ(pad->frame(), (platform::Rect{10, 20, 220, 123.75}));
    EXPECT_EQ(VQDPlayerUI::sharedInstance()->floatyPlayer(), VQDPlayerUI::sharedInstance()->floatyPlayer());
    // The idiom is shared by the whole process, so it is put back for the tests that follow.
    platform::Device::setUserInterfaceIdiom(platform::UserInterfaceIdiom::Phone);
}

TEST_F(FloatyPlayerTest, TheRefreshKeepsTheViewOfTheSameEntryAndPlayerAndReplacesAnyOther) {
    EXPECT_FALSE(floaty->isUserInteractionEnabled());
    // Starting playback is enough for the player to install a view; no explicit refresh is needed
    // here.
    play(0);
    auto first = floaty->currentControlsView();
    ASSERT_TRUE(first);
    EXPECT_EQ(floaty->alpha(), 1.0);
    EXPECT_TRUE(floaty->isUserInteractionEnabled());
    // The border belongs to a freshly installed view. The next refresh finds the same entry and
    // player, keeps the view and takes the border away.
    EXPECT_EQ(floaty->borderWidth(), 0.5);
    floaty->nowPlayingIndexChanged();
    EXPECT_EQ(floaty->currentControlsView(), first);
    EXPECT_EQ(floaty->borderWidth(), 0.0);
    // Another back end for the same entry, or none active: a new view.
    coordinator->setActivePlayer(fakes.player(2));
    floaty->nowPlayingIndexChanged();
    EXPECT_NE(floaty->currentControlsView(), first);
    auto second = floaty->currentControlsView();
    coordinator->setActivePlayer(nullptr);
    floaty->nowPlayingIndexChanged();
    EXPECT_NE(floaty->currentControlsView(), second);
    // An entry no back end offers a view for: shown, empty and untouchable.
    playersCanPlay(false);
    floaty->nowPlayingIndexChanged();
    // Alpha follows whether an entry is current, while touch handling follows whether there is a
    // view. That is why the player stays visible here with nothing to touch.
    EXPECT_EQ(floaty->alpha(), 1.0);
    EXPECT_FALSE(floaty->currentControlsView());
    EXPECT_FALSE(floaty->isUserInteractionEnabled());
    // Nothing playing: hidden.
    coordinator->stopWithCompletionBlock(nullptr);
    env.drain();
    EXPECT_EQ(floaty->alpha(), 0.0);
    EXPECT_FALSE(floaty->currentControlsView());
}

TEST_F(FloatyPlayerTest, ALinkAskingForTheFullPlayerPresentsItASecondAfterAViewIsInstalled) {
    auto presenter = std::make_shared<platform::ViewController>();
    auto window = std::make_shared<platform::Window>(platform::Rect{0, 0, 375, 667});
    window->setRootViewController(presenter);
    window->makeKeyAndVisible();
    int made = 0;
    floaty->setVcForFullScreenPlayerVCPresentation(presenter);
    floaty->setFullscreenPlayerViewControllerClass([&made] {
        ++made;
        return std::make_shared<platform::ViewController>();
    });
    // The request outlives a refresh that yields no view and is used up by the first one that
    // installs a view. The one-second delay starts there: nothing is made at 0.9 seconds, and the
    // controller exists by 1.1.
    floaty->setPlayerShouldGoFullScreen(true);
    playersCanPlay(false);
    coordinator->setNowPlayingIndex(0);
    floaty->nowPlayingIndexChanged();
    EXPECT_TRUE(floaty->playerShouldGoFullScreen());
    playersCanPlay(true);
    floaty->nowPlayingIndexChanged();
    EXPECT_FALSE(floaty->playerShouldGoFullScreen());
    env.advance(0.9);
    EXPECT_EQ(made, 0);
    env.advance(0.2);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(presenter->presentedViewController());
    // The mini player acts as the transitioning delegate of the controller it presents.
    EXPECT_EQ(presenter->presentedViewController()->transitioningDelegate(), floaty);
}
