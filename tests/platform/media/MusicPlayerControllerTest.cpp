/*
 * Drives the shared MusicPlayerController over streams that move only when a test tells them to.
 * The fixture's maker answers the controller's request for a stream with a ScriptedMusicStream and
 * keeps a reference, so the test can start, end or fail what the controller is playing. State
 * changes come back through the default NotificationCenter into reported, and they arrive only
 * once env.drain() has run the main loop. Tests therefore act, drain and then compare.
 */
#include "platform/media/MusicPlayerController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/media/AudioSession.h"
#include "platform/media/StreamPlayer.h"

#include <gtest/gtest.h>

namespace {

using platform::MusicPlayerController;
using State = MusicPlayerController::PlaybackState;

// A stream whose status the test sets.
class ScriptedMusicStream : public platform::StreamPlayer {
public:
    explicit ScriptedMusicStream(const std::string& url) : StreamPlayer(url) {}
    // A call to play only asks: the status stays at waiting until the test calls startPlaying(),
    // which keeps the gap between request and sound under its control.
    void play() override { setTimeControlStatus(platform::StreamTimeControlStatus::WaitingToPlayAtSpecifiedRate); }
    void pause() override { setTimeControlStatus(platform::StreamTimeControlStatus::Paused); }
    double currentTime() const override { return time; }
    void seekToTime(double seconds) override { time = seconds; }
    void startPlaying() { setTimeControlStatus(platform::StreamTimeControlStatus::Playing); }
    void end() { postDidPlayToEnd(); }
    void fail() { postFailedToPlayToEnd(platform::Error(kErrorDomain, kErrorUnavailable, "broken")); }
    // No clock moves this; a test sets it to pretend that seconds have passed, and a seek
    // overwrites it.
    double time = 0;
};

class MusicPlayerControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::StreamPlayer::setMakerForTesting([this](const std::string& url) {
            urls.push_back(url);
            streams.push_back(std::make_shared<ScriptedMusicStream>(url));
            return streams.back();
        });
        player = MusicPlayerController::applicationMusicPlayer();
        player->beginGeneratingPlaybackNotifications();
        // The state is read at delivery, not carried by the notification. Two changes before one
        // drain would both be recorded as the later state, so a test that wants to see each of
        // them drains in between.
        observer =
            platform::ScopedObserver(platform::NotificationCenter::defaultCenter(),
                                     platform::NotificationCenter::defaultCenter().addObserver(
                                         platform::MusicPlayerControllerPlaybackStateDidChangeNotification, nullptr,
                                         [this](const platform::Notification&) { reported.push_back(player->playbackState()); }));
    }
    // The maker captures this fixture; left installed, it would push into destroyed vectors when a
    // later test makes a stream.
    void TearDown() override { platform::StreamPlayer::setMakerForTesting(nullptr); }
    // Passing nullopt as the URL gives an item with nothing to open.
    static std::shared_ptr<const platform::MediaItem> song(std::optional<std::string> url, double duration = 3) {
        auto item = std::make_shared<platform::MediaItem>();
        item->assetURL = std::move(url);
        item->playbackDuration = duration;
        return item;
    }

    platform::TestEnvironment env;
    std::vector<std::string> urls;
    std::vector<std::shared_ptr<ScriptedMusicStream>> streams;
    std::shared_ptr<MusicPlayerController> player;
    std::vector<State> reported;
    // Declared last so that it is destroyed first, while the player and the vector its callback
    // uses still exist.
    platform::ScopedObserver observer;
};

TEST_F(MusicPlayerControllerTest, ASongPlaysPausesAndEndsWithReportsOnTheMainQueue) {
    player->setQueueWithItems({song("file:///a.wav"), song("file:///b.wav")});
    EXPECT_EQ(player->nowPlayingDuration(), 3);
    player->play();
    // No drain is needed here: the stream is made inside play() itself.
    ASSERT_EQ(streams.size(), 1u);
    streams[0]->startPlaying();
    EXPECT_TRUE(reported.empty()); // not before the next turn of the main loop
    env.drain();
    EXPECT_EQ(reported, std::vector<State>{State::Playing});
    streams[0]->time = 2;
    EXPECT_EQ(player->currentPlaybackTime(), 2);
    player->pause();
    env.drain();
    EXPECT_EQ(player->playbackState(), State::Paused);
    // Resuming uses the stream already there: after b.wav opens, the count is 2, not 3.
    player->play();
    streams[0]->startPlaying();
    streams[0]->end(); // on to the second song
    env.drain();
    ASSERT_EQ(streams.size(), 2u);
    EXPECT_EQ(urls.back(), "file:///b.wav");
    // The second song is the last and never started, so its failure leaves nothing to move on to
    // and the player stops.
    streams[1]->fail();
    env.drain();
    EXPECT_EQ(player->playbackState(), State::Stopped);
    EXPECT_FALSE(player->lastSongEndedAfterPlaying()); // it failed at 0 s
    // Moving on to b.wav was the player's own step and adds no entry; only the three calls made by
    // the test are listed.
    EXPECT_EQ(player->commandsForTesting(), (std::vector<std::string>{"play", "pause", "play"}));
}

TEST_F(MusicPlayerControllerTest, StopIsReportedAsStoppedOrOnNewerSystemsAsPaused) {
    for (bool asPause : {false, true}) {
        SCOPED_TRACE(asPause);
        player->setStopReportedAsPause(asPause);
        player->setQueueWithItems({song("file:///a.wav")});
        player->play();
        // Both rounds share one player and one list of streams, so the current round's stream is
        // the last one, not streams[0].
        streams.back()->startPlaying();
        // A position other than 0 is needed for the check after stop() to prove that the position
        // went back to the start.
        streams.back()->time = 1;
        env.drain();
        // Drops the reports from starting the song, leaving only what stop() causes.
        reported.clear();
        player->stop();
        env.drain();
        EXPECT_EQ(reported, std::vector<State>{asPause ? State::Paused : State::Stopped});
        EXPECT_EQ(player->currentPlaybackTime(), 0);
    }
}

// A store ID has to be turned into a URL before a stream can be made. With no resolver there is
// none: no stream appears and the player reports Stopped.
TEST_F(MusicPlayerControllerTest, CatalogueSongsPlayWhereTheResolverSaysAndOthersEndAtOnce) {
    player->setQueueWithStoreIDs({"9001"});
    player->play();
    env.drain();
    EXPECT_TRUE(streams.empty());
    EXPECT_EQ(reported, std::vector<State>{State::Stopped});

    MusicPlayerController::setStoreResolver([](const std::string& id) -> std::optional<std::string> {
        if (id == "9001") return "http://127.0.0.1:1/catalogue/9001.wav";
        return std::nullopt;
    });
    player->setQueueWithStoreIDs({"9001"});
    player->play();
    // The scripted maker receives this URL, so nothing is fetched from it.
    ASSERT_EQ(urls, std::vector<std::string>{"http://127.0.0.1:1/catalogue/9001.wav"});
    ASSERT_TRUE(player->nowPlayingItem());
    EXPECT_EQ(player->nowPlayingItem()->storeID, std::optional<std::string>("9001"));
    // A library song the device cannot open ends the same way.
    player->setQueueWithItems({song(std::nullopt)});
    // Without this, the Stopped from the first part would still be in the list and the comparison
    // below would fail.
    reported.clear();
    player->play();
    env.drain();
    EXPECT_EQ(reported, std::vector<State>{State::Stopped});
}

TEST_F(MusicPlayerControllerTest, AnInterruptionPausesPlaybackAndItsEndLeavesItPaused) {
    player->setQueueWithItems({song("file:///a.wav")});
    player->play();
    streams[0]->startPlaying();
    env.drain();
    platform::AudioSession::sharedInstance().simulateInterruption(true);
    env.drain();
    EXPECT_EQ(player->playbackState(), State::Interrupted);
    // The end of the interruption moves the state to Paused, not back to Playing; nothing resumes
    // until play() is called.
    platform::AudioSession::sharedInstance().simulateInterruption(false);
    env.drain();
    EXPECT_EQ(player->playbackState(), State::Paused);
    EXPECT_EQ(reported, (std::vector<State>{State::Playing, State::Interrupted, State::Paused}));
}

} // namespace
