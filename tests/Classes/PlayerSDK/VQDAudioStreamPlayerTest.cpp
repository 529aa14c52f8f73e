/*
 * Tests the preview player over scripted streams, so that each stream becomes ready, starts, ends
 * or fails at the moment a test chooses. The fixture's load() hands an item to the shared player
 * and normally makes the newest stream ready, which completes the load. The test then drives that
 * stream directly and compares the player's state, the completions and the events recorded by the
 * delegate. URL selection and the service's descriptions are checked without any stream.
 */
#include "PlayerSDK/VQDAudioStreamPlayer.h"
#include "PlayerSDK/VQDStreamPlayerService.h"
#include "support/PlayerFakes.h"
#include "support/StreamPlayerFakes.h"

#include <gtest/gtest.h>

namespace {

using testsupport::RecordingPlayerDelegate;
using testsupport::ScriptedStreams;

// A preview that is absent and one that is empty are separate inputs, but both end up as no URL.
std::shared_ptr<PeravoTrack> trackWithPreview(const std::string& id, std::optional<std::string> preview) {
    auto track = testsupport::makeTrack(id);
    track->setPreviewUrl(std::move(preview));
    return track;
}

class VQDAudioStreamPlayerTest : public ::testing::Test {
protected:
    void SetUp() override { player_->setDelegate(delegate_); }

    // Loads and makes the stream ready; answers the load's result.
    std::optional<bool> load(const VQDPlayerItem& item, bool ready = true) {
        // Stays empty while the load is still waiting, so callers can tell that apart from a
        // refusal, which is false.
        std::optional<bool> result;
        player_->loadItem(item, [&](bool loaded) { result = loaded; });
        // After a refusal the newest stream is still the one of an earlier item, and the check on
        // the result keeps it from being made ready a second time. The 2 is the duration that the
        // player reports later.
        if (ready && streams_.last() && !result) streams_.last()->becomeReady(2);
        return result;
    }

    platform::TestEnvironment env_;
    // Members are built in the order of declaration, so the scripted streams are in place before
    // the shared player is fetched.
    ScriptedStreams streams_;
    std::shared_ptr<VQDAudioStreamPlayer> player_ = VQDAudioStreamPlayer::sharedInstance();
    std::shared_ptr<RecordingPlayerDelegate> delegate_ = std::make_shared<RecordingPlayerDelegate>();
};

} // namespace

// The service hands out the same shared player that the fixture holds, and both give their type as
// 1.
TEST_F(VQDAudioStreamPlayerTest, ServiceAnswersForThePreviewBackEnd) {
    VQDStreamPlayerService service;
    EXPECT_EQ(service.playerType(), 1);
    EXPECT_EQ(service.playerTypeString(), "preview");
    EXPECT_EQ(service.displayName(), "Preview");
    EXPECT_EQ(service.player(), player_);
    EXPECT_EQ(service.menuItemConfig()->menuItemImage, "ic_btn_stream_service_drop_down_preview");
    EXPECT_EQ(service.menuItemConfig()->switcherButtonImage, "ic_btn_stream_service_preview");
    EXPECT_FALSE(service.menuItemConfig()->showMenuItemOnlyWhenPlayable);
    EXPECT_EQ(player_->type(), 1);
}

// The two questions differ. previewURLForItem() returns any complete URL, while canPlayItem() also
// demands a web address, so the file address has a URL but is not playable. A relative path is not
// even a URL here.
TEST_F(VQDAudioStreamPlayerTest, PreviewURLsOfTracksAndTexts) {
    struct Case {
        std::optional<VQDPlayerItem> item;
        std::optional<std::string> url;
        bool playable;
    };
    const Case cases[] = {
        {VQDPlayerItem(std::static_pointer_cast<PeravoItem>(trackWithPreview("1", "http://h/p.mp3"))), "http://h/p.mp3", true},
        {VQDPlayerItem(std::static_pointer_cast<PeravoItem>(trackWithPreview("1", std::nullopt))), std::nullopt, false},
        {VQDPlayerItem(std::static_pointer_cast<PeravoItem>(trackWithPreview("1", ""))), std::nullopt, false},
        {VQDPlayerItem(std::string("https://h/a.m4a")), "https://h/a.m4a", true},
        {VQDPlayerItem(std::string("not a url")), std::nullopt, false},
        {VQDPlayerItem(std::string("relative/path")), std::nullopt, false},
        // A URL, but no web stream: never handed to the engine.
        {VQDPlayerItem(std::string("file:///etc/passwd")), "file:///etc/passwd", false},
        {std::nullopt, std::nullopt, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VQDAudioStreamPlayer::previewURLForItem(c.item), c.url);
        // canPlayItem() takes an item and not an optional, so the empty case is checked for its
        // URL alone.
        if (c.item) {
            EXPECT_EQ(player_->canPlayItem(*c.item), c.playable) << c.url.value_or("none");
        }
    }
}

// A refused load must not disturb what is playing. A track without a preview, a text that is no
// URL and an ftp address each answer false, and the stream, the item and the playing state stay as
// they were.
TEST_F(VQDAudioStreamPlayerTest, AnItemWithoutAPlayableURLKeepsTheLoadedStream) {
    auto track = trackWithPreview("1", "http://h/1.mp3");
    ASSERT_EQ(load(std::static_pointer_cast<PeravoItem>(track)), true);
    auto stream = streams_.last();
    bool playing = false;
    player_->play([&] { playing = true; });
    stream->startPlaying();
    ASSERT_TRUE(playing);

    for (const VQDPlayerItem& item : {VQDPlayerItem(std::static_pointer_cast<PeravoItem>(trackWithPreview("2", std::nullopt))),
                                      VQDPlayerItem(std::string("no url")), VQDPlayerItem(std::string("ftp://h/x.mp3"))})
        EXPECT_EQ(load(item), false);
    EXPECT_EQ(player_->player(), streams_.made[0]);
    // Still a single stream, so the refusal comes before a new one is made.
    EXPECT_EQ(streams_.made.size(), 1u);
    EXPECT_TRUE(VQDPlayerItemIsSame(*player_->item(), std::static_pointer_cast<PeravoItem>(track)));
    EXPECT_EQ(player_->state(), VQDAudioPlayerStatePlaying);
}

// Follows the state through one stream: idle without a stream, paused once it is ready, loading
// from play() until sound starts, then playing.
TEST_F(VQDAudioStreamPlayerTest, StatesFollowTheStreamAndItsEnd) {
    EXPECT_EQ(player_->state(), VQDAudioPlayerStateIdle);
    ASSERT_EQ(load(std::string("http://h/a.mp3")), true);
    auto stream = streams_.last();
    EXPECT_EQ(player_->state(), VQDAudioPlayerStatePaused); // loaded, never played
    player_->play(nullptr);
    EXPECT_EQ(player_->state(), VQDAudioPlayerStateLoading);
    stream->startPlaying();
    EXPECT_EQ(player_->state(), VQDAudioPlayerStatePlaying);
    EXPECT_EQ(player_->playbackDuration(), 2);

    // At its end, even paused, the stream reads stopped.
    stream->time = 2;
    // The position of 2 has reached the duration of 2 set by load(), and this outweighs the pause:
    // the state is stopped, not paused.
    player_->pause(nullptr);
    EXPECT_EQ(player_->state(), VQDAudioPlayerStateStopped);
    EXPECT_EQ(player_->currentPlaybackTime(), 2);
}

// play() completes only when the stream reports that it is playing, and keeps one completion at a
// time. The scripted stream pauses within the call, so pause() has completed by the time it
// returns.
TEST_F(VQDAudioStreamPlayerTest, PlayAndPauseCompleteOnceTheStreamGetsThere) {
    bool early = false;
    player_->play([&] { early = true; });
    EXPECT_TRUE(early); // no stream: at once

    ASSERT_EQ(load(std::string("http://h/a.mp3")), true);
    int first = 0, second = 0;
    player_->play([&] { ++first; });
    player_->play([&] { ++second; });
    EXPECT_EQ(first + second, 0);
    streams_.last()->startPlaying();
    EXPECT_EQ(first, 0); // replaced: never called
    EXPECT_EQ(second, 1);

    int paused = 0;
    player_->pause([&] { ++paused; });
    EXPECT_EQ(paused, 1);
    // Paused already (as a stream is at its end), a pause completes at once all the same.
    player_->pause([&] { ++paused; });
    EXPECT_EQ(paused, 2);
}

// Seeks are rounded, not cut off: 12.7 goes to 13 and 12.2 to 12. Stopping then lets go of the
// stream, so the state is idle and both duration and position read 0.
TEST_F(VQDAudioStreamPlayerTest, SeeksToTheNearestWholeSecondAndStopDropsTheStream) {
    ASSERT_EQ(load(std::string("http://h/a.mp3")), true);
    auto stream = streams_.last();
    player_->setCurrentPlaybackTime(12.7);
    player_->setCurrentPlaybackTime(12.2);
    EXPECT_EQ(stream->seeks, (std::vector<double>{13, 12}));

    bool stopped = false;
    player_->stop([&] { stopped = true; });
    EXPECT_TRUE(stopped);
    EXPECT_EQ(player_->state(), VQDAudioPlayerStateIdle);
    EXPECT_EQ(player_->playbackDuration(), 0);
    EXPECT_EQ(player_->currentPlaybackTime(), 0);
    EXPECT_TRUE(player_->item().has_value()); // the item stays
    // A stop on request is not a finish, so the delegate hears nothing.
    EXPECT_TRUE(delegate_->events.empty());
    player_->setCurrentPlaybackTime(5); // ignored without a stream
    EXPECT_EQ(stream->seeks.size(), 2u);
}

// Loading b replaces the stream of a, and from then on only b's stream may reach the delegate.
TEST_F(VQDAudioStreamPlayerTest, OnlyTheLoadedStreamsEndIsReported) {
    ASSERT_EQ(load(std::string("http://h/a.mp3")), true);
    auto first = streams_.last();
    ASSERT_EQ(load(std::string("http://h/b.mp3")), true);
    auto second = streams_.last();

    first->end(); // a replaced stream's end
    EXPECT_TRUE(delegate_->events.empty());

    second->end();
    // The order counts: the state change is announced before the finish. The flag in the finish
    // says whether it failed, so a normal end gives false and an end with an error gives true.
    EXPECT_EQ(delegate_->events, (std::vector<std::string>{"state", "finish(false)"}));
    ASSERT_EQ(delegate_->finishes.size(), 1u);
    EXPECT_EQ(delegate_->finishes[0].type, 1);
    EXPECT_TRUE(VQDPlayerItemIsSame(*delegate_->finishes[0].item, std::string("http://h/b.mp3")));

    delegate_->events.clear();
    second->endWithError();
    EXPECT_EQ(delegate_->events, (std::vector<std::string>{"state", "finish(true)"}));
}

// Failures take two paths. An unreachable stream answers its load with true and then finishes as
// failed; sound that cannot be decoded answers false and sends no event at all.
TEST_F(VQDAudioStreamPlayerTest, AnUnreachableStreamLoadsThenEndsFailedAndUndecodableSoundFailsItsLoad) {
    std::vector<bool> results;
    player_->loadItem(std::string("http://h/a.mp3"), [&](bool loaded) { results.push_back(loaded); });
    EXPECT_TRUE(results.empty()); // waits for the stream
    player_->loadItem(std::string("http://h/missing.mp3"), [&](bool loaded) { results.push_back(loaded); });
    // The new load answers the one still waiting with false, within the call, before its own
    // stream has done anything.
    EXPECT_EQ(results, (std::vector<bool>{false})); // replaced
    streams_.last()->fail();
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
    EXPECT_TRUE(delegate_->events.empty()); // the loader acts on the load first
    // The failed finish is queued, so it arrives only now, after the load's completion has run.
    env_.drain();
    EXPECT_EQ(delegate_->events, (std::vector<std::string>{"state", "finish(true)"}));

    delegate_->events.clear();
    player_->loadItem(std::string("http://h/noise.bin"), [&](bool loaded) { results.push_back(loaded); });
    streams_.last()->fail(platform::StreamPlayer::kErrorUndecodable);
    env_.drain();
    EXPECT_EQ(results.back(), false);
    EXPECT_TRUE(delegate_->events.empty());
}
