/*
 * Tests the rows that show videos at two levels: single rows in a bare window, laid out and driven
 * by hand, and whole pages opened through ServiceCardPage. Fake play buttons put in through
 * installMaker let a test count taps and report player states without playing anything. Delegate
 * calls are collected as text, and comparing the whole list checks their order and that nothing
 * extra was sent. The strip fixture is also the base for the primary-row and tip-row tests, which
 * share its window and its buttons. Cells exist only after a layout pass, so the tests lay out
 * before they look for tiles.
 */
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoVideo.h"
#include "Classes/Model/VQFDataObjectList.h"
#include "Classes/Model/VQFTag.h"
#include "Classes/cardkinds/feed/VQUPrimaryVideoCardRow.h"
#include "Classes/cardkinds/feed/VQUVideoListCardRow.h"
#include "Classes/cardkinds/feed/VQUVideoListCollectionCell.h"
#include "Classes/cardkinds/feed/VQUVideoListViewAllCollectionCell.h"
#include "Classes/cardkinds/feed/VideoListCardInternalCollectionView.h"
#include "Classes/cardkinds/lists/VQUDefaultDetailVideoCardRow.h"
#include "Classes/cardkinds/lists/VQUListCardController.h"
#include "Classes/cardkinds/lists/VQUListCardPresenter.h"
#include "Classes/cardkinds/sidescrolling/VQUVideoCardController.h"
#include "Classes/cardkinds/sidescrolling/VQUVideoTipCardRow.h"
#include "Classes/cardkinds/sidescrolling/VQUYouTubePlayerView.h"
#include "Classes/cards/ServiceCardPage.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/ui/VQUTagPlacement.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Button.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/Slider.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/FakePlayButton.h"

#include <gtest/gtest.h>

namespace video_rows_test {

// The number gives both the ID and the title, so 7 makes "V7" and "Video 7", and the expected
// texts below can be read back to a position in the list.
std::shared_ptr<PeravoVideo> stripVideo(int number, bool tagged = false) {
    platform::Dictionary attributes;
    attributes["video_id"] = platform::Value("V" + std::to_string(number));
    attributes["title"] = platform::Value("Video " + std::to_string(number));
    auto video = PeravoVideo::initWithAttributes(attributes, nullptr);
    if (tagged)
        video->setTag(VQFTag::initWithXMLAttributes(
            {{"text", platform::Value("NEW")}, {"text_color", platform::Value("#ffffff")}, {"color", platform::Value("#d0342c")}},
            nullptr));
    return video;
}

// count is how many videos are in the list and total is how many the server says it holds. The two
// are independent: stripVideos(3, 10) holds V0 to V2 but claims ten.
std::shared_ptr<VQFDataObjectList> stripVideos(int count, std::uint64_t total) {
    PeravoItemList::Items items;
    for (int i = 0; i < count; ++i) items.push_back(stripVideo(i));
    auto list = VQFDataObjectList::initWithPeravoItemList(PeravoItemList::initWithArray(std::move(items)));
    list->setTotalCount(total);
    return list;
}

// What the rows tell the card, as text.
struct HeardRows : VQUVideoListCardRowDelegate, VQUPrimaryVideoCardRowDelegate {
    std::vector<std::string> heard;
    // A null video reads "none" and one without an ID "?", so a wrong video shows up as a text
    // mismatch and not as a crash.
    static std::string id(const std::shared_ptr<PeravoVideo>& video) { return video ? video->videoID().value_or("?") : "none"; }
    // One override hears the states of both the strip and the primary row, so their entries look
    // the same, for example "state V0 -1" and "state V8 1".
    void videoPlayerVideoChangedToState(platform::View&, const std::shared_ptr<PeravoVideo>& video, long state) override {
        heard.push_back("state " + id(video) + " " + std::to_string(state));
    }
    void primaryVideoCardRowDidSelectVideo(platform::View&, const std::shared_ptr<PeravoVideo>& video) override {
        heard.push_back("primary " + id(video));
    }
    void videoListCardRowWillBeginScrolling(platform::View&) override { heard.push_back("scrolling"); }
    void videoListCardRowDidShowVideo(platform::View&, const std::shared_ptr<PeravoVideo>& video, long index) override {
        heard.push_back("show " + id(video) + " " + std::to_string(index));
    }
    void videoListCardRowDidSelectVideo(platform::View&, const std::shared_ptr<PeravoVideo>& video, long index) override {
        heard.push_back("select " + id(video) + " " + std::to_string(index));
    }
    void videoListCardRowDidShowViewAll(platform::View&) override { heard.push_back("show all"); }
    void videoListCardRowDidSelectViewAll(platform::View&) override { heard.push_back("select all"); }
};

class VideoStrip : public ::testing::Test {
protected:
    VideoStrip() {
        // Installed in the base constructor, before the members of derived fixtures are built, so
        // the players of primary_ and tip_ get fake buttons too. The strip's own tiles are made
        // later, in show(). Buttons are kept in the order they were made, which is why tests take
        // at(0) for the first tile and back() for the newest.
        VQDPlayerPlayPauseButtonInterface::installMaker([this](long style) {
            buttons_.push_back(std::make_shared<testsupport::FakePlayButton>(style));
            return buttons_.back();
        });
        window_->setRootViewController(std::make_shared<platform::ViewController>());
        window_->makeKeyAndVisible();
        row_->setFrame({0, 0, 320, 137});
        row_->setVideoListDelegate(heard_);
    }
    // The first layout sizes the collection view inside the row and the second makes its cells.
    // Without both, videoCell() could find nothing and no tile would be reported as shown.
    void show(const std::shared_ptr<VQFDataObjectList>& videos) {
        row_->setListOfVideos(videos);
        row_->layoutIfNeeded();
        row_->collectionView()->layoutIfNeeded();
    }
    // Null when the item has no cell at the moment, and also when its cell is the View All tile,
    // since the cast then fails. Callers check before use.
    std::shared_ptr<VQUVideoListCollectionCell> videoCell(long item) const {
        return std::dynamic_pointer_cast<VQUVideoListCollectionCell>(
            row_->collectionView()->cellForItemAtIndexPath(platform::IndexPath::forItem(item, 0)));
    }

    // Members are destroyed in reverse order, so the environment outlives the window, the row and
    // the buttons declared after it.
    platform::TestEnvironment env_;
    std::vector<std::shared_ptr<testsupport::FakePlayButton>> buttons_;
    std::shared_ptr<platform::Window> window_ = std::make_shared<platform::Window>(platform::Rect{0, 0, 320, 480});
    std::shared_ptr<VQUVideoListCardRow> row_ = VQUCardRow::create<VQUVideoListCardRow>("VideoList");
    std::shared_ptr<HeardRows> heard_ = std::make_shared<HeardRows>();
};

TEST_F(VideoStrip, ShowsAtMostFiveVideosAndAViewAllTileWhenTheServerHoldsMore) {
    struct Case {
        int videos;
        std::uint64_t total;
        long items;
        std::optional<long> viewAll;
    };
    // At most five videos are shown, and the extra tile comes last when some are left out. With 3
    // of 10 that makes 4 items with the tile at index 3, and with 8 of 10 it makes 6 with the tile
    // at 5. With 8 of 8 the tile still appears, because three of the videos already received do
    // not fit.
    for (const Case& c :
         {Case{3, 3, 3, std::nullopt}, Case{3, 10, 4, 3}, Case{8, 10, 6, 5}, Case{5, 5, 5, std::nullopt}, Case{8, 8, 6, 5}}) {
        SCOPED_TRACE(std::to_string(c.videos) + " of " + std::to_string(c.total));
        show(stripVideos(c.videos, c.total));
        auto& strip = *row_->collectionView();
        ASSERT_EQ(strip.numberOfItemsInSection(0), c.items);
        for (long item = 0; item < c.items; ++item) {
            // The row is asked for each cell directly, because the collection view holds cells
            // only for tiles in view and at 175 points each only two fit the strip.
            auto cell = row_->cellForItemAtIndexPath(strip, platform::IndexPath::forItem(item, 0));
            ASSERT_TRUE(cell);
            // viewAll is an optional, and an empty one equals no item, so in cases without the
            // tile each cell has to be a video cell.
            EXPECT_EQ(dynamic_cast<VQUVideoListViewAllCollectionCell*>(cell.get()) != nullptr, c.viewAll == item);
            EXPECT_EQ(cell->reuseIdentifier(), c.viewAll == item ? "ViewAllCell" : "VideoCell");
            EXPECT_DOUBLE_EQ(cell->frame().width(), 175);
            EXPECT_DOUBLE_EQ(cell->frame().height(), 125);
        }
    }
}

TEST_F(VideoStrip, VideoTilesCarryTheirVideoTitleTagAndTheWholeListAndAreReported) {
    PeravoItemList::Items items{stripVideo(0), stripVideo(1, true), stripVideo(2)};
    auto list = VQFDataObjectList::initWithPeravoItemList(PeravoItemList::initWithArray(items));
    list->setTotalCount(9);
    show(list);
    auto first = videoCell(0), second = videoCell(1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->youtubePlayer()->video(), items[0]);
    // This tag is the view's number, here the tile's index, and is unrelated to the VQFTag label
    // checked below.
    EXPECT_EQ(second->youtubePlayer()->tag(), 1);
    EXPECT_EQ(second->titleLabel()->text(), "Video 1");
    EXPECT_FALSE(tagPlacement(*first->youtubePlayer()));
    auto tag = tagPlacement(*second->youtubePlayer());
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->corner(), VQUTagPlacement::BottomRight);
    EXPECT_EQ(tag->attributedText().string(), "NEW");
    // The label sits on the tile itself, under the player, its line high for "A".
    EXPECT_EQ(first->titleLabel()->superview(), first->labels());
    EXPECT_EQ(first->labels()->superview().get(), first.get());
    EXPECT_DOUBLE_EQ(first->youtubePlayer()->frame().maxY(), first->labels()->frame().y() - 5);
    // Only the first two fit the 320-point strip; each shown video is reported once.
    EXPECT_EQ(heard_->heard, (std::vector<std::string>{"show V0 0", "show V1 1"}));
    // The same list again reloads nothing.
    heard_->heard.clear();
    row_->setListOfVideos(list);
    // A pending reload would build its cells during layout. Without this pass the empty list below
    // would prove nothing.
    row_->collectionView()->layoutIfNeeded();
    EXPECT_TRUE(heard_->heard.empty());
}

TEST_F(VideoStrip, TheShadowHidesForOneVideoAndFadesOverTheLastShadowWidth) {
    show(stripVideos(1, 1));
    EXPECT_TRUE(row_->shadowImageView()->isHidden());
    show(stripVideos(3, 3));
    EXPECT_FALSE(row_->shadowImageView()->isHidden());
    // The shadow is 22 points wide against the right edge, 320 - 22 = 298, and as tall as a tile,
    // starting 6 points down.
    EXPECT_EQ(row_->shadowImageView()->frame(), (platform::Rect{298, 6, 22, 125}));
    auto& strip = *row_->collectionView();
    // The offset at which the last tile reaches the right edge, so there is nothing more to scroll
    // to.
    const double end = strip.contentSize().width - strip.bounds().width();
    // If the strip could scroll 22 points or less, offset 0 would already lie in the fade and the
    // first expectation would not hold.
    ASSERT_GT(end, 22);
    // Alpha is the distance left to the end divided by the shadow's width, limited to 1. With 11
    // points left it is 11 / 22 = 0.5.
    for (const auto& [offset, alpha] : std::vector<std::pair<double, double>>{{0, 1}, {end - 22, 1}, {end - 11, 0.5}, {end, 0}}) {
        strip.setContentOffset({offset, 0});
        EXPECT_DOUBLE_EQ(row_->shadowImageView()->alpha(), alpha) << offset;
    }
}

TEST_F(VideoStrip, SnapsToWholeTilesDanglingAboutOnceInThreeNeverTwiceRunning) {
    show(stripVideos(8, 10));
    // The distance from the start of one tile to the start of the next: 175 points of tile and 4
    // more.
    ASSERT_DOUBLE_EQ(row_->separation(), 179);
    std::vector<unsigned> randoms;
    // Hands out the queued numbers in order and then 1 for ever. In this test 0 makes a snap stop
    // short and 1 does not, so an empty queue means no dangling.
    VQUVideoListCardRow::setRandomSourceForTesting([&randoms] {
        const unsigned next = randoms.empty() ? 1 : randoms.front();
        if (!randoms.empty()) randoms.erase(randoms.begin());
        return next;
    });
    auto& strip = *row_->collectionView();
    // Calls the drag-end callback with a proposed target and returns what the row made of it. The
    // y of 5 is a marker: a snapped target comes back with y 0, while one the row left alone still
    // has 5.
    auto release = [&](double x, double velocity) {
        platform::Point target{x, 5};
        row_->scrollViewWillEndDragging(strip, {velocity, 0}, target);
        return target;
    };
    const double s = 179;
    // Below half a tile: back to its start, whichever way the finger went.
    EXPECT_EQ(release(s + 50, 1), (platform::Point{s, 0}));
    EXPECT_EQ(release(s + 50, -1), (platform::Point{s, 0}));
    // 60 % into a tile: the next one, 18 short when the random number says so, never twice running.
    randoms = {0, 0, 1};
    // A release that follows a dangling one draws no number. The first takes 0 and dangles at 2 *
    // 179 - 18 = 340, the second draws nothing, the third takes the other 0, the fourth again
    // draws nothing, and the fifth takes the 1 and snaps whole.
    EXPECT_EQ(release(s + 0.6 * s, 0), (platform::Point{2 * s - 18, 0}));
    EXPECT_TRUE(VQUVideoListCardRow::lastSnapDangled());
    EXPECT_EQ(release(s + 0.6 * s, 0), (platform::Point{2 * s, 0}));
    EXPECT_FALSE(VQUVideoListCardRow::lastSnapDangled());
    EXPECT_EQ(release(s + 0.6 * s, 1), (platform::Point{2 * s - 18, 0}));
    EXPECT_EQ(release(s + 0.6 * s, 1), (platform::Point{2 * s, 0}));
    EXPECT_EQ(release(s + 0.6 * s, 1), (platform::Point{2 * s, 0}));
    // Between three quarters and seven eighths a forward throw never dangles.
    randoms = {0};
    // The forward throw leaves the queued 0 untouched, and the backward release on the next line
    // takes it and dangles. If the throw drew a number, that next line would get the default 1 and
    // snap whole.
    EXPECT_EQ(release(s + 0.8 * s, 1), (platform::Point{2 * s, 0}));
    EXPECT_EQ(release(s + 0.8 * s, -1), (platform::Point{2 * s - 18, 0}));
    // Beyond seven eighths: a backward release keeps its target, a forward one snaps up.
    EXPECT_EQ(release(s + 0.9 * s, 0), (platform::Point{s + 0.9 * s, 5}));
    EXPECT_EQ(release(s + 0.9 * s, 1), (platform::Point{2 * s, 0}));
    // Released where the strip's end shows: it runs out to the end.
    const double nearEnd = strip.contentSize().width - 320 + 1;
    EXPECT_EQ(release(nearEnd, 1), (platform::Point{nearEnd, 5}));
}

TEST_F(VideoStrip, ASecondPlayTakesTheInteractionAndAnEndedVideoLeavesIt) {
    show(stripVideos(3, 3));
    // Stopping succeeds with nothing playing, and the state then reads -1.
    EXPECT_TRUE(row_->stopVideoPlayback());
    EXPECT_EQ(row_->playbackState(), -1);
    auto first = videoCell(0), second = videoCell(1);
    ASSERT_TRUE(first && second);
    heard_->heard.clear();
    // Only an argument for the tap handler. The players' own buttons are the ones in buttons_, and
    // this one is not among them.
    testsupport::FakePlayButton tapped(4);
    first->youtubePlayer()->didTapPlayButton(tapped);
    EXPECT_EQ(row_->indexPathForCurrentVideoInInteraction(), platform::IndexPath::forItem(0, 0));
    second->youtubePlayer()->didTapPlayButton(tapped);
    EXPECT_EQ(row_->indexPathForCurrentVideoInInteraction(), platform::IndexPath::forItem(1, 0));
    // The first one's end is not the playing one's.
    buttons_.at(0)->report(VQDAudioPlayerStateStopped);
    EXPECT_TRUE(row_->indexPathForCurrentVideoInInteraction());
    first->youtubePlayer()->delegate()->youtubePlayerViewChangedToState(*first->youtubePlayer(), 0);
    EXPECT_TRUE(row_->indexPathForCurrentVideoInInteraction());
    // State 0 means ended, and it clears the interaction only when it comes from the player that
    // holds it. The same state from the first player two lines up changed nothing.
    second->youtubePlayer()->delegate()->youtubePlayerViewChangedToState(*second->youtubePlayer(), 0);
    EXPECT_FALSE(row_->indexPathForCurrentVideoInInteraction());
    EXPECT_EQ(heard_->heard, (std::vector<std::string>{"select V0 0", "select V1 1", "state V0 -1", "state V0 0", "state V1 0"}));
    EXPECT_EQ(row_->playingVideoType(), 0);
}

TEST_F(VideoStrip, OnlyTheViewAllTileSelectsAndItIsDeselectedAgain) {
    show(stripVideos(3, 10));
    auto& strip = *row_->collectionView();
    heard_->heard.clear();
    // A tap on a video tile itself reports nothing, because videos are started through the play
    // button of their player. Only item 3, the View All tile after three videos, is heard.
    strip.selectItemByUser(platform::IndexPath::forItem(0, 0));
    strip.selectItemByUser(platform::IndexPath::forItem(3, 0));
    EXPECT_EQ(heard_->heard, std::vector<std::string>{"select all"});
    EXPECT_TRUE(strip.indexPathsForSelectedItems().empty());
    strip.dragBy({200, 0});
    // The drag may also bring new tiles into view and add "show" entries, so only the entry right
    // after "select all" is compared.
    EXPECT_EQ(heard_->heard.at(1), "scrolling");
}

TEST(VideoStripCollection, ADragFromAPlayButtonStillScrollsTheStrip) {
    platform::TestEnvironment env;
    VideoListCardInternalCollectionView strip({0, 0, 320, 137}, std::make_shared<platform::CollectionViewFlowLayout>());
    platform::Button button({0, 0, 40, 40});
    platform::Slider slider({0, 0, 100, 20});
    platform::View plain;
    // A scroll view normally lets a control keep a touch that began on it. Buttons have to give
    // way here, or a swipe that starts on a play button would not move the strip, while a slider
    // needs the drag for itself.
    EXPECT_TRUE(strip.touchesShouldCancelInContentView(button));
    EXPECT_FALSE(strip.touchesShouldCancelInContentView(slider));
    EXPECT_TRUE(strip.touchesShouldCancelInContentView(plain));
}

class PrimaryVideoRow : public VideoStrip {
protected:
    std::shared_ptr<VQUPrimaryVideoCardRow> primary_ = VQUCardRow::create<VQUPrimaryVideoCardRow>("primary");
};

TEST_F(PrimaryVideoRow, ShowsTheVideoTitleAndTagAndReportsTapsAndStates) {
    primary_->setPrimaryVideoDelegate(heard_);
    primary_->setFrame({0, 0, 320, 181});
    primary_->layoutIfNeeded();
    // The label's height depends on the font, so it is read from the layout and the other frames
    // are worked out from it. In a row of 181 the label ends at 176, and the player fills the
    // space above it less a gap of 7. A label of 20 would start at 156 and leave the player 149.
    const double labelHeight = primary_->labels()->frame().height();
    EXPECT_EQ(primary_->labels()->frame(), (platform::Rect{8, 176 - labelHeight, 304, labelHeight}));
    EXPECT_EQ(primary_->youtubeView()->frame(), (platform::Rect{0, 0, 320, 176 - labelHeight - 7}));
    EXPECT_EQ(primary_->youtubeView()->thumbnailContentMode(), platform::ContentMode::ScaleToFill);

    auto tagged = stripVideo(7, true);
    primary_->setVideo(tagged);
    EXPECT_EQ(primary_->video(), tagged);
    EXPECT_EQ(primary_->titleLabel()->text(), "Video 7");
    auto tag = tagPlacement(*primary_->youtubeView());
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->corner(), VQUTagPlacement::BottomRight);
    // Setting the same video again must keep the placement that is there, not put a second tag
    // over the first. The untagged video after it must take the tag away, since a row can be given
    // one video after another.
    primary_->setVideo(tagged);
    EXPECT_EQ(tagPlacement(*primary_->youtubeView()), tag);
    primary_->setVideo(stripVideo(8));
    EXPECT_FALSE(tagPlacement(*primary_->youtubeView()));

    testsupport::FakePlayButton tapped(4);
    primary_->youtubeView()->didTapPlayButton(tapped);
    // The strip has shown no videos in this test, so the newest button is the primary player's.
    // Its Playing state reaches the delegate as the number 1, after the entry made by the tap.
    buttons_.back()->report(VQDAudioPlayerStatePlaying);
    EXPECT_EQ(heard_->heard, (std::vector<std::string>{"primary V8", "state V8 1"}));
    EXPECT_TRUE(primary_->stopVideoPlayback());
    EXPECT_EQ(primary_->playbackState(), -1);
}

TEST(PrimaryVideoRowClass, ItsEstimateIsHalfThePageWidthAndTheTitle) {
    platform::TestEnvironment env;
    auto page = std::make_shared<platform::ViewController>();
    page->view()->setFrame({0, 0, 400, 600});
    auto navigation = platform::NavigationController::withRootViewController(page);
    VQUCardPageHooks hooks;
    // The estimate is a static call with no row to measure, so it gets the page width through this
    // hook. The hook has to be installed before the estimate is asked for.
    hooks.rootNavigationController = [navigation] { return navigation; };
    VQUCardPageHooks::install(hooks);
    // Half of the page's 400 points is 200, and the other 21 are the title's share.
    EXPECT_DOUBLE_EQ(VQUPrimaryVideoCardRow::estimatedHeight(), 221);
}

class VideoTipRow : public VideoStrip {
protected:
    VideoTipRow() {
        tip_->setFrame({0, 0, 320, 82});
        tip_->setDelegate(tipHeard_);
    }
    struct TipHeard : VQUVideoTipCardRowDelegate {
        std::vector<long> states;
        void youtubePlayerViewChangedToState(VQUYouTubePlayerView&, long state) override { states.push_back(state); }
    };
    std::shared_ptr<VQUVideoTipCardRow> tip_ = VQUCardRow::create<VQUVideoTipCardRow>("tip");
    std::shared_ptr<TipHeard> tipHeard_ = std::make_shared<TipHeard>();
};

TEST_F(VideoTipRow, ShowsTheMiddleSquareOfTheVideoBesideItsTexts) {
    const auto& player = tip_->videoPlayer();
    // The player keeps a 16:9 shape at 50 points high, so it is 50 * 16 / 9 = 88.889 wide. The
    // mask shows the middle 50, starting (88.889 - 50) / 2 = 19.444 into it. For that square to
    // begin at the margin of 16, the player itself has to start at 16 - 19.444 = -3.444, outside
    // the row.
    EXPECT_NEAR(player->frame().x(), -3.444, 0.001);
    EXPECT_DOUBLE_EQ(player->frame().y(), 16);
    EXPECT_NEAR(player->frame().width(), 88.889, 0.001);
    EXPECT_DOUBLE_EQ(player->frame().height(), 50);
    ASSERT_TRUE(player->maskLayer());
    EXPECT_NEAR(player->maskLayer()->frame().x(), 19.444, 0.001);
    EXPECT_EQ(player->maskLayer()->frame().size, (platform::Size{50, 50}));
    EXPECT_NEAR(player->frame().x() + player->maskLayer()->frame().x(), 16, 1e-9);
    EXPECT_EQ(buttons_.back()->imageScale, 0.64);
    EXPECT_EQ(tip_->horizontalSpacing(), (VQUVideoTipCardRow::Spacing{82, 0, 0}));

    tip_->addTitle("Watch this");
    // Kept as a copy, to show that a one-line subtitle leaves the title where it was.
    const auto title = tip_->title()->frame();
    EXPECT_DOUBLE_EQ(title.x(), 83);
    EXPECT_DOUBLE_EQ(title.maxY(), 39);
    tip_->addSubtitle("Short");
    EXPECT_DOUBLE_EQ(tip_->subtitle()->frame().y(), 45);
    EXPECT_EQ(tip_->title()->frame(), title);
    // A wrapping subtitle moves the title up to the thumbnail's top.
    tip_->addSubtitle("A subtitle long enough to wrap onto a second line in the narrow room beside the video");
    // More than one and a half line heights means at least two lines, with room for rounding. This
    // makes sure the text did wrap before the moved positions are checked.
    EXPECT_GT(tip_->subtitle()->frame().height(), tip_->subtitleFont()->lineHeight() * 1.5);
    EXPECT_DOUBLE_EQ(tip_->title()->frame().y(), 16);
    EXPECT_DOUBLE_EQ(tip_->subtitle()->frame().y(), 39);
    EXPECT_LE(tip_->subtitle()->frame().width(), tip_->labelSize().width);
    tip_->centerTitle();
    EXPECT_DOUBLE_EQ(tip_->title()->frame().y(), (83 - title.height()) / 2);
}

TEST_F(VideoTipRow, PlaysOnTapClearingTheButtonShadeAndPassesStatesOn) {
    auto video = stripVideo(4);
    tip_->setVideo(video);
    EXPECT_EQ(tip_->videoPlayer()->video(), video);
    auto button = buttons_.back();
    EXPECT_DOUBLE_EQ(button->view()->backgroundColor()->alpha(), 0.5);
    // Playing goes through the play button, so it counts as one tap. The shade is already gone at
    // the tap, before the button reports any state.
    tip_->playVideo();
    EXPECT_EQ(button->taps, 1);
    EXPECT_DOUBLE_EQ(button->view()->backgroundColor()->alpha(), 0);
    button->report(VQDAudioPlayerStateLoading);
    // The button's Loading state arrives as 3.
    EXPECT_EQ(tipHeard_->states, std::vector<long>{3});
}

class VideoRowsOnPages : public ServiceCardPage {
protected:
    // The card without videos fetches them from the plain API host.
    VideoRowsOnPages() {
        // Set in the constructor, before a test opens its page, so that the card's fetch goes to
        // the local test service.
        platform::UserDefaults::standardUserDefaults().setObject(
            platform::Value("http://127.0.0.1:" + std::to_string(service_.port())), VQServerHosts::kAPIBaseURLKey);
    }
};

TEST_F(VideoRowsOnPages, TheVideoCardDrawsItsPrimaryVideoAndItsStrip) {
    // Its other card shows the videos it fetched a moment after their answer.
    open("video_cards_page", std::nullopt, 0.05);
    auto videos = card<VQUVideoCardController>("videos");
    ASSERT_TRUE(videos);
    // Both rows are looked up among the visible ones, so the strip in row 1 is scrolled into view
    // first and the layout builds it. The primary row above has to stay on screen as well.
    videos->scrollToCardRowAtIndexPath({0, 1});
    window_->layoutIfNeeded();
    auto primary = std::dynamic_pointer_cast<VQUPrimaryVideoCardRow>(videos->visibleCardRowForIndexPath({0, 0}));
    ASSERT_TRUE(primary);
    EXPECT_EQ(primary->video()->videoID(), "W3");
    EXPECT_EQ(primary->titleLabel()->text(), "Harbour Lights (official)");
    // The height the table gave the row has to agree with the class's own estimate.
    EXPECT_DOUBLE_EQ(primary->frame().height(), VQUPrimaryVideoCardRow::estimatedHeight());
    auto strip = std::dynamic_pointer_cast<VQUVideoListCardRow>(videos->visibleCardRowForIndexPath({0, 1}));
    ASSERT_TRUE(strip);
    EXPECT_NE(strip->reuseIdentifier().find("VideoList"), std::string::npos);
    EXPECT_DOUBLE_EQ(strip->frame().height(), 137);
    EXPECT_EQ(strip->collectionView()->numberOfItemsInSection(0), 5);
    ASSERT_FALSE(strip->collectionView()->visibleCells().empty());
}

TEST_F(VideoRowsOnPages, EightOfTenVideosShowFiveAndTheViewAllTile) {
    open("list_cards_page");
    auto videos = card<VQUVideoCardController>("video_card");
    ASSERT_TRUE(videos);
    auto table = page_->pageController()->cardTableView();
    // The row is made by hand instead of being found on screen: the controller names the class,
    // the class makes the row, and the controller fills it. That lets the test choose the width
    // and reach the last tile without scrolling.
    const VQUCardRowClass* rowClass = videos->cardTableViewCardRowClassInSection(*table, 0, 0, nullptr, nullptr);
    ASSERT_EQ(rowClass, VQUListCardPresenter::rowClassNamed("VQUVideoListCardRow"));
    auto row = std::dynamic_pointer_cast<VQUVideoListCardRow>(rowClass->make("VideoList"));
    ASSERT_TRUE(row);
    row->setFrame({0, 0, 375, 137});
    videos->cardTableViewPrepareCardRow(*table, *row, 0, 0, nullptr, nullptr);
    row->layoutIfNeeded();
    EXPECT_EQ(row->collectionView()->numberOfItemsInSection(0), 6);
    auto viewAll = row->cellForItemAtIndexPath(*row->collectionView(), platform::IndexPath::forItem(5, 0));
    EXPECT_TRUE(std::dynamic_pointer_cast<VQUVideoListViewAllCollectionCell>(viewAll));
    // Drops what opening the page logged, so that the entry found below can only come from the
    // tap.
    events_.clear();
    row->collectionView()->selectItemByUser(platform::IndexPath::forItem(5, 0));
    EXPECT_TRUE(logged("tap viewAll video_player_page"));
}

// The full list of videos: each row shows its video's thumbnail from the service under a play
// button, beside the title, when it was posted and how often it was seen.
TEST_F(VideoRowsOnPages, EveryRowOfTheVideoListShowsItsThumbnailAndWhenAndHowOftenItWasSeen) {
    std::vector<std::shared_ptr<testsupport::FakePlayButton>> buttons;
    // This fixture does not derive from VideoStrip, so it installs its own maker. That has to
    // happen before the page opens, because the rows make their play buttons as they are built.
    VQDPlayerPlayPauseButtonInterface::installMaker([&buttons](long style) {
        buttons.push_back(std::make_shared<testsupport::FakePlayButton>(style));
        return buttons.back();
    });
    open("video_list_page");
    auto list = card<VQUListCardController>("videos");
    ASSERT_TRUE(list);
    std::vector<std::shared_ptr<VQUDefaultDetailVideoCardRow>> rows;
    for (long index = 0; index < 4; ++index)
        if (auto row = std::dynamic_pointer_cast<VQUDefaultDetailVideoCardRow>(list->visibleCardRowForIndexPath({0, index})))
            rows.push_back(row);
    // Four positions are tried and three must hold video rows. An empty position or a row of
    // another class gives null from the cast and is left out.
    ASSERT_EQ(rows.size(), 3u);
    std::vector<std::shared_ptr<VQUYouTubePlayerView>> players;
    for (const auto& row : rows) {
        auto player = std::dynamic_pointer_cast<VQUYouTubePlayerView>(row->accessoryView());
        ASSERT_TRUE(player && player->video());
        EXPECT_EQ(row->titleLabel()->text(), player->video()->title().value_or(""));
        const std::string subtitle = row->subtitleLabel()->text();
        // rfind with position 0 can match only at the very start, so this checks a prefix. The
        // line break and " views" may stand anywhere in the text.
        EXPECT_EQ(subtitle.rfind("Posted on ", 0), 0u) << subtitle;
        EXPECT_NE(subtitle.find("\n"), std::string::npos) << subtitle;
        EXPECT_NE(subtitle.find(" views"), std::string::npos) << subtitle;
        players.push_back(player);
    }
    // The thumbnails arrive from the service some time after the rows are shown, so the event loop
    // is run until each player has its picture.
    ASSERT_TRUE(env_.runUntil([&] {
        for (const auto& player : players)
            if (!player->thumbnailImageView()->image()) return false;
        return true;
    }));
    // A tap on the row plays its video where it is.
    auto button = std::dynamic_pointer_cast<testsupport::FakePlayButton>(players[1]->playButton());
    ASSERT_TRUE(button);
    // A presenter made on the spot is enough, because the handler gets the video and the row as
    // arguments. The tap must reach that row's own button and open no page.
    VQUListCardPresenter({}).didSelectRowIndex(1, 0, players[1]->video(), rows[1].get());
    EXPECT_EQ(button->taps, 1);
    EXPECT_TRUE(opened_.empty());
}

} // namespace video_rows_test
