/*
 * Follows a play request from the queue index to a loaded player, with the hooks for the toast,
 * the audio session and the full song chooser replaced by recorders. The coordinator checks the
 * network, resolves a type, may wait for the chooser or the session, then loads; an item that
 * cannot play or fails to load sends it on to the next one. Each request must report its result
 * once, even when it is overtaken by a newer one or runs off the end of the queue. The tests drive
 * the environment's clock by hand, so waiting steps happen only on drain or advance.
 */
#include "PlayerCoordinatorFixture.h"

using testsupport::NotificationRecorder;

namespace {

const std::string kIndexChanged = kVQDNowPlayingIndexChangedNotification;
const std::string kActiveChanged = kVQDActivePlayerTypeChangedNotification;

class PlayPathTest : public PlayerCoordinatorTest {
protected:
    void SetUp() override {
        PlayerCoordinatorTest::SetUp();
        auto hooks = coordinator->hooks();
        hooks.showNoConnectionToast = [this](const std::string& text) { toasts.push_back(text); };
        // Answers whether the session was mixing and then clears the flag, so a test that wants
        // the wait again must set it again before the next play.
        hooks.changeAudioSessionMixWithOthersOverrideIfNeeded = [this](std::function<void(bool)> completion) {
            completion(sessionMixes);
            sessionMixes = false; // switched off now
        };
        coordinator->setHooks(hooks);
    }
    std::vector<std::string> toasts;
    bool sessionMixes = false;
};

TEST_F(PlayPathTest, UnplayableAndFailingItemsAreSkippedLoggedAndCounted) {
    testsupport::PlayerEventRecorder events;
    defaults().setBool(false, "youtube_enabled");
    // The library fake accepts its item but fails to load it, unlike the video item, which is
    // refused before any load.
    fakes.player(VQDPlayerServiceTypeLibrary)->loadSucceeds = [](const VQDPlayerItem&) { return false; };
    auto a = VQDPlaylistItem::initWithItemType(VQDPlayerServiceTypePreview, testsupport::makeTrack("A"));
    auto b = VQDPlaylistItem::initWithItemType(VQDPlayerServiceTypeYouTube, testsupport::makeTrack("B")); // video is off
    auto c = VQDPlaylistItem::initWithItemType(VQDPlayerServiceTypeLibrary, testsupport::makeTrack("C", "Cee"));
    auto d = VQDPlaylistItem::initWithItemType(VQDPlayerServiceTypeQuery, testsupport::makeTrack("D", "Dee"));
    load({a, b, c, d});

    // Starting at B: video is off, so B is skipped; C is tried and fails; D loads. The caller
    // hears one true, for the request as a whole.
    EXPECT_EQ(play(1), std::vector<bool>{true});

    EXPECT_EQ(coordinator->nowPlayingIndex(), 3);
    EXPECT_EQ(coordinator->activePlayer(), fakes.player(VQDPlayerServiceTypeQuery));
    // A failed load still counts as a play, so C is logged beside D, while B, which was never
    // tried, leaves no event.
    ASSERT_EQ(events.played.size(), 2u);
    EXPECT_EQ(events.played[0].vqTrackId, "C");
    EXPECT_EQ(events.played[0].streamingService, "library");
    EXPECT_EQ(events.played[1].title, "Dee");
    EXPECT_EQ(events.played[1].queueIndex, "3");
    EXPECT_EQ(events.played[1].playlistName, "Mix");
    EXPECT_EQ(defaults().integerForKey("library plays"), 1);
    EXPECT_EQ(defaults().integerForKey("Query plays"), 1);
    // One for C and one for D. The per-type keys take the type's text with its own capitals, as in
    // Query, so they have to match letter for letter.
    EXPECT_EQ(defaults().integerForKey("total plays"), 2);
    EXPECT_EQ(events.increments["total plays"], 2);
    EXPECT_TRUE(defaults().objectForKey("Last Track Played Date").isDate());
    EXPECT_TRUE(defaults().dataForKey("last_track_played").has_value());
}

TEST_F(PlayPathTest, WithoutNetworkOnlyTheToastAndFalse) {
    load(items(2));
    ASSERT_EQ(play(0), std::vector<bool>{true});
    auto player = fakes.player(VQDPlayerServiceTypePreview);
    player->calls.clear();
    // The network goes away only after the first play, because that play needs it. The recorder is
    // made later still, so it sees nothing but the refused request.
    testsupport::setNetworkReachable(env, false);
    player->calls.clear(); // losing the network pauses the active player
    NotificationRecorder recorder({kIndexChanged, kActiveChanged});

    EXPECT_EQ(play(1), std::vector<bool>{false});
    EXPECT_EQ(toasts.size(), 1u);
    EXPECT_TRUE(player->calls.empty());
    EXPECT_TRUE(recorder.entries.empty());
    // The refused request leaves the earlier item current, so index and player stay as they were.
    EXPECT_EQ(coordinator->nowPlayingIndex(), 0);
}

TEST_F(PlayPathTest, LosingTheNetworkPausesTheActivePlayer) {
    load(items(1));
    ASSERT_EQ(play(0), std::vector<bool>{true});
    testsupport::setNetworkReachable(env, false);
    EXPECT_EQ(fakes.player(VQDPlayerServiceTypePreview)->calls.back(), "pause");
}

TEST_F(PlayPathTest, AnIndexPastTheEndClearsEverything) {
    load(items(2));
    ASSERT_EQ(play(0), std::vector<bool>{true});
    NotificationRecorder recorder({kIndexChanged});
    // In a queue of two, index 2 is one past the end. It is not ignored: the index becomes -1, the
    // active player is dropped, and one index notification goes out without user info.
    EXPECT_EQ(play(2), std::vector<bool>{false});
    EXPECT_EQ(coordinator->nowPlayingIndex(), -1);
    EXPECT_FALSE(coordinator->activePlayer());
    ASSERT_EQ(recorder.entries.size(), 1u);
    EXPECT_TRUE(recorder.entries[0].userInfo.empty());
    EXPECT_FALSE(platform::NowPlayingInfoCenter::defaultCenter()->nowPlayingInfo());
}

TEST_F(PlayPathTest, LibraryPlaybackWaitsForTheSessionToStopMixingAndPreviewDoesNot) {
    auto queue = items(1, VQDPlayerServiceTypeLibrary);
    queue.push_back(VQDPlaylistItem::initWithItemType(VQDPlayerServiceTypePreview, std::string("p")));
    load(queue);
    auto library = fakes.player(VQDPlayerServiceTypeLibrary);
    sessionMixes = true;
    coordinator->playItemAtIndex(0, nullptr);
    env.drain();
    EXPECT_EQ(library->count("load"), 0u);
    // The wait is 1.5 seconds: after 1.4 nothing is loaded, and the further 0.1 starts the load.
    // Testing both sides catches a shorter as well as a longer delay.
    env.advance(1.4);
    EXPECT_EQ(library->count("load"), 0u);
    env.advance(0.1);
    EXPECT_EQ(library->count("load"), 1u);

    sessionMixes = true;
    // The session mixes again here, yet a drain without moving the clock is enough for preview to
    // load.
    coordinator->playItemAtIndex(1, nullptr);
    env.drain();
    EXPECT_EQ(fakes.player(VQDPlayerServiceTypePreview)->count("load"), 1u);
}

TEST_F(PlayPathTest, ActivationNotificationsSayWhetherThePlayerChanged) {
    auto queue = items(2);
    queue.push_back(VQDPlaylistItem::initWithItemType(VQDPlayerServiceTypeLibrary, std::string("lib")));
    load(queue);
    ASSERT_EQ(play(0), std::vector<bool>{true});

    NotificationRecorder recorder({kIndexChanged, kActiveChanged});
    ASSERT_EQ(play(1), std::vector<bool>{true});
    ASSERT_EQ(recorder.names(), std::vector<std::string>{kIndexChanged});
    // Both items use the preview player, so the flag is false and only the index notification is
    // sent, though the previous type is still given.
    EXPECT_FALSE(recorder.entries[0].userInfo.at(kVQDActivePlayerWillChangeUserInfo).boolValue());
    EXPECT_EQ(recorder.entries[0].userInfo.at(kVQDPreviousActivePlayerUserInfo).integerValue(), VQDPlayerServiceTypePreview);
    EXPECT_EQ(fakes.player(VQDPlayerServiceTypePreview)->count("stop"), 1u); // the shared player is stopped and reused

    recorder.clear();
    ASSERT_EQ(play(2), std::vector<bool>{true});
    // The index notification comes first and already says that the player will change; the one for
    // the active player follows.
    ASSERT_EQ(recorder.names(), (std::vector<std::string>{kIndexChanged, kActiveChanged}));
    EXPECT_TRUE(recorder.entries[0].userInfo.at(kVQDActivePlayerWillChangeUserInfo).boolValue());
}

TEST_F(PlayPathTest, TheFullSongChooserOpensOnlyWhileNotShownAndAServiceIsOnAndItsFinishPlaysOnce) {
    std::vector<std::string> links;
    std::vector<std::function<void()>> finishes;
    auto hooks = coordinator->hooks();
    hooks.submitLinkRequest = [&](const std::string& link, std::function<void()> didFinish) {
        links.push_back(link);
        finishes.push_back(std::move(didFinish));
    };
    coordinator->setHooks(hooks);
    load({VQDPlaylistItem::initWithItem(testsupport::makeTrack("1"))});
    // The item is open, so with library refusing it resolves to preview, the situation in which
    // the chooser may be offered.
    fakes.player(VQDPlayerServiceTypeLibrary)->canPlay = [](const VQDPlayerItem&) { return false; };
    auto preview = fakes.player(VQDPlayerServiceTypePreview);

    // Shown once already: no chooser.
    EXPECT_EQ(play(0), std::vector<bool>{true});
    // Not shown, but no full-song service on: no chooser either.
    defaults().setBool(false, "listen_full_song_selection_shown_once");
    EXPECT_EQ(play(0), std::vector<bool>{true});
    EXPECT_TRUE(links.empty());

    // Switching video on supplies the missing service, while its fake still refuses the item, so
    // the item keeps resolving to preview and the chooser condition is met.
    defaults().setBool(true, "youtube_enabled");
    fakes.player(VQDPlayerServiceTypeYouTube)->canPlay = [](const VQDPlayerItem&) { return false; };
    const auto loadsBefore = preview->count("load");
    auto results = std::make_shared<std::vector<bool>>();
    coordinator->playItemAtIndex(0, [results](bool ok) { results->push_back(ok); });
    env.drain();
    ASSERT_EQ(links, std::vector<std::string>{VQDPlayerCoordinator::kFullSongChooserLink});
    // While the chooser is open the play request is held back, so no load may have happened yet.
    EXPECT_EQ(preview->count("load"), loadsBefore);
    finishes[0]();
    finishes[0](); // a request that reports its end twice
    env.drain();
    // The second finish must change nothing: one result, one load more than before, and no choice
    // left pending.
    EXPECT_EQ(*results, std::vector<bool>{true});
    EXPECT_EQ(preview->count("load"), loadsBefore + 1);
    EXPECT_FALSE(coordinator->hasPendingFullSongChoice());
}

TEST_F(PlayPathTest, TheNewestPlayWinsOverOlderOnesStillWaiting) {
    load(items(3));
    ASSERT_EQ(play(0), std::vector<bool>{true});
    auto player = fakes.player(VQDPlayerServiceTypePreview);
    // The fake now keeps its completions back until release, so older work is still unfinished
    // when the newer request arrives.
    player->holdCompletions = true;
    player->loaded.clear();
    std::vector<std::pair<int, bool>> results;
    coordinator->playItemAtIndex(1, [&](bool ok) { results.emplace_back(1, ok); });
    coordinator->playItemAtIndex(2, [&](bool ok) { results.emplace_back(2, ok); });
    env.drain();
    player->holdCompletions = false;
    player->release();
    env.drain();

    // The overtaken request is told false before the newer one gets true, so no caller is left
    // without an answer.
    EXPECT_EQ(results, (std::vector<std::pair<int, bool>>{{1, false}, {2, true}}));
    EXPECT_EQ(coordinator->nowPlayingIndex(), 2);
    // The list was emptied after the first play, so a single entry means that item1 was never
    // loaded on the way to item2.
    ASSERT_EQ(player->loaded.size(), 1u);
    EXPECT_EQ(std::get<std::string>(player->loaded[0]), "item2");
}

TEST_F(PlayPathTest, OnlyTheActivePlayersReportsMoveTheQueue) {
    auto queue = items(1);
    queue.push_back(VQDPlaylistItem::initWithItemType(VQDPlayerServiceTypeLibrary, std::string("lib")));
    queue.push_back(VQDPlaylistItem::initWithItemType(VQDPlayerServiceTypeLibrary, std::string("lib2")));
    load(queue);
    ASSERT_EQ(play(0), std::vector<bool>{true});
    ASSERT_EQ(play(1), std::vector<bool>{true});
    NotificationRecorder recorder({kIndexChanged, kVQDPlayerStateChangedNotification});
    auto former = fakes.player(VQDPlayerServiceTypePreview);
    // Preview stopped being active when index 1 started on library, so its end must not advance
    // the queue and its state must not be announced.
    former->reportEnd(true);
    former->reportState();
    env.drain();
    EXPECT_EQ(coordinator->nowPlayingIndex(), 1);
    EXPECT_TRUE(recorder.entries.empty());

    // The same kind of report from the active player moves on to index 2, even with false as its
    // argument.
    fakes.player(VQDPlayerServiceTypeLibrary)->reportEnd(false);
    env.drain();
    EXPECT_EQ(coordinator->nowPlayingIndex(), 2);
}

TEST_F(PlayPathTest, ALongUnplayableQueueCompletesFalseOnce) {
    for (auto& [type, service] : fakes.services) service->fake()->canPlay = [](const VQDPlayerItem&) { return false; };
    std::vector<std::shared_ptr<VQDPlaylistItem>> queue;
    // With 10000 items to skip, a coordinator that called itself for each one would nest that
    // deep; the skipping has to get through without exhausting the stack, and still answer once.
    for (int i = 0; i < 10000; ++i) queue.push_back(VQDPlaylistItem::initWithItem(testsupport::makeTrack(std::to_string(i))));
    load(queue);
    EXPECT_EQ(play(0), std::vector<bool>{false});
    EXPECT_EQ(coordinator->nowPlayingIndex(), -1);
    EXPECT_FALSE(coordinator->activePlayer());
}

TEST_F(PlayPathTest, ForcingAnItemsTypePlaysItThere) {
    load(items(2));
    defaults().setBool(true, "youtube_enabled");
    int done = 0;
    coordinator->changePlaylistItemTypeAndPlay(1, VQDPlayerServiceTypeYouTube, [&] { ++done; });
    // Index 5 lies outside the queue of two. The completion still runs, hence the count of 2, and
    // the valid request before it is not disturbed.
    coordinator->changePlaylistItemTypeAndPlay(5, VQDPlayerServiceTypeYouTube, [&] { ++done; });
    env.drain();
    EXPECT_EQ(done, 2);
    EXPECT_EQ(coordinator->activePlayer(), fakes.player(VQDPlayerServiceTypeYouTube));
    EXPECT_EQ(coordinator->nowPlayingIndex(), 1);
}

} // namespace
