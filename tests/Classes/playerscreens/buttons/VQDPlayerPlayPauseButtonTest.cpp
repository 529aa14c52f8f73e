/*
 * Tests the play button against fake player services: the image and state it shows, what a tap
 * queues, pauses or resumes, what is logged, and how the query and video variants differ. A
 * typical test sets what the fakes can play, gives a button its item, taps it and drains the
 * environment so that the queued work runs. The fake player's state then has to be reported to the
 * coordinator, by activePlayerReports() or reportState(), before the button is expected to follow
 * it. What the fakes can play must be set before the item, because the button judges the item when
 * it is given.
 */
#include "Classes/playerscreens/buttons/VQDPlayerPlayPauseButton.h"

#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/PeravoVideo.h"
#include "Classes/PlayerSDK/PlayerCoordinatorFixture.h"
#include "Classes/playerscreens/buttons/VQDQueryPlayerPlayPauseButton.h"
#include "Classes/playerscreens/buttons/VQDYouTubePlayerPlayPauseButton.h"
#include "platform/ui/AnimationTransaction.h"
#include "support/LoggedEvents.h"

#include <set>

namespace {

// Records what the button tells its delegate and checks the pairing of the two state calls: the
// state seen in the will call must be the old state passed to the did call.
struct PlayButtonListener : VQDPlayerPlayPauseButtonDelegate {
    std::vector<std::pair<std::int64_t, std::int64_t>> changes; // (shown before, shown after)
    int switched = 0;
    // The button still shows the old state here; the new one can be read in the did call.
    void willChangeAudioPlayerState(VQDPlayerPlayPauseButtonInterface& button) override { before = button.state(); }
    void didChangeAudioPlayerState(VQDPlayerPlayPauseButtonInterface& button, std::int64_t old) override {
        EXPECT_EQ(old, before);
        changes.emplace_back(old, button.state());
    }
    void playerSwitched() override { ++switched; }
    void didTapPlayButton(VQDPlayerPlayPauseButtonInterface&) override { ++taps; }
    std::int64_t before = 0;
    int taps = 0;
};

// Hands its list over at once, inside the call, and counts the requests. An empty optional means
// no list, which is not the same as a list without entries.
struct PlayButtonListSource : VQDPlayerPlayPauseButtonPlaylistDataSource {
    std::optional<std::vector<VQDPlayerItem>> list;
    int asked = 0;
    void playlist(VQDPlayerPlayPauseButtonInterface&,
                  std::function<void(std::optional<std::vector<VQDPlayerItem>>)> done) override {
        ++asked;
        done(list);
    }
};

class PlayPauseButtonTest : public PlayerCoordinatorTest {
protected:
    void SetUp() override {
        PlayerCoordinatorTest::SetUp();
        auto hooks = coordinator->hooks();
        hooks.showUnableToPlaySongToast = [this](const std::string&) { ++unableToasts; };
        coordinator->setHooks(hooks);
    }
    // Only the given players can play anything; the other services stay enabled.
    void canPlayOnly(std::set<std::int64_t> types) {
        // Replaces the rule of every fake service, so a later call undoes an earlier one. Buttons
        // that already have their item are not told.
        for (auto& [type, service] : fakes.services) {
            // Held by value in the lambda, which is called long after this round of the loop.
            const bool can = types.count(type) > 0;
            service->fake()->canPlay = [can](const VQDPlayerItem&) { return can; };
        }
    }
    static std::string imageName(const VQDPlayerPlayPauseButton& button) {
        auto image = button.playPauseButton()->imageForState(platform::ControlStateNormal);
        if (!image) return "<none>";
        return image->pixelWidth() == 0 ? "<empty>" : image->name();
    }
    std::vector<testsupport::LoggedEvents::Event> uiEvents() const { return logged.named("uiEvent"); }
    // The active player tells the coordinator its state, as players do when it changes.
    void activePlayerReports() {
        // Without an active fake player nothing is reported, but the drain still runs.
        if (auto player = std::dynamic_pointer_cast<testsupport::FakePlayer>(coordinator->activePlayer())) player->reportState();
        env.drain();
    }

    int unableToasts = 0;
    testsupport::LoggedEvents logged;
};

} // namespace

TEST_F(PlayPauseButtonTest, PlayabilityDecidesTheImageAndATapOnAnUnplayableItemOnlyShowsTheToast) {
    struct Case {
        long style;
        std::set<std::int64_t> canPlay;
        // Services that are switched off although they may be able to play, to show that both
        // conditions count.
        std::set<std::int64_t> disabled;
        bool playable;
        const char* image;
    };
    // The track's priorities are 2, 1, 3.
    const std::vector<Case> cases = {
        {0, {1}, {}, true, "button-preview-play"},
        {1, {2}, {}, true, "ic_audio_play_medium"},
        {2, {}, {}, false, "ic_audio_no_preview_small"},
        {2, {1}, {1}, false, "ic_audio_no_preview_small"},
        {2, {1, 3}, {1}, true, "ic_audio_play_small"},
        {3, {5}, {}, false, "<empty>"},
        {4, {}, {}, false, "<empty>"},
        {5, {}, {}, false, "disabledPlayButtonWithProgressRing"},
        {5, {3}, {}, true, "playButtonWithProgressRing"},
    };
    // In the row with {1, 3} able and {1} disabled, priority 2 cannot play, 1 can but is off, and
    // 3 can and is on, so the track is playable. With {5} alone nothing helps, since 5 is not
    // among the track's priorities.
    for (const auto& c : cases) {
        canPlayOnly(c.canPlay);
        // Sets the switch of every service in each round, which turns those disabled by the row
        // before on again.
        for (auto& [type, service] : fakes.services) service->setServiceEnabled(c.disabled.count(type) == 0);
        auto button = VQDPlayerPlayPauseButton::initWithStyle(c.style);
        button->setItem(testsupport::makeTrack("1"), std::nullopt, std::nullopt);
        EXPECT_EQ(button->fakeDisabled(), !c.playable) << c.style;
        EXPECT_EQ(imageName(*button), c.image) << c.style;
        EXPECT_EQ(button->state(), VQDAudioPlayerStateStopped);
        if (!c.playable) {
            const int before = unableToasts;
            // The tap gets through although the item cannot be played; it must add one toast and
            // create no queue.
            button->simulateTap();
            env.drain();
            EXPECT_EQ(unableToasts, before + 1);
            EXPECT_FALSE(coordinator->queue()) << c.style;
        }
    }
    // No item at all cannot be played either.
    canPlayOnly({1, 2, 3});
    auto empty = VQDPlayerPlayPauseButton::initWithStyle(2);
    empty->setItem(nullptr, std::nullopt, std::nullopt);
    EXPECT_TRUE(empty->fakeDisabled());
    EXPECT_EQ(empty->state(), VQDAudioPlayerStateStopped);
}

TEST_F(PlayPauseButtonTest, ASetItemTypeOnlyAsksThatService) {
    // The video player could play this track, but the entry asks for service 1, which cannot.
    canPlayOnly({3});
    auto button = VQDPlayerPlayPauseButton::initWithStyle(2);
    auto entry = VQDPlaylistItem::initWithItemType(1, testsupport::makeTrack("1"));
    button->setPlaylistItem(entry, std::nullopt, std::nullopt);
    EXPECT_EQ(button->itemType(), 1);
    EXPECT_TRUE(button->fakeDisabled());
    // Ignoring the entry's type falls back to the priorities, where the video player can.
    auto ignoring = VQDPlayerPlayPauseButton::initWithStyle(2);
    // Both buttons get the same entry. The flag is changed after the first one has been checked,
    // so it affects the second.
    entry->setIgnoreItemType(true);
    ignoring->setPlaylistItem(entry, std::nullopt, std::nullopt);
    EXPECT_FALSE(ignoring->itemType());
    EXPECT_FALSE(ignoring->fakeDisabled());
}

TEST_F(PlayPauseButtonTest, ATapQueuesTheListUnwrappedAndPlaysTheFirstIdenticalEntry) {
    auto a = testsupport::makeTrack("1"), b = testsupport::makeTrack("2"), copyOfB = testsupport::makeTrack("2");
    auto button = VQDPlayerPlayPauseButton::initWithStyle(2);
    // The copy at index 1 is equal to b but is another object; b itself stands at 2 and 3, so the
    // first identical entry is 2.
    button->setItem(b, VQDPlayerPlayPauseButtonInterface::Items{a, copyOfB, b, b}, std::string("Mix"));
    button->simulateTap();
    env.drain();
    activePlayerReports();
    ASSERT_TRUE(coordinator->queue());
    const auto& queue = *coordinator->queue();
    ASSERT_EQ(queue.size(), 4u);
    for (const auto& entry : queue) {
        // Tracks are queued with type 1 and the ignore flag set, so the type does not tie them to
        // that service.
        EXPECT_EQ(entry->itemType(), 1);
        EXPECT_TRUE(entry->ignoreItemType());
    }
    EXPECT_EQ(coordinator->nowPlayingIndex(), 2);
    EXPECT_EQ(button->state(), VQDAudioPlayerStatePlaying);
    // The control must take taps again once playback has begun.
    EXPECT_TRUE(button->playPauseButton()->isEnabled());

    // Only an equal copy in the list: index 0.
    coordinator->stopWithCompletionBlock(nullptr);
    env.drain();
    auto other = VQDPlayerPlayPauseButton::initWithStyle(2);
    other->setItem(b, VQDPlayerPlayPauseButtonInterface::Items{a, copyOfB}, std::nullopt);
    other->simulateTap();
    env.drain();
    // With no identical entry in the list, playback starts at its beginning, even though an equal
    // copy stands at index 1.
    EXPECT_EQ(coordinator->nowPlayingIndex(), 0);
    // The track playing is a, equal to neither; both buttons show stopped.
    EXPECT_EQ(other->state(), VQDAudioPlayerStateStopped);
}

TEST_F(PlayPauseButtonTest, WithoutAListTheDataSourceOrTheItemAloneIsQueued) {
    auto track = testsupport::makeTrack("1");
    auto source = std::make_shared<PlayButtonListSource>();
    // The list mixes an address and the track. The track is the button's own object, so it is
    // found at index 1.
    source->list =
        std::vector<VQDPlayerItem>{std::string("http://a"), VQDPlayerItem(std::static_pointer_cast<PeravoItem>(track))};
    auto button = VQDPlayerPlayPauseButton::initWithStyle(2);
    button->setItem(track, std::nullopt, std::nullopt);
    button->setPlaylistDataSource(source);
    button->simulateTap();
    env.drain();
    EXPECT_EQ(source->asked, 1);
    ASSERT_EQ(coordinator->queue()->size(), 2u);
    // Not a track: the first type of the priorities, not ignored.
    EXPECT_EQ((*coordinator->queue())[0]->itemType(), 2);
    EXPECT_FALSE((*coordinator->queue())[0]->ignoreItemType());
    EXPECT_EQ(coordinator->nowPlayingIndex(), 1);

    coordinator->stopWithCompletionBlock(nullptr);
    env.drain();
    // An empty list counts as no list: the button then queues its own item alone.
    source->list = std::vector<VQDPlayerItem>{};
    button->simulateTap();
    env.drain();
    ASSERT_EQ(coordinator->queue()->size(), 1u);
    // Asks for the same object, not just an equal track.
    EXPECT_TRUE(
        VQDPlayerItemIsSame((*coordinator->queue())[0]->item(), VQDPlayerItem(std::static_pointer_cast<PeravoItem>(track))));
}

TEST_F(PlayPauseButtonTest, TapsByStatePauseResumeOrDoNothingAndAutoPlayLogsAutostartTwice) {
    auto track = testsupport::makeTrack("1");
    auto button = VQDPlayerPlayPauseButton::initWithStyle(1);
    auto listener = std::make_shared<PlayButtonListener>();
    button->setDelegate(listener);
    // Makes the logged action "autostart", where a plain tap logs "start".
    button->setAutoPlay(true);
    button->setCardName(std::string("card"));
    button->setItem(track, std::nullopt, std::nullopt);
    button->simulateTap();
    env.drain();
    activePlayerReports();
    ASSERT_EQ(button->state(), VQDAudioPlayerStatePlaying);
    auto events = uiEvents();
    // The first start logs two events with the same parameters. The pause and the resume add one
    // each, which makes four.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["extraParams"], "previewAction:autostart,previewType:preview,streamingService:library");
    EXPECT_EQ(events[0]["uiElement"], "preview");
    EXPECT_EQ(events[0]["itemID"], "1");
    EXPECT_EQ(events[0]["cardName"], "card");
    EXPECT_EQ(events[1]["extraParams"], events[0]["extraParams"]);

    auto player = coordinator->activePlayer();
    auto fake = std::static_pointer_cast<testsupport::FakePlayer>(player);
    button->simulateTap();
    // The pause reaches the player within the tap itself, but the button shows paused only after
    // the player has reported.
    EXPECT_EQ(fake->calls.back(), "pause");
    fake->reportState();
    env.drain();
    EXPECT_EQ(button->state(), VQDAudioPlayerStatePaused);
    button->simulateTap();
    env.drain();
    EXPECT_EQ(fake->calls.back(), "play");
    events = uiEvents();
    ASSERT_EQ(events.size(), 4u);
    // Compares just the start of the text: "previewAction:pause," has 20 characters and
    // "previewAction:autostart," has 24.
    EXPECT_EQ(events[2]["extraParams"].substr(0, 20), "previewAction:pause,");
    EXPECT_EQ(events[3]["extraParams"].substr(0, 24), "previewAction:autostart,");
    // Reaching playing again logs nothing more.
    fake->reportState();
    env.drain();
    EXPECT_EQ(uiEvents().size(), 4u);

    // Loading: a tap does nothing.
    fake->setState(VQDAudioPlayerStateLoading);
    fake->reportState();
    env.drain();
    // Forgets the earlier pause and play calls, so that an empty list proves the tap below sent
    // none.
    fake->calls.clear();
    button->simulateTap();
    env.drain();
    EXPECT_TRUE(fake->calls.empty());
    // While loading, the control is shown at half strength.
    EXPECT_EQ(button->playPauseButton()->alpha(), 0.5);
    EXPECT_FALSE(listener->changes.empty());
    // Every tap is reported, whatever it does.
    EXPECT_EQ(listener->taps, 4);
}

TEST_F(PlayPauseButtonTest, AFailedPlayEnablesTheControlAgain) {
    // With no network the play attempt fails, and the button must not be left with a disabled
    // control.
    testsupport::setNetworkReachable(env, false);
    auto button = VQDPlayerPlayPauseButton::initWithStyle(2);
    button->setItem(testsupport::makeTrack("1"), std::nullopt, std::nullopt);
    button->simulateTap();
    env.drain();
    EXPECT_TRUE(button->playPauseButton()->isEnabled());
    EXPECT_EQ(button->state(), VQDAudioPlayerStateStopped);
}

TEST_F(PlayPauseButtonTest, TheViewsFollowTheState) {
    auto button = VQDPlayerPlayPauseButton::initWithStyle(0);
    button->setShowBackgroundWhilePlaying(true);
    button->setItem(testsupport::makeTrack("1"), std::nullopt, std::nullopt);
    // Reads the ring without creating one, so the same call can later show that it is gone.
    auto ring = button->existingPlaybackDurationView();
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->arcInnerRadius(), 13.3f);
    // The state is set directly here; no player takes part in this test.
    button->setState(VQDAudioPlayerStatePaused);
    // The play image is moved by 5 points and the pause image is not, so the inset has to be set
    // back when the state changes.
    EXPECT_EQ(button->playPauseButton()->imageEdgeInsets().left, 5.0);
    EXPECT_EQ(imageName(*button), "button-preview-play");
    button->setState(VQDAudioPlayerStatePlaying);
    EXPECT_EQ(button->playPauseButton()->imageEdgeInsets().left, 0.0);
    EXPECT_EQ(imageName(*button), "ic_btn_pause_no_color_small");
    EXPECT_EQ(ring->alpha(), 1.0);
    EXPECT_EQ(button->backgroundBlackView()->alpha(), 0.7);
    // The first subview is drawn lowest, so the dark background lies behind the button's other
    // views.
    EXPECT_EQ(button->subviews().front(), button->backgroundBlackView());
    // Switching the ring off removes it at once; on again, it returns only at the next change.
    button->setShowsPlaybackProgressRing(false);
    EXPECT_FALSE(button->existingPlaybackDurationView());
    EXPECT_EQ(ring->superview(), nullptr);
    button->setShowsPlaybackProgressRing(true);
    EXPECT_FALSE(button->existingPlaybackDurationView());
    button->setState(VQDAudioPlayerStateStopped);
    ASSERT_TRUE(button->existingPlaybackDurationView());
    // The ring is back but invisible, because nothing is playing.
    EXPECT_EQ(button->existingPlaybackDurationView()->alpha(), 0.0);
    EXPECT_EQ(button->backgroundBlackView()->alpha(), 0.0);
    // The large video pause image is drawn 1.6 times larger than its asset.
    auto video = VQDPlayerPlayPauseButton::initWithStyle(3);
    auto asset = platform::Image::imageNamed("ic_video_pause_large");
    EXPECT_DOUBLE_EQ(video->pauseImageForStyle(3)->size().width, asset->size().width * 1.6);
}

TEST_F(PlayPauseButtonTest, AnEqualItemChangesNothingShownButStoresTheList) {
    auto button = VQDPlayerPlayPauseButton::initWithStyle(2);
    button->setItem(testsupport::makeTrack("1"), std::nullopt, std::nullopt);
    // From now on no service can play anything. If the equal track were judged again the button
    // would look disabled, so the check below shows that the first verdict was kept.
    canPlayOnly({});
    button->setItem(testsupport::makeTrack("1"), VQDPlayerPlayPauseButtonInterface::Items{testsupport::makeTrack("9")},
                    std::string("List"));
    EXPECT_FALSE(button->fakeDisabled());
    // The list and its name are taken over even when the item is equal, as the next tap needs
    // them.
    ASSERT_TRUE(button->playlist());
    EXPECT_EQ(button->playlist()->size(), 1u);
    EXPECT_EQ(button->playlistName(), "List");
}

TEST_F(PlayPauseButtonTest, TheSwitcherReportsDisplayAndChoice) {
    auto button = VQDPlayerPlayPauseButton::initWithStyle(2);
    auto listener = std::make_shared<PlayButtonListener>();
    button->setDelegate(listener);
    button->setItem(testsupport::makeTrack("5"), std::nullopt, std::nullopt);
    EXPECT_EQ(button->playerSwitcherButton()->accessibilityLabel(), "Choose where to play");
    // Showing a menu entry is logged with the service's name, here type 3 as "youTube", and does
    // not call the delegate.
    button->playerMenuItemDisplayed(3);
    // A choice is logged without an item id and also tells the delegate, hence the single switch
    // counted.
    button->playerMenuItemSelected(5);
    EXPECT_EQ(listener->switched, 1);
    auto events = uiEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["uiElement"], "fullSongSelect");
    EXPECT_EQ(events[0]["impression"], "display");
    EXPECT_EQ(events[0]["extraParams"], "streamingService:youTube");
    EXPECT_EQ(events[1]["uiElement"], "sourceMenu");
    EXPECT_EQ(events[1]["itemID"], "");
    EXPECT_EQ(events[1]["extraParams"], "streamingService:spotify");
}

TEST_F(PlayPauseButtonTest, TheQueryButtonPlaysAndStopsItsRecordingWithoutARing) {
    auto query = PeravoQuery::initWithDate(platform::Date(1000));
    // Recordings are played by service type 4, so the other fakes must not matter here.
    canPlayOnly({4});
    auto button = VQDQueryPlayerPlayPauseButton::initWithStyle(1);
    // Asked for on purpose: the query button still has no ring while playing.
    button->setShowsPlaybackProgressRing(true);
    button->setPlayerItem(VQDPlayerItem(query), std::nullopt, std::nullopt);
    EXPECT_FALSE(button->fakeDisabled());
    EXPECT_EQ(imageName(*button), "button-preview-play");
    button->simulateTap();
    env.drain();
    activePlayerReports();
    ASSERT_TRUE(coordinator->queue());
    EXPECT_EQ((*coordinator->queue())[0]->itemType(), 4);
    EXPECT_EQ(button->state(), VQDAudioPlayerStatePlaying);
    EXPECT_EQ(imageName(*button), "ic_audio_stop_medium");
    EXPECT_FALSE(button->existingPlaybackDurationView());
    button->simulateTap();
    env.drain();
    // The second tap stops and does not pause: the playing index falls back to -1, the player gets
    // no pause call and the play image returns.
    EXPECT_EQ(coordinator->nowPlayingIndex(), -1);
    EXPECT_EQ(fakes.player(4)->count("pause"), 0u);
    EXPECT_EQ(imageName(*button), "button-preview-play");
    // The query button logs no uiEvent for either tap.
    EXPECT_TRUE(uiEvents().empty());
}

TEST_F(PlayPauseButtonTest, TheQueryButtonCrossFadesItsImageOverAQuarterSecond) {
    // Ties animations to the test clock, so that env.advance() decides when they end.
    platform::View::setAnimationsRunOnClock(true);
    auto button = VQDQueryPlayerPlayPauseButton::initWithStyle(1);
    button->setPlayerItem(VQDPlayerItem(PeravoQuery::initWithDate(platform::Date(1000))), std::nullopt, std::nullopt);
    for (auto state : {VQDAudioPlayerStatePlaying, VQDAudioPlayerStateStopped}) {
        bool faded = false;
        platform::AnimationTransaction::begin();
        // The block runs when the animations begun inside the transaction have finished. With none
        // it would run early and fail the check at 0.24 s; with the fade it falls between 0.24 and
        // 0.26 s.
        platform::AnimationTransaction::setCompletionBlock([&faded] { faded = true; });
        button->setState(state);
        platform::AnimationTransaction::commit();
        env.advance(0.24);
        EXPECT_FALSE(faded) << state;
        env.advance(0.02);
        EXPECT_TRUE(faded) << state;
    }
    EXPECT_EQ(imageName(*button), "button-preview-play");
}

TEST_F(PlayPauseButtonTest, TheVideoButtonScalesImagesAndRingWithoutCompounding) {
    auto button = VQDYouTubePlayerPlayPauseButton::initWithStyle(4);
    auto video = PeravoVideo::initWithAttributes({{"url", platform::Value(std::string("v"))}}, nullptr);
    button->setItem(video, std::nullopt, std::nullopt);
    // A wrong image gives width 0, which stops the test before the scaled sizes are compared with
    // it.
    const double width = imageName(*button) == "ic_video_play_medium"
                             ? button->playPauseButton()->imageForState(platform::ControlStateNormal)->size().width
                             : 0;
    ASSERT_GT(width, 0);
    // The same factor set twice must give twice the width, not four times, so scaling has to start
    // from the original image.
    button->setPlayButtonImageScale(2.0f);
    button->setPlayButtonImageScale(2.0f);
    EXPECT_DOUBLE_EQ(button->playPauseButton()->imageForState(platform::ControlStateNormal)->size().width, width * 2);
    // Reads the ring several times, because a getter that scaled on each read would return a
    // growing radius.
    for (int read = 0; read < 3; ++read) EXPECT_EQ(button->playbackDurationView()->arcInnerRadius(), 44.0f);
    // A factor of 0 keeps the last one.
    button->setPlayButtonImageScale(0.0f);
    EXPECT_EQ(button->playButtonImageScale(), 2.0f);

    button->simulatePlayButtonTap();
    env.drain();
    EXPECT_EQ((*coordinator->queue())[0]->itemType(), 3);
    auto events = uiEvents();
    ASSERT_FALSE(events.empty());
    // Without auto-play the action is "start", and video counts as full audio, not as a preview.
    EXPECT_EQ(events[0]["extraParams"], "previewAction:start,previewType:fullAudio,streamingService:youTube");
}

TEST_F(PlayPauseButtonTest, TheInstalledMakerMakesTheVideoButtonForVideoStyles) {
    VQDPlayerPlayPauseButton::installMaker();
    EXPECT_EQ(VQDPlayerPlayPauseButtonInterface::makeWithStyle(4)->view()->className(), "VQDYouTubePlayerPlayPauseButton");
    EXPECT_EQ(VQDPlayerPlayPauseButtonInterface::makeWithStyle(3)->view()->className(), "VQDYouTubePlayerPlayPauseButton");
    EXPECT_EQ(VQDPlayerPlayPauseButtonInterface::makeWithStyle(2)->view()->className(), "VQDPlayerPlayPauseButton");
    // The maker is static and would reach later tests. The checks above do not end the test when
    // they fail, so this line is reached in that case too.
    VQDPlayerPlayPauseButtonInterface::resetForTesting();
}
