/*
 * Checks the video player from the choice of a video ID to its effects on the delegate, the log,
 * the idle timer and the lock screen controls. A load completes at once, but the embedded page
 * becomes ready only when the environment is drained, so tests choose between the two moments by
 * draining or not. After that they drive the embedded view directly, reporting states or errors as
 * the page would. Tests that make the player active on the shared coordinator take it out again at
 * their end.
 */
#include "PlayerSDK/VQDYouTubePlayer.h"

#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/PeravoVideo.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "PlayerSDK/VQDYouTubePlayerService.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/system/ApplicationHost.h"
#include "support/LoggedEvents.h"
#include "support/PlayerFakes.h"

#include <gtest/gtest.h>

using platform::EmbeddedVideoPlayerState;

namespace {

// Writes both kinds of delegate call into one list, so their order can be checked. The number in
// each text is the type the player passes along.
struct VideoPlayerCalls : VQDAudioPlayerDelegate {
    std::vector<std::string> calls;
    void audioPlayerDidFinishPlaying(const std::optional<VQDPlayerItem>&, std::int64_t type, bool failed) override {
        calls.push_back("finish " + std::to_string(type) + (failed ? " failed" : " ok"));
    }
    void audioPlayerStateChanged(std::int64_t type) override { calls.push_back("state " + std::to_string(type)); }
};

// The flag goes in as the text "1" or "0", in the form of a parsed attribute.
std::shared_ptr<PeravoVideo> video(const std::string& id, bool spotting) {
    return PeravoVideo::initWithAttributes(
        {{"video_id", platform::Value(id)}, {"quillo_spotting", platform::Value(spotting ? "1" : "0")}}, nullptr);
}

class VQDYouTubePlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        player = VQDYouTubePlayer::create();
        player->setDelegate(delegate);
        // These hooks belong to the class and not to one player, so each setup puts in its own.
        VQDYouTubePlayer::hooks().setEnableHotPhrase = [this](bool on) { hotPhrase.push_back(on); };
        VQDYouTubePlayer::hooks().topScreen = [] { return VQDYouTubePlayer::LogScreen{"trackPage", "layout7"}; };
    }
    // Loads the video and lets its page become ready.
    void loadReady(const VQDPlayerItem& item) {
        bool loaded = false;
        player->loadItem(item, [&](bool ok) { loaded = ok; });
        // Already true before the drain: the load's block does not wait for the page to be ready.
        ASSERT_TRUE(loaded);
        env.drain();
    }
    // Looked up on each call, because a new load builds a new host view and a kept reference would
    // belong to the old one.
    platform::EmbeddedVideoPlayerView& view() { return *player->playerView()->ytPlayerView(); }
    std::vector<std::string> videoActions() const {
        std::vector<std::string> out;
        for (const auto& e : logged.named("uiEvent")) out.push_back(e["extraParams"]);
        return out;
    }

    // Members are destroyed in reverse order, so the environment, declared first, outlives the
    // player and the log.
    platform::TestEnvironment env;
    testsupport::LoggedEvents logged;
    std::shared_ptr<VQDYouTubePlayer> player;
    std::shared_ptr<VideoPlayerCalls> delegate = std::make_shared<VideoPlayerCalls>();
    std::vector<bool> hotPhrase;
};

TEST_F(VQDYouTubePlayerTest, VideoIDsComeFromTextsTracksAndVideosAndMustBeWellFormed) {
    auto track = PeravoTrack::initWithTrackId(std::string("T1"), std::string("Song"), std::nullopt, std::nullopt, std::nullopt,
                                              std::nullopt, std::nullopt);
    // The accepted IDs show letters, digits, an underscore and a hyphen. A slash, dots or a quote
    // rule a text out, and the text of 65 letters fails by its length alone. A track without a
    // video partner ID and a missing item give no ID either.
    const struct {
        std::optional<VQDPlayerItem> item;
        std::optional<std::string> id;
    } cases[] = {
        {VQDPlayerItem(std::string("dQw4w9WgXcQ")), "dQw4w9WgXcQ"},
        {VQDPlayerItem(std::string("")), std::nullopt},
        {VQDPlayerItem(std::string("a/../b")), std::nullopt},
        {VQDPlayerItem(std::string("x\"y")), std::nullopt},
        {VQDPlayerItem(std::string(65, 'a')), std::nullopt},
        {VQDPlayerItem(std::static_pointer_cast<PeravoItem>(video("V_1-a", true))), "V_1-a"},
        {VQDPlayerItem(std::static_pointer_cast<PeravoItem>(track)), std::nullopt}, // no video partner id
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(VQDYouTubePlayer::videoIDForItem(c.item), c.id);
}

TEST_F(VQDYouTubePlayerTest, LoadHandsTheViewTheExactPlayerVariablesAndLogsTheStart) {
    loadReady(std::string("vid1"));
    EXPECT_EQ(view().videoId(), "vid1");
    // The whole dictionary is compared, so an extra or missing variable fails too. Note that
    // iv_load_policy is an integer while the other switches are texts.
    const platform::Dictionary expected{{"showinfo", platform::Value("1")},
                                        {"playsinline", platform::Value("1")},
                                        {"modestbranding", platform::Value("1")},
                                        {"controls", platform::Value("0")},
                                        {"rel", platform::Value("0")},
                                        {"iv_load_policy", platform::Value(std::int64_t{3})},
                                        {"origin", platform::Value(VQDYouTubePlayer::kOrigin)}};
    EXPECT_EQ(view().playerVars(), expected);
    auto events = logged.named("uiEvent");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["pageName"], "trackPage");
    EXPECT_EQ(events[0]["uiElement"], "videoFloatyPlayer");
    EXPECT_EQ(events[0]["layout_id"], "layout7");
    // extraParams is one text that holds several pairs, so each pair is searched for and its place
    // does not matter.
    EXPECT_NE(events[0]["extraParams"].find("videoAction:videoStarted"), std::string::npos) << events[0]["extraParams"];
    EXPECT_NE(events[0]["extraParams"].find("videoID:vid1"), std::string::npos);
}

TEST_F(VQDYouTubePlayerTest, PlayBeforeReadyWaitsForTheViewAndCompletesWhenItPlays) {
    player->loadItem(std::string("vid1"), nullptr);
    // There has been no drain yet, so the page is not ready and the player is still loading.
    EXPECT_EQ(player->state(), VQDAudioPlayerStateLoading);
    int played = 0;
    player->play([&] { ++played; });
    // The request is only remembered; its block waits until the view reports that it plays.
    EXPECT_TRUE(player->shouldPlayItemAfterReady());
    EXPECT_EQ(played, 0);
    env.drain(); // ready: the view plays and reports playing
    EXPECT_EQ(played, 1);
    EXPECT_FALSE(player->isLoadingItem());
    EXPECT_EQ(player->state(), VQDAudioPlayerStatePlaying);
    // The screen must not go dark during a video that nobody touches.
    EXPECT_TRUE(platform::ApplicationHost::isIdleTimerDisabled());
    // Already playing: at once.
    player->play([&] { ++played; });
    EXPECT_EQ(played, 2);
}

// The time its view shows is posted with the player as the sender the coordinator holds, so the
// scrub bar tells the active player's word from another's.
TEST_F(VQDYouTubePlayerTest, TheTimeItsViewShowsIsPostedAsTheActivePlayersWord) {
    const void* sender = nullptr;
    int posts = 0;
    auto& center = platform::NotificationCenter::defaultCenter();
    const platform::ScopedObserver observer(
        center, center.addObserver(kVQDPlayerPlaybackTimeChangedNotification, nullptr, [&](const platform::Notification& note) {
            sender = note.object;
            ++posts;
        }));
    // The sender is compared as a bare address, and a base class pointer may differ from the
    // derived one. Converting first gives the address that the coordinator's own pointer has.
    const std::shared_ptr<VQDAudioPlayer> asHeld = player;
    player->playerViewDidPlayTime(view(), 2);
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(sender, asHeld.get());
}

TEST_F(VQDYouTubePlayerTest, AVideoThatEndsReportsStateThenFinishAndLogsCompletion) {
    loadReady(std::string("vid1"));
    player->play(nullptr);
    // Drops the state changes from loading and starting, so the list holds only what the end
    // causes.
    delegate->calls.clear();
    view().reportState(EmbeddedVideoPlayerState::Ended);
    // The state comes first, so a listener that reacts to the finish already knows that the video
    // no longer plays.
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"state 3", "finish 3 ok"}));
    EXPECT_FALSE(platform::ApplicationHost::isIdleTimerDisabled());
    auto actions = videoActions();
    // The first event is the start logged by the load, the second the completion.
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_NE(actions[1].find("videoAction:videoComplete"), std::string::npos);
    // Stop on an ended video completes at once.
    int stopped = 0;
    // No further state report will come from an ended video, so a stop that waited for one would
    // never complete.
    player->stop([&] { ++stopped; });
    EXPECT_EQ(stopped, 1);
}

TEST_F(VQDYouTubePlayerTest, AVideoThatCannotBePlayedSaysSoWhenPlayedAndEndsTheWaitingPlay) {
    // ready says whether the page is up before the error comes, play whether anybody asked for
    // playback. The toast depends on play alone: a video that was only loaded fails silently.
    struct Case {
        const char* name;
        bool ready, play;
        int toasts;
    };
    const Case cases[] = {
        {"asked to play before its card came", false, true, 1},
        {"playing", true, true, 1},
        {"loaded, never played", true, false, 0},
    };
    for (const auto& c : cases) {
        auto hooks = VQDPlayerCoordinator::sharedInstance()->hooks();
        int toasts = 0;
        // Set again in each round, because the hook refers to that round's own counter.
        hooks.showUnableToPlaySongToast = [&](const std::string&) { ++toasts; };
        VQDPlayerCoordinator::sharedInstance()->setHooks(hooks);
        // The same player serves all rounds, so this load also shows that an earlier error does
        // not stick.
        player->loadItem(std::string("vid1"), nullptr);
        if (c.ready) env.drain();
        int played = 0;
        if (c.play) player->play([&] { ++played; });
        player->playerViewReceivedError(view(), 0);
        // After the error the view falls back to unstarted, and the player must end up stopped and
        // not loading.
        view().reportState(EmbeddedVideoPlayerState::Unstarted);
        env.drain();
        EXPECT_EQ(toasts, c.toasts) << c.name;
        // A waiting play must complete exactly once even though the video never played, or its
        // caller would wait for ever.
        EXPECT_EQ(played, c.play ? 1 : 0) << c.name;
        EXPECT_FALSE(player->isLoadingItem()) << c.name;
        EXPECT_EQ(player->state(), VQDAudioPlayerStateStopped) << c.name;
    }
}

TEST_F(VQDYouTubePlayerTest, WakePhraseFollowsTheVideoAndComesBackOnPause) {
    loadReady(VQDPlayerItem(std::static_pointer_cast<PeravoItem>(video("quiet", false))));
    player->play(nullptr);
    int paused = 0;
    player->pause([&] { ++paused; });
    // Made with spotting off, this video switches the phrase off when it plays, and the pause
    // switches it on again.
    EXPECT_EQ(hotPhrase, (std::vector<bool>{false, true}));
    EXPECT_EQ(paused, 1);
    EXPECT_FALSE(platform::ApplicationHost::isIdleTimerDisabled());
}

TEST_F(VQDYouTubePlayerTest, PauseWhileInTransitionPausesWhenTheVideoNextPlays) {
    loadReady(std::string("vid1"));
    platform::ApplicationHost host(std::make_shared<platform::ApplicationDelegate>());
    // The host must be launched before it can leave the active state.
    ASSERT_TRUE(host.launch());
    host.resignActive();
    int paused = 0;
    player->pause([&] { ++paused; });
    // The pause completes at once although the view has not paused; the flag below keeps the
    // request for later.
    EXPECT_EQ(paused, 1);
    EXPECT_TRUE(player->shouldPauseAfterForegrounding());
    EXPECT_EQ(player->state(), VQDAudioPlayerStatePaused); // an item, application not active
    host.becomeActive();
    // The view starts to play by itself here, and the remembered pause stops it straight away and
    // is used up.
    view().playVideo();
    EXPECT_EQ(view().playerState(), EmbeddedVideoPlayerState::Paused);
    EXPECT_FALSE(player->shouldPauseAfterForegrounding());
}

TEST_F(VQDYouTubePlayerTest, LosingTheNetworkPausesTheActiveVideoWhenItNextPlays) {
    testsupport::setNetworkReachable(env, true);
    loadReady(std::string("vid1"));
    // Only the active player is tested here; losing the network has to reach it through the
    // coordinator's choice.
    VQDPlayerCoordinator::sharedInstance()->setActivePlayer(player);
    testsupport::setNetworkReachable(env, false);
    // The loss does not pause at once but leaves a request, which the next start of playback
    // carries out.
    EXPECT_TRUE(player->shouldPauseAfterForegrounding());
    view().playVideo();
    EXPECT_EQ(view().playerState(), EmbeddedVideoPlayerState::Paused);
    testsupport::setNetworkReachable(env, true);
    EXPECT_FALSE(player->shouldPauseAfterForegrounding());
    // The coordinator is shared beyond this test, so it must not keep this player as the active
    // one.
    VQDPlayerCoordinator::sharedInstance()->setActivePlayer(nullptr);
}

TEST_F(VQDYouTubePlayerTest, LockScreenControlsLeaveWhileTheApplicationIsNotActive) {
    VQDPlayerCoordinator::sharedInstance()->setActivePlayer(player);
    platform::ApplicationHost host(std::make_shared<platform::ApplicationDelegate>());
    ASSERT_TRUE(host.launch());
    EXPECT_TRUE(platform::ApplicationHost::isReceivingRemoteControlEvents());
    host.resignActive();
    EXPECT_FALSE(platform::ApplicationHost::isReceivingRemoteControlEvents());
    // Exactly one state change is due, so the delegate can refresh what it shows once the controls
    // are gone.
    EXPECT_EQ(delegate->calls, std::vector<std::string>{"state 3"});
    VQDPlayerCoordinator::sharedInstance()->setActivePlayer(nullptr);
}

TEST_F(VQDYouTubePlayerTest, ASecondLoadTakesTheFirstHostOffTheScreen) {
    loadReady(std::string("vid1"));
    auto screen = std::make_shared<platform::View>(platform::Rect{0, 0, 320, 480});
    // Keeps the first host alive, so its superview can still be checked after the second load has
    // replaced it.
    auto first = player->playerView();
    screen->addSubview(first);
    loadReady(std::string("vid2"));
    // Without this removal the old video would stay on the screen beside the new one.
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_NE(player->playerView(), first);
    EXPECT_EQ(player->videoId(), std::optional<std::string>("vid2"));
}

TEST(VQUYouTubePlayerHoverViewTest, TheEmbeddedViewFollowsTheHostAndTheHostItsSuperviewsCorner) {
    platform::TestEnvironment env;
    auto screen = std::make_shared<platform::View>(platform::Rect{0, 0, 320, 480});
    auto host = VQUYouTubePlayerHoverView::create();
    // Touches must not land in the embedded page, which would otherwise react with its own
    // controls.
    EXPECT_FALSE(host->ytPlayerView()->isUserInteractionEnabled());
    host->setFrame({200, 360, 100, 100});
    screen->addSubview(host);
    host->setFrame({150, 300, 150, 160});
    // The embedded view takes the host's size but starts at 0, 0, since its frame is in the host's
    // coordinates.
    EXPECT_EQ(host->ytPlayerView()->frame(), (platform::Rect{0, 0, 150, 160}));
    screen->setFrame({0, 0, 400, 500});
    // The host keeps its size and its gap to the lower right corner. The gaps are 320 - 300 = 20
    // and 480 - 460 = 20, so the new origin is 400 - 20 - 150 = 230 and 500 - 20 - 160 = 320.
    EXPECT_EQ(host->frame(), (platform::Rect{230, 320, 150, 160}));
}

} // namespace

TEST(VQDYouTubePlayerServiceTest, TheVideoServiceLendsItsPlayersHoverViewToTheScreens) {
    platform::TestEnvironment env;
    EXPECT_FALSE(VQDVideoPlayerViewProvider::videoServicePlayerView()) << "no video service yet";
    // The maker is set before the reset, so the coordinator can find it when it builds its
    // services anew.
    VQDPlayerCoordinator::setPlayerServiceMaker(VQDPlayerServiceTypeYouTube,
                                                [] { return std::make_shared<VQDYouTubePlayerService>(); });
    VQDPlayerCoordinator::resetForTesting();
    const auto lent = VQDVideoPlayerViewProvider::videoServicePlayerView();
    ASSERT_TRUE(lent);
    // Both sides must be the same object: the screens show the view in which the shared player
    // really plays.
    EXPECT_EQ(lent, std::static_pointer_cast<platform::View>(VQDYouTubePlayer::sharedInstance()->playerView()));
    // Makers are set on the class and outlast this test, so the maker is removed and the
    // coordinator reset for the tests that follow.
    VQDPlayerCoordinator::setPlayerServiceMaker(VQDPlayerServiceTypeYouTube, nullptr);
    VQDPlayerCoordinator::resetForTesting();
}

// The play-button ring and the scrub bar take the service's colour: video playback shows red.
TEST(VQDYouTubePlayerServiceTest, TheVideoServicesProgressColourIsItsRedNotTheBaseOrange) {
    platform::TestEnvironment env;
    const auto colour = VQDYouTubePlayerService().progressColor();
    ASSERT_TRUE(colour);
    const auto rgba = colour->rgba();
    // The components run from 0 to 1, so the byte 0xd8 = 216 becomes about 0.847. The small
    // tolerance allows for rounding in that division.
    EXPECT_NEAR(rgba.red, 0xd8 / 255.0, 1e-6);
    EXPECT_NEAR(rgba.green, 0x26 / 255.0, 1e-6);
    EXPECT_NEAR(rgba.blue, 0x31 / 255.0, 1e-6);
}
