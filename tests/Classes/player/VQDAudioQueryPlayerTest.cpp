/*
 * Drives the player that replays a recorded search, then the services the coordinator hands out
 * for it and its neighbours. The fixture stores a generated tone in a query, routes the shared
 * audio unit to a sink and attaches a counting delegate. The tests then load, play and pause,
 * moving time forward by hand and comparing state, callbacks and written frames. The last two
 * tests run both installers and look at which service answers for a type and whether it can time
 * lyrics.
 */
#include "Classes/player/VQDAudioQueryPlayer.h"
#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDMediaContainer.h"
#include "Classes/app/VQDPlayerCoordinatorHookup.h"
#include "Classes/app/VQSession.h"
#include "Classes/player/VQDPlayerServicesHookup.h"
#include "Classes/player/VQDQueryPlayerService.h"
#include "Classes/recognition/VQDAudioIO.h"
#include "Classes/recognition/VQDAudioManager.h"
#include "PlayerSDK/VQDMusicAssetPlayerService.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "PlayerSDK/VQDPlayerLyricsAligner.h"
#include "PlayerSDK/VQDPlayerService.h"
#include "PlayerSDK/VQDPlayerStubService.h"
#include "PlayerSDK/VQDStreamPlayerService.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/media/AudioPlaybackSink.h"
#include "support/AudioFixtures.h"
#include "support/LyricsFixtures.h"

#include <gtest/gtest.h>

namespace {

struct QueryPlayerDelegateLog : VQDAudioPlayerDelegate {
    int stateChanges = 0;
    int finishes = 0;
    void audioPlayerDidFinishPlaying(const std::optional<VQDPlayerItem>&, std::int64_t, bool) override { ++finishes; }
    void audioPlayerStateChanged(std::int64_t type) override {
        // Checked on each report, so a state change announced under another service type fails
        // whichever test is running.
        EXPECT_EQ(type, VQDPlayerServiceTypeQuery);
        ++stateChanges;
    }
};

// A stored search of six seconds whose first two were heard before the user asked, played on
// the audio manager's unit into a counting sink.
class VQDAudioQueryPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto wav = env_.dataRoot() / "recording.wav";
        // Six seconds of tone with a two-second prebuffer leave four seconds to play, the figure
        // the timing and frame checks below rely on.
        testsupport::writeToneWav(wav, 440, 16000, 6.0);
        query_ = PeravoQuery::initWithDate(platform::Date(1000));
        query_->writeAudioData(platform::FileManager::contentsOfFile(wav).value());
        query_->setPrebufferDuration(2.0f);
        io_ = VQSession::sharedInstance()->audioManager()->audioIO();
        // Set before anything plays, so the frames the unit renders are counted by this sink.
        io_->setPlaybackSink(sink_);
        player_ = VQDAudioQueryPlayer::sharedInstance();
        player_->setDelegate(delegate_);
    }

    bool load(const VQDPlayerItem& item) {
        // Starts empty to tell "never called" from "called with false". The callback writes to
        // this local by reference, so it has to run before loadItem returns; the expectation below
        // checks that it did.
        std::optional<bool> loaded;
        player_->loadItem(item, [&](bool ok) { loaded = ok; });
        EXPECT_TRUE(loaded.has_value());
        return loaded.value_or(false);
    }

    // Declared first because the sink's initializer takes its output path from it, and members are
    // initialized in declaration order.
    platform::TestEnvironment env_;
    std::shared_ptr<PeravoQuery> query_;
    std::shared_ptr<VQDAudioIO> io_;
    std::shared_ptr<platform::AudioPlaybackSink> sink_ = platform::AudioPlaybackSink::fileSink(env_.dataRoot() / "out.wav");
    std::shared_ptr<VQDAudioQueryPlayer> player_;
    std::shared_ptr<QueryPlayerDelegateLog> delegate_ = std::make_shared<QueryPlayerDelegateLog>();
};

} // namespace

TEST_F(VQDAudioQueryPlayerTest, LoadsOnlyASearchWithItsRecording) {
    EXPECT_EQ(player_->state(), VQDAudioPlayerStateIdle);
    EXPECT_TRUE(load(query_));
    EXPECT_EQ(player_->state(), VQDAudioPlayerStateStopped);
    // The reported duration is 30 although the recording lasts six seconds, so it is not the
    // length of the audio left to play.
    EXPECT_EQ(player_->playbackDuration(), 30);
    EXPECT_TRUE(player_->canPlayItem(query_));

    // Anything else clears the loaded search.
    EXPECT_FALSE(load(std::make_shared<PeravoTrack>()));
    // A refused load does not keep the earlier search: the item is gone and the state falls back
    // from stopped to idle.
    EXPECT_FALSE(player_->item().has_value());
    EXPECT_EQ(player_->state(), VQDAudioPlayerStateIdle);
    // This query never receives audio data, so it has the right type but nothing to play.
    auto silent = PeravoQuery::initWithDate(platform::Date(2000));
    EXPECT_FALSE(load(silent));
    EXPECT_FALSE(player_->canPlayItem(silent));

    // A recording no decoder accepts would play nothing: it does not load.
    auto garbled = PeravoQuery::initWithDate(platform::Date(3000));
    garbled->writeAudioData(platform::Data(4000, 0x5a));
    EXPECT_FALSE(load(garbled));
    EXPECT_FALSE(player_->canPlayItem(garbled));
    EXPECT_EQ(player_->state(), VQDAudioPlayerStateIdle);
}

TEST_F(VQDAudioQueryPlayerTest, PlaysTheRecordingAfterItsPrebufferThenReadsStopped) {
    ASSERT_TRUE(load(query_));
    int completions = 0;
    player_->play([&] { ++completions; });
    // The completion has already run before the queue is drained; it does not wait for the audio
    // to end.
    EXPECT_EQ(completions, 1);
    env_.drain();
    EXPECT_EQ(player_->state(), VQDAudioPlayerStatePlaying);
    // The start is reported only after this delay, which is why the count is read after advancing
    // the clock.
    env_.advance(VQDAudioQueryPlayer::kStartedReportDelay);
    EXPECT_EQ(delegate_->stateChanges, 1);

    // Playing again neither completes late nor starts a second chain.
    player_->play([&] { ++completions; });
    EXPECT_EQ(completions, 2);
    // Together with the delay already passed, this goes beyond the four seconds of audio, so the
    // end has been reached. It adds one state change to the start report, making two, and leaves
    // the finish count at zero.
    env_.advance(4.0);
    EXPECT_EQ(player_->state(), VQDAudioPlayerStateStopped);
    EXPECT_EQ(delegate_->stateChanges, 2);
    EXPECT_EQ(delegate_->finishes, 0);
    // Frames are counted at the hardware rate, not the file's 16000. At a rate of 44100, for
    // example, four seconds would be 176400 frames; a replayed prebuffer or a second chain would
    // give more.
    EXPECT_EQ(sink_->framesWritten(), 4 * static_cast<std::int64_t>(io_->hwSampleRate()));
}

TEST_F(VQDAudioQueryPlayerTest, PauseEndsPlaybackAndWhileStoppedOnlyCompletes) {
    ASSERT_TRUE(load(query_));
    int completions = 0;
    // Nothing is playing yet, so the callback runs but no state change is reported.
    player_->pause([&] { ++completions; });
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(delegate_->stateChanges, 0);

    // A null completion is accepted, and draining without advancing time leaves the delayed start
    // report still pending.
    player_->play(nullptr);
    env_.drain();
    player_->pause([&] { ++completions; });
    EXPECT_EQ(completions, 2);
    // This one report comes from the pause itself, which arrives before the start report is due.
    EXPECT_EQ(delegate_->stateChanges, 1);
    EXPECT_EQ(player_->state(), VQDAudioPlayerStateStopped);
    // Five seconds outlast the four that were left, so an end report from the cancelled playback
    // would have shown up as a third change.
    env_.advance(5.0);
    // The cancelled chain never reports its end; only the delayed start report follows.
    EXPECT_EQ(delegate_->stateChanges, 2);
}

TEST_F(VQDAudioQueryPlayerTest, TheCoordinatorHandsOutTheRecordedSearchService) {
    VQDPlayerServicesHookup::install();
    auto service = VQDPlayerCoordinator::sharedInstance()->playerServiceOfType(VQDPlayerServiceTypeQuery);
    ASSERT_TRUE(service);
    EXPECT_EQ(service->playerTypeString(), "Query");
    EXPECT_EQ(service->displayName(), "Query");
    // The service wraps the same shared player the fixture uses, so state set through either is
    // seen by both.
    EXPECT_EQ(service->player(), player_);
    EXPECT_TRUE(service->menuItemConfig()->showMenuItemOnlyWhenPlayable);
    EXPECT_EQ(service->menuItemConfig()->menuItemString, "");
    EXPECT_EQ(service->controlsViewForItemAtIndex(0), nullptr);
}

// The launch installs the preview and library back ends; the program adds this area's before it.
TEST(VQDPlayerServicesLaunchTest, EachInstalledTypeGetsItsBackEnd) {
    platform::TestEnvironment env;
    VQDPlayerServicesHookup::install();
    VQDPlayerCoordinatorHookup::install();
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    EXPECT_TRUE(std::dynamic_pointer_cast<VQDStreamPlayerService>(coordinator->playerServiceOfType(VQDPlayerServiceTypePreview)));
    // Compared by identity because this type is served by a shared instance, while the other two
    // are checked by class.
    EXPECT_EQ(coordinator->playerServiceOfType(VQDPlayerServiceTypeLibrary), VQDMusicAssetPlayerService::sharedInstance());
    EXPECT_TRUE(std::dynamic_pointer_cast<VQDQueryPlayerService>(coordinator->playerServiceOfType(VQDPlayerServiceTypeQuery)));
}

// A preview is an excerpt and a video has its own time: neither follows the song's lyrics. The
// recorded search and the streaming back ends time them by their player's position.
TEST(VQDPlayerServicesLaunchTest, OnlyBackEndsPlayingTheSongTimeItsLyrics) {
    platform::TestEnvironment env;
    VQDPlayerServicesHookup::install();
    VQDPlayerCoordinatorHookup::install();
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    // The track does carry aligned lyrics, so a null aligner below is due to the service type and
    // not to missing timing.
    auto container = VQDMediaContainer::initWithItem(testsupport::trackWithAlignedLyrics("1", {{"a", 1}}));
    const std::pair<std::int64_t, bool> timed[] = {{VQDPlayerServiceTypePreview, false},
                                                   {VQDPlayerServiceTypeYouTube, false},
                                                   {VQDPlayerServiceTypeQuery, true},
                                                   {VQDPlayerServiceTypeSpotify, true},
                                                   {VQDPlayerServiceTypeAppleMusic, true}};
    for (const auto& [type, hasAligner] : timed) {
        auto aligner = coordinator->playerServiceOfType(type)->lyricsAlignerForMediaContainer(container);
        EXPECT_EQ(aligner != nullptr, hasAligner) << type;
        if (aligner) {
            EXPECT_TRUE(std::dynamic_pointer_cast<VQDPlayerLyricsAligner>(aligner)) << type;
        }
        // Without a container there is no aligner, even for the types that would otherwise supply
        // one.
        EXPECT_FALSE(coordinator->playerServiceOfType(type)->lyricsAlignerForMediaContainer(nullptr)) << type;
    }
    // The stand-ins of back ends not installed answer as the real ones.
    for (const auto& [type, hasAligner] : timed)
        EXPECT_EQ(VQDPlayerStubService(type).lyricsAlignerForMediaContainer(container) != nullptr, hasAligner) << type;
}
