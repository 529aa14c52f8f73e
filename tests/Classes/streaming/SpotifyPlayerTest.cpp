/*
 * Follows the shared Spotify player from picking a URI to the end of a track. Loading signs in,
 * the first play asks the service for the track and hands its sound URL to the stream engine, and
 * what the engine reports comes back through completions and the delegate. In most of these tests
 * the engine is scripted, so a test itself decides when a stream is ready, plays, ends or fails,
 * and then drains the queue to let the player react. Others check pure helpers with no account,
 * and the last runs the real GStreamer engine.
 */
#include "tests/Classes/account/StreamingLinkFixture.h"

#include "Classes/streaming/StreamingInstaller.h"
#include "PlayerSDK/VQDGenericPlaylist.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "PlayerSDK/VQDPlayerEventLog.h"
#include "PlayerSDK/VQDPlaylistItem.h"
#include "PlayerSDK/VQDSpotifyPlayer.h"
#include "PlayerSDK/VQDSpotifyTrack.h"
#include "library/StreamingClient/StreamingController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/StreamPlayer.h"
#include "support/PlayerFakes.h"
#include "support/StreamPlayerFakes.h"

namespace {

// Only the playable URI is set; the now-playing test fills in the rest field by field.
std::shared_ptr<StreamingTrack> streamingTrack(std::optional<std::string> uri) {
    auto track = std::make_shared<StreamingTrack>();
    track->playableURI = std::move(uri);
    return track;
}

TEST(VQDSpotifyPlayerURIs, StreamingTracksURITextsAndCatalogueTracks) {
    platform::TestEnvironment env;
    // An item is accepted either as a streaming track or as plain text, and in both forms the URI
    // must be one of the service's own. A web address in a track and a text without the spotify
    // prefix give none.
    const struct {
        std::optional<VQDPlayerItem> item;
        std::optional<std::string> uri;
    } cases[] = {
        {VQDSpotifyTrack::item(streamingTrack("spotify:track:a1")), "spotify:track:a1"},
        {VQDSpotifyTrack::item(streamingTrack(std::nullopt)), std::nullopt},
        {VQDSpotifyTrack::item(streamingTrack("https://elsewhere/a1")), std::nullopt},
        {VQDPlayerItem(std::string("spotify:track:b2")), "spotify:track:b2"},
        {VQDPlayerItem(std::string("track:b2")), std::nullopt},
        {VQDPlayerItem(std::string()), std::nullopt},
        {VQDPlayerItem(std::static_pointer_cast<PeravoItem>(testsupport::makeTrack("T1"))), std::nullopt}, // no partner id
        {std::nullopt, std::nullopt},
    };
    // A missing URI is an empty optional, never an empty string, so the two cannot be mixed up
    // here.
    for (const auto& c : cases) EXPECT_EQ(VQDSpotifyPlayer::spotifyURIForItem(c.item), c.uri);
}

TEST(VQDSpotifyPlayerClientID, TheSettingElseTheDefaultAndTheClientRefusesAMalformedOne) {
    platform::TestEnvironment env;
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    EXPECT_EQ(VQDSpotifyPlayer::clientID(), VQDSpotifyPlayer::kDefaultClientID);
    // An empty setting counts as no setting, so clearing the value brings back the default.
    defaults.setObject(platform::Value(""), VQDSpotifyPlayer::kClientIDDefaultsKey);
    EXPECT_EQ(VQDSpotifyPlayer::clientID(), VQDSpotifyPlayer::kDefaultClientID);
    defaults.setObject(platform::Value("0123456789abcdef0123456789abcdef"), VQDSpotifyPlayer::kClientIDDefaultsKey);
    EXPECT_EQ(VQDSpotifyPlayer::clientID(), "0123456789abcdef0123456789abcdef");
    auto client = StreamingController::sharedInstance();
    EXPECT_TRUE(client->start({VQDSpotifyPlayer::clientID(), "http://127.0.0.1:9"}));
    // The same digits as the accepted ID but in upper case: the client refuses the form and does
    // not convert it.
    EXPECT_FALSE(client->start({"0123456789ABCDEF0123456789ABCDEF", "http://127.0.0.1:9"}));
    // A good client ID does not help when the base URL is a file.
    EXPECT_FALSE(client->start({VQDSpotifyPlayer::kDefaultClientID, "file:///etc"}));
}

TEST(VQDSpotifyPlayerImages, TheFirstImageWiderThanThePointsAtTheScreensScaleElseTheLast) {
    // Names each image after its width, so the expected URL shows which one was picked.
    auto widths = [](std::vector<std::int64_t> list) {
        std::vector<StreamingImage> images;
        for (auto width : list) images.push_back({width, "w" + std::to_string(width)});
        return images;
    };
    // With 60 points on a screen of scale two, an image must be wider than 120. From 64, 300 and
    // 640 the first that fits is 300, not the widest.
    EXPECT_EQ(VQDSpotifyPlayer::spotifyImageForSize(widths({64, 300, 640}), 60)->url, "w300");
    // An image of exactly 120 is passed over for 300: the comparison is strict.
    EXPECT_EQ(VQDSpotifyPlayer::spotifyImageForSize(widths({60, 120, 300}), 60)->url, "w300");
    // Neither 64 nor 100 is wide enough, so the last one is taken instead of none.
    EXPECT_EQ(VQDSpotifyPlayer::spotifyImageForSize(widths({64, 100}), 60)->url, "w100");
    EXPECT_FALSE(VQDSpotifyPlayer::spotifyImageForSize({}, 60));
}

TEST(VQDSpotifyTrackNowPlaying, TextsNumbersAndTheArtistsJoined) {
    platform::TestEnvironment env;
    auto track = streamingTrack("spotify:track:n1");
    track->name = "Tide";
    track->trackNumber = 4;
    track->discNumber = 2;
    track->isExplicit = true;
    track->duration = 201.5;
    VQDSpotifyTrack without(track);
    auto info = without.nowPlayingInfo(nullptr).value();
    // Without artists the key is left out altogether, while a missing album title below is present
    // as an empty text.
    EXPECT_FALSE(info.contains(VQDNowPlayingPropertyArtist));
    EXPECT_EQ(std::get<std::string>(info[VQDNowPlayingPropertyTitle]), "Tide");
    EXPECT_EQ(std::get<std::string>(info[VQDNowPlayingPropertyAlbumTitle]), "");
    EXPECT_EQ(std::get<std::int64_t>(info[platform::kMediaItemPropertyAlbumTrackNumber]), 4);
    EXPECT_EQ(std::get<std::int64_t>(info[platform::kMediaItemPropertyDiscNumber]), 2);
    // The flag is stored as a 64-bit integer. std::get throws when the variant holds another type,
    // so these lines check the stored types too.
    EXPECT_EQ(std::get<std::int64_t>(info[platform::kMediaItemPropertyIsExplicit]), 1);
    EXPECT_EQ(std::get<double>(info[platform::kMediaItemPropertyPlaybackDuration]), 201.5);
    // Set on the same track, then read through a new wrapper; the names are joined in order with a
    // comma and a space.
    track->artists = std::vector<StreamingArtist>{{"The Lanterns"}, {"Harbour"}};
    EXPECT_EQ(std::get<std::string>(VQDSpotifyTrack(track).nowPlayingInfo(nullptr).value()[VQDNowPlayingPropertyArtist]),
              "The Lanterns, Harbour");
    EXPECT_EQ(VQDSpotifyTrack(track).loggingID(), "spotify:track:n1");
    // A track without a URI still has a logging ID, which is empty text.
    EXPECT_EQ(VQDSpotifyTrack(streamingTrack(std::nullopt)).loggingID(), "");
}

// The player against the local service, as the launch wires it, with a stream engine the test
// drives by hand.
class SpotifyPlayerTest : public StreamingLinkTest {
protected:
    // The player is a shared instance, so each test gives it a fresh delegate once the install has
    // wired it up.
    void SetUp() override {
        StreamingLinkTest::SetUp();
        streams_.emplace(); // after the relaunch, which restores the engine
        StreamingInstaller::install();
        player_ = VQDSpotifyPlayer::sharedInstance();
        player_->setDelegate(delegate_);
    }
    // Loads and waits. Empty means no answer came, while false means the item was refused or the
    // sign-in failed.
    std::optional<bool> load(const VQDPlayerItem& item) {
        std::optional<bool> loaded;
        player_->loadItem(item, [&](bool ok) { loaded = ok; });
        (void)runUntil([&] { return loaded.has_value(); });
        return loaded;
    }
    // Plays and waits for the track's sound to be handed to the engine.
    void playUntilStreamed(int& played) {
        const auto before = streams_->made.size();
        player_->play([&] { ++played; });
        ASSERT_TRUE(runUntil([&] { return streams_->made.size() > before; }));
    }

    // An optional so that the scripted engine is built in SetUp and not together with the fixture,
    // where the relaunch would replace it.
    std::optional<testsupport::ScriptedStreams> streams_;
    std::shared_ptr<VQDSpotifyPlayer> player_;
    std::shared_ptr<testsupport::RecordingPlayerDelegate> delegate_ = std::make_shared<testsupport::RecordingPlayerDelegate>();
};

TEST_F(SpotifyPlayerTest, LoadsPlaysPausesResumesAndStopsWithTheStatesBetween) {
    ASSERT_TRUE(link());
    EXPECT_EQ(player_->state(), VQDAudioPlayerStateStopped);
    // Not waited for, so that the loading state can be seen; the next load starts while this one
    // may still be under way.
    player_->loadItem(std::string("spotify:track:one"), [](bool) {});
    EXPECT_EQ(player_->state(), VQDAudioPlayerStateLoading);
    EXPECT_EQ(load(std::string("spotify:track:one")), true);
    EXPECT_EQ(player_->state(), VQDAudioPlayerStatePaused);
    // Loading alone does not fetch the track, so its length is not known yet.
    EXPECT_EQ(player_->playbackDuration(), 0);

    // The first play asks for the track: its sound is a grant of the service, with no token in it.
    int played = 0;
    playUntilStreamed(played);
    auto stream = streams_->last();
    const std::string audio = "http://127.0.0.1:" + std::to_string(port_) + "/streaming/audio/";
    // A search from the end limited to position 0 is a test for the prefix; the sound must come
    // from the service's audio path.
    EXPECT_EQ(stream->currentItem()->url().rfind(audio, 0), 0u) << stream->currentItem()->url();
    std::optional<std::string> token;
    account()->validSession([&](auto session) { token = session->accessToken.reveal(); });
    ASSERT_TRUE(token && !token->empty());
    EXPECT_EQ(stream->currentItem()->url().find(*token), std::string::npos);
    // Handing the sound to the engine is not yet playing: the completion waits for the engine's
    // report.
    EXPECT_EQ(played, 0);
    stream->becomeReady(2);
    stream->startPlaying();
    // The engine's reports are delivered through the queue, so nothing changes in the player until
    // it is drained.
    env_.drain();
    EXPECT_EQ(played, 1);
    EXPECT_EQ(player_->state(), VQDAudioPlayerStatePlaying);
    EXPECT_EQ(player_->playbackDuration(), 180);
    stream->time = 1.25;
    EXPECT_EQ(player_->currentPlaybackTime(), 1.25);

    // Playing while playing completes at once; a pause completes on the not-playing status.
    player_->play([&] { ++played; });
    // Checked without draining, which is what shows that the completion ran inside the call.
    EXPECT_EQ(played, 2);
    int paused = 0;
    player_->pause([&] { ++paused; });
    env_.drain();
    EXPECT_EQ(paused, 1);
    EXPECT_EQ(player_->state(), VQDAudioPlayerStatePaused);

    // A resume asks the same stream to play, not the track again.
    player_->play([&] { ++played; });
    EXPECT_EQ(stream->calls.back(), "play");
    stream->startPlaying();
    env_.drain();
    EXPECT_EQ(played, 3);
    // Still one stream after the resume, so the track was not requested a second time.
    EXPECT_EQ(streams_->made.size(), 1u);

    // A stop pauses: a waiting pause completes before the stop.
    std::vector<std::string> order;
    // Both calls are made before anything is drained, so the pause is still waiting when the stop
    // arrives; the order list shows which completes first.
    player_->pause([&] { order.push_back("pause"); });
    player_->stop([&] { order.push_back("stop"); });
    env_.drain();
    EXPECT_EQ(order, (std::vector<std::string>{"pause", "stop"}));
    EXPECT_EQ(player_->state(), VQDAudioPlayerStateStopped);
    // A stop asked for by the caller is not the end of a track, so the delegate hears of no
    // finish.
    EXPECT_TRUE(delegate_->finishes.empty());
    for (auto type : delegate_->stateTypes) EXPECT_EQ(type, VQDPlayerServiceTypeSpotify);
}

TEST_F(SpotifyPlayerTest, AnEndedTrackFinishesAndAnEngineErrorFinishesFailed) {
    ASSERT_TRUE(link());
    ASSERT_EQ(load(std::string("spotify:track:one")), true);
    int played = 0;
    playUntilStreamed(played);
    // Started and ended before a single drain: the player must handle both reports in order and
    // announce one finish.
    streams_->last()->startPlaying();
    streams_->last()->end();
    env_.drain();
    // An ASSERT, because the next lines index into the list.
    ASSERT_EQ(delegate_->finishes.size(), 1u);
    EXPECT_FALSE(delegate_->finishes[0].failed);
    EXPECT_EQ(delegate_->finishes[0].type, VQDPlayerServiceTypeSpotify);

    ASSERT_EQ(load(std::string("spotify:track:two")), true);
    // Waits for a second stream, so last() below is the one made for the new track.
    playUntilStreamed(played);
    // Fails before it ever started playing; this too must reach the delegate as a failed finish.
    streams_->last()->fail();
    env_.drain();
    ASSERT_EQ(delegate_->finishes.size(), 2u);
    EXPECT_TRUE(delegate_->finishes[1].failed);
    EXPECT_EQ(player_->state(), VQDAudioPlayerStateStopped);
}

TEST_F(SpotifyPlayerTest, WhatCannotBePlayedFailsWithoutWaiting) {
    // Not a URI of the service: false at once, and play completes at once.
    EXPECT_EQ(load(std::string("track:one")), false);
    int played = 0;
    player_->play([&] { ++played; });
    EXPECT_EQ(played, 1);
    // No linked account: the failed sign-in ends the load as not loaded.
    EXPECT_EQ(load(std::string("spotify:track:one")), false);
    EXPECT_EQ(player_->state(), VQDAudioPlayerStateStopped);
    // A failed load is reported through its own callback only; the delegate gets a finish only for
    // something that was played.
    EXPECT_TRUE(delegate_->finishes.empty());
    // A free account may sign in but not stream: the track ends without playing.
    ASSERT_TRUE(link());
    // Changed after linking, so the sign-in and the load succeed and the refusal comes with the
    // play.
    service_->streaming().setPremium(false);
    ASSERT_EQ(load(std::string("spotify:track:one")), true);
    // A null completion is allowed, and the result is then seen through the delegate.
    player_->play(nullptr);
    ASSERT_TRUE(runUntil([&] { return !delegate_->finishes.empty(); }));
    EXPECT_TRUE(delegate_->finishes[0].failed);
    // The engine was never given a sound, so the failure came from the service and not from
    // playback.
    EXPECT_TRUE(streams_->made.empty());
}

TEST_F(SpotifyPlayerTest, TheCoordinatorPlaysAQueueOfTheServicesTracks) {
    ASSERT_TRUE(link());
    // The coordinator test needs the network to count as reachable, which the other player tests
    // do not set.
    testsupport::setNetworkReachable(env_, true);
    platform::UserDefaults::standardUserDefaults().registerDefaults(
        {{"listen_full_song_selection_shown_once", platform::Value(true)}});
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    ASSERT_TRUE(coordinator->playerServiceOfType(VQDPlayerServiceTypeSpotify)->serviceEnabled());
    std::vector<VQDPlayerEventLog::TrackEvent> plays;
    // Collects each logged play, so the final count shows that one play is logged once.
    VQDPlayerEventLog::setSink({.trackPlayed = [&](const auto& event) { plays.push_back(event); }});
    auto track = streamingTrack("spotify:track:q1");
    track->name = "Quay";
    auto item = VQDPlaylistItem::initWithItemType(VQDPlayerServiceTypeSpotify, VQDSpotifyTrack::item(track));
    bool loaded = false;
    coordinator->loadPlaylist(VQDGenericPlaylist::initWithPlaylistItems({item}, "Mix"), false, false, [&] { loaded = true; });
    ASSERT_TRUE(runUntil([&] { return loaded; }));
    std::optional<bool> played;
    coordinator->playItemAtIndex(0, [&](bool ok) { played = ok; });
    // There is no last stream until the coordinator has passed the item to the player and the
    // sound has been granted. Only then can the test start it, and only after that can played be
    // answered.
    ASSERT_TRUE(runUntil([&] { return streams_->last() != nullptr; }));
    streams_->last()->startPlaying();
    ASSERT_TRUE(runUntil([&] { return played.has_value(); }));
    EXPECT_EQ(played, true);
    // Both sides are compared as the base type: the coordinator must use the shared player, not
    // one of its own.
    EXPECT_EQ(coordinator->activePlayer(), std::static_pointer_cast<VQDAudioPlayer>(VQDSpotifyPlayer::sharedInstance()));
    EXPECT_EQ(coordinator->playerState(), VQDAudioPlayerStatePlaying);
    // The play is logged with the service and the track's URI.
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].streamingService, "spotify");
    EXPECT_EQ(plays[0].streamingServiceId, "spotify:track:q1");
    EXPECT_EQ(plays[0].title, "Quay");
}

// The whole way on GStreamer: the service grants the track's sound, the engine plays it at full
// speed, and the coordinator hears the track end played, not failed.
class SpotifyPlayerGStreamerTest : public StreamingLinkTest {};

// No scripted streams are set up here, so the install keeps the real engine and no step of the
// playback is driven by the test.
TEST_F(SpotifyPlayerGStreamerTest, AServiceTrackPlaysThroughGStreamerToItsEnd) {
    ASSERT_TRUE(link());
    StreamingInstaller::install();
    // Sends the sound to a null output, so the test needs no audio device. It has to be set before
    // the first play creates the stream.
    platform::StreamOutput::setCurrent({platform::StreamOutput::Kind::Null, {}});
    auto player = VQDSpotifyPlayer::sharedInstance();
    auto delegate = std::make_shared<testsupport::RecordingPlayerDelegate>();
    player->setDelegate(delegate);
    std::optional<bool> loaded;
    player->loadItem(std::string("spotify:track:gst"), [&](bool ok) { loaded = ok; });
    ASSERT_TRUE(runUntil([&] { return loaded.has_value(); }));
    ASSERT_EQ(loaded, true);
    bool played = false;
    player->play([&] { played = true; });
    // The first use of the media framework may build its plugin registry: slow on a loaded machine.
    ASSERT_TRUE(testsupport::runUntilAdvancing(
        env_, [&] { return !delegate->finishes.empty(); }, 0.1, 60));
    // The wait is for the finish, so this also shows that the play completion ran before the end
    // was reached.
    EXPECT_TRUE(played);
    EXPECT_FALSE(delegate->finishes[0].failed);
    EXPECT_EQ(delegate->finishes[0].type, VQDPlayerServiceTypeSpotify);
}

} // namespace
