/*
 * Checks what the coordinator publishes to the system's now playing center and how it answers
 * remote commands. A shared helper plays the middle of three tracks on the fake preview player;
 * the tests then report state, pause, stop or fire a command, and read the result back from the
 * process-wide centers, the fake's recorded calls and the logged events. Commands run their work
 * through the environment's queue, so the tests drain it before looking at the player or the
 * index.
 */
#include "PlayerCoordinatorFixture.h"

#include "platform/media/NowPlayingInfoCenter.h"
#include "platform/media/RemoteCommandCenter.h"

namespace {

using platform::RemoteCommandCenter;

class LockScreenTest : public PlayerCoordinatorTest {
protected:
    std::optional<platform::NowPlayingInfoCenter::Info> shown() {
        return platform::NowPlayingInfoCenter::defaultCenter()->nowPlayingInfo();
    }
    // Check shown() first, because this dereferences it without a test. The type must match the
    // stored one exactly: any_cast throws for a double read as an integer, which is why the times
    // are read as double and the index, count and rate as int64.
    template <typename T>
    T shownValue(const char* key) {
        return std::any_cast<T>(shown()->at(key));
    }

    // Three tracks, the middle one playing on the fake preview player.
    std::shared_ptr<testsupport::FakePlayer> playMiddleTrack() {
        std::vector<std::shared_ptr<VQDPlaylistItem>> queue;
        for (const char* id : {"a", "b", "c"})
            queue.push_back(VQDPlaylistItem::initWithItemType(VQDPlayerServiceTypePreview,
                                                              testsupport::makeTrack(id, std::string("Title ") + id)));
        load(queue);
        auto player = fakes.player(VQDPlayerServiceTypePreview);
        // Both values are set before playing, so information published from the very start already
        // carries them.
        player->duration = 200;
        player->time = 12;
        EXPECT_EQ(play(1), std::vector<bool>{true});
        return player;
    }
};

TEST_F(LockScreenTest, NowPlayingHoldsTheItemsDictionaryAndTheCoordinatorsFiveKeys) {
    auto player = playMiddleTrack();
    player->reportState(); // the time moved on
    ASSERT_TRUE(shown());
    EXPECT_EQ(shownValue<std::string>(platform::kMediaItemPropertyTitle), "Title b");
    EXPECT_TRUE(shown()->count(platform::kMediaItemPropertyArtist));
    EXPECT_EQ(shownValue<double>(platform::kMediaItemPropertyPlaybackDuration), 200.0);
    EXPECT_EQ(shownValue<double>(platform::kNowPlayingInfoPropertyElapsedPlaybackTime), 12.0);
    EXPECT_EQ(shownValue<std::int64_t>(platform::kNowPlayingInfoPropertyPlaybackQueueIndex), 1);
    EXPECT_EQ(shownValue<std::int64_t>(platform::kNowPlayingInfoPropertyPlaybackQueueCount), 3);
    EXPECT_EQ(shownValue<std::int64_t>(platform::kNowPlayingInfoPropertyPlaybackRate), 1);

    // The rate is 1 while playing and 0 once paused; the fake reports its state by hand so that
    // the coordinator publishes again.
    coordinator->pauseWithCompletionBlock(nullptr);
    player->reportState();
    EXPECT_EQ(shownValue<std::int64_t>(platform::kNowPlayingInfoPropertyPlaybackRate), 0);

    // A later, fuller description of the item shows at once.
    (*coordinator->queue())[1]->setNowPlayingInfo(VQDNowPlayingDictionary{{VQDNowPlayingPropertyTitle, std::string("Renamed")},
                                                                          {VQDNowPlayingPropertyArtist, std::string("X")}});
    EXPECT_EQ(shownValue<std::string>(platform::kMediaItemPropertyTitle), "Renamed");
}

TEST_F(LockScreenTest, StopAndGivingUpTheLockScreenClearIt) {
    playMiddleTrack();
    coordinator->setTakeoverLockScreen(false);
    EXPECT_FALSE(shown());
    // A state report normally refreshes the information, but it must not bring it back while the
    // lock screen is given up.
    fakes.player(VQDPlayerServiceTypePreview)->reportState();
    EXPECT_FALSE(shown());
    // Taking the lock screen back publishes again right away, without waiting for the player's
    // next report.
    coordinator->setTakeoverLockScreen(true);
    ASSERT_TRUE(shown());
    coordinator->stopWithCompletionBlock(nullptr);
    env.drain();
    EXPECT_FALSE(shown());
}

// One remote command with its outcome: the last call the player receives, the queue index
// afterwards, and the element logged, where an empty value means that nothing is logged.
struct CommandCase {
    const char* command;
    std::string expectedCall;
    std::int64_t expectedIndex;
    std::optional<std::string> loggedElement;
};

// Names the case in test listings (the default prints raw bytes, padding included).
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.command; }

class RemoteCommandTest : public LockScreenTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(RemoteCommandTest, EachCommandActsAndLogsAsItsRowSays) {
    const auto c = GetParam();
    // Recording starts before playback, so the single event expected below also shows that
    // starting a track logs no tap.
    testsupport::PlayerEventRecorder events;
    auto player = playMiddleTrack();
    // The play command starts from a paused player and the rest from a playing one, so toggle has
    // to come out as pause.
    player->setState(std::string(c.command) == "play" ? VQDAudioPlayerStatePaused : VQDAudioPlayerStatePlaying);
    // Drops the calls made while starting the track; otherwise the last call could be one of those
    // instead of the command's.
    player->calls.clear();
    auto center = RemoteCommandCenter::sharedCommandCenter();
    const std::map<std::string, platform::RemoteCommand*> commands{
        {"play", &center->playCommand()},
        {"pause", &center->pauseCommand()},
        {"previous", &center->previousTrackCommand()},
        {"next", &center->nextTrackCommand()},
        {"toggle", &center->togglePlayPauseCommand()},
        {"position", &center->changePlaybackPositionCommand()},
    };

    // The value is the position in seconds for the position command; the same call serves the
    // other rows.
    auto statuses = commands.at(c.command)->fire(42.0);
    env.drain();

    // One status in the vector means that exactly one handler is registered for the command.
    EXPECT_EQ(statuses, std::vector{platform::RemoteCommandHandlerStatus::Success});
    ASSERT_FALSE(player->calls.empty());
    EXPECT_EQ(player->calls.back(), c.expectedCall);
    EXPECT_EQ(coordinator->nowPlayingIndex(), c.expectedIndex);
    if (c.loggedElement) {
        ASSERT_EQ(events.uiEvents.size(), 1u);
        EXPECT_EQ(events.uiEvents[0].playerUIElement, *c.loggedElement);
        EXPECT_EQ(events.uiEvents[0].playerScreen, "notificationBar");
        EXPECT_EQ(events.uiEvents[0].impression, "tap");
        // The event names track b even for previous and next, so it describes the item that was
        // playing when the command came, not the one it leads to.
        EXPECT_EQ(events.uiEvents[0].vqTrackId, "b");
    } else {
        EXPECT_TRUE(events.uiEvents.empty());
    }
}

// Starting at index 1, previous ends at 0 and next at 2, both with play as the player's last call.
// Toggle and position act on the player but log nothing.
INSTANTIATE_TEST_SUITE_P(Table, RemoteCommandTest,
                         ::testing::Values(CommandCase{"play", "play", 1, "play"}, CommandCase{"pause", "pause", 1, "pause"},
                                           CommandCase{"previous", "play", 0, "previous"}, CommandCase{"next", "play", 2, "next"},
                                           CommandCase{"toggle", "pause", 1, std::nullopt},
                                           CommandCase{"position", "seek", 1, std::nullopt}));

TEST_F(LockScreenTest, NextOnTheLastItemUnderLoopOffPlaysTheFirst) {
    playMiddleTrack();
    // Index 2 is the last of three, so next has to wrap round to 0 instead of ending playback.
    ASSERT_EQ(play(2), std::vector<bool>{true});
    RemoteCommandCenter::sharedCommandCenter()->nextTrackCommand().fire();
    env.drain();
    EXPECT_EQ(coordinator->nowPlayingIndex(), 0);
}

TEST_F(LockScreenTest, WithoutAnActivePlayerThePauseCommandOnlyLogs) {
    testsupport::PlayerEventRecorder events;
    RemoteCommandCenter::sharedCommandCenter()->pauseCommand().fire();
    RemoteCommandCenter::sharedCommandCenter()->togglePlayPauseCommand().fire();
    // Two commands but one event: pause logs even without a player, with an empty track id, and
    // toggle does not log.
    ASSERT_EQ(events.uiEvents.size(), 1u);
    EXPECT_EQ(events.uiEvents[0].vqTrackId, "");
}

} // namespace
