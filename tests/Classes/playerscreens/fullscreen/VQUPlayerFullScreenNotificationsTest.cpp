#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/VQDMediaContainer.h"
#include "Classes/cards/VQUPartialItemsCollectionView.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/playerscreens/controls/VQPlayerWaveViewWrapperView.h"
#include "Classes/playerscreens/controls/VQUPartialItemsCollectionViewCell.h"
#include "Classes/playerscreens/fullscreen/FullScreenPlayerFixture.h"
#include "Classes/playerscreens/mini/VQDPlayerUIFloatyPlayer.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "Classes/ui/VQUActivityIndicatorView.h"
#include "Classes/ui/VQUTutorialCalloutCircle.h"
#include "platform/ui/GradientView.h"
#include "platform/ui/Image.h"
#include "platform/ui/StatusBar.h"

namespace {

using LoopMode = VQDPlayerCoordinator::LoopMode;

std::string imageName(const platform::Button& button) {
    auto image = button.imageForState(platform::ControlStateNormal);
    return image ? image->name() : "";
}

// An owner that adds a callout of its own to every coach mark.
struct OwnCallouts : VQUPlayerFullScreenViewControllerDelegate {
    VQUPlayerFullScreenTutorialConfiguration
    tutorialConfigurationWithFullscreenPlayerVC(VQUPlayerFullScreenViewController&) override {
        VQUPlayerFullScreenTutorialConfiguration config;
        config.additionalTutorialCallouts.push_back(std::make_shared<VQUTutorialCalloutCircle>(platform::Point{10, 10}, 18));
        return config;
    }
};

bool sameColour(const platform::ColorPtr& a, const platform::ColorPtr& b) { return a && b && *a == *b; }

// Where a view lies among its siblings, back to front.
long positionIn(const platform::View& parent, const platform::View* view) {
    const auto& all = parent.subviews();
    return std::find_if(all.begin(), all.end(), [view](const auto& v) { return v.get() == view; }) - all.begin();
}

// Where a queue row's mask starts showing it (fractions of its height); empty without a mask.
std::vector<double> maskEdge(const platform::TableView& table, long row) {
    auto cell = table.cellForRowAtIndexPath({0, row});
    auto mask = cell ? std::dynamic_pointer_cast<platform::GradientView>(cell->maskView()) : nullptr;
    return mask ? mask->gradientLayer().locations() : std::vector<double>{};
}

bool wavesFlat(const VQPlayerWaveView& waves) {
    for (std::size_t i = 0; i < waves.layers().size(); ++i)
        if (waves.layers()[i]->path() != waves.waveWithAmplitude(0, *waves.waves()[i])) return false;
    return !waves.layers().empty();
}

} // namespace

TEST_F(FullScreenPlayerTest, TheRepeatAndPlayButtonsFollowTheLoopModeAndThePlayerState) {
    loadTracks(2);
    auto screen = showScreen();
    const std::pair<LoopMode, const char*> modes[] = {{LoopMode::LoopModeSingleSong, "ic_btn_player_repeat_loop1_on"},
                                                      {LoopMode::LoopModeAll, "ic_btn_player_repeat_on"},
                                                      {LoopMode::LoopModeOff, "ic_btn_player_repeat_off"}};
    for (const auto& [mode, image] : modes) {
        coordinator->setLoopMode(mode);
        EXPECT_EQ(imageName(*screen->queueViewRepeatButton()), image) << mode;
    }
    activeFake().setState(VQDAudioPlayerStatePlaying);
    activeFake().reportState();
    EXPECT_EQ(imageName(*screen->btnPlayPause()), "ic_btn_player_pause_big");
    activeFake().setState(VQDAudioPlayerStateLoading);
    activeFake().reportState();
    EXPECT_EQ(imageName(*screen->btnPlayPause()), "ic_btn_player_play_big");
}

TEST_F(FullScreenPlayerTest, NewInformationOfOneOfTwoEqualEntriesRedrawsOnlyThatEntry) {
    auto track = testsupport::makeTrack("1");
    load({VQDPlaylistItem::initWithItemType(VQDPlayerServiceTypePreview, track),
          VQDPlaylistItem::initWithItemType(VQDPlayerServiceTypePreview, track)});
    play(0);
    auto screen = showScreen();
    auto& carousel = *screen->collectionView();
    carousel.layoutSubviews();
    auto first = std::dynamic_pointer_cast<VQUPartialItemsCollectionViewCell>(carousel.cellForItemAtIndexPath({0, 0}));
    auto second = std::dynamic_pointer_cast<VQUPartialItemsCollectionViewCell>(carousel.cellForItemAtIndexPath({0, 1}));
    ASSERT_TRUE(first && second);
    const auto before = first->artworkImgView()->image();
    const auto secondBefore = second->artworkImgView()->image();
    auto artwork = platform::Image::imageNamed("ic_btn_player_next");
    (*coordinator->queue())[1]->setNowPlayingInfo(
        VQDNowPlayingDictionary{{VQDNowPlayingPropertyArtwork, std::make_shared<const VQDNowPlayingArtwork>(artwork)}});
    EXPECT_NE(second->artworkImgView()->image(), secondBefore);
    EXPECT_EQ(first->artworkImgView()->image(), before);
}

TEST_F(FullScreenPlayerTest, LoadingPutsTheSpinnerOnTheQueueThumbnailAndAVideoUnderACoachMarkWaits) {
    loadTracks(2);
    auto screen = showScreen();
    screen->toggleQueueView(*screen->btnQueuePlayer());
    env.drain();
    activeFake().setState(VQDAudioPlayerStateLoading);
    activeFake().reportState();
    const auto& spinner = screen->activityIndicator();
    EXPECT_EQ(spinner->superview(), screen->view());
    const double top = platform::StatusBar::frame().height() + 44;
    EXPECT_NEAR(spinner->center().x, VQDPlayerUIFloatyPlayer::defaultWidth() / 2, 1e-9);
    EXPECT_NEAR(spinner->center().y, top + VQDPlayerUIFloatyPlayer::defaultHeight() / 2, 1e-9);
    activeFake().setState(VQDAudioPlayerStatePlaying);
    activeFake().reportState();
    EXPECT_FALSE(spinner->superview());

    // A video that starts while a coach mark shows is held.
    defaults().setBool(false, VQUPlayerFullScreenViewController::kQueueTutorialKey);
    auto& video = *fakes.player(VQDPlayerServiceTypeYouTube);
    coordinator->setActivePlayer(fakes.player(VQDPlayerServiceTypeYouTube));
    screen->showQueueViewTutorial();
    ASSERT_TRUE(screen->calloutTutorial());
    video.setState(VQDAudioPlayerStatePlaying);
    platform::NotificationCenter::defaultCenter().post(kVQDPlayerStateChangedNotification, nullptr);
    EXPECT_EQ(video.state(), VQDAudioPlayerStatePaused);
}

TEST_F(FullScreenPlayerTest, FromVideoToAudioInPortraitACircleClosesOnTheVideoBeforeTheRefresh) {
    loadTracks(2);
    auto screen = showScreen();
    const auto lend = [&screen] {
        auto video = std::make_shared<platform::View>(platform::Rect{0, 166, 320, 174.8});
        screen->setVideoPlayerView(video);
        screen->playerView()->addSubview(video);
        screen->lblTitle()->setText("stale");
        return video;
    };
    const auto announce = [] {
        platform::NotificationCenter::defaultCenter().post(
            kVQDNowPlayingIndexChangedNotification, nullptr,
            {{kVQDActivePlayerWillChangeUserInfo, platform::Value(true)},
             {kVQDPreviousActivePlayerUserInfo, platform::Value(static_cast<long long>(VQDPlayerServiceTypeYouTube))}});
    };
    auto video = lend();
    announce();
    // The circle closed over 0.3 s on the video, and only then it went and the titles followed.
    ASSERT_TRUE(video->maskLayer());
    const auto* closing = video->maskLayer()->animationForKey("path");
    ASSERT_TRUE(closing);
    EXPECT_EQ(closing->duration, 0.3);
    EXPECT_FALSE(video->superview());
    EXPECT_FALSE(screen->ytPlayerView());
    EXPECT_EQ(screen->lblTitle()->text(), "Title 0");
    // In landscape it goes at once, without the circle.
    platform::StatusBar::setOrientation(platform::StatusBar::LandscapeLeft);
    video = lend();
    announce();
    EXPECT_FALSE(video->maskLayer());
    EXPECT_FALSE(video->superview());
    EXPECT_EQ(screen->lblTitle()->text(), "Title 0");
}

TEST_F(FullScreenPlayerTest, TheVoiceContextNamesTheTrackAlbumAndOnlyArtistsWithAnIdentifier) {
    auto track = testsupport::makeTrack("7");
    track->setAlbumId(std::string("al"));
    track->setArtists(
        PeravoTrack::Artists{PeravoArtist::initWithId(std::string("a1"), std::string("A"), std::nullopt, std::nullopt),
                             PeravoArtist::initWithId(std::nullopt, std::string("B"), std::nullopt, std::nullopt)});
    load({VQDPlaylistItem::initWithItemType(VQDPlayerServiceTypePreview, track)});
    auto screen = showScreen();
    play(0);
    EXPECT_EQ(quilloTrackIDs(*screen), (std::vector<std::string>{"7"}));
    EXPECT_EQ(quilloAlbumIDs(*screen), (std::vector<std::string>{"al"}));
    EXPECT_EQ(quilloArtistIDs(*screen), (std::vector<std::string>{"a1"}));
}

TEST_F(FullScreenPlayerTest, CoachMarksAddTheOwnersCalloutsPauseALoadingVideoAndLeaveOtherPlayersAlone) {
    loadTracks(2);
    activeFake().setState(VQDAudioPlayerStatePlaying);
    auto owner = std::make_shared<OwnCallouts>();
    auto screen = VQUPlayerFullScreenViewController::initWithNibName();
    screen->setDelegate(owner);
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    env.drain();
    ASSERT_TRUE(screen->calloutTutorial());
    EXPECT_EQ(screen->calloutTutorial()->callouts().size(), 4u);
    EXPECT_FALSE(screen->wasPlayingBeforeShowingTutorial());
    screen->dismissTutorial(nullptr);
    env.drain();
    EXPECT_EQ(activeFake().count("pause"), 0u);
    EXPECT_EQ(activeFake().count("play"), 1u);
    // A video still loading counts as playing: held, and resumed when the queue's coach mark goes.
    auto& video = *fakes.player(VQDPlayerServiceTypeYouTube);
    coordinator->setActivePlayer(fakes.player(VQDPlayerServiceTypeYouTube));
    video.setState(VQDAudioPlayerStateLoading);
    screen->showQueueViewTutorial();
    EXPECT_EQ(video.state(), VQDAudioPlayerStatePaused);
    EXPECT_EQ(screen->calloutTutorial()->callouts().size(), 2u);
    screen->dismissTutorial(nullptr);
    env.drain();
    EXPECT_EQ(video.state(), VQDAudioPlayerStatePlaying);
}

TEST_F(FullScreenPlayerTest, AQueueRowScrolledHalfUnderTheHeaderShowsOnlyItsLowerHalf) {
    loadTracks(5);
    auto screen = showScreen();
    screen->toggleQueueView(*screen->btnQueuePlayer());
    env.drain();
    auto& table = *screen->queueTableView();
    table.setContentOffset({0, 0});
    table.layoutSubviews();
    // Row 1 starts under the 46-point header at 46 + 70; half of it is under the header at 105.
    table.setContentOffset({0, 105});
    table.layoutSubviews();
    screen->scrollViewDidScroll(table);
    EXPECT_EQ(maskEdge(table, 1), (std::vector<double>{0.5, 0.5}));
    const auto below = maskEdge(table, 3);
    ASSERT_EQ(below.size(), 2u);
    EXPECT_LT(below[0], 0);
    // The header stays at the top, in front of the rows passing under it.
    const auto header = table.headerViewForSection(0);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->frame().minY(), 105);
    for (const auto& cell : table.visibleCells()) EXPECT_LT(positionIn(table, cell.get()), positionIn(table, header.get()));
    EXPECT_EQ(screen->queueViewRepeatButton()->superview(), header);
}

TEST_F(FullScreenPlayerTest, TheQueueFaceReloadsWithThePlaylistAndOpensInPlaceWithNothingCurrent) {
    loadTracks(3);
    auto screen = showScreen();
    screen->toggleQueueView(*screen->btnQueuePlayer());
    env.drain();
    // A new playlist: both lists reload and the last row can scroll up to the header.
    loadTracks(5);
    auto& table = *screen->queueTableView();
    EXPECT_EQ(table.numberOfRowsInSection(0), 5);
    EXPECT_EQ(screen->collectionView()->numberOfItemsInSection(0), 5);
    EXPECT_NEAR(table.contentInset().bottom, table.bounds().height() - 46 - table.rowHeight(), 1e-9);
    // Nothing current: the queue opens where it is.
    screen->toggleQueueView(*screen->btnQueuePlayer());
    env.drain();
    coordinator->setNowPlayingIndex(VQDPlayerCoordinator::nowPlayingIndexUndefined);
    table.setContentOffset({0, 30});
    screen->toggleQueueView(*screen->btnQueuePlayer());
    env.drain();
    EXPECT_EQ(table.contentOffset().y, 30);
}

TEST_F(FullScreenPlayerTest, TheFirstItemChangeUnderAudioMakesWavesThatFollowThePlayerTheArtworkAndTheFace) {
    loadTracks(2);
    auto screen = showScreen();
    EXPECT_FALSE(screen->visualizerWrapper()) << "no item has changed since the screen came";
    play(1);
    auto waves = screen->visualizerWrapper();
    ASSERT_TRUE(waves);
    const auto& player = *screen->playerView();
    ASSERT_EQ(waves->superview().get(), &player);
    const auto position = [&player](const platform::View* view) {
        const auto& all = player.subviews();
        return std::find_if(all.begin(), all.end(), [view](const auto& v) { return v.get() == view; }) - all.begin();
    };
    EXPECT_LT(position(waves.get()), position(screen->collectionView().get())) << "behind the carousel";
    EXPECT_EQ(waves->frame(), (platform::Rect{0, 166, 320, 174.8}));
    ASSERT_TRUE(waves->waveConfigs());
    for (const auto& wave : *waves->waveConfigs())
        EXPECT_FALSE(sameColour(wave->color(), platform::Color::clearColor())) << "coloured from the placeholder artwork";

    activeFake().setState(VQDAudioPlayerStatePlaying);
    activeFake().reportState();
    EXPECT_TRUE(waves->visualizer()->isAnimating());
    play(0);
    EXPECT_EQ(screen->visualizerWrapper(), waves) << "made once";

    // The queue face takes them into its thumbnail on its own backdrop, at rest when the player
    // is paused, and gives them back as a band.
    activeFake().setState(VQDAudioPlayerStatePaused);
    env.advance(0.5);
    ASSERT_FALSE(wavesFlat(*waves->visualizer()));
    screen->toggleQueueView(*screen->btnQueuePlayer());
    env.drain();
    env.advance(0.25);
    EXPECT_TRUE(wavesFlat(*waves->visualizer()));
    EXPECT_EQ(waves->superview(), screen->queueView());
    EXPECT_EQ(waves->frame(),
              (platform::Rect{0, platform::StatusBar::frame().height() + 44, VQDPlayerUIFloatyPlayer::defaultWidth(),
                              VQDPlayerUIFloatyPlayer::defaultHeight()}));
    EXPECT_TRUE(sameColour(waves->backgroundColor(), screen->uiConfig().queueViewVisualizerBackgroundColor));
    screen->toggleQueueView(*screen->btnQueuePlayer());
    env.drain();
    ASSERT_EQ(waves->superview().get(), &player);
    EXPECT_LT(position(waves.get()), position(screen->collectionView().get()));
    EXPECT_TRUE(sameColour(waves->backgroundColor(), platform::Color::clearColor()));
    EXPECT_NEAR(waves->frame().maxX(), 320, 1e-9);
    EXPECT_NEAR(waves->frame().maxY(), 340.8, 1e-9);
    EXPECT_NEAR(waves->frame().width(), 320, 1e-9);
    EXPECT_NEAR(waves->frame().height(), 180, 1e-9) << "a 16:9 band as wide as the screen";
}

TEST(FullScreenPlayerWavesTest, ColoursGoToTheWavesInOrderAndWavesPastTheListTurnClear) {
    platform::TestEnvironment env;
    auto waves = VQPlayerWaveViewWrapperView::initWithConfigurations(
        VQPlayerWaveConfiguration::defaultConfigurationsForBaselinePeriod(1.25), {0, 0, 100, 50}, platform::Color::clearColor());
    const auto& configs = *waves->waveConfigs();
    const auto red = platform::Color::colorWithRed(1, 0, 0, 1), blue = platform::Color::colorWithRed(0, 0, 1, 1);
    VQUPlayerFullScreenViewController::applyVisualizerColors({red, blue, red}, *waves);
    VQUPlayerFullScreenViewController::applyVisualizerColors({}, *waves);
    EXPECT_TRUE(sameColour(configs[2]->color(), red)) << "no list changes nothing";
    VQUPlayerFullScreenViewController::applyVisualizerColors({blue}, *waves);
    EXPECT_TRUE(sameColour(configs[0]->color(), blue));
    EXPECT_TRUE(sameColour(configs[1]->color(), platform::Color::clearColor()));
    EXPECT_TRUE(sameColour(configs[2]->color(), platform::Color::clearColor()));
}

namespace {

// A catalogue track, then two videos, each titled.
std::vector<std::shared_ptr<VQDPlaylistItem>> trackThenVideos() {
    std::vector<std::shared_ptr<VQDPlaylistItem>> queue = {
        VQDPlaylistItem::initWithItemType(VQDPlayerServiceTypePreview, testsupport::makeTrack("1")),
        VQDPlaylistItem::initWithItemType(VQDPlayerServiceTypeYouTube, std::string("video1")),
        VQDPlaylistItem::initWithItemType(VQDPlayerServiceTypeYouTube, std::string("video2"))};
    for (std::size_t i = 0; i < queue.size(); ++i)
        queue[i]->setNowPlayingInfo(
            VQDNowPlayingDictionary{{VQDNowPlayingPropertyTitle, (i == 0 ? "Title " : "Video ") + std::to_string(i)}});
    return queue;
}

} // namespace

TEST_F(FullScreenPlayerTest, AVideoShowsOnceTheCarouselReachesItAndACarouselSettledOnAudioClosesItBeforeTheRefresh) {
    auto hover = std::make_shared<platform::View>();
    fakes.player(VQDPlayerServiceTypeYouTube)->hostView = hover;
    load(trackThenVideos());
    auto screen = showScreen();
    play(0);
    activeFake().setState(VQDAudioPlayerStatePlaying);
    activeFake().reportState();
    const auto waves = screen->visualizerWrapper();
    ASSERT_TRUE(waves && waves->visualizer()->isAnimating());
    EXPECT_FALSE(screen->btnExpandOut()->isEnabled()) << "neither lyrics nor a video";
    auto& carousel = *screen->collectionView();
    auto& player = *screen->playerView();
    platform::View::setAnimationsRunOnClock(true);

    // Audio to video: the titles follow at once, the video only once the carousel is there.
    play(1);
    EXPECT_EQ(screen->lblTitle()->text(), "Video 1");
    EXPECT_TRUE(screen->btnExpandOut()->isEnabled());
    EXPECT_FALSE(hover->superview()) << "the carousel is still on its way";
    env.advance(0.31);
    EXPECT_EQ(carousel.indexFromContentOffsetX(carousel.contentOffset().x), 1);
    ASSERT_EQ(hover->superview().get(), &player);
    EXPECT_EQ(screen->ytPlayerView(), hover);
    EXPECT_EQ(positionIn(player, hover.get()) + 1, positionIn(player, screen->scrubBar().get())) << "just under the scrub bar";
    EXPECT_EQ(hover->frame(), (platform::Rect{0, 166, 320, 174.8}));
    const auto& recognizers = hover->gestureRecognizers();
    EXPECT_NE(std::find(recognizers.begin(), recognizers.end(), screen->ytTapGesture()), recognizers.end());
    // A circle grows from its centre for 0.3 s; the carousel and the waves give way after it.
    ASSERT_TRUE(hover->maskLayer());
    const auto* growing = hover->maskLayer()->animationForKey("path");
    ASSERT_TRUE(growing);
    EXPECT_EQ(growing->duration, 0.3);
    EXPECT_EQ(screen->mode(), VQUPlayerFullScreenViewController::OperatingMode::visualizerPortrait);
    env.advance(0.25);
    EXPECT_EQ(carousel.alpha(), 1);
    env.advance(0.06);
    EXPECT_EQ(screen->mode(), VQUPlayerFullScreenViewController::OperatingMode::YTPortrait);
    EXPECT_EQ(carousel.alpha(), 0);
    EXPECT_FALSE(waves->visualizer()->isAnimating());
    EXPECT_FALSE(hover->maskLayer());

    // Video to video on the same player: the view stays, without a circle.
    play(2);
    env.advance(0.31);
    EXPECT_EQ(hover->superview().get(), &player);
    EXPECT_FALSE(hover->maskLayer());
    EXPECT_EQ(screen->mode(), VQUPlayerFullScreenViewController::OperatingMode::YTPortrait);

    // The user settles the carousel on the track: a circle closes on the video for 0.3 s, and
    // only then the video goes and the track's titles come.
    carousel.setContentOffset({carousel.contentOffsetXFromIndex(0), 0});
    screen->scrollViewDidEndDragging(carousel, false);
    env.drain();
    EXPECT_EQ(coordinator->nowPlayingIndex(), 0);
    ASSERT_FALSE(events.uiEvents.empty());
    EXPECT_EQ(events.uiEvents.back().extraParams, "interaction:right");
    ASSERT_TRUE(hover->maskLayer());
    env.advance(0.29);
    EXPECT_EQ(hover->superview().get(), &player);
    EXPECT_EQ(screen->lblTitle()->text(), "Video 2");
    env.advance(0.02);
    EXPECT_FALSE(hover->superview());
    EXPECT_FALSE(screen->ytPlayerView());
    EXPECT_EQ(screen->lblTitle()->text(), "Title 0");
    EXPECT_EQ(screen->mode(), VQUPlayerFullScreenViewController::OperatingMode::visualizerPortrait);
    EXPECT_EQ(carousel.alpha(), 1);
    EXPECT_FALSE(screen->btnExpandOut()->isEnabled());
}

TEST_F(FullScreenPlayerTest, TheVideoGoesOnTheQueueThumbnailInTheQueueFaceAndNowhereInLandscape) {
    struct Case {
        bool queueFace;
        platform::StatusBar::Orientation orientation;
        bool lent;
    };
    const Case cases[] = {{false, platform::StatusBar::PortraitUpsideDown, true},
                          {true, platform::StatusBar::Portrait, true},
                          {false, platform::StatusBar::LandscapeRight, true},
                          {false, platform::StatusBar::Portrait, false}};
    loadTracks(2);
    for (const auto& c : cases) {
        auto hover = std::make_shared<platform::View>();
        fakes.player(VQDPlayerServiceTypeYouTube)->hostView = c.lent ? hover : nullptr;
        coordinator->setActivePlayer(fakes.player(VQDPlayerServiceTypePreview));
        auto screen = showScreen();
        if (c.queueFace) screen->toggleQueueView(*screen->btnQueuePlayer());
        env.drain();
        coordinator->setActivePlayer(fakes.player(VQDPlayerServiceTypeYouTube));
        platform::StatusBar::setOrientation(c.orientation);
        screen->showVideoPlayerViewIfNeeded(true);
        env.drain();
        platform::StatusBar::setOrientation(platform::StatusBar::Portrait);
        const std::string at = std::to_string(c.queueFace) + " " + std::to_string(c.orientation) + " " + std::to_string(c.lent);
        if (!c.lent || c.orientation == platform::StatusBar::LandscapeRight) {
            EXPECT_FALSE(hover->superview()) << at;
            EXPECT_FALSE(screen->ytPlayerView()) << at;
            continue;
        }
        if (c.queueFace) {
            EXPECT_EQ(hover->superview(), screen->queueView()) << at;
            EXPECT_EQ(hover->frame(),
                      (platform::Rect{0, platform::StatusBar::frame().height() + 44, VQDPlayerUIFloatyPlayer::defaultWidth(),
                                      VQDPlayerUIFloatyPlayer::defaultHeight()}))
                << at;
            EXPECT_FALSE(hover->maskLayer()) << "no circle on the thumbnail";
            EXPECT_EQ(screen->mode(), VQUPlayerFullScreenViewController::OperatingMode::queueView);
        } else {
            EXPECT_EQ(hover->superview(), screen->playerView()) << at;
            EXPECT_EQ(screen->mode(), VQUPlayerFullScreenViewController::OperatingMode::YTPortrait) << at;
        }
    }
}

TEST_F(FullScreenPlayerTest, AnItemChangeGivesTheLyricsANewContainerAndBringsTheQueueToTheItem) {
    loadTracks(5);
    auto screen = showScreen();
    const auto first = screen->lyricsView()->container();
    play(1);
    const auto second = screen->lyricsView()->container();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->item(), std::get<std::shared_ptr<PeravoItem>>((*coordinator->queue())[1]->item()));

    // In the queue face the list scrolls the new item to the top, under the header, and masks
    // the row above it away.
    screen->toggleQueueView(*screen->btnQueuePlayer());
    env.drain();
    auto& table = *screen->queueTableView();
    play(3);
    EXPECT_EQ(table.contentOffset().y, 3 * table.rowHeight());
    EXPECT_EQ(maskEdge(table, 3), (std::vector<double>{0, 0}));
    EXPECT_EQ(maskEdge(table, 2), (std::vector<double>{1, 1}));
}
