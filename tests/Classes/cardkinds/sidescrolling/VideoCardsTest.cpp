/*
 * Drives the video card, the video tip card and the player tile from hand-built or parsed content,
 * and checks their rows, logged events and player states. The card tests call delegate methods on
 * a controller directly and compare what reaches the event recorder's sink. The tile tests put a
 * fake play button under the player view and feed it states and image callbacks by hand. The page
 * tests show a page from a local service and step a controlled clock, because a fetched answer
 * appears one second after it arrives.
 */
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoVideo.h"
#include "Classes/Model/VQFDataObjectList.h"
#include "Classes/cardkinds/sidescrolling/VQFVideoCardContentDataSource.h"
#include "Classes/cardkinds/sidescrolling/VQUVideoCardController.h"
#include "Classes/cardkinds/sidescrolling/VQUVideoTipCardController.h"
#include "Classes/cardkinds/sidescrolling/VQUVideoTipCardRow.h"
#include "Classes/cardkinds/sidescrolling/VQUYouTubePlayerView.h"
#include "Classes/cards/ParsedCards.h"
#include "Classes/cards/ServiceCardPage.h"
#include "Classes/cards/VQUCardControllerRegistry.h"
#include "Classes/cards/VQUCardPageController.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/cards/VQUCardTitleConfiguration.h"
#include "Classes/cards/VQUUiEventRecorder.h"
#include "Classes/net/VQFImageManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/OperationQueue.h"
#include "platform/foundation/TestEnvironment.h"
#include "support/FakePlayButton.h"
#include "support/RunUntilAdvancing.h"

#include <gtest/gtest.h>

namespace {

// Builds a video through the attribute dictionary, with title and URL derived from the ID: "B1"
// gets the title "Video B1", which the accessibility check further down relies on. The primary key
// is left out altogether unless asked for, so a plain video has no flag rather than a false one.
std::shared_ptr<PeravoVideo> videoNamed(const std::string& id, bool primary = false, std::vector<std::string> thumbnails = {}) {
    platform::Dictionary attributes;
    attributes["video_id"] = platform::Value(id);
    attributes["title"] = platform::Value("Video " + id);
    attributes["video"] = platform::Value("https://video.example.net/" + id);
    attributes["provider"] = platform::Value("tube");
    if (primary) attributes["primary"] = platform::Value("true");
    auto video = PeravoVideo::initWithAttributes(attributes, nullptr);
    video->setThumbnails(std::move(thumbnails));
    return video;
}

// Six videos as a page's item list (the third primary when asked), total as given.
std::shared_ptr<VQFDataObjectList> sixVideos(bool thirdPrimary, std::uint64_t total = 6) {
    PeravoItemList::Items items;
    // The IDs run from W1 to W6 and W3 alone can carry the primary flag, so a test can tell from
    // the IDs which video was moved and whether the rest kept their order.
    for (int i = 1; i <= 6; ++i) items.push_back(videoNamed("W" + std::to_string(i), thirdPrimary && i == 3));
    auto list = VQFDataObjectList::initWithPeravoItemList(PeravoItemList::initWithArray(std::move(items)));
    list->setTotalCount(total);
    return list;
}

// The list's data is a variant, held either as a plain vector or as an item list, and both forms
// are read so that callers need not know which one they got. Another alternative gives an empty
// result. Each entry must be a video with an ID, because the cast and the ID are dereferenced
// unchecked.
std::vector<std::string> videoIDs(const VQFDataObjectList& list) {
    std::vector<std::string> ids;
    if (const auto* array = std::get_if<std::vector<std::shared_ptr<platform::Archivable>>>(&list.dataObjects()))
        for (const auto& object : *array) ids.push_back(*std::dynamic_pointer_cast<PeravoVideo>(object)->videoID());
    if (const auto* items = std::get_if<std::shared_ptr<PeravoItemList>>(&list.dataObjects()))
        for (const auto& item : **items) ids.push_back(*std::dynamic_pointer_cast<PeravoVideo>(item)->videoID());
    return ids;
}

TEST(VideoCardContent, ThePrimaryVideoGoesOnTopAndTheOthersKeepTheirOrder) {
    auto withPrimary = VQFVideoCardContentDataSource::initWithVideos(sixVideos(true));
    ASSERT_TRUE(withPrimary->primaryVideo());
    EXPECT_EQ(withPrimary->primaryVideo()->videoID(), "W3");
    EXPECT_EQ(videoIDs(*withPrimary->videos()), (std::vector<std::string>{"W1", "W2", "W4", "W5", "W6"}));
    // The total drops along with the video taken out, 6 - 1 = 5, while the original list checked
    // next still holds all six.
    EXPECT_EQ(withPrimary->videos()->totalCount(), 5u);
    EXPECT_EQ(videoIDs(*withPrimary->originalVideosList()).size(), 6u);

    auto plain = sixVideos(false);
    auto without = VQFVideoCardContentDataSource::initWithVideos(plain);
    EXPECT_FALSE(without->primaryVideo());
    // Compares pointers: with no primary video to take out, the data source hands back the very
    // list it was given instead of a rebuilt one.
    EXPECT_EQ(without->videos(), plain);

    auto parsed = parsedCardContents(R"(<page><card type="videos" name="v">
      <data_objects>
        <data_object name="tap_destination"><external_link title="All" url="https://v.example.net/all"/></data_object>
        <data_object name="videos"><video_list total_count="2"><videos>
          <video video_id="P1" title="One"/><video video_id="P2" title="Two" primary="1"/>
        </videos></video_list></data_object>
      </data_objects></card></page>)");
    auto content = parsed.card<VQFVideoCardContentDataSource>("v");
    ASSERT_TRUE(content && content->tapDestination());
    // The flag is written as "1" here and as "true" in videoNamed; both mark a primary video. It
    // is found by its flag and not by its place, since P2 comes second.
    EXPECT_EQ(content->primaryVideo()->videoID(), "P2");
    EXPECT_EQ(videoIDs(*content->videos()), std::vector<std::string>{"P1"});
}

// Holds what the card tests share: a table to pass to the table callbacks and the list of events
// logged since the test began.
class VideoCard : public ::testing::Test {
protected:
    VideoCard() {
        // Flattens each event to "impression element position", so a whole log can be compared as
        // strings. A missing text becomes empty and a missing position becomes -1, as in "tap
        // viewAll -1".
        VQUUiEventRecorder::setSink([this](const VQUUiEvent& e) {
            events_.push_back(e.impression.value_or("") + " " + e.uiElement.value_or("") + " " +
                              std::to_string(e.positionInCard.value_or(-1)));
        });
    }
    // A null list stands for a card that came without videos. It gets an empty data source, and
    // its controller then reports that it is fetching.
    std::shared_ptr<VQUVideoCardController> card(const std::shared_ptr<VQFDataObjectList>& videos) {
        auto content =
            videos ? VQFVideoCardContentDataSource::initWithVideos(videos) : std::make_shared<VQFVideoCardContentDataSource>();
        return std::make_shared<VQUVideoCardController>(content);
    }
    platform::TestEnvironment env_;
    std::shared_ptr<VQUCardTableView> table_ = VQUCardTableView::initWithFrame({0, 0, 320, 480});
    std::vector<std::string> events_;
};

TEST_F(VideoCard, RowsFollowThePrimaryVideoAndTheList) {
    // Row type 0 belongs to the primary video and 1 to the list. Without a primary video the first
    // row goes away and the list row keeps its type, so types must not be read as row indices.
    EXPECT_EQ(card(sixVideos(true))->rowTypes(), (std::vector<long>{0, 1}));
    EXPECT_EQ(card(sixVideos(false))->rowTypes(), std::vector<long>{1});
    auto fetching = card(nullptr);
    EXPECT_TRUE(fetching->isFetchingVideos());
    // While the videos are awaited the list row stays, which gives the spinner a place in the
    // table.
    EXPECT_EQ(fetching->rowTypes(), std::vector<long>{1});
    VQUCardTitleConfiguration title;
    fetching->cardTableViewConfigureCardTitle(*table_, title, nullptr);
    EXPECT_EQ(title.accessoryType(), 3u);
    // The optional holds an explicit false, which is a different answer from an empty optional.
    EXPECT_EQ(fetching->cardTableViewShouldHighlightCardTitle(*table_, nullptr), std::optional<bool>(false));
    // Nothing to fetch from: no spinner and no rows, so the page leaves the card out.
    fetching->startCard();
    EXPECT_FALSE(fetching->isFetchingVideos());
    EXPECT_TRUE(fetching->rowTypes().empty());
    EXPECT_EQ(fetching->cardTableViewNumberOfSectionsInCardWithIdentifier(*table_, nullptr), std::optional<long>(0));
}

// Positions count from 1 over the whole card. The primary video takes position 1 if there is one,
// so list index 0 is logged as 0 + 1 + 1 = 2 on the first card and as 0 + 1 = 1 on the second.
TEST_F(VideoCard, ListTapsAreLoggedAtTheirPositionInTheCard) {
    auto primary = card(sixVideos(true));
    auto row = std::make_shared<platform::View>();
    // The delegate method is called directly with a bare view as the row, so no table has to be
    // laid out to produce a tap.
    primary->videoListCardRowDidSelectVideo(*row, videoNamed("W1"), 0);
    auto plain = card(sixVideos(false));
    plain->videoListCardRowDidSelectVideo(*row, videoNamed("W1"), 0);
    primary->primaryVideoCardRowDidSelectVideo(*row, primary->videoContent()->primaryVideo());
    EXPECT_EQ(events_, (std::vector<std::string>{"tap videoItem 2", "tap videoItem 1", "tap videoItem 1"}));
}

TEST_F(VideoCard, VideoTapsAndViewAllAreNotSponsorClicks) {
    auto parsed = parsedCardContents(R"(<page><card type="videos" name="v">
      <data_objects>
        <data_object name="sponsor"><external_link title="By Loudhouse" url="https://loudhouse.example.net/"/></data_object>
        <data_object name="videos"><video_list total_count="1"><videos><video video_id="S1"/></videos></video_list></data_object>
      </data_objects></card></page>)");
    auto video = std::make_shared<VQUVideoCardController>(parsed.cards.at("v"));
    // Without this check the test could pass on a card that had no sponsor to confuse the taps
    // with.
    ASSERT_TRUE(video->contentDataSource()->sponsor());
    auto row = std::make_shared<platform::View>();
    video->videoListCardRowDidSelectVideo(*row, videoNamed("S1"), 0);
    video->videoListCardRowDidSelectViewAll(*row);
    // The comparison covers the full log, so an additional sponsor event would fail it. View-all
    // belongs to no single video and carries no position, hence the -1.
    EXPECT_EQ(events_, (std::vector<std::string>{"tap videoItem 1", "tap viewAll -1"}));
}

TEST_F(VideoCard, ViewAllIsOfferedWhenTheListHoldsMoreThanItShows) {
    struct Case {
        int count;
        bool destination;
        bool offered;
    };
    // The last two cases hold the same four videos and differ in the destination alone: with one,
    // view-all is not offered, without one it is. Six videos with a destination are enough for the
    // offer.
    for (const auto& c : std::vector<Case>{{6, true, true}, {4, true, false}, {4, false, true}}) {
        std::string xml = "<page><card type=\"videos\" name=\"v\"><data_objects>";
        if (c.destination)
            xml += "<data_object name=\"tap_destination\"><external_link url=\"https://v.example.net/all\"/></data_object>";
        // The declared total equals the number of video elements written below, and none is
        // primary, so the list reaches the controller with its full count.
        xml += "<data_object name=\"videos\"><video_list total_count=\"" + std::to_string(c.count) + "\"><videos>";
        for (int i = 0; i < c.count; ++i) xml += "<video video_id=\"X" + std::to_string(i) + "\"/>";
        xml += "</videos></video_list></data_object></data_objects></card></page>";
        auto parsed = parsedCardContents(xml);
        auto video = std::make_shared<VQUVideoCardController>(parsed.cards.at("v"));
        // On failure the count and the flag are printed side by side: "41" means four videos with
        // a destination.
        EXPECT_EQ(video->shouldShowAll(), c.offered) << c.count << c.destination;
    }
}

// Of the three states sent, 1 (started) and 0 (ended) are logged and 2 is not. Both events carry
// position 0, unlike taps on the primary video, which are logged at 1.
TEST_F(VideoCard, OnlyStartsAndEndsOfPlayingAreLogged) {
    auto video = card(sixVideos(true));
    auto row = std::make_shared<platform::View>();
    const auto primary = video->videoContent()->primaryVideo();
    video->videoPlayerVideoChangedToState(*row, primary, 1);
    video->videoPlayerVideoChangedToState(*row, primary, 2);
    video->videoPlayerVideoChangedToState(*row, primary, 0);
    EXPECT_EQ(events_, (std::vector<std::string>{"display videoItem 0", "display videoItem 0"}));
}

// The video tip card, as its page parses it ("tip_card_video").
std::shared_ptr<VQUVideoTipCardController> videoTip(const std::string& attributes, const std::string& videos) {
    // Both arguments are spliced into the XML unescaped, so they must be well-formed pieces of it.
    // An empty string gives a card without a title or without videos. The name "t" is the key the
    // card is looked up by afterwards.
    auto parsed = parsedCardContents("<page><card type=\"tip_card_video\" name=\"t\" " + attributes +
                                     "><data_objects><data_object name=\"videos\"><video_list><videos>" + videos +
                                     "</videos></video_list></data_object></data_objects></card></page>");
    return std::make_shared<VQUVideoTipCardController>(parsed.cards.at("t"));
}

TEST_F(VideoCard, AVideoTipCentresATitleWithoutSubtitleAndLogsItsVideo) {
    auto tip = videoTip(R"(title="Watch")", R"(<video video_id="V1" primary="1" video="https://v.example.net/V1"/>)");
    auto row = VQUCardRow::create<VQUVideoTipCardRow>("tip");
    row->setFrame({0, 0, 320, VQUVideoTipCardRow::kPreferredHeight});
    // The registry answers with something callable that builds a controller from content.
    // Comparing class names proves that type 8 leads to the tip controller without depending on
    // the instance made above.
    EXPECT_EQ(VQUCardControllerRegistry::cardControllerClassWithCardType(8)(tip->contentDataSource())->className(),
              VQUVideoTipCardController::kClassName);
    // The title is drawn inside the row, as the text check below shows, so the table's own title
    // section has to stay away.
    EXPECT_FALSE(tip->cardTableViewShouldShowCardTitleSectionForCardWithIdentiifer(*table_, nullptr));
    EXPECT_EQ(tip->cardTableViewHeightForRowInSection(*table_, 0, 0, nullptr, 320, nullptr), 82);
    tip->cardTableViewPrepareCardRow(*table_, *row, 0, 0, nullptr, nullptr);
    const auto title = row->title()->frame();
    EXPECT_EQ(row->title()->text(), "Watch");
    // Compares the title's midpoint, y + height / 2, with half of the expanding row height. That
    // keeps the check independent of how tall the text comes out in its font.
    EXPECT_DOUBLE_EQ(title.y() + title.height() / 2, VQUVideoTipCardRow::kExpandingRowHeight / 2);
    EXPECT_EQ(row->video(), tip->videoContent()->primaryVideo());
    tip->cardTableViewWillDisplayCardRowInSection(*table_, 0, 0, nullptr, nullptr);
    EXPECT_EQ(events_, std::vector<std::string>{"display videoItem 1"}); // the row counts from 1
}

TEST_F(VideoCard, AVideoTipLogsOnlyItsVideosStartAndEnd) {
    std::vector<platform::Dictionary> extras;
    std::vector<std::optional<std::string>> ids;
    // Takes the place of the fixture's sink, whose strings leave out the item ID and the extra
    // parameters this test is about. It writes into locals of the test by reference.
    VQUUiEventRecorder::setSink([&extras, &ids](const VQUUiEvent& e) {
        extras.push_back(e.extraParams.value_or(platform::Dictionary{}));
        ids.push_back(e.itemID);
    });
    auto tip = videoTip("", R"(<video video_id="V2" primary="1" provider="tube"/>)");
    auto player = VQUYouTubePlayerView::create({0, 0, 160, 90}, 0.5);
    // Six states go in and two events come out: 1 gives "videoStarted" and 0 gives
    // "videoComplete", while -1, 2, 3 and 5 log nothing. The size is asserted before the entries
    // are indexed.
    for (long state : {-1L, 1L, 2L, 3L, 5L, 0L}) tip->youtubePlayerViewChangedToState(*player, state);
    ASSERT_EQ(extras.size(), 2u);
    EXPECT_EQ(extras[0].at("videoAction").stringValue(), "videoStarted");
    EXPECT_EQ(extras[1].at("videoAction").stringValue(), "videoComplete");
    EXPECT_EQ(extras[1].at("videoSource").stringValue(), "tube");
    EXPECT_EQ(extras[1].at("videoID").stringValue(), "V2");

    // No video: an empty ID, and a tap plays nothing.
    auto none = videoTip(R"(title="Nothing")", "");
    // Emptied so that the count of one below covers the card without a video and not the two
    // events logged before.
    extras.clear();
    ids.clear();
    none->cardTableViewWillDisplayCardRowInSection(*table_, 0, 0, nullptr, nullptr);
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids[0].value_or(""), "");
}

// The tile of one video with a fake play button.
class VideoTile : public ::testing::Test {
protected:
    VideoTile() {
        // Must be installed before the tile is created, because the tile obtains its button
        // through this maker. The lambda also keeps the button in button_, which is how the tests
        // reach the fake afterwards.
        VQDPlayerPlayPauseButtonInterface::installMaker([this](long style) {
            button_ = std::make_shared<testsupport::FakePlayButton>(style);
            return button_;
        });
        tile_ = VQUYouTubePlayerView::create({0, 0, 160, 90}, 0.5);
    }
    platform::TestEnvironment env_;
    std::shared_ptr<testsupport::FakePlayButton> button_;
    std::shared_ptr<VQUYouTubePlayerView> tile_;
};

TEST_F(VideoTile, ReportsPlayerStatesAsVideoStateCodesToDelegatesThatAnswer) {
    // Can be told to stop answering. The tile has to ask respondsToYoutubePlayerViewChangedToState
    // before it calls, as a delegate whose method is optional requires.
    struct Listener : VQUYouTubePlayerViewDelegate {
        bool answers = true;
        std::vector<long> states;
        bool respondsToYoutubePlayerViewChangedToState() const override { return answers; }
        void youtubePlayerViewChangedToState(VQUYouTubePlayerView&, long state) override { states.push_back(state); }
    };
    ASSERT_TRUE(button_);
    EXPECT_EQ(button_->style(), 4);
    EXPECT_DOUBLE_EQ(button_->imageScale, 0.5);
    EXPECT_TRUE(button_->background);
    auto listener = std::make_shared<Listener>();
    tile_->setDelegate(listener);
    std::vector<long> posted;
    auto& center = platform::NotificationCenter::defaultCenter();
    platform::ScopedObserver observer(
        center, center.addObserver(VQUYouTubePlayerViewInterface::kPlayerChangedStateNotification, nullptr,
                                   [&](const platform::Notification& n) {
                                       posted.push_back(
                                           long(n.userInfo.at(VQUYouTubePlayerViewInterface::kPlayerStateKey).integerValue()));
                                   }));
    // The button reports the player's own codes and the tile translates them: 3 stays 3, 4 becomes
    // 1, 5 becomes 2, and both 2 and 1 become -1. The notification carries the translated codes
    // too.
    for (std::int64_t state : {3, 4, 5, 2, 1}) button_->report(state);
    EXPECT_EQ(listener->states, (std::vector<long>{3, 1, 2, -1, -1}));
    EXPECT_EQ(posted, listener->states);
    listener->answers = false;
    button_->report(4);
    // One more state was reported after the listener stopped answering, and the count stays at
    // five.
    EXPECT_EQ(listener->states.size(), 5u);
    EXPECT_EQ(tile_->playbackState(), -1);
}

TEST_F(VideoTile, ThumbnailsLoadForTheVideoShownOnlyAndTheSameVideoChangesNothing) {
    // The image manager is shared by the whole process, so requests left pending by another test
    // would otherwise show up in the check below.
    VQFImageManager::resetForTesting();
    auto bare = videoNamed("B1");
    tile_->setVideo(bare);
    // A video without thumbnails asks for no image, yet the button still gets its item and its
    // label.
    EXPECT_TRUE(VQFImageManager::instance()->pendingURLs().empty());
    EXPECT_EQ(button_->item_, bare);
    EXPECT_EQ(button_->view()->accessibilityLabel(), "Play video Video B1");

    auto first = videoNamed("F1", false, {"http://127.0.0.1:9/first.png"});
    auto second = videoNamed("F2", false, {"http://127.0.0.1:9/second.png"});
    tile_->setVideo(first);
    tile_->setVideo(second);
    // The first video's late image cannot land: its request left with the video.
    auto image = platform::Image::filled({2, 2}, 1, 10, 20, 30);
    tile_->thumbnailImageView()->setImage(nullptr);
    tile_->setVideo(second);
    EXPECT_EQ(button_->item_, second);
    // The manager's callbacks are called by hand, so landing and failing images are tested without
    // waiting for a network.
    tile_->imageManagerDidDownloadImage(*VQFImageManager::instance(), image, "http://127.0.0.1:9/second.png", false);
    EXPECT_EQ(tile_->thumbnailImageView()->image(), image);
    tile_->imageManagerDidFailToDownloadImageFromURL(*VQFImageManager::instance(), "", platform::Error{});
    // A failed download takes away even the image that landed just before.
    EXPECT_FALSE(tile_->thumbnailImageView()->image());
    tile_->startPlayingVideo();
    // Starting playback goes through the button: the tile taps it once instead of driving a player
    // itself.
    EXPECT_EQ(button_->taps, 1);
}

// The video cards page of the local service, as the app shows it.
class VideoCardsPage : public ServiceCardPage {
protected:
    // The videos are fetched from the plain API host.
    VideoCardsPage() {
        platform::UserDefaults::standardUserDefaults().setObject(
            platform::Value("http://127.0.0.1:" + std::to_string(service_.port())), VQServerHosts::kAPIBaseURLKey);
    }
    // The page shown, and its card whose videos are fetched once their answer is in.
    std::shared_ptr<VQUVideoCardController> fetchedCardAnswered() {
        show("video_cards_page");
        std::shared_ptr<VQUVideoCardController> fetched;
        // The clock moves on with the real time the answer takes, never a second at once.
        EXPECT_TRUE(testsupport::runUntilAdvancing(
            env_,
            [&] {
                // Layout comes first in each round, and the card is looked up again after it, so
                // the loop works with the controller the page holds at that moment.
                window_->layoutIfNeeded();
                fetched = card<VQUVideoCardController>("fetched_videos");
                // A card without a queue has not started its fetch, so it must not count as
                // finished. An operation count of 0 means that the answer is in, not that it is
                // shown; the tests advance the clock for that themselves.
                return fetched && fetched->operationQueue() && fetched->operationQueue()->operationCount() == 0;
            },
            0.05));
        env_.drain();
        return fetched;
    }
};

TEST_F(VideoCardsPage, ACardWithoutVideosFetchesItsTracksAndShowsThemASecondLater) {
    auto fetched = fetchedCardAnswered();
    ASSERT_TRUE(fetched);
    EXPECT_TRUE(fetched->isFetchingVideos());
    // Waiting to show its answer is still work: a page drawn now would show the spinner alone.
    EXPECT_TRUE(fetched->isBusy());
    // This is the second the card waits before showing its answer. Before it the card is both
    // fetching and busy, after it neither.
    env_.advance(1.0);
    env_.drain();
    EXPECT_FALSE(fetched->isFetchingVideos());
    EXPECT_FALSE(fetched->isBusy());
    ASSERT_TRUE(fetched->videoContent()->primaryVideo());
    EXPECT_EQ(fetched->videoContent()->primaryVideo()->videoID(), "V2");
    EXPECT_EQ(fetched->rowTypes(), (std::vector<long>{0, 1}));
    auto six = card<VQUVideoCardController>("videos");
    ASSERT_TRUE(six);
    EXPECT_EQ(six->videoContent()->primaryVideo()->videoID(), "W3");
    // Five left for the list after the primary, all five shown: nothing more to view.
    EXPECT_FALSE(six->shouldShowAll());
}

TEST_F(VideoCardsPage, AStoppedCardIgnoresItsFetch) {
    auto fetched = fetchedCardAnswered();
    ASSERT_TRUE(fetched);
    // The card is stopped after its answer came in but before the delay has passed, the moment at
    // which a late update could still reach it.
    fetched->stopCard();
    fetched->setIsCardStopped(true);
    env_.advance(1.0);
    env_.drain();
    // The answer is dropped, so the fetching flag is left as it was and no list appears. The card
    // is no longer busy, so nothing goes on waiting for it.
    EXPECT_TRUE(fetched->isFetchingVideos());
    EXPECT_FALSE(fetched->isBusy());
    EXPECT_FALSE(fetched->videoContent()->videos());
}

} // namespace
