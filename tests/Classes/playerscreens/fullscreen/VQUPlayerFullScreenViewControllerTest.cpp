/*
 * Checks the full screen player at two levels. Plain tests feed numbers to the layout functions,
 * the carousel cell and the share link; fixture tests load tracks, show the screen and drive its
 * handlers. A handler's effect is read from the coordinator, the active fake player, the view
 * frames and the recorded UI events, usually after env.drain() has run the pending work. Tests
 * that need a real dismissal use presentScreen() and look at the presenter, the others use
 * showScreen(). Event lists are cleared midway when only the next action's events matter.
 */
#include "Classes/playerscreens/fullscreen/VQUPlayerFullScreenViewController.h"

#include "Classes/Model/VQDMediaContainer.h"
#include "Classes/Model/VQDPeravoLyricsAligner.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/cards/VQUPartialItemsCollectionView.h"
#include "Classes/cards/VQUPeravoItemITMSButton.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/playerscreens/controls/VQUPartialItemsCollectionViewCell.h"
#include "Classes/playerscreens/fullscreen/FullScreenPlayerFixture.h"
#include "Classes/playerscreens/fullscreen/VQUPlayerFullScreenLayout.h"
#include "Classes/playerscreens/fullscreen/VQUPlayerFullScreenQueueTableViewCell.h"
#include "Classes/playerscreens/mini/VQDPlayerUI.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "Classes/ui/VQUScrollableTextView.h"
#include "Classes/ui/VQUSegmentedLabel.h"
#include "PlayerSDK/VQDPlayerService.h"
#include "library/VQFoundation/VQFDeviceOrientationTracker.h"
#include "platform/ui/GradientView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/Window.h"

namespace {

using LoopMode = VQDPlayerCoordinator::LoopMode;

using testsupport::elements;

// Lyrics whose alignment the test sets.
class ScriptedAligner : public VQDPeravoLyricsAligner {
public:
    using VQDPeravoLyricsAligner::VQDPeravoLyricsAligner;
};

} // namespace

TEST(FullScreenPlayerLayoutTest, TheArtworkAreaTransportRowScrubBarAndLyricsPanelFollowTheScreenHeight) {
    using L = VQUPlayerFullScreenLayout;
    // The limit belongs to the short side: a height of 480 still gets 0.65 and the gap of 12,
    // while 481 gets 0.6 and 44.
    EXPECT_EQ(L::collectionViewBottomPercent(480), 0.65);
    EXPECT_EQ(L::collectionViewBottomPercent(481), 0.6);
    EXPECT_EQ(L::transportGap(480), 12);
    EXPECT_EQ(L::transportGap(481), 44);
    // The bottom edge is 568 * 0.6 = 340.8. From the top at 166 that leaves 174.8, just under the
    // 180 that 16:9 allows for a width of 320, so no cap applies here.
    const auto artwork = L::artworkArea(320, 568, 0.6);
    EXPECT_NEAR(artwork.minY(), 166, 1e-9);
    EXPECT_NEAR(artwork.maxY(), 340.8, 1e-9);
    // Wide screens are bounded by the 16:9 height instead.
    EXPECT_NEAR(L::artworkArea(320, 1000, 0.6).height(), 180, 1e-9);
    // The bar starts 9 above the artwork's lower edge: 340.8 - 9 = 331.8, so it overlaps the
    // picture.
    EXPECT_NEAR(L::scrubBarFrame(artwork, 320).minY(), 331.8, 1e-9);
    // k counts slots from the middle button. The middle one starts at 160 - 22 = 138, and a slot
    // is 56 wide, the 44 button plus 12 of space, so k = -2 starts at 26 and k = 2 at 250. The top
    // is the artwork's bottom plus the gap, 340.8 + 44 = 384.8.
    for (int k = -2; k <= 2; ++k) {
        const auto frame = L::transportButtonFrame(artwork, 160, 44, k);
        EXPECT_NEAR(frame.minY(), 384.8, 1e-9);
        EXPECT_NEAR(frame.minX(), 138 + 56 * k, 1e-9);
    }
    // Six points stay free on both sides, 320 - 12 = 308, and the panel ends at 437 + 105 = 542,
    // which is 26 above the bottom of the screen.
    EXPECT_EQ(L::lyricsPanelFrame({320, 568}, 20), (platform::Rect{6, 437, 308, 105}));
}

// Three seconds is inclusive, so 3.0 restarts and 2.9 does not. Below it, the first item restarts
// only with looping off, since there is nothing before it; with looping on it can wrap to the end.
// An unknown time behaves like an early one, and the index and loop mode decide.
TEST(FullScreenPlayerLayoutTest, PreviousRestartsFromThreeSecondsOrOnTheFirstItemWithoutLooping) {
    struct Case {
        std::optional<double> time;
        std::int64_t index;
        LoopMode loop;
        bool restarts;
    };
    const Case cases[] = {
        {3.0, 1, LoopMode::LoopModeOff, true},           {2.9, 1, LoopMode::LoopModeOff, false},
        {2.9, 0, LoopMode::LoopModeOff, true},           {2.9, 0, LoopMode::LoopModeAll, false},
        {std::nullopt, 1, LoopMode::LoopModeAll, false}, {std::nullopt, 0, LoopMode::LoopModeOff, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VQUPlayerFullScreenLayout::previousRestarts(c.time, c.index, c.loop), c.restarts)
            << c.time.value_or(-1) << " " << c.index << " " << c.loop;
}

TEST(FullScreenPlayerLayoutTest, TheCarouselCellOnANarrowScreenHasAFullHaloAndAnInsetArtwork) {
    // carouselItemWidth() takes no width and reads the screen, so the bounds are overridden here.
    // The override is static and is lifted at the end of the test.
    platform::Screen::setBoundsForTesting(platform::Rect{0, 0, 320, 568});
    EXPECT_NEAR(VQUPartialItemsCollectionViewCell::carouselArtworkSide(320), 118.8, 1e-9);
    EXPECT_NEAR(VQUPartialItemsCollectionViewCell::carouselHaloInset(320), 2.97, 1e-9);
    const double side = VQUPartialItemsCollectionViewCell::carouselItemWidth();
    // The item is the artwork plus the halo on both sides: 118.8 + 2 * 2.97 = 124.74.
    EXPECT_NEAR(side, 124.74, 1e-9);
    // The extra 20 in height shows that the circles take their size from the width and are
    // centred: 20 / 2 puts the halo at y = 10.
    auto cell = std::make_shared<VQUPartialItemsCollectionViewCell>(platform::Rect{0, 0, side, side + 20});
    cell->layoutSubviews();
    EXPECT_NEAR(cell->haloView()->frame().minY(), 10, 1e-9);
    EXPECT_NEAR(cell->haloView()->frame().height(), side, 1e-9);
    EXPECT_NEAR(cell->artworkImgView()->frame().minX(), 2.97, 1e-9);
    EXPECT_NEAR(cell->artworkImgView()->frame().width(), 118.8, 1e-9);
    // Both circles follow a new width; a pass at the same size keeps them.
    const auto artworkMask = cell->artworkImgView()->maskLayer();
    ASSERT_TRUE(artworkMask);
    cell->layoutSubviews();
    // Compares the layer object itself, so a pass that built an equal new mask would fail.
    EXPECT_EQ(cell->artworkImgView()->maskLayer(), artworkMask);
    // The width alone grows by 10. A mask kept from the old size would cut the view to the smaller
    // circle.
    cell->setFrame({0, 0, side + 10, side + 20});
    cell->layoutSubviews();
    for (const auto& view : {cell->haloView(), platform::ViewPtr(cell->artworkImgView())}) {
        ASSERT_TRUE(view->maskLayer());
        EXPECT_EQ(view->maskLayer()->path()->bounds().width(), view->bounds().width());
        EXPECT_EQ(view->maskLayer()->bounds().size, view->bounds().size);
    }
    // Reuse clears the halo until the data source lights it.
    cell->haloView()->setAlpha(1);
    cell->prepareForReuse();
    EXPECT_EQ(cell->haloView()->alpha(), 0);
    platform::Screen::setBoundsForTesting(std::nullopt);
}

TEST_F(FullScreenPlayerTest, TheScreenLaysItsControlsOutAndShowsTheVoiceButtonOnlyWhenEnabled) {
    loadTracks(3);
    auto screen = showScreen();
    EXPECT_NEAR(screen->collectionView()->frame().minY(), 166, 1e-9);
    EXPECT_NEAR(screen->btnPlayPause()->frame().minY(), 384.8, 1e-9);
    EXPECT_NEAR(screen->btnPlayPause()->frame().minX(), 138, 1e-9);
    // Two slots of 56 left of the middle button, the k = -2 position of the transport row.
    EXPECT_NEAR(screen->btnExpandOut()->frame().minX(), 138 - 112, 1e-9);
    EXPECT_NEAR(screen->scrubBar()->frame().minY(), 331.8, 1e-9);
    EXPECT_EQ(screen->lblTitle()->text(), "Title 0");
    // The backdrop's shade clears where the artwork begins: 166 of 568.
    ASSERT_EQ(screen->artworkGradient()->superview(), screen->blurImgView());
    EXPECT_EQ(screen->artworkGradient()->frame(), screen->blurImgView()->bounds());
    const auto& stops = screen->artworkGradient()->gradientLayer().locations();
    ASSERT_EQ(stops.size(), 3u);
    // Gradient stops are stored as floats, so the expected fraction, about 0.292, is narrowed the
    // same way to compare exactly.
    EXPECT_EQ(stops[1], static_cast<float>(166.0 / 568));
    EXPECT_EQ(stops[2], 1);
    EXPECT_DOUBLE_EQ(screen->artworkGradient()->gradientLayer().colors()[1]->alpha(), 0.1);
    EXPECT_TRUE(screen->btnQuillo()->isHidden());
    const double queueX = screen->btnQueuePlayer()->frame().minX();
    // The buttons line up leftwards from the "more" button in steps of 44, and a hidden voice
    // button takes up no step.
    EXPECT_EQ(queueX, screen->btnMore()->frame().minX() - 44);
    defaults().setBool(true, "quillo_enabled_by_server");
    // Storing the flag is not enough by itself: the screen learns of the change from this
    // notification, and the layout pass after it moves the buttons.
    platform::NotificationCenter::defaultCenter().post("quillo_enabled_by_server_state_changed", nullptr);
    screen->viewWillLayoutSubviews();
    EXPECT_FALSE(screen->btnQuillo()->isHidden());
    // The voice button takes the queue button's old place, so the queue button moves one step left
    // and the AirPlay view sits one step further, at queueX - 88.
    EXPECT_EQ(screen->btnQueuePlayer()->frame().minX(), queueX - 44);
    EXPECT_EQ(screen->airPlayView()->frame().minX(), queueX - 88);
}

// Title and artist sit just above the artwork (its top at 166); a store button with something
// to sell takes the right end of the title row, centred on the artist line, and logs its tap.
TEST_F(FullScreenPlayerTest, TheTitlesSitAboveTheArtworkAndEndWhereAnAvailableStoreButtonBegins) {
    loadTracks(3);
    auto screen = showScreen();
    auto store = std::dynamic_pointer_cast<VQUPeravoItemITMSButton>(screen->buyButtonView());
    ASSERT_TRUE(store);
    EXPECT_EQ(store->fullscreenPlayer(), screen);
    EXPECT_TRUE(store->isHidden()) << "the item has no store link";
    // The two lines stack upwards from the artwork: the artist line covers 132 to 157, ending 9
    // above 166, and the title covers 107 to 132. Both run from 6 to 311, which leaves 9 free at
    // the right of a 320 screen.
    EXPECT_EQ(screen->autoScrollingSubtitle()->frame(), (platform::Rect{6, 132, 305, 25}));
    EXPECT_EQ(screen->lblTitle()->frame(), (platform::Rect{6, 107, 305, 25}));
    // One button covers both lines, 25 + 25 = 50 high, so a tap on either opens the page.
    EXPECT_EQ(screen->trackPageButton()->frame(), (platform::Rect{6, 107, 305, 50}));

    // Availability alone does not move anything in this test; the title update that follows shows
    // the button and narrows the lines.
    store->setIsAvailable(true);
    screen->updatePlayerViewTitles(*(*coordinator->queue())[0]);
    EXPECT_FALSE(store->isHidden());
    // Flush with the right edge, 320 - 65 = 255. Its middle, 127.5 + 17 = 144.5, is the middle of
    // the artist line, 132 + 12.5.
    EXPECT_EQ(store->frame(), (platform::Rect{255, 127.5, 65, 34}));
    // The text now ends at 6 + 240 = 246, which keeps 9 free before the button at 255.
    EXPECT_EQ(screen->autoScrollingSubtitle()->frame(), (platform::Rect{6, 132, 240, 25}));
    EXPECT_EQ(screen->lblTitle()->frame(), (platform::Rect{6, 107, 240, 25}));

    events.uiEvents.clear();
    store->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    ASSERT_EQ(events.uiEvents.size(), 1u);
    EXPECT_EQ(events.uiEvents[0].playerScreen, "fullscreenPlayer");
    EXPECT_EQ(events.uiEvents[0].playerUIElement, "buy");
    EXPECT_EQ(events.uiEvents[0].impression, "tap");
}

// A tap on the titles (or on the queue face's header) pushes the playing track's page on the
// application's navigation and closes the player.
TEST_F(FullScreenPlayerTest, ATapOnTheTitlesOpensThePlayingTracksPageAndClosesThePlayer) {
    auto navigation = platform::NavigationController::withRootViewController(std::make_shared<platform::ViewController>());
    std::vector<std::shared_ptr<PeravoItem>> pages;
    VQUCardPageHooks hooks;
    // The screen finds the application's navigation and builds pages through these hooks, so the
    // test supplies its own stack and records which item a page was asked for.
    hooks.rootNavigationController = [navigation] { return navigation; };
    hooks.viewControllerForPeravoItem = [&pages](const std::shared_ptr<PeravoItem>& item) {
        pages.push_back(item);
        return std::make_shared<platform::ViewController>();
    };
    VQUCardPageHooks::install(hooks);
    loadTracks(2);
    for (const std::string face : {"fullscreenPlayer", "queue"}) {
        // A fresh screen for each round, because the tap closes the one before. The queue face is
        // never switched to: the logged screen name follows the control that was tapped.
        auto screen = presentScreen();
        events.uiEvents.clear();
        if (face == "queue") {
            auto tap = screen->queueViewTitleSubtitle()->gestureRecognizers().front();
            // Moving the recogniser to Ended delivers the tap without any touches.
            tap->setState(platform::GestureState::Ended);
        } else {
            screen->trackPageButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
        }
        env.drain();
        EXPECT_FALSE(presenter->presentedViewController()) << face;
        ASSERT_EQ(events.uiEvents.size(), 1u) << face;
        EXPECT_EQ(events.uiEvents[0].playerScreen, face);
        EXPECT_EQ(events.uiEvents[0].playerUIElement, "trackTitle");
        EXPECT_EQ(events.uiEvents[0].impression, "tap");
    }
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0], std::get<std::shared_ptr<PeravoItem>>((*coordinator->queue())[0]->item()));
    // The root controller plus one pushed page per round; closing the player leaves the pages on
    // the stack.
    EXPECT_EQ(navigation->viewControllers().size(), 3u);
    VQUCardPageHooks::resetForTesting();
}

TEST_F(FullScreenPlayerTest, CarouselScrollsCompleteOnceAndOnlyTheLatestRequestCompletes) {
    loadTracks(5);
    auto screen = showScreen();
    screen->collectionView()->reloadData();
    int first = 0, second = 0, none = 0;
    // Already there: at once.
    screen->scrollCarouselToIndex(0, true, [&] { ++first; });
    EXPECT_EQ(first, 1);
    // Nowhere: completes without moving.
    screen->scrollCarouselToIndex(-1, true, [&] { ++none; });
    EXPECT_EQ(none, 1);
    EXPECT_EQ(screen->collectionView()->contentOffset().x, 0);
    // Without the clock the first scroll would not still be under way when the second is
    // requested, and nothing would be superseded.
    platform::View::setAnimationsRunOnClock(true);
    screen->scrollCarouselToIndex(2, true, [&] { ++first; });
    screen->scrollCarouselToIndex(3, true, [&] { ++second; });
    env.advance(1);
    platform::View::setAnimationsRunOnClock(false);
    // Still 1 from the immediate completion earlier. The scroll to index 2 was replaced by the one
    // to 3, so its callback must not run, neither at once nor when the second ends.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(screen->collectionView()->indexFromContentOffsetX(screen->collectionView()->contentOffset().x), 3);
    // Only the playing item's cell is made with its halo lit.
    play(2);
    for (long row = 0; row < 5; ++row) {
        // Asks the data source directly, so cells outside the visible part of the carousel are
        // checked too.
        auto cell = std::dynamic_pointer_cast<VQUPartialItemsCollectionViewCell>(
            screen->cellForItemAtIndexPath(*screen->collectionView(), {0, row}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->haloView()->alpha(), row == 2 ? 1 : 0) << row;
    }
}

TEST_F(FullScreenPlayerTest, ASettledPageOutsideTheQueuePlaysTheNearestItemAndLogsTheDirection) {
    loadTracks(3);
    coordinator->setLoopMode(LoopMode::LoopModeSingleSong);
    play(1);
    auto screen = showScreen();
    auto& carousel = *screen->collectionView();
    // Setting the offset and calling the delegate method by hand stands for a swipe that has come
    // to rest on a page.
    carousel.setContentOffset({carousel.contentOffsetXFromIndex(0), 0});
    screen->scrollViewDidEndDecelerating(carousel);
    env.drain();
    EXPECT_EQ(coordinator->nowPlayingIndex(), 0);
    // Swiping away from a single-song loop lifts it to All, as the queue rows do; otherwise the
    // loop would hold on to the old song.
    EXPECT_EQ(coordinator->loopMode(), LoopMode::LoopModeAll);
    ASSERT_FALSE(events.uiEvents.empty());
    EXPECT_EQ(events.uiEvents.back().playerUIElement, "visualizer");
    // Named after the finger's movement: going from index 1 back to 0 means dragging the carousel
    // to the right.
    EXPECT_EQ(events.uiEvents.back().extraParams, "interaction:right");
    // Page 9 does not exist in a queue of three, so the index is held to the last item, 2, and
    // that one plays.
    carousel.setContentOffset({carousel.contentOffsetXFromIndex(9), 0});
    screen->scrollViewDidEndDecelerating(carousel);
    env.drain();
    EXPECT_EQ(coordinator->nowPlayingIndex(), 2);
    EXPECT_EQ(coordinator->playerState(), VQDAudioPlayerStatePlaying);
}

TEST_F(FullScreenPlayerTest, PreviousRestartsOrGoesBackByTimeIndexAndLoopMode) {
    loadTracks(3);
    auto screen = showScreen();
    // Index 0 with looping off: although 2.9 is under the limit, the item restarts and the time
    // goes back to 0.
    activeFake().time = 2.9;
    screen->previousImageViewTapped();
    env.drain();
    EXPECT_EQ(activeFake().time, 0);
    EXPECT_EQ(coordinator->nowPlayingIndex(), 0);
    // The same time and index with looping on now goes back instead, wrapping from 0 to the last
    // item, 2.
    coordinator->setLoopMode(LoopMode::LoopModeAll);
    activeFake().time = 2.9;
    screen->previousImageViewTapped();
    env.drain();
    EXPECT_EQ(coordinator->nowPlayingIndex(), 2);
    // From 3.0 on the item restarts whatever the loop mode, so the index stays at 2 and just the
    // time returns to 0.
    activeFake().time = 3.0;
    screen->previousImageViewTapped();
    env.drain();
    EXPECT_EQ(coordinator->nowPlayingIndex(), 2);
    EXPECT_EQ(activeFake().time, 0);
    EXPECT_EQ(elements(events.uiEvents), (std::vector<std::string>{"previous", "previous", "previous"}));
}

TEST_F(FullScreenPlayerTest, NextPlayPauseAndRepeatDriveTheCoordinatorAndLogTheirElements) {
    loadTracks(1);
    auto screen = showScreen();
    // One item: replayed in place, the button back on once played.
    screen->btnNextTapped();
    env.drain();
    EXPECT_EQ(coordinator->nowPlayingIndex(), 0);
    // Guards against a button that stays off: with a single item the index and the carousel do not
    // change, so the button cannot depend on either to be enabled again.
    EXPECT_TRUE(screen->btnNext()->isEnabled());
    EXPECT_EQ(screen->collectionView()->contentOffset().x, 0);
    // Loading counts as playing: pause.
    activeFake().setState(VQDAudioPlayerStateLoading);
    screen->btnPlayPauseTapped();
    EXPECT_EQ(activeFake().state(), VQDAudioPlayerStatePaused);
    screen->btnPlayPauseTapped();
    env.drain();
    EXPECT_EQ(activeFake().state(), VQDAudioPlayerStatePlaying);
    // Three taps go once round the cycle from Off: All, One, then Off again. The log carries the
    // mode just reached, not the one left.
    for (int i = 0; i < 3; ++i) screen->queueViewRepeatButtonTapped();
    EXPECT_EQ(coordinator->loopMode(), LoopMode::LoopModeOff);
    EXPECT_EQ(elements(events.uiEvents),
              (std::vector<std::string>{"next", "pause", "play", "repeat:All", "repeat:One", "repeat:Off"}));
}

TEST_F(FullScreenPlayerTest, PlayPauseResumesAPauseAndPlaysAnEndedOrFailedItemAgainFromItsStart) {
    struct Case {
        std::int64_t state;
        const char* call; // the player's call after the tap
        std::int64_t stateAfter;
        const char* element;
    };
    const Case cases[] = {
        {VQDAudioPlayerStatePaused, "play", VQDAudioPlayerStatePlaying, "play"},
        {VQDAudioPlayerStatePlaying, "pause", VQDAudioPlayerStatePaused, "pause"},
        {VQDAudioPlayerStateLoading, "pause", VQDAudioPlayerStatePaused, "pause"},
        // Played to its end, or stopped by a failure: the same item loaded again and played.
        {VQDAudioPlayerStateStopped, "load", VQDAudioPlayerStatePlaying, "play"},
        {VQDAudioPlayerStateIdle, "load", VQDAudioPlayerStatePlaying, "play"},
    };
    loadTracks(3);
    // The middle item of three, so a tap that moved on or went back by mistake would change the
    // index checked below.
    play(1);
    auto screen = showScreen();
    for (const auto& c : cases) {
        activeFake().setState(c.state);
        // setState and the previous case may have left calls and events behind; clearing them ties
        // the checks to this tap.
        activeFake().calls.clear();
        events.uiEvents.clear();
        screen->btnPlayPauseTapped();
        env.drain();
        ASSERT_FALSE(activeFake().calls.empty()) << c.state;
        // A reload may begin with "stop", in which case the call after it is the one compared.
        EXPECT_EQ(activeFake().calls.front() == "stop" ? activeFake().calls.at(1) : activeFake().calls.front(), c.call)
            << c.state;
        // For the stopped and idle cases this shows that the item was not merely loaded but is
        // playing again.
        EXPECT_EQ(activeFake().state(), c.stateAfter) << c.state;
        EXPECT_EQ(coordinator->nowPlayingIndex(), 1) << c.state;
        EXPECT_EQ(elements(events.uiEvents), (std::vector<std::string>{c.element})) << c.state;
    }
}

TEST_F(FullScreenPlayerTest, TheMiniPlayerPresentsTheScreenAndKnowsItIsPresented) {
    // Asking before any mini player exists makes one and answers no.
    VQDPlayerUI::resetForTesting();
    EXPECT_FALSE(VQUPlayerFullScreenViewController::isFullScreenPlayerPresented());
    // A local presenter that hides the fixture's member of the same name, since here the mini
    // player does the presenting and not presentScreen().
    auto presenter = std::make_shared<platform::ViewController>();
    window->setRootViewController(presenter);
    window->makeKeyAndVisible();
    loadTracks(2);
    const auto& floaty = VQDPlayerUI::sharedInstance()->floatyPlayer();
    // The mini player presents from the controller set here, so it has to be known before the
    // call.
    floaty->setVcForFullScreenPlayerVCPresentation(presenter);
    floaty->presentFullScreenPlayer();
    env.drain();
    EXPECT_TRUE(std::dynamic_pointer_cast<VQUPlayerFullScreenViewController>(presenter->presentedViewController()));
    EXPECT_TRUE(VQUPlayerFullScreenViewController::isFullScreenPlayerPresented());
    auto screen = std::dynamic_pointer_cast<VQUPlayerFullScreenViewController>(presenter->presentedViewController());
    screen->dismissButtonTapped();
    env.drain();
    EXPECT_FALSE(VQUPlayerFullScreenViewController::isFullScreenPlayerPresented());
    // Opening through the mini player adds no entry to this log; collapsing the screen adds the
    // single one.
    EXPECT_EQ(elements(events.uiEvents), (std::vector<std::string>{"collapseButton"}));
}

TEST_F(FullScreenPlayerTest, TheQueueFaceListsTheQueueAndSwitchesBackByThePlayerKind) {
    loadTracks(5);
    auto screen = showScreen();
    auto& table = *screen->queueTableView();
    for (long row = 0; row < 5; ++row) {
        auto cell =
            std::dynamic_pointer_cast<VQUPlayerFullScreenQueueTableViewCell>(screen->cellForRowAtIndexPath(table, {0, row}));
        ASSERT_TRUE(cell);
        // Rows 0 to 3 draw a separator and row 4, the last, does not.
        EXPECT_EQ(cell->showSeparator(), row < 4) << row;
    }
    screen->toggleQueueView(*screen->btnQueuePlayer());
    env.drain();
    EXPECT_EQ(screen->mode(), VQUPlayerFullScreenViewController::OperatingMode::queueView);
    EXPECT_EQ(quilloPlayerViewState(*screen), 3);
    EXPECT_TRUE(screen->btnQueuePlayer()->isSelected());
    // There is one close button and it moves between the faces, so its superview tells which face
    // owns it.
    EXPECT_EQ(screen->btnClose()->superview(), screen->queueView());
    EXPECT_EQ(screen->queueView()->alpha(), 1);
    // The thumbnail left of the titles shows the track's picture.
    const auto& artwork = screen->queueViewArtwork();
    EXPECT_TRUE(artwork->image());
    EXPECT_EQ(artwork->superview(), screen->queueView());
    EXPECT_EQ(artwork->frame(), VQUPlayerFullScreenViewController::queueThumbnailFrame());
    // The video player active when leaving: the video face, the carousel hidden.
    coordinator->setActivePlayer(fakes.player(VQDPlayerServiceTypeYouTube));
    screen->toggleQueueView(*screen->btnQueuePlayer());
    env.drain();
    EXPECT_EQ(screen->mode(), VQUPlayerFullScreenViewController::OperatingMode::YTPortrait);
    EXPECT_EQ(quilloPlayerViewState(*screen), 2);
    EXPECT_EQ(screen->collectionView()->alpha(), 0);
    EXPECT_EQ(screen->btnClose()->superview(), screen->playerView());
    EXPECT_EQ(elements(events.uiEvents), (std::vector<std::string>{"queueButton", "fullplayerButton"}));
}

TEST_F(FullScreenPlayerTest, SelectingAQueueRowLogsPlaysItAndLeavesItDeselected) {
    loadTracks(3);
    auto screen = showScreen();
    screen->toggleQueueView(*screen->btnQueuePlayer());
    env.drain();
    events.uiEvents.clear();
    auto& table = *screen->queueTableView();
    // The table needs a layout pass before a row can be selected, as nothing has drawn it in this
    // test.
    table.layoutSubviews();
    // Selects as a user would, so the delegate is told; the screen then plays the row and clears
    // the selection itself.
    table.selectRowByUser({0, 2});
    env.drain();
    EXPECT_EQ(coordinator->nowPlayingIndex(), 2);
    EXPECT_FALSE(table.indexPathForSelectedRow());
    ASSERT_FALSE(events.uiEvents.empty());
    EXPECT_EQ(events.uiEvents.front().playerUIElement, "trackRow");
    EXPECT_EQ(events.uiEvents.front().playerScreen, "queue");
}

// In the values, & becomes %26, = becomes %3D and a space %20, while the separators between
// parameters stay as they are. The artist "A&page=x" therefore cannot introduce a second page
// parameter. A missing picture still leaves its key, with an empty value.
TEST(FullScreenPlayerShareLinkTest, EveryValueIsEncodedOnItsOwnSoItCannotAddParameters) {
    auto track = testsupport::makeTrack("7", "Rock&Roll=Yes page");
    track->setArtistDisplayName(std::string("A&page=x"));
    const auto link = VQUPlayerFullScreenLayout::shareLink(*track);
    EXPECT_EQ(link, "varnello://www.varnello.net/?page=share_page&t=7&track_name=Rock%26Roll%3DYes%20page&album_name=Album"
                    "&artist_name=A%26page%3Dx&image_url=");
}

TEST_F(FullScreenPlayerTest, ThePlayerCoachMarkShowsOncePausingAPlayingVideoAndResumingItOnlyOnce) {
    loadTracks(2);
    coordinator->setActivePlayer(fakes.player(VQDPlayerServiceTypeYouTube));
    // The video has to be playing before the screen appears, because showing the coach mark is
    // what pauses it and notes that it should resume.
    fakes.player(VQDPlayerServiceTypeYouTube)->setState(VQDAudioPlayerStatePlaying);
    auto screen = showScreen();
    ASSERT_TRUE(screen->calloutTutorial());
    EXPECT_EQ(screen->calloutTutorial()->callouts().size(), 3u);
    EXPECT_EQ(screen->calloutTutorial()->superview(), screen->view());
    EXPECT_EQ(fakes.player(VQDPlayerServiceTypeYouTube)->state(), VQDAudioPlayerStatePaused);
    // The flag is stored as soon as the coach mark is shown, so leaving without dismissing it
    // still counts as seen.
    EXPECT_TRUE(defaults().boolForKey(VQUPlayerFullScreenViewController::kPlayerTutorialKey));
    screen->dismissTutorial(nullptr);
    env.drain();
    EXPECT_FALSE(screen->calloutTutorial());
    EXPECT_EQ(fakes.player(VQDPlayerServiceTypeYouTube)->state(), VQDAudioPlayerStatePlaying);
    // Cleared on dismissal, so a later dismissal has no reason to start a video the user has
    // paused since.
    EXPECT_FALSE(screen->wasPlayingBeforeShowingTutorial());
    // Shown once: a second screen shows none.
    window->setRootViewController(nullptr);
    auto again = showScreen();
    EXPECT_FALSE(again->calloutTutorial());
}

TEST_F(FullScreenPlayerTest, ATapOnSynchronisedLyricsClosesThePlayerOpensTheirPageAndLogsTheirKind) {
    // Installed before the tracks are loaded and the screen is presented, so the aligners made
    // along the way come out already aligned. The screen then shows the versefall kind checked
    // below.
    VQDPlayerService::setPlayerLyricsAlignerMaker([](const std::shared_ptr<VQDMediaContainer>& container) {
        auto aligner = VQDPeravoLyricsAligner::create<ScriptedAligner>(container);
        aligner->setAlignmentState(VQDPeravoLyricsAligner::kAlignmentAligned);
        return aligner;
    });
    std::vector<std::shared_ptr<VQDMediaContainer>> opened;
    VQUPlayerFullScreenViewController::setLyricsPageOpener([&opened](auto container) { opened.push_back(container); });
    loadTracks(2);
    auto screen = presentScreen();
    ASSERT_EQ(screen->lyricsView()->lyricsType(), VQULyricsView::LyricsTypeVersefall);
    events.uiEvents.clear();
    screen->lyricsTapGesture()->setState(platform::GestureState::Ended);
    env.drain();
    // The opener captures the local vector by reference and is static, so it must not outlive this
    // test.
    VQUPlayerFullScreenViewController::setLyricsPageOpener(nullptr);
    EXPECT_FALSE(presenter->presentedViewController());
    ASSERT_EQ(opened.size(), 1u);
    // The page is opened for the playing item itself, the same object as in the queue, not for a
    // copy.
    EXPECT_EQ(opened[0]->item(), std::get<std::shared_ptr<PeravoItem>>((*coordinator->queue())[0]->item()));
    ASSERT_EQ(events.uiEvents.size(), 1u);
    EXPECT_EQ(events.uiEvents[0].playerUIElement, "lyrics");
    EXPECT_EQ(events.uiEvents[0].extraParams, "lyricsType:versefall");
}

TEST_F(FullScreenPlayerTest, TheScreenTracksRotationsOnceFromItsAppearanceUntilItsDismissal) {
    loadTracks(2);
    const auto tracker = VQFDeviceOrientationTracker::sharedVQFDeviceOrientationTracker();
    // The tracker is shared by the whole process, so the test compares with the count found at the
    // start instead of assuming zero.
    const unsigned before = tracker->clientCount();
    auto screen = presentScreen();
    EXPECT_EQ(tracker->clientCount(), before + 1);
    screen->viewDidAppear(false); // back from the landscape player
    // Appearing twice must not register twice. A dismissal takes back one registration, so a
    // second one would keep the tracker running after the player has closed.
    EXPECT_EQ(tracker->clientCount(), before + 1);
    // Dismissed from the queue face: the waves lose the queue's backdrop too.
    play(1);
    // Held by its own pointer, so the view can still be inspected after the screen has gone.
    const auto waves = screen->visualizerWrapper();
    ASSERT_TRUE(waves);
    screen->toggleQueueView(*screen->btnQueuePlayer());
    env.drain();
    screen->dismissButtonTapped();
    env.drain();
    EXPECT_FALSE(presenter->presentedViewController());
    EXPECT_EQ(tracker->clientCount(), before);
    ASSERT_TRUE(waves->backgroundColor());
    // Compares the colours by value, hence the check on the line before that there is one to read.
    EXPECT_EQ(*waves->backgroundColor(), *platform::Color::clearColor());
}
