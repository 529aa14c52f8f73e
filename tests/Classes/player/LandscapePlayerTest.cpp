/*
 * Exercises the landscape player that the portrait full-screen player presents when the device
 * turns. The fixture queues a track with lyrics, a video and a track without lyrics, with scripted
 * players behind them; turn drives the sensor, the status bar and the portrait player, and
 * elements reads back what was logged. The landscape player holds one child, for lyrics or for
 * video, and swaps it as the playing item changes. The video's host view is a single object that
 * moves between the two screens, so many checks follow who holds it. Work posted to the main queue
 * needs a drain before it shows.
 */
#include "Classes/Model/VQDPeravoLyricsAligner.h"
#include "Classes/PlayerSDK/PlayerCoordinatorFixture.h"
#include "Classes/player/VQUPlayerFullScreenLandscapeViewController.h"
#include "Classes/player/VQUPlayerLyricsLandscapeViewController.h"
#include "Classes/player/VQUPlayerYTLandscapeViewController.h"
#include "Classes/playerscreens/controls/VQDPlayerUIScrubBar.h"
#include "Classes/playerscreens/fullscreen/VQUPlayerFullScreenViewController.h"
#include "Classes/ui/VQUCalloutTutorial.h"
#include "Classes/ui/VQUSegmentedLabel.h"
#include "Classes/ui/VQUTagPlacement.h"
#include "PlayerSDK/VQDVideoPlayerViewProvider.h"
#include "library/VQFoundation/VQFDeviceOrientationTracker.h"
#include "platform/system/DeviceOrientation.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Window.h"

namespace {

using Landscape = VQUPlayerFullScreenLandscapeViewController;

// The video service's player: a scripted player that lends one host view.
class FakeVideoPlayer : public testsupport::FakePlayer {
public:
    FakeVideoPlayer() : FakePlayer(VQDPlayerServiceTypeYouTube) {}
    std::shared_ptr<platform::View> videoHostView() override { return view; }
    // Made once and kept by the fake, so tests can follow the same view by pointer as it changes
    // parents.
    std::shared_ptr<platform::View> view = std::make_shared<platform::View>(platform::Rect{0, 0, 100, 56});
};

// Stands in for the video back end in the coordinator. Its player and menu settings are members,
// since menuItemConfig hands out a reference that must stay valid after the call.
class FakeVideoService : public VQDPlayerService {
public:
    std::int64_t playerType() const override { return VQDPlayerServiceTypeYouTube; }
    std::shared_ptr<VQDAudioPlayer> player() const override { return fake; }
    const VQDAudioPlayerPopupMenuItemConfigPtr& menuItemConfig() const override { return menu; }
    std::shared_ptr<FakeVideoPlayer> fake = std::make_shared<FakeVideoPlayer>();
    VQDAudioPlayerPopupMenuItemConfigPtr menu =
        VQDAudioPlayerPopupMenuItemConfig::initWithMenuImages(VQDPlayerServiceTypeYouTube, {}, std::nullopt, std::nullopt, false);
};

// An aligner whose state the test sets.
class ScriptedAligner : public VQDPeravoLyricsAligner {
public:
    using VQDPeravoLyricsAligner::VQDPeravoLyricsAligner;
};

// The portrait full-screen player in a 375 × 812 window over a queue of a track with lyrics,
// a video and a track without lyrics; turning the device brings the landscape player.
class LandscapePlayerTest : public PlayerCoordinatorTest {
protected:
    // Sets up the makers before the queue is loaded, so that the video entry is served by the fake
    // and a later turn builds the real landscape player.
    void SetUp() override {
        PlayerCoordinatorTest::SetUp();
        // This override is shared by the whole process, so TearDown has to take it back.
        platform::Screen::setBoundsForTesting(platform::Rect{0, 0, 375, 812});
        // Registered defaults apply only where no value has been set, so a test can still override
        // them.
        defaults().registerDefaults({{VQUPlayerFullScreenViewController::kPlayerTutorialKey, platform::Value(true)},
                                     {"youtube_enabled", platform::Value(true)}});
        // The lambda holds its own shared pointer and returns the same service each time, so the
        // calls that tests count on the fake are those the coordinator made.
        VQDPlayerCoordinator::setPlayerServiceMaker(VQDPlayerServiceTypeYouTube, [video = video] { return video; });
        VQUPlayerFullScreenViewController::setLandscapePlayerMaker([] { return std::make_shared<Landscape>(); });
        auto withLyrics = testsupport::makeTrack("1", "Sung");
        // Of the two audio tracks only this one gets lyrics, which is what lets it bring up the
        // landscape player where the third entry does not.
        withLyrics->setLyricsFull(std::string("First line\nSecond line"));
        std::vector<std::shared_ptr<VQDPlaylistItem>> queue{
            VQDPlaylistItem::initWithItemType(VQDPlayerServiceTypePreview,
                                              VQDPlayerItem(std::static_pointer_cast<PeravoItem>(withLyrics))),
            VQDPlaylistItem::initWithItemType(VQDPlayerServiceTypeYouTube, testsupport::makeTrack("2", "Clip")),
            VQDPlaylistItem::initWithItemType(VQDPlayerServiceTypePreview, testsupport::makeTrack("3", "Plain"))};
        // Only the first entry carries a title and artist of its own for the overlay; the tests
        // expect the third entry to show its track's title.
        queue[0]->setNowPlayingInfo(VQDNowPlayingDictionary{{VQDNowPlayingPropertyTitle, std::string("Sung")},
                                                            {VQDNowPlayingPropertyArtist, std::string("Singer")}});
        load(queue);
    }
    // Lifts the screen override first, then lets the base class undo its own setup.
    void TearDown() override {
        platform::Screen::setBoundsForTesting(std::nullopt);
        PlayerCoordinatorTest::TearDown();
    }
    // Starts the item before the portrait player enters the window, so the player first appears
    // with something playing. The drain runs work that this has queued.
    void showPortrait(std::int64_t index) {
        play(index);
        window->setRootViewController(portrait);
        window->makeKeyAndVisible();
        env.drain();
    }
    // Changes the sensor and the status bar first, because the handler called next is to find both
    // in their new state. Orientations other than the two landscape ones, such as FaceUp, count as
    // portrait for the status bar.
    void turn(platform::DeviceOrientation orientation) {
        platform::OrientationSensor::setOrientation(orientation);
        // The interface turns with the device, as the landscape player allows only landscape.
        const bool landscape = orientation == platform::DeviceOrientation::LandscapeLeft ||
                               orientation == platform::DeviceOrientation::LandscapeRight;
        platform::StatusBar::setOrientation(landscape ? platform::StatusBar::LandscapeLeft : platform::StatusBar::Portrait);
        portrait->handleDeviceOrientationDidChangeWithNotification();
        env.drain();
    }
    // Null when nothing is presented and also when the presented controller is of another type.
    std::shared_ptr<Landscape> landscape() const {
        return std::dynamic_pointer_cast<Landscape>(portrait->presentedViewController());
    }
    // Plays the item, turns the device and lays out the result. Returns null if no landscape
    // player came up, so callers assert on it before use.
    std::shared_ptr<Landscape> showLandscape(std::int64_t index) {
        showPortrait(index);
        turn(platform::DeviceOrientation::LandscapeLeft);
        auto shown = landscape();
        if (shown) shown->view()->layoutIfNeeded();
        return shown;
    }
    testsupport::FakePlayer& preview() { return *fakes.player(VQDPlayerServiceTypePreview); }
    // Joins screen, element and impression, as in landscapePlayer:pause:tap, so one comparison
    // covers content, order and number of the logged events.
    std::vector<std::string> elements() const {
        std::vector<std::string> out;
        for (const auto& e : events.uiEvents) out.push_back(e.playerScreen + ":" + e.playerUIElement + ":" + e.impression);
        return out;
    }

    std::shared_ptr<FakeVideoService> video = std::make_shared<FakeVideoService>();
    std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>(platform::Rect{0, 0, 375, 812});
    // Created with the fixture, before SetUp installs the landscape maker. That is early enough,
    // as the landscape player is needed only at the first turn.
    std::shared_ptr<VQUPlayerFullScreenViewController> portrait = VQUPlayerFullScreenViewController::initWithNibName();
    testsupport::PlayerEventRecorder events;
};

// Follows one full turn and back, then checks that turning back dismisses the landscape player but
// no other controller.
TEST_F(LandscapePlayerTest, TurningToLandscapeBringsTheLandscapePlayerForLyricsOrVideoAndPortraitTakesOnlyItAway) {
    auto shown = showLandscape(0);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->modalTransitionStyle(), platform::ModalTransitionStyle::CrossDissolve);
    EXPECT_EQ(shown->supportedInterfaceOrientations(), 24u);
    EXPECT_TRUE(shown->prefersStatusBarHidden());
    EXPECT_EQ(elements(), std::vector<std::string>{"landscapePlayer:lyrics:display"});
    EXPECT_TRUE(std::dynamic_pointer_cast<VQUPlayerLyricsLandscapeViewController>(shown->currentChildViewController()));
    // Lying flat ends the landscape player as well, not just a turn to portrait.
    turn(platform::DeviceOrientation::FaceUp);
    EXPECT_FALSE(portrait->presentedViewController());

    // Something else presented over the portrait player stays when the device turns back.
    auto other = std::make_shared<platform::ViewController>();
    ASSERT_TRUE(portrait->presentViewController(other, false));
    turn(platform::DeviceOrientation::Portrait);
    EXPECT_EQ(portrait->presentedViewController(), other);
}

// Covers the two reasons for staying in portrait: an item with neither lyrics nor video, and the
// queue face even when the item has lyrics.
TEST_F(LandscapePlayerTest, WithoutLyricsOrVideoOrOnTheQueueFaceTheDeviceTurnsAlone) {
    showPortrait(2);
    turn(platform::DeviceOrientation::LandscapeRight);
    EXPECT_FALSE(portrait->presentedViewController());
    play(0);
    portrait->setMode(VQUPlayerFullScreenViewController::OperatingMode::queueView);
    // Goes back to portrait first, so the next turn is a real change of orientation and not a
    // repeat of the last one.
    turn(platform::DeviceOrientation::Portrait);
    turn(platform::DeviceOrientation::LandscapeRight);
    EXPECT_FALSE(portrait->presentedViewController());
    // No display event may be logged for a player that was not shown.
    EXPECT_TRUE(events.uiEvents.empty());
}

// Follows the host view through a round trip. On the way out the portrait player must let go of
// the view and its gestures; on the way back it regains both, and the child's tap gesture is
// detached.
TEST_F(LandscapePlayerTest, TheVideoMovesToTheLandscapeChildAndBackUnderThePortraitScrubBar) {
    auto hover = video->fake->view;
    showPortrait(1);
    portrait->setVideoPlayerView(hover);
    EXPECT_EQ(portrait->ytTapGesture()->view(), hover);
    turn(platform::DeviceOrientation::LandscapeLeft);
    auto shown = landscape();
    ASSERT_TRUE(shown);
    EXPECT_EQ(elements(), std::vector<std::string>{"landscapePlayer:visualizer:display"});
    auto child = std::dynamic_pointer_cast<VQUPlayerYTLandscapeViewController>(shown->currentChildViewController());
    ASSERT_TRUE(child);
    EXPECT_EQ(hover->superview(), child->view());
    EXPECT_FALSE(portrait->ytPlayerView());
    EXPECT_FALSE(portrait->ytLeftSwipeGesture()->view());

    // A tap on the video pauses, whatever the state, and logs as the landscape player's taps.
    child->tapGesture()->setState(platform::GestureState::Ended);
    EXPECT_EQ(video->fake->count("pause"), 1u);
    EXPECT_EQ(elements().back(), "landscapePlayer:pause:tap");

    // The portrait player still reports its landscape size when the video comes back.
    portrait->view()->setFrame({0, 0, 812, 375});
    turn(platform::DeviceOrientation::Portrait);
    EXPECT_FALSE(portrait->presentedViewController());
    EXPECT_EQ(portrait->ytPlayerView(), hover);
    EXPECT_EQ(portrait->ytDownSwipeGesture()->view(), hover);
    EXPECT_FALSE(child->tapGesture()->view());
    const auto& siblings = portrait->scrubBar()->superview()->subviews();
    // Subviews are ordered from back to front, so the scrub bar coming right after the video means
    // that it is drawn just above it and stays visible.
    auto at = std::find(siblings.begin(), siblings.end(), hover);
    ASSERT_NE(at, siblings.end());
    EXPECT_EQ(*(at + 1), portrait->scrubBar());
    EXPECT_EQ(hover->autoresizingMask(), 32u);
    // The expected frame comes from the shared helper, given the landscape size that the portrait
    // player still has; the next test checks that helper against fixed numbers.
    const auto expected =
        VQUPlayerYTLandscapeViewController::portraitVideoFrame({812, 375}, portrait->collectionViewBottomPercentToView());
    EXPECT_EQ(hover->frame(), expected);
}

TEST(LandscapeVideoFrameTest, TheVideoReturnsAtSixteenByNineEndingWithTheArtworkBand) {
    struct Case {
        platform::Size bounds;
        double fraction;
        platform::Rect frame;
    };
    // The shorter side is the width, whichever way the window lies. For 812 by 375 the band ends
    // at 812 × 0.6 = 487.2, the height is 375 × 9 / 16 = 210.9375, and the top is 487.2 - 210.9375
    // = 276.2625. For 568 by 320 the band ends at 340.8 and a height of 180 would put the top at
    // 160.8; it is held at 166, which leaves 174.8.
    const Case cases[] = {
        {{812, 375}, 0.6, {0, 276.2625, 375, 210.9375}},
        {{375, 812}, 0.6, {0, 276.2625, 375, 210.9375}}, // a window that did not turn
        {{568, 320}, 0.6, {0, 166, 320, 174.8}},         // short: the titles' room bounds it
    };
    for (const auto& c : cases) {
        const auto frame = VQUPlayerYTLandscapeViewController::portraitVideoFrame(c.bounds, c.fraction);
        // Compared with a tiny tolerance because factors such as 0.6 have no exact binary form.
        EXPECT_NEAR(frame.x(), c.frame.x(), 1e-9);
        EXPECT_NEAR(frame.y(), c.frame.y(), 1e-9);
        EXPECT_NEAR(frame.width(), c.frame.width(), 1e-9);
        EXPECT_NEAR(frame.height(), c.frame.height(), 1e-9);
    }
}

// Starts with lyrics, moves to the video and then to the plain track, checking the child after
// each step.
TEST_F(LandscapePlayerTest, EachNowPlayingChangeReplacesTheChildByTheActivePlayer) {
    auto shown = showLandscape(0);
    ASSERT_TRUE(shown);
    play(1);
    auto videoChild = std::dynamic_pointer_cast<VQUPlayerYTLandscapeViewController>(shown->currentChildViewController());
    ASSERT_TRUE(videoChild);
    EXPECT_EQ(video->fake->view->superview(), videoChild->view());
    // This track has no lyrics, yet a lyrics child replaces the video child, since the landscape
    // player is already open.
    play(2);
    EXPECT_TRUE(videoChild->removedByNowPlayingIndexChange());
    EXPECT_TRUE(std::dynamic_pointer_cast<VQUPlayerLyricsLandscapeViewController>(shown->currentChildViewController()));
    // A replaced video child keeps the view from the portrait player.
    EXPECT_FALSE(portrait->ytPlayerView());
    // The replaced children must be gone, not merely covered by the new one.
    EXPECT_EQ(shown->childViewControllers().size(), 1u);
}

// The second change restarts the three seconds. Counted from the first change, the checks fall at
// 2, 4.9 and 5.1: the overlay is still there at 4.9, long past the first change's limit of 3, and
// gone at 5.1, just past 2 + 3.
TEST_F(LandscapePlayerTest, TheOverlayStaysThreeSecondsAfterTheLastUpdateThatFoundAChangeAndWhilePaused) {
    auto shown = showLandscape(0);
    ASSERT_TRUE(shown);
    // Opening the landscape player does not build the overlay; the first change of item does.
    EXPECT_FALSE(shown->isPauseOverlayBuilt());
    play(2); // a change while playing
    ASSERT_TRUE(shown->isPauseOverlayBuilt());
    const auto& overlay = shown->pauseOverlay();
    EXPECT_EQ(overlay->alpha(), 1);
    // The last subview is the front one, so the overlay lies over the child that was just swapped
    // in.
    EXPECT_EQ(shown->view()->subviews().back(), overlay);
    EXPECT_EQ(shown->titleSubtitleLabels()->labelAtIndex(0)->text(), "Plain");
    env.advance(2);
    play(0); // a second change two seconds later
    EXPECT_EQ(shown->titleSubtitleLabels()->labelAtIndex(0)->text(), "Sung");
    EXPECT_EQ(shown->titleSubtitleLabels()->labelAtIndex(1)->text(), "Singer");
    env.advance(2.9);
    EXPECT_EQ(overlay->alpha(), 1);
    env.advance(0.2);
    EXPECT_EQ(overlay->alpha(), 0);
    EXPECT_FALSE(shown->showingPauseOverlayFor3Sec());

    // While paused it stays, and the button offers play.
    preview().pause(nullptr);
    platform::NotificationCenter::defaultCenter().post(kVQDPlayerStateChangedNotification, coordinator.get());
    env.advance(10);
    EXPECT_EQ(overlay->alpha(), 1);
    EXPECT_EQ(shown->playPauseButton()->imageForState(platform::ControlStateNormal),
              platform::Image::imageNamed("ic_btn_player_play_big"));
}

// Takes the play button through its three cases, playing, paused and stopped, with a tap on the
// overlay in between.
TEST_F(LandscapePlayerTest, PlayPauseResumesWhenPausedPlaysAnEndedItemAgainAndPausesOtherwiseAndTheOverlayTapResumes) {
    auto shown = showLandscape(0);
    ASSERT_TRUE(shown);
    // Called for its effect: it builds the overlay, and with it the buttons and the tap gesture
    // used below.
    shown->pauseOverlay();
    // Drops the display event logged on opening, so the list at the end holds only the taps.
    events.uiEvents.clear();
    shown->playPauseButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_EQ(preview().state(), VQDAudioPlayerStatePaused);
    shown->playPauseButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_EQ(preview().state(), VQDAudioPlayerStatePlaying);
    preview().pause(nullptr);
    shown->pauseOverlayTapGesture()->setState(platform::GestureState::Ended);
    env.drain();
    EXPECT_EQ(preview().state(), VQDAudioPlayerStatePlaying);
    // Played to its end, or stopped by a failure: loaded again and played.
    preview().setState(VQDAudioPlayerStateStopped);
    // The count is taken just before the tap, as the earlier steps have loaded items too; only the
    // difference of one matters.
    const auto loads = preview().count("load");
    shown->playPauseButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    env.drain();
    EXPECT_EQ(preview().count("load"), loads + 1);
    EXPECT_EQ(preview().state(), VQDAudioPlayerStatePlaying);
    shown->collapseButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    // Five taps give five entries in the order they were made. The pause made directly on the fake
    // is not a tap and leaves no entry.
    EXPECT_EQ(elements(),
              (std::vector<std::string>{"landscapePlayer:pause:tap", "landscapePlayer:play:tap", "landscapePlayer:pause:tap",
                                        "landscapePlayer:play:tap", "landscapePlayer:collapseButton:tap"}));
    EXPECT_EQ(events.uiEvents.front().vqTrackId, "1");
    EXPECT_FALSE(portrait->presentedViewController());
}

// Checks the overlay's layout at 812 by 375 with insets of 44 on the left, 21 at the bottom and 30
// on the right.
TEST_F(LandscapePlayerTest, TheOverlayLaysOutItsControlsAroundTheCentreAndTheChildAvoidsSideInsets) {
    window->setFrame({0, 0, 812, 375});
    window->setSafeAreaInsets({0, 44, 21, 30});
    auto shown = showLandscape(0);
    ASSERT_TRUE(shown);
    shown->view()->setFrame({0, 0, 812, 375});
    shown->pauseOverlay();
    shown->viewWillLayoutSubviews();
    // The child gives up both side insets, 44 + 30 = 74, but runs down to the bottom edge. The
    // overlay below covers the full view.
    EXPECT_EQ(shown->currentChildViewController()->view()->frame(), (platform::Rect{44, 0, 812 - 74, 375}));
    EXPECT_EQ(shown->pauseOverlay()->frame(), (platform::Rect{0, 0, 812, 375}));
    // Centred: (812 - 44) / 2 = 384 and (375 - 44) / 2 = 165.5. The other two buttons sit 102 to
    // either side on the same line.
    EXPECT_EQ(shown->playPauseButton()->frame(), (platform::Rect{384, 165.5, 44, 44}));
    EXPECT_EQ(shown->previousButton()->frame(), (platform::Rect{384 - 102, 165.5, 44, 44}));
    EXPECT_EQ(shown->nextButton()->frame(), (platform::Rect{384 + 102, 165.5, 44, 44}));
    EXPECT_EQ(shown->collapseButton()->frame(), (platform::Rect{812 - 44, 0, 44, 44}));
    // The bar spans the full width and ends 12 above the bottom inset: 375 - 21 - 12 - 38 = 304.
    EXPECT_EQ(shown->scrubBar()->frame(), (platform::Rect{0, 375 - 21 - 12 - 38, 812, 38}));
    EXPECT_EQ(shown->titleSubtitleLabels()->frame(), (platform::Rect{9, 9, 812 - 62, 100}));
    EXPECT_EQ(shown->gradientLayer()->frame(), (platform::Rect{0, 375 - 122, 812, 122}));
}

// A left swipe on the last of three entries wraps round to index 0.
TEST_F(LandscapePlayerTest, ASwipeAtTheEndWithoutLoopingPlaysTheFirstItemAndFreesTheSwipesOnceDone) {
    auto shown = showLandscape(0);
    ASSERT_TRUE(shown);
    play(2);
    // Set after play(2), so that only the swipe's own completions are held back. While they are,
    // both swipes must be off, so that a second one cannot start before the first is done; release
    // then lets them finish.
    preview().holdCompletions = true;
    shown->swipeLeftGestureRecognizer()->setState(platform::GestureState::Ended);
    env.drain();
    EXPECT_FALSE(shown->swipeLeftGestureRecognizer()->isEnabled());
    EXPECT_FALSE(shown->swipeRightGestureRecognizer()->isEnabled());
    preview().release();
    env.drain();
    EXPECT_EQ(coordinator->nowPlayingIndex(), 0);
    EXPECT_TRUE(shown->swipeLeftGestureRecognizer()->isEnabled());
    EXPECT_TRUE(shown->swipeRightGestureRecognizer()->isEnabled());
    EXPECT_EQ(elements(), std::vector<std::string>{"landscapePlayer:lyrics:display"}); // swipes log nothing
}

// Covers two ways of closing without a tap, then a repeated close, which must not reach the
// portrait player beneath.
TEST_F(LandscapePlayerTest, AnEmptiedQueueOrTheListeningScreenClosesItAndASecondCloseSparesThePortraitPlayer) {
    auto shown = showLandscape(0);
    ASSERT_TRUE(shown);
    platform::NotificationCenter::defaultCenter().post(kQuilloListeningScreenShownNotification, nullptr);
    // Still open until the queue is drained.
    EXPECT_EQ(landscape(), shown); // on the main queue, not at once
    env.drain();
    EXPECT_FALSE(portrait->presentedViewController());

    // No item any more: it closes, and the lyrics child it makes then (nothing to show) closes it
    // again; the portrait player stays where it is.
    shown = showLandscape(0);
    ASSERT_TRUE(shown);
    // The index is set and the change is announced by hand, which gives the landscape player a
    // change of item with no item behind it.
    coordinator->setNowPlayingIndex(VQDPlayerCoordinator::nowPlayingIndexUndefined);
    platform::NotificationCenter::defaultCenter().post(kVQDNowPlayingIndexChangedNotification, coordinator.get());
    env.drain();
    EXPECT_FALSE(portrait->presentedViewController());
    auto lyrics = std::dynamic_pointer_cast<VQUPlayerLyricsLandscapeViewController>(shown->currentChildViewController());
    ASSERT_TRUE(lyrics);
    // Asks the child to close once more when nothing is presented any longer. The portrait player
    // must stay the window's root and remain on screen.
    lyrics->showLyricsOrDismiss();
    EXPECT_EQ(window->rootViewController(), portrait);
    EXPECT_TRUE(portrait->view()->window());
}

// The lyrics child alone, made as the landscape player makes it, under a host in the window.
class LyricsLandscapeTest : public LandscapePlayerTest {
protected:
    // Opens the landscape player on the track with lyrics and returns its lyrics child, or null if
    // there is none. The aligner maker goes in before the item is played, so the aligner made for
    // it starts in the wanted state; the state is captured by value because the maker outlives
    // this call.
    std::shared_ptr<VQUPlayerLyricsLandscapeViewController> lyricsChild(std::int64_t state) {
        VQDPlayerService::setPlayerLyricsAlignerMaker([state](const std::shared_ptr<VQDMediaContainer>& container) {
            auto aligner = VQDPeravoLyricsAligner::create<ScriptedAligner>(container);
            aligner->setAlignmentState(state);
            return aligner;
        });
        auto shown = showLandscape(0);
        return shown ? std::dynamic_pointer_cast<VQUPlayerLyricsLandscapeViewController>(shown->currentChildViewController())
                     : nullptr;
    }
};

// Aligned lyrics use the Versefall view and its badge, and the plain text tag must then be absent.
TEST_F(LyricsLandscapeTest, AlignedLyricsShowTheBadgeTopRightForThreeSeconds) {
    auto child = lyricsChild(VQDPeravoLyricsAligner::kAlignmentAligned);
    ASSERT_TRUE(child);
    EXPECT_EQ(child->lyricsView()->lyricsType(), VQULyricsView::LyricsTypeVersefall);
    EXPECT_FALSE(child->lyricsView()->isHidden());
    EXPECT_FALSE(child->versefallTag()->isHidden());
    EXPECT_FALSE(tagPlacement(*child->lyricsView()));
    child->view()->setFrame({0, 0, 600, 300});
    child->lyricsView()->setFrame({0, 0, 500, 300});
    // Called directly, so the frames set above are the ones this pass starts from. The lyrics view
    // comes out 64 from the top, which leaves 300 - 64 = 236 of height.
    child->viewWillLayoutSubviews();
    const auto badge = child->versefallTag()->image()->size();
    EXPECT_EQ(child->versefallTag()->frame(), (platform::Rect{500 - badge.width, 3, badge.width, badge.height}));
    // Below the overlay's title and collapse button: neither covers a line or the badge.
    EXPECT_EQ(child->lyricsView()->frame(), (platform::Rect{0, 64, 600, 236}));
    // Checks either side of the three seconds, at 2.9 and 3.1. After that the timer has been let
    // go as well, not only the badge hidden.
    env.advance(2.9);
    EXPECT_FALSE(child->versefallTag()->isHidden());
    env.advance(0.2);
    EXPECT_TRUE(child->versefallTag()->isHidden());
    EXPECT_FALSE(child->lyricsTagTimer());
}

// Without an alignment the lyrics are static, and a text tag takes the place of the badge for the
// same three seconds.
TEST_F(LyricsLandscapeTest, PlainLyricsShowTheUpperCasedTagAndATapPauses) {
    auto child = lyricsChild(VQDPeravoLyricsAligner::kAlignmentNotFound);
    ASSERT_TRUE(child);
    EXPECT_EQ(child->lyricsView()->lyricsType(), VQULyricsView::LyricsTypeStatic);
    EXPECT_EQ(child->lyricsView()->orientation(), VQULyricsView::OrientationLandscape);
    auto tag = tagPlacement(*child->lyricsView());
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->attributedText().string(), " LYRICS ");
    EXPECT_EQ(tag->corner(), VQUTagPlacement::TopRight);
    EXPECT_EQ(tag->insets().top, 3);
    EXPECT_TRUE(child->versefallTag()->isHidden());
    // One step past the three seconds; the tag is then removed from the lyrics view, not just
    // hidden.
    env.advance(3.1);
    EXPECT_FALSE(tagPlacement(*child->lyricsView()));

    child->lyricsView()->tapRecognizer()->setState(platform::GestureState::Ended);
    EXPECT_EQ(preview().state(), VQDAudioPlayerStatePaused);
    EXPECT_EQ(elements().back(), "landscapePlayer:pause:tap");
}

// Only the unknown state keeps the landscape player open, as lyrics may still come. The other two
// states tried close it when the track has none.
TEST_F(LyricsLandscapeTest, WithoutLyricsAnIdleAlignerWaitsAndAnyOtherStateClosesTheLandscapePlayer) {
    struct Case {
        std::int64_t state;
        bool stays;
    };
    for (const auto& c :
         {Case{VQDPeravoLyricsAligner::kAlignmentUnknown, true}, Case{VQDPeravoLyricsAligner::kAlignmentNotFound, false},
          Case{VQDPeravoLyricsAligner::kAlignmentNoAlignmentDRM, false}}) {
        // Replaced in each round before the item is played, so the new aligner starts in that
        // round's state.
        VQDPlayerService::setPlayerLyricsAlignerMaker([state = c.state](const std::shared_ptr<VQDMediaContainer>& container) {
            auto aligner = VQDPeravoLyricsAligner::create<ScriptedAligner>(container);
            aligner->setAlignmentState(state);
            return aligner;
        });
        // A video turned landscape, then a track without lyrics: the new lyrics child decides.
        auto shown = showLandscape(1);
        ASSERT_TRUE(shown);
        play(2);
        EXPECT_EQ(static_cast<bool>(portrait->presentedViewController()), c.stays) << c.state;
        // The local pointer keeps the landscape player alive after it was dismissed, so its child
        // can be examined in the closing cases too.
        auto child = std::dynamic_pointer_cast<VQUPlayerLyricsLandscapeViewController>(shown->currentChildViewController());
        ASSERT_TRUE(child);
        // While waiting, the lyrics view is visible but carries neither the tag nor the badge, as
        // there are no lyrics to label.
        if (c.stays) {
            EXPECT_FALSE(child->lyricsView()->isHidden());
            EXPECT_FALSE(tagPlacement(*child->lyricsView()));
            EXPECT_TRUE(child->versefallTag()->isHidden());
        }
        // Returns to portrait and clears a presentation that is still there, so the next round
        // starts from the same state and its turn to landscape is a real change.
        turn(platform::DeviceOrientation::Portrait);
        if (portrait->presentedViewController()) portrait->dismissViewControllerAnimated(false);
    }
}

} // namespace
