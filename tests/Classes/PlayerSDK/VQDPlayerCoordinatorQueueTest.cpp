/*
 * Checks how the coordinator moves through its queue when an item ends, on skips, shuffles and
 * stops, and how the loop mode steers it. The playback tests load a queue, play an item, then set
 * the mode and start a recorder before the step under test. That order matters, since setup itself
 * makes player calls and changes the index, which would spoil the counts. Outcomes are read from
 * the index, the fake player's call log and the recorded notifications.
 */
#include "Classes/ui/VQULocalizedString.h"
#include "PlayerCoordinatorFixture.h"

using testsupport::NotificationRecorder;

namespace {

const std::string kQueueIndexChanged = kVQDNowPlayingIndexChangedNotification;
const std::string kLoaded = kVQDPlayerPlaylistLoadedNotification;

// One row of the end-of-item table: playing is the zero-based index that ends, and failed is what
// the player reports. expectPaused marks the row where a queue without looping runs out and goes
// back to its first item without playing it.
struct EndCase {
    VQDPlayerCoordinator::LoopMode mode;
    std::size_t count;
    std::int64_t playing;
    bool failed;
    std::int64_t expectedIndex; // -1: stopped
    bool expectPaused;
};

// Names the case in test listings (the default prints raw bytes, padding included).
void PrintTo(const EndCase& c, std::ostream* os) {
    *os << "mode " << c.mode << ", " << c.playing << " of " << c.count << (c.failed ? ", failed" : "");
}

class EndOfItemTest : public PlayerCoordinatorTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndOfItemTest, AdvancesByLoopModePositionAndFailure) {
    const auto c = GetParam();
    std::vector<std::string> toasts;
    auto hooks = coordinator->hooks();
    hooks.showUnableToPlaySongToast = [&toasts](const std::string& text) { toasts.push_back(text); };
    // hooks is a changed copy, so the toast recorder takes effect only once it is set back.
    coordinator->setHooks(hooks);
    load(items(c.count));
    // One true means the play completed once and succeeded.
    ASSERT_EQ(play(c.playing), std::vector<bool>{true});
    // Set after the load, because a load can put the mode back to Off, as the shuffled load below
    // shows.
    coordinator->setLoopMode(c.mode);
    auto player = fakes.player(VQDPlayerServiceTypePreview);
    // Drops the load and play made by the setup, so the counts below cover only the reaction to
    // the end.
    player->calls.clear();
    NotificationRecorder recorder({kQueueIndexChanged});

    player->reportEnd(c.failed);
    env.drain();

    EXPECT_EQ(coordinator->nowPlayingIndex(), c.expectedIndex);
    // A song that could not be played to its end says so; one played through says nothing.
    EXPECT_EQ(toasts,
              c.failed ? std::vector<std::string>{VQULocalizedString::unableToPlayCurrentSong()} : std::vector<std::string>{});
    EXPECT_EQ(player->count("pause"), c.expectPaused ? 1u : 0u);
    // One index notification is due even when a single song replays and the index stays at 1.
    ASSERT_EQ(recorder.entries.size(), 1u);
    // A stop is announced without user info, and no further item may reach the player.
    if (c.expectedIndex < 0) {
        EXPECT_TRUE(recorder.entries[0].userInfo.empty());
        EXPECT_EQ(player->count("load"), 0u);
    } else {
        EXPECT_EQ(player->calls.back(), c.expectPaused ? "pause" : "play");
    }
}

// Under All, index 4 of 5 wraps to 0. A failed song under Off moves on from 1 to 2, but a failed
// song that is alone in its queue, or set to repeat, stops at -1; otherwise it would fail again
// without end. The last of 3 under Off returns to 0 paused, and a single song that played through
// starts again at 1.
INSTANTIATE_TEST_SUITE_P(Table, EndOfItemTest,
                         ::testing::Values(EndCase{VQDPlayerCoordinator::LoopModeAll, 5, 4, false, 0, false},
                                           EndCase{VQDPlayerCoordinator::LoopModeOff, 3, 1, true, 2, false},
                                           EndCase{VQDPlayerCoordinator::LoopModeAll, 1, 0, true, -1, false},
                                           EndCase{VQDPlayerCoordinator::LoopModeOff, 3, 2, false, 0, true},
                                           EndCase{VQDPlayerCoordinator::LoopModeSingleSong, 3, 1, true, -1, false},
                                           EndCase{VQDPlayerCoordinator::LoopModeSingleSong, 3, 1, false, 1, false}));

// One row of the skip table: offset counts from index from and may be negative or reach past
// either end. modeAfter is there because a skip can change the loop mode.
struct SkipCase {
    VQDPlayerCoordinator::LoopMode mode;
    std::size_t count;
    std::int64_t from;
    std::int64_t offset;
    std::int64_t expected;
    VQDPlayerCoordinator::LoopMode modeAfter;
};

// Names the case in test listings (the default prints raw bytes, padding included).
void PrintTo(const SkipCase& c, std::ostream* os) {
    *os << "mode " << c.mode << ", " << c.offset << " from " << c.from << " of " << c.count;
}

class SkipTest : public PlayerCoordinatorTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SkipTest, WrapsUnderAllAndClampsOtherwise) {
    const auto c = GetParam();
    load(items(c.count));
    ASSERT_EQ(play(c.from), std::vector<bool>{true});
    coordinator->setLoopMode(c.mode);
    // Shared with the callback, so the vector stays valid however long the coordinator keeps the
    // block.
    auto results = std::make_shared<std::vector<bool>>();
    coordinator->skipToItemWithOffsetRelativeToCurrentWithOffset(c.offset, [results](bool ok) { results->push_back(ok); });
    env.drain();
    EXPECT_EQ(*results, std::vector<bool>{true});
    EXPECT_EQ(coordinator->nowPlayingIndex(), c.expected);
    EXPECT_EQ(coordinator->loopMode(), c.modeAfter);
}

// Under All, 2 - 3 = -1 wraps to 4 in a queue of 5, and 1 + 5 = 6 wraps to 2 in a queue of 4.
// Under Off, 3 + 2 = 5 is clamped to the last index, 4. Under SingleSong, 6 is clamped to 3 and
// the mode becomes All.
INSTANTIATE_TEST_SUITE_P(
    Table, SkipTest,
    ::testing::Values(SkipCase{VQDPlayerCoordinator::LoopModeAll, 5, 2, -3, 4, VQDPlayerCoordinator::LoopModeAll},
                      SkipCase{VQDPlayerCoordinator::LoopModeOff, 5, 3, 2, 4, VQDPlayerCoordinator::LoopModeOff},
                      SkipCase{VQDPlayerCoordinator::LoopModeSingleSong, 4, 1, 5, 3, VQDPlayerCoordinator::LoopModeAll},
                      SkipCase{VQDPlayerCoordinator::LoopModeAll, 4, 1, 5, 2, VQDPlayerCoordinator::LoopModeAll}));

// Unlike a skip by offset, going back wraps from 0 to 4 even under SingleSong and leaves that mode
// in place.
TEST_F(PlayerCoordinatorTest, PreviousFromTheFirstItemPlaysTheLastAndKeepsSingleSong) {
    load(items(5));
    ASSERT_EQ(play(0), std::vector<bool>{true});
    coordinator->setLoopMode(VQDPlayerCoordinator::LoopModeSingleSong);
    coordinator->playPreviousItemWithCompletionBlock(nullptr);
    env.drain();
    EXPECT_EQ(coordinator->nowPlayingIndex(), 4);
    EXPECT_EQ(coordinator->loopMode(), VQDPlayerCoordinator::LoopModeSingleSong);
}

// With nothing loaded, each block must still be called, and before the call returns: there is no
// drain here.
TEST_F(PlayerCoordinatorTest, TransportWithoutAQueueCompletesFalse) {
    std::vector<bool> results;
    coordinator->playPreviousItemWithCompletionBlock([&](bool ok) { results.push_back(ok); });
    coordinator->skipToItemWithOffsetRelativeToCurrentWithOffset(1, [&](bool ok) { results.push_back(ok); });
    coordinator->skipToItemWithOffsetRelativeToLast(1, [&](bool ok) { results.push_back(ok); });
    EXPECT_EQ(results, (std::vector<bool>{false, false, false}));
}

TEST_F(PlayerCoordinatorTest, AShuffledLoadWithStartStopsThePlayingItemFirstAndAnnouncesInOrder) {
    load(items(3));
    ASSERT_EQ(play(1), std::vector<bool>{true});
    coordinator->setLoopMode(VQDPlayerCoordinator::LoopModeAll);
    auto player = fakes.player(VQDPlayerServiceTypePreview);
    player->calls.clear();
    // The fake now keeps the completion of stop until release, which opens a gap in which the new
    // queue must not show yet.
    player->holdCompletions = true;
    auto next = items(4);
    scriptDraws({2, 0, 1, 0});
    NotificationRecorder recorder({kQueueIndexChanged, kLoaded});
    int completed = 0;
    coordinator->loadPlaylist(VQDGenericPlaylist::initWithPlaylistItems(next, "New"), true, true, [&] { ++completed; });
    env.drain();
    // Nothing moves until the playing item has stopped.
    EXPECT_EQ(player->calls, std::vector<std::string>{"stop"});
    EXPECT_TRUE(recorder.entries.empty());
    player->holdCompletions = false;
    player->release();
    env.drain();

    // The load has reset the All set above.
    EXPECT_EQ(coordinator->loopMode(), VQDPlayerCoordinator::LoopModeOff);
    // Guards the front() below, which needs a non-empty list.
    ASSERT_GE(recorder.entries.size(), 2u);
    EXPECT_EQ(recorder.names().front(), kLoaded);
    EXPECT_EQ(recorder.count(kQueueIndexChanged), 1u);
    EXPECT_EQ(completed, 1);
    // Drawn from [a b c d]: 2 -> c, 0 -> a, 1 -> d, 0 -> b.
    EXPECT_EQ(*coordinator->queue(), (std::vector{next[2], next[0], next[3], next[1]}));
    EXPECT_EQ(coordinator->nowPlayingIndex(), 0);
}

TEST_F(PlayerCoordinatorTest, ShuffleKeepsThePrefixBeforeTheStart) {
    auto list = items(4);
    // With start 2 only the last two items are drawn: 1 takes list[3], then 0 takes list[2]. With
    // start 3 a single item is left, so the order cannot change.
    scriptDraws({1, 0});
    EXPECT_EQ(coordinator->shuffledItems(list, 2), (std::vector{list[0], list[1], list[3], list[2]}));
    EXPECT_EQ(coordinator->shuffledItems(list, 3), list);
}

TEST_F(PlayerCoordinatorTest, ReshuffleMovesThePlayingItemByIdentityToTheFrontAndTouchesNoPlayer) {
    auto queue = items(5);
    // An equal twin of the playing item: same kind, same text.
    queue[1] = VQDPlaylistItem::initWithItemType(VQDPlayerServiceTypePreview, std::string("same"));
    queue[3] = VQDPlaylistItem::initWithItemType(VQDPlayerServiceTypePreview, std::string("same"));
    load(queue);
    ASSERT_EQ(play(3), std::vector<bool>{true});
    auto player = fakes.player(VQDPlayerServiceTypePreview);
    player->calls.clear();
    // The draw gives 1, 0, 2, 3, 4. Moving the playing item to the front then gives 3, 1, 0, 2, 4;
    // a search by equal content would stop at the twin and leave index 1 in front.
    scriptDraws({1, 0, 0, 0, 0}); // the twin comes first in the draw
    NotificationRecorder recorder({kQueueIndexChanged, kLoaded});

    coordinator->shuffleCurrentQueue();

    const auto& shuffled = *coordinator->queue();
    // Shared pointers compare by address, so the twin would not pass for the playing item.
    EXPECT_EQ(shuffled[0], queue[3]);
    EXPECT_EQ(shuffled[1], queue[1]);
    EXPECT_EQ(shuffled.size(), 5u);
    EXPECT_EQ(coordinator->nowPlayingIndex(), 0);
    EXPECT_TRUE(player->calls.empty());
    ASSERT_EQ(recorder.names(), (std::vector<std::string>{kLoaded, kQueueIndexChanged}));
    EXPECT_EQ(recorder.entries[1].object, nullptr);
    // The same player stays active, so the notification says no change is coming but still names
    // the previous player's type.
    EXPECT_FALSE(recorder.entries[1].userInfo.at(kVQDActivePlayerWillChangeUserInfo).boolValue());
    EXPECT_EQ(recorder.entries[1].userInfo.at(kVQDPreviousActivePlayerUserInfo).integerValue(), VQDPlayerServiceTypePreview);
}

TEST_F(PlayerCoordinatorTest, LoopModeReadsACorruptStoredValueAsOffAndPostsOnlyOnChange) {
    NotificationRecorder recorder({kVQDLoopModeChangedNotification});
    // Written straight to the defaults, past the setter, to stand for a damaged setting.
    defaults().setInteger(7, "player_loop_mode");
    EXPECT_EQ(coordinator->loopMode(), VQDPlayerCoordinator::LoopModeOff);
    coordinator->setLoopMode(VQDPlayerCoordinator::LoopModeAll);
    coordinator->setLoopMode(VQDPlayerCoordinator::LoopModeAll);
    EXPECT_EQ(recorder.entries.size(), 1u);
    EXPECT_EQ(VQDPlayerCoordinator::loopModeFromString("single_song"), VQDPlayerCoordinator::LoopModeSingleSong);
    // The spelling counts: the capital letter makes the text unknown, and unknown text falls back
    // to Off.
    EXPECT_EQ(VQDPlayerCoordinator::loopModeFromString("All"), VQDPlayerCoordinator::LoopModeOff);
}

// Stopping gives up only the position: the index goes to -1, while the two queued items and the
// active player remain for a later play.
TEST_F(PlayerCoordinatorTest, StopClearsTheIndexAndKeepsQueueAndPlayer) {
    load(items(2));
    ASSERT_EQ(play(1), std::vector<bool>{true});
    NotificationRecorder recorder({kQueueIndexChanged});
    int stopped = 0;
    coordinator->stopWithCompletionBlock([&] { ++stopped; });
    env.drain();
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(coordinator->nowPlayingIndex(), -1);
    EXPECT_TRUE(coordinator->activePlayer());
    EXPECT_EQ(coordinator->queue()->size(), 2u);
    ASSERT_EQ(recorder.entries.size(), 1u);
    EXPECT_TRUE(recorder.entries[0].userInfo.empty());
}

} // namespace
