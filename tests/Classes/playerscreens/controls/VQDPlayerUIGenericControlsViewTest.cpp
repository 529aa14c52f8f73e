/*
 * Checks the controls view that a service makes for a queue entry: its layout, lyrics tag or
 * badge, waves, spinner, tap logging and blurred background. The fixture loads three tracks of
 * type 1, of which the first has lyrics, and records the player UI events that are logged. Views
 * are fetched through the coordinator by viewAt, which sizes them and drains env, so a test sees
 * them settled. The queue is loaded but not started, and a test that needs an active player calls
 * play(0) itself.
 */
#include "Classes/playerscreens/controls/VQDPlayerUIGenericControlsView.h"

#include "Classes/Model/VQDPeravoLyricsAligner.h"
#include "Classes/PlayerSDK/PlayerCoordinatorFixture.h"
#include "Classes/ui/VQUTagPlacement.h"
#include "PlayerSDK/VQDPlayerService.h"
#include "platform/ui/AttributedString.h"

namespace {

class GenericControlsViewTest : public PlayerCoordinatorTest {
protected:
    void SetUp() override {
        PlayerCoordinatorTest::SetUp();
        VQDPlayerUIGenericControlsView::installMaker();
        VQDPlayerEventLog::Sink sink;
        sink.playerUIEvent = [this](const VQDPlayerEventLog::PlayerUIEvent& event) { events.push_back(event); };
        VQDPlayerEventLog::setSink(sink);
        for (const char* id : {"1", "2", "3"}) tracks.push_back(testsupport::makeTrack(id));
        // Index 0 is therefore the entry with plain lyrics, and indexes 1 and 2 have none.
        tracks[0]->setLyricsFull(std::string("la la"));
        std::vector<std::shared_ptr<VQDPlaylistItem>> queue;
        for (auto& track : tracks) {
            auto entry = VQDPlaylistItem::initWithItemType(1, std::static_pointer_cast<PeravoItem>(track));
            entry->setNowPlayingInfo(
                VQDNowPlayingDictionary{{VQDNowPlayingPropertyTitle, std::string("Title ") + *track->trackId()},
                                        {VQDNowPlayingPropertyArtist, std::string("Artist")}});
            queue.push_back(entry);
        }
        // Shares the entries with the queue, so a test can change the now-playing info of an entry
        // after it has been loaded.
        entries = queue;
        load(queue);
    }
    void TearDown() override {
        // The sink captures the fixture, so it must be taken out before the fixture is destroyed.
        VQDPlayerEventLog::resetForTesting();
        PlayerCoordinatorTest::TearDown();
    }
    // Returns null when the coordinator has no view of this class for the index. Otherwise the
    // view is 375 by 70, the size the expected frames below are based on.
    std::shared_ptr<VQDPlayerUIGenericControlsView> viewAt(std::int64_t index) {
        auto view =
            std::dynamic_pointer_cast<VQDPlayerUIGenericControlsView>(coordinator->controlsViewForItemAtIndex(index, nullptr));
        if (!view) return nullptr;
        view->setFrame({0, 0, 375, 70});
        view->layoutIfNeeded();
        env.drain();
        return view;
    }

    std::vector<std::shared_ptr<PeravoTrack>> tracks;
    std::vector<std::shared_ptr<VQDPlaylistItem>> entries;
    std::vector<VQDPlayerEventLog::PlayerUIEvent> events;
};

} // namespace

TEST_F(GenericControlsViewTest, AServiceMakesTheViewOfAnEntryLaidOutAroundTheCircle) {
    auto view = viewAt(1);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->playlistIndex(), 1);
    // Titles use the track id, which is one more than the index.
    EXPECT_EQ(view->segmentedLabel()->labelAtIndex(0)->text(), "Title 2");
    EXPECT_EQ(view->segmentedLabel()->labelAtIndex(1)->text(), "Artist");
    const auto circle = view->artworkImgView()->frame();
    EXPECT_NEAR(circle.x(), 10.89, 1e-9);
    // The circle is centred in the height: (70 − 60.5) / 2 is 4.75. It ends at 10.89 + 60.5 =
    // 71.39, and the labels start 9.9 further on, at 81.29.
    EXPECT_NEAR(circle.y(), 4.75, 1e-9);
    EXPECT_NEAR(circle.width(), 60.5, 1e-9);
    EXPECT_NEAR(view->segmentedLabel()->frame().x(), 81.29, 1e-9);
    EXPECT_EQ(view->blurImageView()->frame(), view->bounds());
    // The artwork view already has its place while it is still fully transparent.
    EXPECT_EQ(view->artworkImgView()->alpha(), 0.0);
    // The queue has three entries, so index 7 gives no view and must not fail in another way.
    EXPECT_FALSE(viewAt(7));
}

TEST_F(GenericControlsViewTest, PlainLyricsShowTheUpperCasedTagAndNoLyricsNone) {
    auto withLyrics = viewAt(0);
    auto tag = tagPlacement(*withLyrics);
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->attributedText().string(), " LYRICS ");
    EXPECT_EQ(tag->corner(), VQUTagPlacement::TopRight);
    EXPECT_EQ(withLyrics->lyricsType(), 1);
    EXPECT_FALSE(tagPlacement(*viewAt(1)));
}

TEST_F(GenericControlsViewTest, LyricsThatFollowPlaybackSwapTheTagForTheBadgeInTheTopRightCorner) {
    // The aligner comes from the service of the player playing.
    VQDPlayerService::setPlayerLyricsAlignerMaker(
        [](const std::shared_ptr<VQDMediaContainer>& container) { return std::make_shared<VQDPeravoLyricsAligner>(container); });
    // Playing comes after the maker is set and before the view is made, so the view finds an
    // active player whose service can supply the aligner.
    play(0);
    auto view = viewAt(0);
    ASSERT_TRUE(view->lyricsAligner());
    // One step below the aligned state must change nothing. The next call reaches it, and the tag
    // then gives way to the badge.
    view->lyricsAligner()->setAlignmentState(VQDPeravoLyricsAligner::kAlignmentAligned - 1);
    EXPECT_FALSE(view->versefallImgView()->superview());
    view->lyricsAligner()->setAlignmentState(VQDPeravoLyricsAligner::kAlignmentAligned);
    EXPECT_EQ(view->lyricsType(), 2);
    EXPECT_FALSE(tagPlacement(*view));
    EXPECT_EQ(view->versefallImgView()->superview(), view);
    const auto badge = view->versefallImgView()->frame();
    EXPECT_GT(badge.width(), 0);
    // The width is measured and not fixed, so the badge must end exactly at the view's right edge
    // of 375.
    EXPECT_EQ(badge.origin, (platform::Point{375 - badge.width(), 0}));
}

TEST_F(GenericControlsViewTest, WavesTakeTheColoursFoundAndRedForTheRest) {
    auto view = viewAt(0);
    const auto green = platform::Color::colorWithRed(0, 1, 0, 1), blue = platform::Color::colorWithRed(0, 0, 1, 1);
    // Two colours for three waves: the third has none of its own and falls back to red, which the
    // checks on configs[2] confirm.
    view->rebuildVisualizer({green, blue}, true);
    auto wrapper = view->visualizerWrapper();
    ASSERT_TRUE(wrapper && wrapper->waveConfigs());
    const auto& configs = *wrapper->waveConfigs();
    ASSERT_EQ(configs.size(), 3u);
    EXPECT_EQ(configs[0]->color(), green);
    EXPECT_EQ(configs[2]->color()->rgba().red, 1.0);
    EXPECT_EQ(configs[2]->color()->rgba().green, 0.0);
    EXPECT_TRUE(wrapper->maskLayer());
    EXPECT_TRUE(wrapper->visualizer()->isAnimating());
    // A rebuild replaces the wrapper; the one taken out stops its waves.
    view->rebuildVisualizer({}, false);
    EXPECT_FALSE(wrapper->superview());
    // Checked on the old wrapper, which the test still holds. Waves that kept running after
    // removal would go on working unseen.
    EXPECT_FALSE(wrapper->visualizer()->isAnimating());
    EXPECT_NE(view->visualizerWrapper(), wrapper);
}

TEST_F(GenericControlsViewTest, LoadingShowsTheSpinnerAndPlayingOrPausingHidesIt) {
    auto view = viewAt(0);
    play(0);
    auto player = fakes.player(1);
    // State 3 comes twice so that both 4 and 5 are entered with the spinner showing. Going
    // straight from 4 to 5 would not show that 5 hides it.
    for (auto [state, spinner] : std::vector<std::pair<std::int64_t, bool>>{{3, true}, {4, false}, {3, true}, {5, false}}) {
        player->setState(state);
        // Setting the state does not announce it. The view follows the report, which is handled by
        // the time env is drained.
        player->reportState();
        env.drain();
        ASSERT_TRUE(view->activityIndicator());
        // The indicator object exists in either case, so whether it shows is judged by its
        // superview.
        EXPECT_EQ(view->activityIndicator()->superview() != nullptr, spinner) << state;
    }
}

TEST_F(GenericControlsViewTest, ATapLogsTheLyricsTypeAndOpensTheFullScreenPlayer) {
    int presented = 0;
    // Only the middle hook is filled. It counts the requests for the full-screen player instead of
    // opening one.
    VQDPlayerUIGenericControlsView::setHooks({nullptr, [&] { ++presented; }, nullptr});
    play(0);
    // Through the view's own recognizers, as a click in the window reaches it.
    auto view = viewAt(0);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->simulateTap({view->bounds().midX(), view->bounds().midY()}), 1);
    EXPECT_EQ(presented, 1);
    ASSERT_EQ(events.size(), 1u);
    // The first field is the id of the playing track, and the last says static lyrics because this
    // track has plain text and no aligner in use.
    EXPECT_EQ(events[0],
              (VQDPlayerEventLog::PlayerUIEvent{"1", "", "", "floaty", "floaty", "tap", "", "lyricsType:staticLyrics"}));
}

// The artwork changes while the blur of the old one is still being made: whichever blur comes
// back last, the one shown is the newest artwork's.
TEST_F(GenericControlsViewTest, OnlyTheNewestArtworksBlurIsShown) {
    auto view = viewAt(0);
    ASSERT_TRUE(view);
    // Which blur finishes first can differ from run to run, so several rounds give a wrong order
    // more chances to show.
    for (int round = 0; round < 5; ++round) {
        // Red comes first and blue second, with no drain between them, so the second blur is
        // requested while the first may still be running.
        for (bool blue : {false, true}) {
            // The info is copied, given the new artwork and set back, which keeps the title and
            // artist.
            auto info = entries[0]->nowPlayingInfo().value_or(VQDNowPlayingDictionary{});
            info[VQDNowPlayingPropertyArtwork] = std::make_shared<const VQDNowPlayingArtwork>(
                platform::Image::filled({120, 120}, 1, blue ? 0 : 255, 0, blue ? 255 : 0));
            entries[0]->setNowPlayingInfo(info);
            view->updateForItem();
        }
        ASSERT_TRUE(env.drain());
        auto blurred = view->blurImageView()->image();
        ASSERT_TRUE(blurred);
        const auto& rgba = blurred->rgba();
        // Byte offset of the middle pixel at four bytes per pixel. For a 120 by 120 image it is 4
        // × (60 × 120 + 60) = 29040.
        const std::size_t centre =
            4 * (std::size_t(blurred->pixelHeight() / 2) * blurred->pixelWidth() + blurred->pixelWidth() / 2);
        ASSERT_LT(centre + 2, rgba.size());
        // Offset 0 of the pixel is red and offset 2 is blue. They are compared with each other,
        // not with fixed values, because blurring may alter the exact colour.
        EXPECT_GT(rgba[centre + 2], rgba[centre]) << "round " << round;
    }
}
