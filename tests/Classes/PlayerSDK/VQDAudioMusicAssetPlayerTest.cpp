/*
 * Runs the system-music player against a scripted platform music controller and the test clock,
 * checking which commands go out, when their completions run and what the delegate hears. The
 * fixture holds the controller, the coordinator and a recording delegate; make() chooses the rule
 * set and activates the player, and loadInState() brings both sides to a known state before a test
 * acts. The test then plays the system's part by reporting playback states and draining or
 * advancing the environment. The last test leaves the script aside and sends a real file through
 * the engine.
 */
#include "PlayerSDK/VQDAudioMusicAssetPlayer.h"
#include "Classes/Model/PeravoTrack.h"
#include "PlayerSDK/VQDAppleMusicPlayer.h"
#include "PlayerSDK/VQDAppleMusicPlayerService.h"
#include "PlayerSDK/VQDAudioMusicAssetPlayer11_3.h"
#include "PlayerSDK/VQDMediaLibrarySong.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/AudioSession.h"
#include "platform/media/MusicPlayerController.h"
#include "platform/system/ApplicationHost.h"
#include "support/AudioFixtures.h"
#include "support/PlayerFakes.h"
#include "support/StreamPlayerFakes.h"

#include <gtest/gtest.h>

namespace {

using System = platform::MusicPlayerController::PlaybackState;

// A system-music player made active in the coordinator, over a scripted system player.
class MusicAssetPlayerTest : public ::testing::Test {
protected:
    // The hooks stand between the player and the application: it always finds the application
    // active, and rebuilding the audio pipeline only raises a counter. The idle timer hook does
    // reach the platform host, so a test can read the flag back from there.
    void SetUp() override {
        system = platform::MusicPlayerController::applicationMusicPlayer();
        coordinator = VQDPlayerCoordinator::sharedInstance();
        VQDAudioMusicAssetPlayer::Hooks hooks;
        hooks.isApplicationActive = [] { return true; };
        hooks.setIdleTimerDisabled = [](bool disabled) { platform::ApplicationHost::setIdleTimerDisabled(disabled); };
        hooks.reestablishAudioPipeline = [this] { ++reestablished; };
        VQDAudioMusicAssetPlayer::setHooks(hooks);
    }
    // A library song that opens (a file address) under its title.
    static std::shared_ptr<VQDPlayerObject> song(const std::string& title, std::string url = "file:///song.wav") {
        auto item = std::make_shared<platform::MediaItem>();
        item->persistentID = 7;
        item->title = title;
        item->assetURL = std::move(url);
        return std::make_shared<VQDMediaLibrarySong>(item);
    }
    // The flag has to reach both sides: the scripted system then reports a stop as a pause, and
    // the player chosen is the one that expects this. The player must also be the coordinator's
    // active one, because reports are ignored while another kind of player is active.
    std::shared_ptr<VQDAudioMusicAssetPlayer> make(bool newer, std::int64_t type = VQDPlayerServiceTypeLibrary) {
        system->setStopReportedAsPause(newer);
        auto player = VQDAudioMusicAssetPlayer::sharedPlayer(type, newer);
        player->setDelegate(delegate);
        coordinator->setActivePlayer(player);
        return player;
    }
    // Loads a song and puts the system player into the state, as it would report it.
    void loadInState(VQDAudioMusicAssetPlayer& player, System state) {
        bool loaded = false;
        player.loadItem(VQDPlayerItem(song("A")), [&](bool ok) { loaded = ok; });
        // A fatal assertion in a helper leaves only the helper. The calling test would run on,
        // with no state reported and the events not cleared.
        ASSERT_TRUE(loaded);
        system->reportPlaybackStateForTesting(state);
        env.drain();
        // Cleared last, so that a test sees only the events its own steps cause. The list of
        // finishes is left alone and keeps growing over several calls.
        delegate->events.clear();
    }
    // The count runs over the whole life of the system player, so callers take a reading after
    // loading and compare the difference.
    std::size_t sent() const { return system->commandsForTesting().size(); }

    // Declared first, so it is built before the other members and destroyed after them.
    platform::TestEnvironment env;
    testsupport::ScriptedStreams streams;
    std::shared_ptr<platform::MusicPlayerController> system;
    std::shared_ptr<VQDPlayerCoordinator> coordinator;
    std::shared_ptr<testsupport::RecordingPlayerDelegate> delegate = std::make_shared<testsupport::RecordingPlayerDelegate>();
    int reestablished = 0;
};

// Each row loads a song, puts the system into a state and gives one command. A command that the
// state already satisfies completes inside the call and sends nothing; any other waits for the
// system's report. A stop while paused shows the two rules: the library rule sends it and waits
// for Stopped, while the 11.3 rule takes paused as stopped already and sends nothing.
TEST_F(MusicAssetPlayerTest, CommandsTheStateDoesNotCallForCompleteAtOnce) {
    enum Command { Play, Pause, Stop };
    const struct {
        const char* name;
        bool newer;
        System state;
        Command command;
        bool sent;          // a system command went out
        // Read only in rows where a command is sent; the other rows just fill the field.
        System completesOn; // the report that completes a sent command
    } cases[] = {
        {"play while playing", false, System::Playing, Play, false, System::Stopped},
        {"play while seeking", false, System::SeekingForward, Play, false, System::Stopped},
        {"pause while paused", false, System::Paused, Pause, false, System::Stopped},
        {"pause while stopped", true, System::Stopped, Pause, false, System::Stopped},
        {"play while paused", false, System::Paused, Play, true, System::Playing},
        {"pause while playing", true, System::Playing, Pause, true, System::Paused},
        {"stop while paused, library rule", false, System::Paused, Stop, true, System::Stopped},
        {"stop while paused, 11.3 rule", true, System::Paused, Stop, false, System::Stopped},
        {"stop while stopped, 11.3 rule", true, System::Stopped, Stop, false, System::Stopped},
        {"stop while playing, 11.3 rule", true, System::Playing, Stop, true, System::Paused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto player = make(c.newer);
        loadInState(*player, c.state);
        const auto before = sent();
        int completed = 0;
        auto done = [&completed] { ++completed; };
        if (c.command == Play) player->play(done);
        if (c.command == Pause) player->pause(done);
        if (c.command == Stop) player->stop(done);
        EXPECT_EQ(sent() - before, c.sent ? 1u : 0u);
        // Checked before anything is drained, so a count of 1 shows that the completion ran within
        // the call, and 0 that it is still waiting for the report.
        EXPECT_EQ(completed, c.sent ? 0 : 1);
        if (!c.sent) continue;
        system->reportPlaybackStateForTesting(c.completesOn);
        env.drain();
        EXPECT_EQ(completed, 1);
    }
}

// The scripted system answers the stop with Paused by itself, without the test reporting anything.
// The pending stop takes that report: its completion runs once, the delegate hears neither a state
// change nor a finish, and the explicit-stop flag reads false afterwards.
TEST_F(MusicAssetPlayerTest, UnderTheNewerRuleAStopReportedAsPauseCompletesSilently) {
    auto player = make(true);
    loadInState(*player, System::Playing);
    int stopped = 0;
    player->stop([&] { ++stopped; });
    EXPECT_EQ(system->commandsForTesting().back(), "stop");
    env.drain();
    EXPECT_EQ(system->playbackState(), System::Paused); // the system's own report
    EXPECT_EQ(stopped, 1);
    EXPECT_TRUE(delegate->events.empty());
    EXPECT_FALSE(std::static_pointer_cast<VQDAudioMusicAssetPlayer11_3>(player)->stopCalledExplicitely());
}

// There is room for one pause completion. The second call overwrites the first, whose completion
// is never called, so a single Paused report leaves {2} and not {1, 2}.
TEST_F(MusicAssetPlayerTest, ASecondPauseReplacesTheFirst) {
    auto player = make(false);
    loadInState(*player, System::Playing);
    std::vector<int> calls;
    player->pause([&] { calls.push_back(1); });
    player->pause([&] { calls.push_back(2); });
    system->reportPlaybackStateForTesting(System::Paused);
    env.drain();
    EXPECT_EQ(calls, std::vector<int>{2});
}

// A Stopped report that no stop() asked for means the song ended by itself. The finish is held
// back for half a second: nothing has arrived after 0.49 s, and exactly one finish is there after
// 0.51 s.
TEST_F(MusicAssetPlayerTest, AStopWithoutPendingStopReportsTheFinishHalfASecondLater) {
    auto player = make(false);
    loadInState(*player, System::Playing);
    system->reportPlaybackStateForTesting(System::Stopped);
    env.advance(0.49);
    EXPECT_TRUE(delegate->finishes.empty());
    env.advance(0.02);
    ASSERT_EQ(delegate->finishes.size(), 1u);
    // Nobody read a time and the engine never played: it ended without playing.
    EXPECT_TRUE(delegate->finishes[0].failed);
    EXPECT_EQ(delegate->finishes[0].type, VQDPlayerServiceTypeLibrary);

    // A pending stop takes the report instead.
    loadInState(*player, System::Playing);
    bool stopped = false;
    player->stop([&] { stopped = true; });
    // Well past the half second, so a finish scheduled by this stop would have arrived; the count
    // stays at the one from the first part.
    env.advance(1);
    EXPECT_TRUE(stopped);
    EXPECT_EQ(delegate->finishes.size(), 1u);
}

// The pause is sent and left waiting. With a preview player active, neither the Paused nor the
// Stopped report gets through, so the completion stays uncalled and no finish follows, even after
// the delay has passed.
TEST_F(MusicAssetPlayerTest, ReportsWhileAnotherKindOfPlayerIsActiveAreIgnored) {
    auto player = make(false);
    loadInState(*player, System::Playing);
    auto fakes = testsupport::FakeServices::install();
    coordinator->setActivePlayer(fakes.player(VQDPlayerServiceTypePreview));
    bool paused = false;
    player->pause([&] { paused = true; });
    system->reportPlaybackStateForTesting(System::Paused);
    system->reportPlaybackStateForTesting(System::Stopped);
    env.advance(1);
    EXPECT_FALSE(paused);
    EXPECT_TRUE(delegate->events.empty());
}

// A state-change notification on a paused player starts a one-second wait, after which the
// pipeline is rebuilt, the audio session is activated once more and the idle timer is allowed
// again. Nothing has happened at 0.99 s; all of it has at 1.01 s.
TEST_F(MusicAssetPlayerTest, TheMicComesBackASecondAfterAPause) {
    auto player = make(false);
    loadInState(*player, System::Paused);
    EXPECT_EQ(player->state(), VQDAudioPlayerStatePaused);
    const int activations = platform::AudioSession::sharedInstance().activationCount();
    // Set by hand, so that the check after the wait can see the player release it.
    platform::ApplicationHost::setIdleTimerDisabled(true);
    platform::NotificationCenter::defaultCenter().post(kVQDPlayerStateChangedNotification);
    env.advance(0.99);
    EXPECT_EQ(reestablished, 0);
    env.advance(0.02);
    EXPECT_EQ(reestablished, 1);
    EXPECT_EQ(platform::AudioSession::sharedInstance().activationCount(), activations + 1);
    EXPECT_FALSE(platform::ApplicationHost::isIdleTimerDisabled());

    // A newer state change cancels a waiting one; a playing player schedules none.
    system->reportPlaybackStateForTesting(System::Playing);
    env.drain();
    platform::NotificationCenter::defaultCenter().post(kVQDPlayerStateChangedNotification);
    env.advance(2);
    EXPECT_EQ(reestablished, 1);
    // While playing, the player holds the idle timer disabled, undoing the release seen above.
    EXPECT_TRUE(platform::ApplicationHost::isIdleTimerDisabled());
}

// The library player opens library songs, the catalogue player opens store IDs taken from a track
// or from plain text, and each refuses what belongs to the other.
TEST_F(MusicAssetPlayerTest, LoadsTakeWhatTheirPlayerCanPlay) {
    auto library = make(false);
    auto catalogue = VQDAudioMusicAssetPlayer::sharedPlayer(VQDPlayerServiceTypeAppleMusic, false);
    auto track = PeravoTrack::initWithTrackId("t1", "Harbour Lights", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                              std::nullopt);
    // The store ID is taken from the entry of type applemusic, so this track resolves to 9001; its
    // own ID, t1, plays no part.
    track->setIds(std::vector<platform::Dictionary>{{{"type", platform::Value("applemusic")}, {"id", platform::Value("9001")}}});
    const VQDPlayerItem trackItem(std::static_pointer_cast<PeravoItem>(track));
    const struct {
        const char* name;
        std::shared_ptr<VQDAudioMusicAssetPlayer> player;
        VQDPlayerItem item;
        bool loads;
    } cases[] = {
        {"library song", library, VQDPlayerItem(song("A")), true},
        {"catalogue track on the library player, no media cache", library, trackItem, false},
        {"text on the library player", library, VQDPlayerItem(std::string("9001")), false},
        {"catalogue id", catalogue, trackItem, true},
        {"store id text", catalogue, VQDPlayerItem(std::string("9002")), true},
        {"library song on the catalogue player", catalogue, VQDPlayerItem(song("B")), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto before = c.player->item();
        // Starts empty, which equals neither true nor false, so a completion that had not run by
        // the time loadItem() returned would fail the comparison.
        std::optional<bool> loaded;
        c.player->loadItem(c.item, [&](bool ok) { loaded = ok; });
        EXPECT_EQ(loaded, std::optional<bool>(c.loads));
        if (!c.loads) {
            EXPECT_EQ(c.player->item().has_value(), before.has_value()); // the item is kept
            continue;
        }
        auto entry = system->nowPlayingItem();
        ASSERT_TRUE(entry);
        if (c.player == catalogue) {
            EXPECT_EQ(entry->storeID, VQDAppleMusicPlayer::appleMusicIDForItem(c.item));
        }
    }
    EXPECT_EQ(VQDAppleMusicPlayer::appleMusicIDForItem(trackItem), std::optional<std::string>("9001"));
    EXPECT_EQ(VQDAppleMusicPlayer::appleMusicIDForItem(std::nullopt), std::nullopt);
}

// Whether the service is enabled is read from the stored streaming setting, not from
// setServiceEnabled(): with 2 stored it stays enabled even after being set to false, and storing 0
// turns it off.
TEST_F(MusicAssetPlayerTest, TheCatalogueServiceFollowsTheConnectedStreamingService) {
    VQDAppleMusicPlayerService service;
    EXPECT_EQ(service.playerTypeString(), "applemusic");
    EXPECT_EQ(service.displayName(), "Apple Music");
    EXPECT_FALSE(service.serviceEnabled());
    platform::UserDefaults::standardUserDefaults().setInteger(2, "streamingServicesUserDefaultsKey");
    service.setServiceEnabled(false);
    EXPECT_TRUE(service.serviceEnabled());
    EXPECT_EQ(service.player(), service.player());
    EXPECT_EQ(service.player()->type(), VQDPlayerServiceTypeAppleMusic);
    platform::UserDefaults::standardUserDefaults().setInteger(0, "streamingServicesUserDefaultsKey");
    EXPECT_FALSE(service.serviceEnabled());
}

// The real engine: a one-second file plays to its end and counts as played.
TEST(MusicAssetPlayerEngineTest, AShortFileThroughTheEngineEndsFinishedNotFailed) {
    platform::TestEnvironment env;
    // The output is a global setting, which is why the default is put back at the end of the test.
    platform::StreamOutput::setCurrent({platform::StreamOutput::Kind::Null, {}});
    const auto file = env.dataRoot() / "one-second.wav";
    testsupport::writeToneWav(file, 440, 8000, 1.0);
    auto item = std::make_shared<platform::MediaItem>();
    item->persistentID = 1;
    item->assetURL = "file://" + file.string();
    auto delegate = std::make_shared<testsupport::RecordingPlayerDelegate>();
    auto player = VQDAudioMusicAssetPlayer::sharedPlayer(VQDPlayerServiceTypeLibrary, false);
    player->setDelegate(delegate);
    VQDPlayerCoordinator::sharedInstance()->setActivePlayer(player);
    bool loaded = false;
    player->loadItem(VQDPlayerItem(std::static_pointer_cast<VQDPlayerObject>(std::make_shared<VQDMediaLibrarySong>(item))),
                     [&](bool ok) { loaded = ok; });
    ASSERT_TRUE(loaded);
    bool playing = false;
    player->play([&] { playing = true; });
    // The wait ends on a finish, or on a player that has started and now reads stopped. Without
    // the playing flag, a stopped reading from before the start could end it too early.
    ASSERT_TRUE(env.runUntil(
        [&] { return !delegate->finishes.empty() || (playing && player->state() == VQDAudioPlayerStateStopped); }, 20));
    // The finish follows the stop by half a second, so this covers a wait that ended on the
    // stopped state.
    env.advance(0.6);
    ASSERT_EQ(delegate->finishes.size(), 1u);
    // The engine did play here, unlike the scripted stop above that counts as failed.
    EXPECT_FALSE(delegate->finishes[0].failed);
    platform::StreamOutput::setCurrent({});
}

} // namespace
