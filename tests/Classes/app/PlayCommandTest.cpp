#include "../recognition/FreshSearchHistory.h"
#include "AppShellTestFixture.h"

#include "Classes/app/VQPlayCommand.h"
#include "Classes/app/VQRecognizeCommand.h"
#include "Classes/net/VQDNetworkCenter.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/player/VQDPlayerServicesHookup.h"
#include "PlayerSDK/VQDAudioPlayerState.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "PlayerSDK/VQDPlaylistItem.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/media/StreamPlayer.h"
#include "platform/ui/Image.h"
#include "support/AudioFixtures.h"
#include "support/PlayerFakes.h"
#include "support/StreamPlayerFakes.h"
#include "support/TestClockWaiter.h"
#include "tools/service/PreviewHandler.h"
#include "tools/service/VarnelloService.h"

#include <gtest/gtest.h>

#include <sndfile.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

// `varnello play` as the program runs it, after a recognition stored a search: the service runs
// in-process, the previews stream from it, and the sound goes to a WAV file.
class PlayCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        PeravoAppServerClient::setCurrent(std::make_shared<FakeServerClient>());
        sample_ = env_.dataRoot() / "tone.wav";
        testsupport::writeToneWav(sample_, 440, 8000, 1.0);
        testsupport::setNetworkReachable(env_, true);
    }

    void startService(const std::string& answer) {
        service::ServiceConfig config;
        config.recognition.answer = answer;
        service_ = std::make_unique<service::VarnelloService>(config);
        auto port = service_->start(0);
        ASSERT_TRUE(port);
        ASSERT_TRUE(VQServerHosts::setServiceOverride("127.0.0.1:" + std::to_string(*port)));
    }

    struct Run {
        int code;
        std::string out;
        std::string err;
    };
    template <typename Command>
    Run runCommand(Command command) {
        std::ostringstream out, err;
        VQCommandIO io{out, err, testsupport::testClockWaiter(env_)};
        const int code = command(io);
        env_.drain();
        return {code, out.str(), err.str()};
    }
    Run recognizeThenPlay(VQPlayCommand::Options options) {
        Run recognized = runCommand([&](VQCommandIO& io) { return VQRecognizeCommand::run({.file = sample_}, io); });
        EXPECT_EQ(recognized.code, VQRecognizeCommand::Found) << recognized.err;
        options.outputFile = wav_;
        return runCommand([&](VQCommandIO& io) { return VQPlayCommand::run(options, io); });
    }

    // Makes a new stream ready with a two-second item; true once the player asked it to play.
    static bool readiedAndAskedToPlay(testsupport::ScriptedStreamPlayer& stream) {
        if (stream.currentItem() && stream.currentItem()->status() == platform::StreamItemStatus::Unknown) stream.becomeReady(2);
        return std::find(stream.calls.begin(), stream.calls.end(), "play") != stream.calls.end();
    }
    // The command with `drive` given a turn before each check of what it waits for.
    Run runDriven(const VQPlayCommand::Options& options, const std::function<void()>& drive) {
        auto clockWait = testsupport::testClockWaiter(env_);
        return runCommand([&](VQCommandIO& io) {
            io.wait = [&](const std::function<bool()>& done, double timeout) {
                return clockWait(
                    [&] {
                        drive();
                        return done();
                    },
                    timeout);
            };
            return VQPlayCommand::run(options, io);
        });
    }

    platform::TestEnvironment env_;
    FreshSearchHistory store_;
    std::filesystem::path sample_;
    std::filesystem::path wav_ = env_.dataRoot() / "out.wav";
    std::unique_ptr<service::VarnelloService> service_;
};

} // namespace

TEST_F(PlayCommandTest, PlaysTheNewestFoundTracksPreviewIntoTheFile) {
    startService("one-track");
    Run run = recognizeThenPlay({});
    EXPECT_EQ(run.code, VQPlayCommand::Played) << run.err;
    EXPECT_EQ(run.out, "Harbour Lights - The Lanterns (preview)\n");
    EXPECT_NE(run.err.find("varnello: ended"), std::string::npos) << run.err;

    SF_INFO info{};
    SNDFILE* file = sf_open(wav_.c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr);
    sf_close(file);
    EXPECT_NEAR(static_cast<double>(info.frames) / info.samplerate, 2.0, 0.1);
}

// A target that is not a regular file (a folder, a pipe; a device such as /dev/full alike) is
// never replaced by the finished sound: the run fails and says so, and the target stays as it was.
TEST_F(PlayCommandTest, AnOutputFileThatCannotBeWrittenFailsTheRun) {
    startService("one-track");
    Run recognized = runCommand([&](VQCommandIO& io) { return VQRecognizeCommand::run({.file = sample_}, io); });
    ASSERT_EQ(recognized.code, VQRecognizeCommand::Found) << recognized.err;
    const auto folder = env_.dataRoot() / "folder";
    const auto pipe = env_.dataRoot() / "pipe";
    std::filesystem::create_directory(folder);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const auto& target : {folder, pipe}) {
        SCOPED_TRACE(target.filename().string());
        const auto type = std::filesystem::symlink_status(target).type();
        Run run = runCommand([&](VQCommandIO& io) { return VQPlayCommand::run({.outputFile = target}, io); });
        EXPECT_EQ(run.code, VQPlayCommand::Failure) << run.err;
        EXPECT_NE(run.err.find(target.string() + " is not a regular file"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("the sound was not written to " + target.string()), std::string::npos) << run.err;
        EXPECT_EQ(std::filesystem::symlink_status(target).type(), type);
    }
    for (const auto& entry : std::filesystem::directory_iterator(env_.dataRoot()))
        EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path();
}

// A stream rendered faster than the main loop hears of it reads stopped (its position at its end)
// before its end is reported. The command waits for that report instead of stopping the stream,
// which would drop it: a stopped engine reports nothing more.
// With or without a snapshot to draw: the end report, not the playing state, shows it played.
TEST_F(PlayCommandTest, AStreamThatReadsStoppedBeforeItsEndIsReportedStillCountsAsPlayed) {
    startService("one-track");
    Run recognized = runCommand([&](VQCommandIO& io) { return VQRecognizeCommand::run({.file = sample_}, io); });
    ASSERT_EQ(recognized.code, VQRecognizeCommand::Found) << recognized.err;
    for (const bool snapshot : {false, true}) {
        SCOPED_TRACE(snapshot ? "with a snapshot" : "without a snapshot");
        testsupport::ScriptedStreams streams;
        bool rendered = false;
        auto drive = [&] {
            auto stream = streams.last();
            if (!stream || rendered || !readiedAndAskedToPlay(*stream)) return;
            rendered = true;
            stream->time = 2;
            stream->startPlaying();
            platform::DispatchQueue::main()->async([stream] {
                if (stream->calls.back() == "play") stream->end();
            });
        };
        VQPlayCommand::Options options{.outputFile = wav_};
        if (snapshot) options.snapshot = env_.dataRoot() / "stopped-first.png";
        Run run = runDriven(options, drive);
        EXPECT_TRUE(rendered);
        EXPECT_EQ(run.code, VQPlayCommand::Played) << run.err;
        EXPECT_NE(run.err.find("varnello: stopped"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("varnello: ended"), std::string::npos) << run.err;
        if (snapshot) {
            EXPECT_TRUE(std::filesystem::exists(options.snapshot)) << run.err;
        }
    }
}

// The player counts a network it has had no report on as down: a run started the moment the
// program starts waits for the first report instead of being refused as offline.
TEST_F(PlayCommandTest, ARunStartedBeforeTheNetworksFirstReportWaitsForIt) {
    startService("one-track");
    Run recognized = runCommand([&](VQCommandIO& io) { return VQRecognizeCommand::run({.file = sample_}, io); });
    ASSERT_EQ(recognized.code, VQRecognizeCommand::Found) << recognized.err;
    auto& network = VQDNetworkCenter::sharedVQDNetworkCenter();
    network.stopNetwork();
    ASSERT_EQ(network.defaultHostReachabilityStatus(), VQDReachabilityStatusUnknown);
    // Started inside the run, so its report comes on a later turn of the loop.
    Run run = runDriven({.outputFile = wav_}, [&] {
        if (!network.isNetworkStarted()) network.startNetwork();
    });
    EXPECT_EQ(run.code, VQPlayCommand::Played) << run.err;
    EXPECT_EQ(run.out, "Harbour Lights - The Lanterns (preview)\n");
}

// The track's details, looked up on the service, carry its timed lyrics; a preview is an excerpt
// of the song, so its position times none of them: all lines follow the title as soon as the
// preview plays, each once, and none waits for the stream's time.
TEST_F(PlayCommandTest, WithLyricsAPreviewPrintsTheTracksLinesAtOnceAsItPlays) {
    startService("lyrics");
    Run recognized = runCommand([&](VQCommandIO& io) { return VQRecognizeCommand::run({.file = sample_}, io); });
    ASSERT_EQ(recognized.code, VQRecognizeCommand::Found) << recognized.err;
    testsupport::ScriptedStreams streams;
    bool started = false, ended = false;
    auto drive = [&] {
        auto stream = streams.last();
        if (!stream || ended || !readiedAndAskedToPlay(*stream)) return;
        // Plays once the track's details (and lyrics) came, however slowly, and reaches its end
        // as soon as the player says it plays.
        auto coordinator = VQDPlayerCoordinator::sharedInstance();
        auto playing = coordinator->nowPlayingItem();
        auto track = playing ? VQDPlayerItemTrack(playing->item()) : nullptr;
        if (!started && (!track || !track->lyricsAligned())) return;
        if (!started) {
            started = true;
            stream->startPlaying();
            return;
        }
        if (coordinator->playerState() != VQDAudioPlayerStatePlaying) return;
        ended = true;
        stream->time = 2;
        stream->end();
    };
    Run run = runDriven({.outputFile = wav_, .lyrics = true}, drive);
    EXPECT_EQ(run.code, VQPlayCommand::Played) << run.err;
    EXPECT_EQ(run.out, "Golden Hour - The Lanterns (preview)\n"
                       "Golden hour on the harbour wall\n"
                       "Lanterns lit for one and all\n"
                       "Hold the light until it's gone\n"
                       "Evening hums the same old song\n");
}

// Into a file too, the preview plays at a device's pace: its details, lyrics included, come while
// it plays, and the lyrics follow its title.
TEST_F(PlayCommandTest, IntoAFileWithLyricsTheRealPreviewPrintsItsLines) {
    startService("lyrics");
    Run run = recognizeThenPlay({.lyrics = true});
    EXPECT_EQ(run.code, VQPlayCommand::Played) << run.err;
    EXPECT_EQ(run.out, "Golden Hour - The Lanterns (preview)\n"
                       "Golden hour on the harbour wall\n"
                       "Lanterns lit for one and all\n"
                       "Hold the light until it's gone\n"
                       "Evening hums the same old song\n");
}

TEST_F(PlayCommandTest, AMissingPreviewGivesWayToTheNextTrackAndBadChoicesAreErrors) {
    startService("several-tracks");
    Run run = recognizeThenPlay({});
    EXPECT_EQ(run.code, VQPlayCommand::Played) << run.err;
    EXPECT_NE(run.out.find("Paper Moon Waltz (Live) - Ada Merrow (preview)\n"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("varnello: The stream's server answered 404\n"), std::string::npos) << run.err;
    // The file holds both previews that played, one after the other.
    SF_INFO info{};
    SNDFILE* file = sf_open(wav_.c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr) << run.err;
    sf_close(file);
    EXPECT_NEAR(static_cast<double>(info.frames) / info.samplerate, 4.0, 0.2);

    Run outside = runCommand([](VQCommandIO& io) { return VQPlayCommand::run({.index = 3}, io); });
    EXPECT_EQ(outside.code, VQPlayCommand::Failure);
    Run unknown = runCommand([](VQCommandIO& io) { return VQPlayCommand::run({.search = "no-such-search"}, io); });
    EXPECT_EQ(unknown.code, VQPlayCommand::Failure);
    EXPECT_NE(unknown.err.find("no search no-such-search"), std::string::npos);
}

// A stream that fails as it loads tells the failure before the queue tells its first move: with
// the only entry failed nothing more can come, and the run says why and ends then, not after the
// start limit.
TEST_F(PlayCommandTest, TheOnlyEntrysStreamFailingAsItLoadsEndsTheRunAtOnce) {
    startService("one-track");
    Run recognized = runCommand([&](VQCommandIO& io) { return VQRecognizeCommand::run({.file = sample_}, io); });
    ASSERT_EQ(recognized.code, VQRecognizeCommand::Found) << recognized.err;
    std::vector<std::shared_ptr<testsupport::ScriptedStreamPlayer>> made;
    // As the real engine reports a refused load: on the main queue, right after it is made.
    platform::StreamPlayer::setMakerForTesting([&made](const std::string& url) {
        auto stream = std::make_shared<testsupport::ScriptedStreamPlayer>(url);
        platform::DispatchQueue::main()->async([stream] { stream->fail(); });
        made.push_back(stream);
        return stream;
    });
    double waited = 0;
    Run run = runCommand([&](VQCommandIO& io) {
        io.wait = [&](const std::function<bool()>& done, double timeout) {
            double moved = 0;
            while (moved < timeout && !done()) moved += testsupport::testClockTurn(env_, done);
            waited += moved;
            return done();
        };
        return VQPlayCommand::run({.outputFile = wav_}, io);
    });
    platform::StreamPlayer::setMakerForTesting(nullptr);
    EXPECT_EQ(made.size(), 1u);
    EXPECT_EQ(run.code, VQPlayCommand::NothingPlayed) << run.err;
    EXPECT_NE(run.err.find("varnello: failed\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("varnello: nothing could play\n"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("did not start playing"), std::string::npos) << run.err;
    EXPECT_LT(waited, VQPlayCommand::kStartLimit) << run.err;
}

TEST_F(PlayCommandTest, PlaysTheSearchsRecordingOnTheAudioUnit) {
    VQDPlayerServicesHookup::install();
    startService("no-result");
    Run recognized =
        runCommand([&](VQCommandIO& io) { return VQRecognizeCommand::run({.file = sample_, .saveUnmatched = true}, io); });
    EXPECT_EQ(recognized.code, VQRecognizeCommand::NoResult) << recognized.err;
    Run run = runCommand([&](VQCommandIO& io) { return VQPlayCommand::run({.query = true, .outputFile = wav_}, io); });
    EXPECT_EQ(run.code, VQPlayCommand::Played) << run.err;
    EXPECT_EQ(run.out.rfind("Recording of search ", 0), 0u) << run.out;
    EXPECT_NE(run.out.find(" (Query)\n"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("varnello: playing"), std::string::npos) << run.err;

    SF_INFO info{};
    SNDFILE* file = sf_open(wav_.c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr);
    sf_close(file);
    EXPECT_GT(info.frames, info.samplerate / 2);

    Run outside = runCommand([](VQCommandIO& io) { return VQPlayCommand::run({.index = 1, .query = true}, io); });
    EXPECT_EQ(outside.code, VQPlayCommand::Failure);
}

// Until the system music player is installed, the library's stand-in plays nothing.
TEST_F(PlayCommandTest, ALibraryPlaylistIsQueuedAndAnUnknownOneIsAnError) {
    const auto music = env_.dataRoot() / "Music";
    testsupport::writeSongWav(music / "one.wav", {"One", "The Lanterns", "Harbour", 1}, 0.5);
    std::ofstream(music / "Evening.m3u") << "one.wav\n";
    Run run = runCommand([&](VQCommandIO& io) { return VQPlayCommand::run({.playlist = "Evening", .outputFile = wav_}, io); });
    EXPECT_EQ(run.code, VQPlayCommand::NothingPlayed) << run.err;
    EXPECT_NE(run.err.find("varnello: nothing could play"), std::string::npos) << run.err;

    Run unknown = runCommand([&](VQCommandIO& io) { return VQPlayCommand::run({.playlist = "Morning"}, io); });
    EXPECT_EQ(unknown.code, VQPlayCommand::Failure);
    EXPECT_NE(unknown.err.find("no playlist Morning"), std::string::npos) << unknown.err;
}

namespace {

// The video site's stand-in: the local service's card and video, its sound played into the file.
TEST_F(PlayCommandTest, AVideoOfTheSitePlaysItsSoundAndAnUnknownOneNothing) {
    startService("one-track");
    VQDPlayerServicesHookup::install();
    Run run =
        runCommand([&](VQCommandIO& io) { return VQPlayCommand::run({.video = "hl-lanterns-01", .outputFile = wav_}, io); });
    EXPECT_EQ(run.code, VQPlayCommand::Played) << run.err;
    EXPECT_EQ(run.out, "Video hl-lanterns-01 (youTube)\n");
    SF_INFO info{};
    SNDFILE* file = sf_open(wav_.c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr);
    sf_close(file);
    EXPECT_NEAR(static_cast<double>(info.frames) / info.samplerate, service::PreviewHandler::kVideoSeconds, 0.1);
    // The queue goes back to the video, loaded and paused: that opens no second stream, so
    // nothing half-written is left beside the file.
    for (const auto& entry : std::filesystem::directory_iterator(wav_.parent_path()))
        EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path();

    Run unknown = runCommand([&](VQCommandIO& io) { return VQPlayCommand::run({.video = "not-a-video"}, io); });
    EXPECT_EQ(unknown.code, VQPlayCommand::NothingPlayed) << unknown.err;
}

} // namespace

TEST_F(PlayCommandTest, ASnapshotDrawsTheFullScreenPlayerOnceTheFirstTrackPlaysAndStops) {
    startService("one-track");
    VQPlayCommand::Options options;
    options.snapshot = env_.dataRoot() / "player.png";
    Run run = recognizeThenPlay(options);
    EXPECT_EQ(run.code, VQPlayCommand::Played) << run.err;
    ASSERT_TRUE(std::filesystem::exists(options.snapshot)) << run.err;
    auto drawn = platform::Image::imageWithContentsOfFile(options.snapshot);
    ASSERT_TRUE(drawn);
    EXPECT_GT(drawn->size().width, 0);
}
