#include "Classes/cards/VQUPartialItemsCollectionView.h"
#include "Classes/playerscreens/fullscreen/FullScreenPlayerFixture.h"
#include "Classes/ui/VQUSegmentedLabel.h"
#include "platform/ui/GestureRecognizer.h"

namespace {

using LoopMode = VQDPlayerCoordinator::LoopMode;
using platform::SwipeDirectionDown, platform::SwipeDirectionLeft, platform::SwipeDirectionRight;
using testsupport::elements;
using testsupport::extras;

} // namespace

TEST_F(FullScreenPlayerTest, ADownSwipeClosesThePlayerOnlyFromTheTopAndTheQueueOnlyFromItsTitle) {
    loadTracks(3);
    auto screen = presentScreen();
    screen->view()->simulateSwipe({100, 70}, SwipeDirectionDown);
    env.drain();
    EXPECT_EQ(presenter->presentedViewController(), screen);
    EXPECT_TRUE(events.uiEvents.empty());
    screen->view()->simulateSwipe({100, 50}, SwipeDirectionDown);
    env.drain();
    EXPECT_FALSE(presenter->presentedViewController());

    auto queue = presentScreen();
    queue->toggleQueueView(*queue->btnQueuePlayer());
    env.drain();
    events.uiEvents.clear();
    const auto title = queue->queueViewTitleSubtitle()->frame();
    queue->view()->simulateSwipe({100, title.maxY() + 20}, SwipeDirectionDown);
    env.drain();
    EXPECT_EQ(presenter->presentedViewController(), queue);
    queue->view()->simulateSwipe({100, title.maxY() - 1}, SwipeDirectionDown);
    env.drain();
    EXPECT_FALSE(presenter->presentedViewController());
    EXPECT_EQ(elements(events.uiEvents), (std::vector<std::string>{"play", "play"}));
    EXPECT_EQ(extras(events.uiEvents), (std::vector<std::string>{"interaction:down", "interaction:down"}));
    EXPECT_EQ(events.uiEvents.front().playerScreen, "queue");
}

TEST_F(FullScreenPlayerTest, SwipesOnTheVideoMoveThroughTheQueueByTheLoopRules) {
    loadTracks(3);
    play(2);
    auto screen = showScreen();
    auto video = std::make_shared<platform::View>(platform::Rect{0, 0, 320, 180});
    screen->setVideoPlayerView(video);
    ASSERT_EQ(video->gestureRecognizers().size(), 4u);
    events.uiEvents.clear();
    // The last item without looping: nothing plays and touches stay on.
    video->simulateSwipe({10, 10}, SwipeDirectionLeft);
    env.drain();
    EXPECT_EQ(coordinator->nowPlayingIndex(), 2);
    EXPECT_TRUE(screen->collectionView()->isUserInteractionEnabled());
    EXPECT_TRUE(video->isUserInteractionEnabled());
    // The first item without looping: the item starts again.
    play(0);
    activeFake().time = 42;
    video->simulateSwipe({10, 10}, SwipeDirectionRight);
    env.drain();
    EXPECT_EQ(coordinator->nowPlayingIndex(), 0);
    EXPECT_EQ(activeFake().time, 0);
    // A skip leaves single-song repetition for the whole queue.
    coordinator->setLoopMode(LoopMode::LoopModeSingleSong);
    video->simulateSwipe({10, 10}, SwipeDirectionLeft);
    env.drain();
    EXPECT_EQ(coordinator->nowPlayingIndex(), 1);
    EXPECT_EQ(coordinator->loopMode(), LoopMode::LoopModeAll);
    EXPECT_TRUE(screen->collectionView()->isUserInteractionEnabled());
    EXPECT_EQ(extras(events.uiEvents), (std::vector<std::string>{"interaction:left", "interaction:right", "interaction:left"}));
    EXPECT_EQ(elements(events.uiEvents), (std::vector<std::string>{"visualizer", "visualizer", "visualizer"}));
    // Taken back: the recognizers leave with it.
    screen->setVideoPlayerView(nullptr);
    EXPECT_TRUE(video->gestureRecognizers().empty());
    EXPECT_FALSE(screen->ytPlayerView());
}

TEST_F(FullScreenPlayerTest, CarouselTapsPlayTheTappedItemAndADoubleTapOnPreviousGoesBackSilently) {
    loadTracks(3);
    play(1);
    auto screen = showScreen();
    events.uiEvents.clear();
    auto& carousel = *screen->collectionView();
    const auto centreOf = [&carousel](long row) {
        const auto frame = carousel.layoutAttributesForItemAtIndexPath({0, row})->frame;
        return platform::Point{frame.midX(), frame.midY()};
    };
    carousel.simulateTap(centreOf(1));
    env.drain();
    EXPECT_EQ(coordinator->nowPlayingIndex(), 1);
    carousel.simulateTap(centreOf(2));
    env.drain();
    EXPECT_EQ(coordinator->nowPlayingIndex(), 2);
    EXPECT_EQ(extras(events.uiEvents), (std::vector<std::string>{"", "interaction:right"}));
    EXPECT_EQ(events.uiEvents.back().impression, "tap");
    // The double tap is not also a single tap, and logs nothing.
    events.uiEvents.clear();
    activeFake().time = 10;
    screen->imageViewPrevious()->simulateTap({22, 22}, 2);
    env.drain();
    EXPECT_EQ(coordinator->nowPlayingIndex(), 1);
    EXPECT_TRUE(events.uiEvents.empty());
    EXPECT_TRUE(screen->imageViewPrevious()->isUserInteractionEnabled());
    activeFake().time = 10;
    screen->imageViewPrevious()->simulateTap({22, 22}, 1);
    env.drain();
    EXPECT_EQ(coordinator->nowPlayingIndex(), 1);
    EXPECT_EQ(activeFake().time, 0);
    EXPECT_EQ(elements(events.uiEvents), (std::vector<std::string>{"previous"}));
}

TEST_F(FullScreenPlayerTest, TheQueueHeaderTakesSwipesOnItsTitleAndTapsLeftOfItOnlyWhileTheQueueShows) {
    loadTracks(3);
    play(1);
    auto screen = showScreen();
    auto& root = *screen->view();
    EXPECT_EQ(root.gestureRecognizers(),
              (std::vector<std::shared_ptr<platform::GestureRecognizer>>{screen->viewDownSwipeGesture()}));
    screen->toggleQueueView(*screen->btnQueuePlayer());
    env.drain();
    EXPECT_EQ(root.gestureRecognizers(), (std::vector<std::shared_ptr<platform::GestureRecognizer>>{
                                             screen->viewDownSwipeGesture(), screen->queueViewRightSwipeGesture(),
                                             screen->queueViewTapGesture(), screen->queueViewLeftSwipeGesture()}));
    const auto title = screen->queueViewTitleSubtitle()->frame();
    const double onTitle = title.midY();
    // Below the title the list scrolls; on it the swipe skips.
    root.simulateSwipe({title.midX(), title.maxY() + 40}, SwipeDirectionLeft);
    env.drain();
    EXPECT_EQ(coordinator->nowPlayingIndex(), 1);
    root.simulateSwipe({title.midX(), onTitle}, SwipeDirectionLeft);
    env.drain();
    EXPECT_EQ(coordinator->nowPlayingIndex(), 2);
    root.simulateSwipe({title.midX(), onTitle}, SwipeDirectionRight);
    env.drain();
    EXPECT_EQ(coordinator->nowPlayingIndex(), 1);
    EXPECT_EQ(events.uiEvents.back().playerScreen, "queue");
    // A tap on the title itself is not the header tap; one left of it goes back to the player.
    events.uiEvents.clear();
    EXPECT_EQ(root.simulateTap({title.midX(), onTitle}), 0);
    EXPECT_EQ(root.simulateTap({title.minX() - 10, onTitle}), 1);
    env.drain();
    EXPECT_EQ(screen->mode(), VQUPlayerFullScreenViewController::OperatingMode::visualizerPortrait);
    EXPECT_EQ(elements(events.uiEvents), (std::vector<std::string>{"pause", "fullplayerButton"}));
    EXPECT_EQ(root.gestureRecognizers().size(), 1u);
}
