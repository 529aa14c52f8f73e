/*
 * Follows one shared video view as it moves between the mini player's controls views and the
 * full-screen player. The fixture puts a real mini player and real controls views over a fake
 * player, and a state change travels from the fake through the coordinator to the views. The view
 * has one owner at a time: the playing entry's controls view, or the full-screen player once the
 * opening flight has landed. The flight tests step the animation clock to just before and exactly
 * onto each stage, so durations and hand-over points are part of what they fix.
 */
#include "Classes/playerscreens/controls/VQDPlayerUIYouTubeControlsView.h"

#include "Classes/Model/PeravoTrack.h"
#include "Classes/PlayerSDK/PlayerCoordinatorFixture.h"
#include "Classes/cards/VQUPartialItemsCollectionView.h"
#include "Classes/playerscreens/controls/VQDPlayerUIScrubBar.h"
#include "Classes/playerscreens/controls/VQDPlayerYouTubeControlsViewAnimator.h"
#include "Classes/playerscreens/fullscreen/VQUPlayerFullScreenViewController.h"
#include "Classes/playerscreens/mini/VQDPlayerUI.h"
#include "Classes/playerscreens/mini/VQDPlayerUIFloatyPlayer.h"
#include "Classes/ui/VQUTagPlacement.h"
#include "PlayerSDK/VQDYouTubePlayer.h"
#include "PlayerSDK/VQDYouTubePlayerService.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace {

// Compares with a tolerance because the expected heights come from products such as 0.6 × 568,
// which are not exact in binary.
void expectNear(const platform::Rect& actual, const platform::Rect& expected) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}

// The video service of the tests: a fake player, the real controls views.
class FakeVideoService : public testsupport::FakeService {
public:
    FakeVideoService() : FakeService(VQDPlayerServiceTypeYouTube) {}
    std::shared_ptr<VQDPlayerUIControlsView> controlsViewForItemAtIndex(std::int64_t index) const override {
        return VQDPlayerUIYouTubeControlsView::controlsViewForItemAtIndex(index);
    }
};

// The application's mini player over a presenter in a 320 × 568 window, a queue of two videos
// (tracks with videos; the first with lyrics), the first playing.
class YouTubeControlsViewTest : public PlayerCoordinatorTest {
protected:
    void SetUp() override {
        PlayerCoordinatorTest::SetUp();
        platform::Screen::setBoundsForTesting(platform::Rect{0, 0, 320, 568});
        // Hands out the same service each time, so the fake player that setState drives is the one
        // the coordinator uses.
        VQDPlayerCoordinator::setPlayerServiceMaker(VQDPlayerServiceTypeYouTube, [this] { return video; });
        // Marks the full-screen player's tutorial as already seen, so that it does not stand in
        // the way of opening and dismissing the screen.
        defaults().setBool(true, VQUPlayerFullScreenViewController::kPlayerTutorialKey);
        defaults().setBool(true, "youtube_enabled"); // the video service is offered
        window->setRootViewController(presenter);
        window->makeKeyAndVisible();
        floaty = VQDPlayerUI::sharedInstance()->floatyPlayer();
        floaty->setFrame({100, 400, VQDPlayerUIFloatyPlayer::defaultWidth(), VQDPlayerUIFloatyPlayer::defaultHeight()});
        presenter->view()->addSubview(floaty);
        floaty->setVcForFullScreenPlayerVCPresentation(presenter);
        // The screen is built only when the mini player asks for it; until then player is null,
        // and flyingSnapshot must not be called.
        floaty->setFullscreenPlayerViewControllerClass([this]() -> platform::ViewControllerPtr {
            player = VQUPlayerFullScreenViewController::initWithNibName();
            return player;
        });
        auto lyrical = testsupport::makeTrack("1");
        lyrical->setLyricsFull(std::string("One line\nAnother"));
        load({VQDPlaylistItem::initWithItemType(VQDPlayerServiceTypeYouTube, lyrical),
              VQDPlaylistItem::initWithItemType(VQDPlayerServiceTypeYouTube, testsupport::makeTrack("2"))});
        play(0);
        window->layoutIfNeeded();
        // Fetched after play and layout, when the mini player has a current controls view with a
        // real size. If it is missing or of another kind the cast gives null, and the failed
        // assertion keeps the test body from running.
        controls = shown();
        ASSERT_TRUE(controls);
    }
    void TearDown() override {
        // The animation switch and the screen bounds are static and outlive the fixture, so they
        // are put back here for the tests that follow.
        platform::View::setAnimationsRunOnClock(false);
        platform::Screen::setBoundsForTesting(std::nullopt);
        PlayerCoordinatorTest::TearDown();
    }
    std::shared_ptr<VQDPlayerUIYouTubeControlsView> shown() const {
        return std::dynamic_pointer_cast<VQDPlayerUIYouTubeControlsView>(floaty->currentControlsView());
    }
    // Setting the state on the fake tells nobody; the report announces it, and the drain runs what
    // that queued, so the views are up to date on return.
    void setState(std::int64_t state) {
        video->fake()->setState(state);
        video->fake()->reportState();
        env.drain();
    }
    // Looks for an image view beside the full-screen player's own view, where the transition
    // places its picture of the video. Gives null before the player is in a container and after
    // the picture has been taken away.
    platform::ViewPtr flyingSnapshot() const {
        auto container = player->view()->superview();
        if (!container) return nullptr;
        for (const auto& view : container->subviews())
            if (view != player->view() && view->className() == "UIImageView") return view;
        return nullptr;
    }

    std::shared_ptr<FakeVideoService> video = std::make_shared<FakeVideoService>();
    std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>(platform::Rect{0, 0, 320, 568});
    std::shared_ptr<platform::ViewController> presenter = std::make_shared<platform::ViewController>();
    std::shared_ptr<VQDPlayerUIFloatyPlayer> floaty;
    std::shared_ptr<VQDPlayerUIYouTubeControlsView> controls;
    std::shared_ptr<VQUPlayerFullScreenViewController> player;
    testsupport::PlayerEventRecorder events;
};

} // namespace

TEST_F(YouTubeControlsViewTest, TheServiceMakesOneForEachQueueEntryAndNoneOutsideTheQueue) {
    // The real service does not build the views itself but goes through an installed maker, so
    // this has to come before the first request below.
    VQDPlayerUIYouTubeControlsView::installMaker(); // as the launch does
    auto made = VQDYouTubePlayerService().controlsViewForItemAtIndex(1);
    auto view = std::dynamic_pointer_cast<VQDPlayerUIYouTubeControlsView>(made);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->playerType(), VQDPlayerServiceTypeYouTube);
    EXPECT_EQ(view->playlistIndex(), 1);
    ASSERT_TRUE(view->item());
    EXPECT_TRUE(VQDPlayerItemIsSame(*view->item(), (*coordinator->queue())[1]->item()));
    EXPECT_EQ(view->backgroundColor(), floaty->uiConfig()->backgroundColor);
    // The queue holds two entries, so 2 is the first index past its end and -1 lies just before
    // its start; both give no view.
    EXPECT_FALSE(VQDYouTubePlayerService().controlsViewForItemAtIndex(2));
    EXPECT_FALSE(VQDYouTubePlayerService().controlsViewForItemAtIndex(-1));
    load({});
    EXPECT_FALSE(VQDYouTubePlayerService().controlsViewForItemAtIndex(0));
}

TEST_F(YouTubeControlsViewTest, OnlyThePlayingEntrysViewHostsTheVideoAndTheNextEntryTakesItOver) {
    // There is one such view in the application, and a view has one superview, so showing it in a
    // second place takes it away from the first.
    auto hover = VQDYouTubePlayer::sharedInstance()->playerView();
    EXPECT_EQ(controls->ytHoverView(), hover);
    EXPECT_EQ(hover->superview(), controls);
    // The first subview lies at the back, so whatever the controls view adds later is drawn over
    // the video.
    EXPECT_EQ(controls->subviews().front(), hover);
    EXPECT_EQ(hover->frame(), controls->bounds());
    EXPECT_GT(hover->frame().width(), 0);
    EXPECT_FALSE(VQDPlayerUIYouTubeControlsView::controlsViewForItemAtIndex(1)->ytHoverView());

    play(1);
    auto next = shown();
    ASSERT_TRUE(next);
    ASSERT_NE(next, controls);
    EXPECT_EQ(hover->superview(), next);
    EXPECT_EQ(next->ytHoverView(), hover);
    // The first entry's view keeps its colour only.
    EXPECT_TRUE(controls->subviews().empty());
    // A new size shows that the video view is fitted again at layout and not just once, when it is
    // taken over.
    next->setFrame({0, 0, 200, 112.5});
    next->layoutIfNeeded();
    EXPECT_EQ(hover->frame(), next->bounds());
}

TEST_F(YouTubeControlsViewTest, ThePausedTrackWithLyricsCarriesTheTagInTheTopRightCorner) {
    setState(VQDAudioPlayerStatePaused);
    auto tag = tagPlacement(*controls);
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->corner(), VQUTagPlacement::TopRight);
    EXPECT_EQ(tag->attributedText().string(), " LYRICS ");
    setState(VQDAudioPlayerStatePlaying);
    EXPECT_FALSE(tagPlacement(*controls));
    // Paused again first, so that there is a tag for the stop to remove.
    setState(VQDAudioPlayerStatePaused);
    setState(VQDAudioPlayerStateStopped);
    EXPECT_FALSE(tagPlacement(*controls));

    // An entry without lyrics is not tagged.
    auto second = VQDPlayerUIYouTubeControlsView::controlsViewForItemAtIndex(1);
    setState(VQDAudioPlayerStatePaused);
    EXPECT_FALSE(tagPlacement(*second));
}

TEST_F(YouTubeControlsViewTest, ATapLogsTheMiniPlayerTapAndFliesTheVideoIntoTheFullScreenPlayerAndBackWhereItStops) {
    // Animations take their real durations on the test clock from here on, so each stage can be
    // looked at before it ends.
    platform::View::setAnimationsRunOnClock(true);
    auto hover = VQDYouTubePlayer::sharedInstance()->playerView();
    ASSERT_EQ(controls->simulateTap({10, 10}), 1);
    ASSERT_EQ(events.uiEvents.size(), 1u);
    const auto& tap = events.uiEvents[0];
    EXPECT_EQ(tap.vqTrackId, "1");
    EXPECT_EQ(std::vector<std::string>({tap.playerScreen, tap.playerUIElement, tap.impression, tap.extraParams}),
              std::vector<std::string>({"floaty", "floaty", "tap", ""}));
    env.drain();
    ASSERT_TRUE(player);
    EXPECT_TRUE(std::dynamic_pointer_cast<VQDPlayerYouTubeControlsViewAnimator>(controls->transitionAnimator()));

    // A picture of the video flies to the video area below the player's top 166 points, 16:9 at
    // most above the carousel's bottom line (0.6 of the height), while the real one waits unseen.
    auto snapshot = flyingSnapshot();
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(hover->alpha(), 0.0);
    EXPECT_EQ(controls->alpha(), 0.0);
    // At 16:9 a width of 320 needs a height of 180 and would end at 166 + 180 = 346. The limit is
    // 0.6 × 568 = 340.8, so the height is cut to 340.8 - 166 = 174.8.
    expectNear(snapshot->frame(), {0, 166, 320, 174.8});
    // At 0.34 s the flight of 0.35 s is still on its way, and the controls view must still own the
    // video.
    env.advance(0.34);
    EXPECT_EQ(hover->superview(), controls);

    // After 0.35 s the video lands below the scrub bar, the carousel hidden.
    env.advance(0.01);
    EXPECT_FALSE(controls->ytHoverView());
    EXPECT_EQ(player->ytPlayerView(), hover);
    EXPECT_EQ(hover->superview(), player->playerView());
    expectNear(hover->frame(), {0, 166, 320, 174.8});
    const auto& siblings = player->playerView()->subviews();
    const auto at = [&](const platform::ViewPtr& v) { return std::find(siblings.begin(), siblings.end(), v) - siblings.begin(); };
    // Neighbours in the subview list: the video lies directly beneath the scrub bar, which
    // therefore stays visible and draggable above it.
    EXPECT_EQ(at(hover) + 1, at(player->scrubBar()));
    EXPECT_EQ(player->mode(), VQUPlayerFullScreenViewController::OperatingMode::YTPortrait);
    EXPECT_EQ(player->collectionView()->alpha(), 0.0);
    // Touches stay off until the cross-fade has ended.
    EXPECT_FALSE(hover->ytPlayerView()->isUserInteractionEnabled());

    // Then a 0.15-s cross-fade ends the transition, the video taking touches.
    env.advance(0.15);
    EXPECT_EQ(hover->alpha(), 1.0);
    EXPECT_FALSE(flyingSnapshot());
    EXPECT_EQ(controls->alpha(), 1.0);
    EXPECT_TRUE(hover->ytPlayerView()->isUserInteractionEnabled());
    EXPECT_TRUE(VQUPlayerFullScreenViewController::isFullScreenPlayerPresented());
    // While the full-screen player shows the video, the now-playing entry's view does not take it.
    controls->adoptHoverView();
    EXPECT_EQ(hover->superview(), player->playerView());

    player->dismissViewControllerAnimated(true, nullptr);
    env.drain();
    // The way back mirrors the opening: the real view is hidden at once, changes owner at 0.35 s
    // and is shown again after another 0.15 s.
    EXPECT_EQ(hover->alpha(), 0.0);
    env.advance(0.35);
    EXPECT_FALSE(player->ytPlayerView());
    EXPECT_EQ(controls->ytHoverView(), hover);
    EXPECT_EQ(controls->subviews().front(), hover);
    EXPECT_EQ(hover->frame(), controls->bounds());
    env.advance(0.15);
    EXPECT_FALSE(presenter->presentedViewController());
    EXPECT_EQ(hover->alpha(), 1.0);
    // Unlike in full screen, the video takes no touches in the mini player, where a tap belongs to
    // the controls view around it.
    EXPECT_FALSE(hover->ytPlayerView()->isUserInteractionEnabled());
    EXPECT_EQ(floaty->superview(), presenter->view());
    // Closed with its player, the video is over: stopped, and the mini player leaves the page.
    env.drain();
    const auto& calls = video->fake()->calls;
    // Searches the whole list because the fake records its other calls there too.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "stop"), calls.end());
    EXPECT_EQ(VQDPlayerCoordinator::sharedInstance()->nowPlayingIndex(), VQDPlayerCoordinator::nowPlayingIndexUndefined);
    EXPECT_EQ(floaty->alpha(), 0.0);
}

TEST_F(YouTubeControlsViewTest, WithoutTheVideoTheFullScreenPlayerOpensAndClosesAtOnce) {
    // The clock is never advanced in this test, so a transition that still waited for an animation
    // would leave the screen half open and fail the checks.
    platform::View::setAnimationsRunOnClock(true);
    // The view is taken out of the hierarchy and the reference is cleared as well; with only one
    // of the two done, the controls view would still count on a video.
    controls->ytHoverView()->removeFromSuperview();
    controls->setYtHoverView(nullptr);
    floaty->presentFullScreenPlayer();
    env.drain();
    ASSERT_EQ(presenter->presentedViewController(), player);
    EXPECT_EQ(player->view()->alpha(), 1.0);
    EXPECT_FALSE(player->ytPlayerView());
    player->dismissViewControllerAnimated(true, nullptr);
    env.drain();
    EXPECT_FALSE(presenter->presentedViewController());
}
