/*
 * Checks how a drag on the mini player becomes a change of track, a stop or the full-screen
 * player. The first movement's angle picks the direction; the place and speed at release then
 * decide between completing and snapping back. Each test pans through the host fixture and
 * compares the coordinator's index, the player's views and position, or the logged events. The
 * player rests with its centre at x = 271.875, from which the drag distances are worked out.
 */
#include "Classes/playerscreens/mini/UIDirectionalPanGestureRecognizer.h"
#include "Classes/playerscreens/mini/VQDPlayerUIFloatyPlayer.h"

#include "Classes/playerscreens/mini/FloatyPlayerFixture.h"

#include <algorithm>

namespace {
// Adds nothing to the host fixture; the derived class gives these tests a suite name of their own.
class FloatyGesturesTest : public FloatyPlayerHostTest {};
} // namespace

// y grows downwards, and a diagonal belongs to the direction that ends there when turning
// clockwise from the right: (10, 10) is still right, while (10, 11) is already down. No movement
// at all counts as right.
TEST(DirectionalPanTest, TheFirstMovementsAngleDecidesTheDirection) {
    const struct {
        platform::Point by;
        PanDirection direction;
    } cases[] = {
        {{10, 10}, PanDirection::right},  {{10, 11}, PanDirection::down}, {{-10, 10}, PanDirection::down},
        {{-10, -10}, PanDirection::left}, {{10, -10}, PanDirection::up},  {{-10, 0}, PanDirection::left},
        {{0, -10}, PanDirection::up},     {{0, 0}, PanDirection::right},  {{-10, 9}, PanDirection::left},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UIDirectionalPanGestureRecognizer::directionOfMovement({50, 50}, {50 + c.by.x, 50 + c.by.y}), c.direction)
            << c.by.x << "," << c.by.y;
}

TEST_F(FloatyGesturesTest, ASwipeLeftSlidesTheNextPlayableEntryInAndPlaysIt) {
    // The second entry has no back end: it is passed over.
    playable([](const VQDPlayerItem& item) {
        auto track = VQDPlayerItemTrack(item);
        // Items without a track are accepted, so only the entry with id "1" is refused.
        return !track || track->trackId() != std::optional<std::string>("1");
    });
    const auto rest = floaty->center();
    // The centre goes from 271.875 to 121.875, past the middle at 187.5, and the speed alone would
    // be enough as well. The search skips index 1 and settles on 2.
    pan({-150, 0}, {-500, 0});
    EXPECT_EQ(floaty->nextPreviousIndex(), 2);
    EXPECT_EQ(coordinator->nowPlayingIndex(), 2);
    auto shown = floaty->currentControlsView();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->playlistIndex(), 2);
    EXPECT_EQ(shown->superview().get(), floaty.get());
    EXPECT_EQ(floaty->panGesture()->view(), shown);
    // Held by the view it follows, where the window's touches find it.
    const auto& held = shown->gestureRecognizers();
    EXPECT_NE(std::find(held.begin(), held.end(), floaty->panGesture()), held.end());
    EXPECT_FALSE(floaty->previousNextControlsView());
    // After the switch the player is back at its resting place with the new view inside, ready for
    // the next swipe.
    EXPECT_EQ(floaty->center(), rest);
    EXPECT_EQ(floaty->alpha(), 1.0);
    EXPECT_EQ(events, (std::vector<std::string>{"interaction:left"}));
}

TEST_F(FloatyGesturesTest, ReleasesCompleteOrSnapBackByPlaceAndSpeed) {
    const auto rest = floaty->center();
    const double half = 375.0 / 2;
    // Released exactly half-way with no speed: completes.
    pan({half - rest.x, 0});
    EXPECT_EQ(coordinator->nowPlayingIndex(), 1);
    // Slightly short of it: a flick faster than 100 completes, a slower one snaps back.
    pan({half + 1 - rest.x, 0}, {-101, 0});
    EXPECT_EQ(coordinator->nowPlayingIndex(), 2);
    queueOf(3, 0);
    pan({half + 1 - rest.x, 0}, {-99, 0});
    EXPECT_EQ(coordinator->nowPlayingIndex(), 0);
    EXPECT_EQ(floaty->center(), rest);
    EXPECT_FALSE(floaty->previousNextControlsView());
    // A swipe right completes at 20 points from the right edge, to the previous entry.
    queueOf(3, 1);
    // A drag of 355 - 271.875 = 83.125 brings the centre to x = 355.
    pan({375 - 20 - rest.x, 0});
    EXPECT_EQ(coordinator->nowPlayingIndex(), 0);
    // Four gestures were released and four events logged: the one that snapped back is counted
    // too.
    EXPECT_EQ(events.size(), 4u);
}

TEST_F(FloatyGesturesTest, AtTheEndOfTheQueueLoopingDecidesBetweenTheFirstEntryAndStopping) {
    queueOf(3, 2);
    coordinator->setLoopMode(VQDPlayerCoordinator::LoopModeAll);
    pan({-300, 0});
    EXPECT_EQ(coordinator->nowPlayingIndex(), 0);
    // A single entry wraps onto itself.
    queueOf(1, 0);
    coordinator->setLoopMode(VQDPlayerCoordinator::LoopModeAll);
    pan({-300, 0});
    EXPECT_EQ(floaty->nextPreviousIndex(), 0);
    EXPECT_EQ(coordinator->nowPlayingIndex(), 0);
    // Without looping nothing follows the last entry: the player goes and playback stops.
    queueOf(3, 2);
    coordinator->setLoopMode(VQDPlayerCoordinator::LoopModeOff);
    pan({-300, 0});
    EXPECT_FALSE(floaty->currentControlsView());
    EXPECT_EQ(floaty->alpha(), 0.0);
    EXPECT_EQ(coordinator->nowPlayingIndex(), -1);
    // No entry can be played at all: the search ends after one round.
    queueOf(3, 0);
    coordinator->setLoopMode(VQDPlayerCoordinator::LoopModeAll);
    playable([](const VQDPlayerItem&) { return false; });
    // The finger stays down, because a release would clear the neighbouring view anyway and hide
    // whether one had been found.
    pan({-10, 0}, {}, false);
    EXPECT_FALSE(floaty->previousNextControlsView());
}

TEST_F(FloatyGesturesTest, ADownwardThrowStopsPlaybackAndAnUpwardSwipeOpensTheFullScreenPlayer) {
    int dismissed = 0;
    auto observer = platform::ScopedObserver(
        platform::NotificationCenter::defaultCenter(),
        platform::NotificationCenter::defaultCenter().addObserver(VQDPlayerUIFloatyPlayer::floatyPlayerDismissedNotification,
                                                                  nullptr, [&](const platform::Notification&) { ++dismissed; }));
    const auto rest = floaty->center();
    // Released without speed, 20 points down are not enough and the player returns. Below, 5
    // points at a speed of 101 do dismiss it, so the throw is decided by speed.
    pan({0, 20});
    EXPECT_EQ(floaty->center(), rest);
    EXPECT_EQ(floaty->alpha(), 1.0);
    EXPECT_EQ(dismissed, 0);
    pan({0, 5}, {0, 101});
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(coordinator->nowPlayingIndex(), -1);
    EXPECT_FALSE(floaty->currentControlsView());

    // The throw stopped playback and removed the view, so the queue is loaded again to have
    // something to swipe.
    queueOf(3);
    int made = 0;
    floaty->setFullscreenPlayerViewControllerClass([&made] {
        ++made;
        return std::make_shared<platform::ViewController>();
    });
    // The full-screen player is made during the movement, without waiting for the release, and the
    // event is logged by then too.
    pan({0, -30}, {}, false);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"interaction:down", "interaction:down", "interaction:up"}));
}

TEST_F(FloatyGesturesTest, WithoutAHostNothingMoves) {
    floaty->removeFromSuperview();
    const auto rest = floaty->center();
    // Both the distance and the speed would complete a switch in a host, so only the absent
    // superview can hold the player still.
    pan({-300, 0}, {-500, 0});
    EXPECT_EQ(floaty->center(), rest);
    EXPECT_EQ(coordinator->nowPlayingIndex(), 0);
}
