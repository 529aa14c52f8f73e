/*
 * Checks the feed's song, video, artist and album cards by feeding them fixed XML and then driving
 * them as their table would: asking for heights and rows, tapping, and reporting downloads. A fake
 * play button lets a test announce player states, and installed hooks record the items and links
 * that taps open. Those records and the logged interface events pile up over a test, so some tests
 * clear them before the step they measure. The picture addresses refuse connections, so downloads
 * are reported by hand; the last test instead opens the local service's own feed and waits for a
 * real picture.
 */
#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/PeravoVideo.h"
#include "Classes/analytics/LifeTimeValueManager.h"
#include "Classes/cardkinds/feed/VQFFeedTrackCardContentDataSource.h"
#include "Classes/cardkinds/feed/VQFFeedVideoCardContentDataSource.h"
#include "Classes/cardkinds/feed/VQUFeedImageCardRow.h"
#include "Classes/cardkinds/feed/VQUFeedPeravoItemCardController.h"
#include "Classes/cardkinds/feed/VQUFeedTrackCardController.h"
#include "Classes/cardkinds/feed/VQUFeedTrackCardRow.h"
#include "Classes/cardkinds/feed/VQUFeedVideoCardController.h"
#include "Classes/cardkinds/feed/VQUFeedVideoCardRow.h"
#include "Classes/cards/ServiceCardPage.h"
#include "Classes/cards/VQFPageOptions.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/cards/VQUFeedContentTitleTextCardRow.h"
#include "Classes/cards/VQUPageViewController.h"
#include "Classes/cards/VQUPeravoItemITMSButton.h"
#include "Classes/net/VQDDataElement.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "support/FakePlayButton.h"

namespace feed_picture_cards_test {

using testsupport::FakePlayButton;

// The feed's picture cards as the server sends them; their pictures never load (port 9).
constexpr const char* kFeedXML = R"(<corvane><page type="generic" layout_id="feed_1"/>
  <card type="feed_track_card" name="sized" autoplay="true" image="http://127.0.0.1:9/a.png" image_width="600" image_height="300">
    <data_objects><data_object name="track"><track track_id="T1" track_name="Harbour Lights" artist_display_name="The Lanterns" audio_preview_url="http://127.0.0.1:9/p.m4a"/></data_object></data_objects>
  </card>
  <card type="feed_free_track_card" name="free" image="http://127.0.0.1:9/b.png" image_width="600">
    <data_objects>
      <data_object name="track"><track track_id="T2" track_name="Night Ferry" artist_display_name="The Lanterns"/></data_object>
      <data_object name="tap_destination"><external_link url="https://store.example.net/free"/></data_object>
    </data_objects>
  </card>
  <card type="feed_track_card" name="linkonly" content_title="Tour dates" content_subtitle="Autumn">
    <data_objects><data_object name="tap_destination"><external_link url="https://tour.example.net/"/></data_object></data_objects>
  </card>
  <card type="feed_video_card" name="video" item_id="W3" item_type="video" image_width="16" image_height="9" content_title="Official video">
    <data_objects>
      <data_object name="video"><video video_id="W3" title="Harbour Lights" video="https://video.example.net/w3"><thumbnail url="http://127.0.0.1:9/t.png"/></video></data_object>
      <data_object name="tap_destination"><external_link url="https://video.example.net/w3"/></data_object>
      <data_object name="buy_destination"><external_link url="https://store.example.net/w3"/></data_object>
      <data_object name="other"><external_link url="https://elsewhere.example.net/"/></data_object>
    </data_objects>
  </card>
  <card type="feed_video_card" name="bare_video">
    <data_objects><data_object name="video"><video video_id="W4" title="Rehearsal"/></data_object></data_objects>
  </card>
  <card type="feed_artist_card" name="artist" image="http://127.0.0.1:9/card.png" blur_color="#112233">
    <data_objects>
      <data_object name="artist"><artist artist_id="A1" artist_name="The Lanterns"/></data_object>
      <data_object name="buy_destination"><external_link url="https://store.example.net/a1"/></data_object>
    </data_objects>
  </card>
  <card type="feed_album_card" name="album" image="http://127.0.0.1:9/card.png">
    <data_objects>
      <data_object name="album"><album album_id="AL1" album_name="Night Ferry" artist_name="The Lanterns" album_primary_image="http://127.0.0.1:9/own.png"/></data_object>
      <data_object name="buy_destination"><external_link url="https://store.example.net/al1"/></data_object>
    </data_objects>
  </card>
</corvane>)";

// The track page as far as cards see it: a card page of that class.
class TrackPageStandIn : public VQUPageViewController {
public:
    // This name is all that sets the page apart from a plain VQUPageViewController.
    std::string className() const override { return "VQUTrackPageViewController"; }
};

// Opens the fixed feed for each test and records what the cards ask the rest of the app to do.
class FeedPictureCards : public ServiceCardPage {
protected:
    FeedPictureCards() {
        // Installed before the page opens, because rows laid out during opening already ask for
        // their play buttons.
        VQDPlayerPlayPauseButtonInterface::installMaker([](long style) { return std::make_shared<FakePlayButton>(style); });
        // Starts from the hooks in force and replaces two of them, so the others stay as they
        // were.
        VQUCardPageHooks hooks = VQUCardPageHooks::current();
        hooks.viewControllerForPeravoItem = [this](const std::shared_ptr<PeravoItem>& item) {
            opened_.push_back(item->itemId().value_or(""));
            // Each opening makes a new page and overwrites the last, so a test looking at
            // trackPage_ sees the one from the latest tap.
            trackPage_ = std::make_shared<TrackPageStandIn>();
            return trackPage_;
        };
        hooks.openExternalLink = [this](const std::shared_ptr<PeravoExternalLink>& link, const auto&) {
            links_.push_back(link->actionURLString().value_or(""));
            return true;
        };
        VQUCardPageHooks::install(hooks);
        open("feed_cards_page", kFeedXML);
    }
    VQUCardTableView& table() { return *page_->pageController()->cardTableView(); }
    template <typename Row>
    std::shared_ptr<Row> row(const std::shared_ptr<VQUCardController>& card, long index) {
        // Builds a row outside the table and lets the card fill it, which works for rows that are
        // not on screen. It is a different object from the one visibleCardRowForIndexPath returns,
        // so tests that need the table's own row use that call.
        auto made = VQUCardRow::create<Row>("r");
        // The frame comes before the preparation, so the card fills a row that already has a size.
        made->setFrame({0, 0, 320, 160});
        card->cardDelegate()->cardTableViewPrepareCardRow(table(), *made, 0, index, nullptr, card->cardIdentifier());
        return made;
    }
    double height(const std::shared_ptr<VQUCardController>& card, long index) {
        // Asks for a width of 320, the base of the proportions the tests expect. A delegate that
        // gives no height shows up as -1, distinct from a real height of 0.
        return card->cardDelegate()->cardTableViewHeightForRowInSection(table(), 0, index, nullptr, 320, nullptr).value_or(-1);
    }
    long count(const std::string& prefix) const {
        // Matches the start of an event written as impression, element and destination, so "tap
        // buy" counts buy taps whatever their destination.
        return std::count_if(events_.begin(), events_.end(), [&](const auto& e) { return e.rfind(prefix, 0) == 0; });
    }

    // Null until a tap opens an item.
    std::shared_ptr<TrackPageStandIn> trackPage_;
    // Addresses of the opened links in tap order; an empty string stands for a link without an
    // address.
    std::vector<std::string> links_;
};

TEST_F(FeedPictureCards, ContentsReadTheirAttributesAndTheirNamedLinks) {
    auto track = card<VQUFeedTrackCardController>("sized")->trackContent();
    ASSERT_TRUE(track);
    EXPECT_TRUE(track->autoplay());
    EXPECT_EQ(track->image(), "http://127.0.0.1:9/a.png");
    EXPECT_EQ(track->track()->trackId(), "T1");
    // This card has no tap_destination object, and the missing link reads as null, not as an empty
    // link.
    EXPECT_FALSE(track->tapDestination());
    // The XML gives this card a width but no height; the missing attribute reads as 0, which the
    // card takes as an unknown size.
    EXPECT_EQ(card<VQUFeedTrackCardController>("free")->trackContent()->imageHeight(), 0);

    auto video = card<VQUFeedVideoCardController>("video")->videoContent();
    ASSERT_TRUE(video);
    EXPECT_EQ(video->itemID(), "W3");
    EXPECT_EQ(video->itemType(), "video");
    EXPECT_EQ(video->video()->title(), "Harbour Lights");
    EXPECT_EQ(video->imageWidth(), 16);
    // The card carries three links, and each is found by the name of its data object. The one
    // named "other" must not end up in either place.
    EXPECT_EQ(video->tapDestination()->actionURLString(), "https://video.example.net/w3");
    EXPECT_EQ(video->buyDestination()->actionURLString(), "https://store.example.net/w3");
}

TEST_F(FeedPictureCards, BodiesTakeThePictureProportionsAndAMissingSizeFollowsTheFirstDownloadOnce) {
    auto sized = card<VQUFeedTrackCardController>("sized");
    auto free = card<VQUFeedTrackCardController>("free");
    ASSERT_TRUE(sized && free);
    EXPECT_FALSE(sized->needsCardReloading());
    // The picture is 600 by 300, so a width of 320 gives 320 * 300 / 600 = 160.
    EXPECT_EQ(height(sized, 0), 160);
    EXPECT_EQ(height(sized, 1), 50);
    // The card has a body at row 0 and a footer at row 1; an index beyond them gets no height.
    EXPECT_EQ(height(sized, 2), 0);
    ASSERT_TRUE(free->needsCardReloading());
    // Until the picture's size is known the body uses the proportion 520 to 1080, about 154 points
    // at this width.
    EXPECT_DOUBLE_EQ(height(free, 0), 320.0 * 520 / 1080);

    // The body row's picture reports its download to the card, whose reload takes its size.
    auto body = std::dynamic_pointer_cast<VQUFeedTrackCardRow>(free->visibleCardRowForIndexPath({0, 0}));
    ASSERT_TRUE(body);
    // The card is cast to the delegate type before comparing, because a base class pointer may
    // differ from the address of the whole object.
    ASSERT_EQ(body->imageView()->delegate().lock().get(), static_cast<VQUTransitionImageViewDelegate*>(free.get()));
    // Stands in for the refused download with a 300 by 200 picture. The reload then gives 320 *
    // 200 / 300, about 213 points, and the width of 300 replaces the 600 from the XML.
    free->imageViewDidDownloadImage(*body->imageView(), platform::Image::filled({300, 200}, 1, 0, 0, 0),
                                    "http://127.0.0.1:9/b.png", false);
    settle();
    EXPECT_DOUBLE_EQ(height(free, 0), 320.0 * 200 / 300);
    EXPECT_EQ(free->imageWidth(), 300);
}

TEST_F(FeedPictureCards, PlayingPreviewKeepsTheTrackPageFromPlayingAgain) {
    auto sized = card<VQUFeedTrackCardController>("sized");
    auto body = std::dynamic_pointer_cast<VQUFeedTrackCardRow>(sized->visibleCardRowForIndexPath({0, 0}));
    ASSERT_TRUE(body && body->previewButton());
    // The cast holds because the installed maker creates nothing but FakePlayButton.
    auto& button = static_cast<FakePlayButton&>(*body->previewButton());
    EXPECT_EQ(button.item_, sized->trackContent()->track());

    // Nothing plays: the page plays the preview as the card asks.
    sized->cardTableViewDidSelectCardRowInSection(table(), 0, 0, nullptr, sized->cardIdentifier());
    ASSERT_TRUE(trackPage_);
    EXPECT_TRUE(trackPage_->pageController()->pageOptions()->shouldAutoPlayAudioPreview());
    EXPECT_EQ(navigation_->topViewController(), trackPage_);

    // Loading counts as playing already, so a tap made before the sound starts must not ask the
    // page to play as well.
    button.report(VQDAudioPlayerStateLoading);
    EXPECT_TRUE(sized->isPlaying());
    // Taps the footer this time, which opens the same track on a second page. The option is read
    // from that new page, and the two event counts below tell body and footer taps apart.
    sized->cardTableViewDidSelectCardRowInSection(table(), 0, 1, nullptr, sized->cardIdentifier());
    EXPECT_FALSE(trackPage_->pageController()->pageOptions()->shouldAutoPlayAudioPreview());
    EXPECT_EQ(opened_, (std::vector<std::string>{"T1", "T1"}));
    EXPECT_EQ(count("tap feedTrackBody track"), 1);
    EXPECT_EQ(count("tap feedTrackFooter track"), 1);

    button.report(VQDAudioPlayerStateStopped);
    EXPECT_FALSE(sized->isPlaying());
}

TEST_F(FeedPictureCards, PreviewDisplayLogsOncePerCardAndAFreeDownloadWithoutStoreAddressLogsNoBuy) {
    auto sized = card<VQUFeedTrackCardController>("sized");
    // The table announces a row every time it scrolls into view; three announcements must still
    // log one display.
    for (int shown = 0; shown < 3; ++shown)
        sized->cardTableViewWillDisplayCardRowInSection(table(), 0, 0, nullptr, sized->cardIdentifier());
    EXPECT_EQ(count("display preview"), 1);

    // The free download's song has no store address: the button shows, its display is not logged.
    auto free = card<VQUFeedTrackCardController>("free");
    auto footer = row<VQUFeedContentTitleTextCardRow>(free, 1);
    EXPECT_EQ(footer->titleLabel()->text(), "Night Ferry");
    EXPECT_EQ(footer->subtitleLabel()->text(), "The Lanterns");
    auto store = std::dynamic_pointer_cast<VQUPeravoItemITMSButton>(footer->accessoryView());
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->isAvailable()); // the tap destination stands in for the store address
    EXPECT_EQ(store->frame().size, VQUPeravoItemITMSButton::sizeWithType(3));
    // Drops the events from opening the page, so the count covers just the footer display that
    // follows.
    events_.clear();
    free->cardTableViewWillDisplayCardRowInSection(table(), 0, 1, nullptr, free->cardIdentifier());
    EXPECT_EQ(count("display buy"), 0);

    // A plain song card has no store button.
    EXPECT_FALSE(row<VQUFeedContentTitleTextCardRow>(sized, 1)->accessoryView());
}

TEST_F(FeedPictureCards, BuyLogsTheStoreTapWithItsLifetimeValue) {
    // Builds the one table entry that the tap should find; its value of 7 has to come back in the
    // logged event.
    auto ltvs = VQDDataElement::dataElementWithName("ltvs");
    ltvs->addElement(VQDDataElement::dataElementWithName("e", platform::Dictionary{{"t", platform::Value("store")},
                                                                                   {"st", platform::Value("itunes")},
                                                                                   {"a", platform::Value("t")},
                                                                                   {"v", platform::Value("7")}}));
    // Parsed before the tap, as the value is looked up when the purchase is logged.
    ASSERT_TRUE(LifeTimeValueManager::sharedInstance()->parseLTVElement(*ltvs));
    std::optional<platform::Dictionary> extra;
    // Replaces the sink that was recording, so it also appends to events_ in the same form;
    // without that count() would miss the taps below.
    VQUUiEventRecorder::setSink([&](const VQUUiEvent& e) {
        events_.push_back(e.impression.value_or("") + " " + e.uiElement.value_or("") + " " + e.destination.value_or("-"));
        // Two buy taps are logged, so the one carrying a value is picked out. If none does, extra
        // stays empty and the assertion after the tap fails.
        if (e.uiElement == "buy" && e.impression == "tap" && e.extraParams && e.extraParams->count("value"))
            extra = e.extraParams;
    });
    auto free = card<VQUFeedTrackCardController>("free");
    auto footer = row<VQUFeedContentTitleTextCardRow>(free, 1);
    // Sends the button's action directly, with no touch or hit test involved.
    std::dynamic_pointer_cast<platform::Control>(footer->accessoryView())
        ->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    ASSERT_TRUE(extra);
    EXPECT_EQ(extra->at("value").integerValue(), 7);
    EXPECT_EQ(extra->at("buyStoreName").string(), "iTunes");
    EXPECT_EQ(count("tap buy"), 2); // the link's and the store's
}

TEST_F(FeedPictureCards, WithoutASongTheCardFollowsItsLink) {
    auto link = card<VQUFeedTrackCardController>("linkonly");
    ASSERT_TRUE(link);
    auto footer = row<VQUFeedContentTitleTextCardRow>(link, 1);
    // With no track to name, the footer falls back on the content_title of the card.
    EXPECT_EQ(footer->titleLabel()->text(), "Tour dates");
    auto body = row<VQUFeedTrackCardRow>(link, 0);
    // The row still has its button object when there is no song, but the button is hidden.
    EXPECT_TRUE(body->previewButton()->view()->isHidden());
    // Taps the title above the rows. The link opens through the link hook, and opened_ stays empty
    // since there is no item to show.
    link->cardTableViewDidSelectCardTitle(table(), link->cardIdentifier());
    EXPECT_EQ(links_, (std::vector<std::string>{"https://tour.example.net/"}));
    EXPECT_TRUE(opened_.empty());
}

TEST_F(FeedPictureCards, TrackRowShowsItsPaneWhilePlayingOrPaused) {
    // Writes down the row's callbacks in the order they come, so the tests below check their
    // sequence as well as their number.
    struct Listener : VQUFeedTrackCardRowDelegate {
        std::vector<std::string> heard;
        void feedTrackRowDidShowActionPane(VQUFeedTrackCardRow&) override { heard.push_back("pane"); }
        void feedTrackRowDidSelectPreview(VQUFeedTrackCardRow&) override { heard.push_back("preview"); }
        void feedTrackRowDidSelectBookmark(VQUFeedTrackCardRow&) override { heard.push_back("bookmark"); }
        void feedTrackRowIsPlaying(VQUFeedTrackCardRow&, bool playing) override { heard.push_back(playing ? "on" : "off"); }
    };
    auto listener = std::make_shared<Listener>();
    auto body = VQUCardRow::create<VQUFeedTrackCardRow>("r");
    body->setFrame({0, 0, 320, 160});
    body->setDelegate(listener);
    body->setTrack(PeravoTrack::initWithTrackId("T1", "Harbour Lights", "The Lanterns", std::nullopt, std::nullopt, std::nullopt,
                                                std::nullopt),
                   nullptr);
    // Forces the layout at once, as the row is in no window that would do it before the frames are
    // read.
    body->layoutSubviews();
    EXPECT_EQ(body->imageView()->frame(), (platform::Rect{0, 0, 320, 160}));
    // The button sits 12 points from the left and bottom edges: 160 - 50 - 12 = 98.
    EXPECT_EQ(body->previewButton()->view()->frame(), (platform::Rect{12, 98, 50, 50}));
    // Measured from the right and bottom edges with a margin of 6: 320 - 44 - 6 = 270 and 160 - 44
    // - 6 = 110.
    EXPECT_EQ(body->playerSelectionButton()->frame(), (platform::Rect{270, 110, 44, 44}));
    auto& button = static_cast<FakePlayButton&>(*body->previewButton());

    button.report(VQDAudioPlayerStatePlaying);
    EXPECT_EQ(body->containerView()->alpha(), 1);
    // The start of playback is reported before the preview and the pane, and once more at the end.
    // A delegate therefore has to accept the same playing state twice.
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"on", "preview", "pane", "on"}));
    listener->heard.clear();
    button.report(VQDAudioPlayerStatePaused);
    EXPECT_EQ(body->containerView()->alpha(), 1);
    // A paused track still reports as playing and keeps its pane; the preview and pane calls are
    // not repeated.
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"on"}));
    listener->heard.clear();
    button.report(VQDAudioPlayerStateStopped);
    EXPECT_EQ(body->containerView()->alpha(), 0);
    // Stopping sends "on" before "off", so the last call is the one that holds.
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"on", "off"}));

    // A null track must clear a row that showed a song before, as happens when rows are reused.
    body->setTrack(nullptr, nullptr);
    EXPECT_TRUE(body->previewButton()->view()->isHidden());
    EXPECT_TRUE(body->playerSelectionButton()->isHidden());
}

TEST_F(FeedPictureCards, VideoCardOpensItsLinkFromTheFooterOnlyAndSellsThroughItsBuyLink) {
    auto video = card<VQUFeedVideoCardController>("video");
    auto bare = card<VQUFeedVideoCardController>("bare_video");
    ASSERT_TRUE(video && bare);
    EXPECT_EQ(video->cardTableViewNumberOfRowsInSection(table(), 0, std::nullopt, nullptr), 2);
    // This card has no title text and no links, so it gets a body without a footer.
    EXPECT_EQ(bare->cardTableViewNumberOfRowsInSection(table(), 0, std::nullopt, nullptr), 1);
    // The width and height of 16 and 9 serve as a proportion: 320 * 9 / 16 = 180.
    EXPECT_EQ(height(video, 0), 180);
    EXPECT_DOUBLE_EQ(height(bare, 0), 320.0 * 520 / 1080);
    EXPECT_EQ(video->cardTableViewShouldHighlightCardRowInSection(table(), 0, 0, nullptr, nullptr), false);

    auto body = row<VQUFeedVideoCardRow>(video, 0);
    EXPECT_EQ(body->video(), video->videoContent()->video());
    // Compares the beginning alone, so anything after it in the address is ignored. A missing
    // address becomes an empty string, where find gives npos and the check fails.
    EXPECT_EQ(body->imageView()->imageURL().value_or("").find("http://127.0.0.1:9/t"), 0u);
    EXPECT_TRUE(static_cast<FakePlayButton&>(*body->playButton()).background);
    EXPECT_EQ(body->playButton()->style(), 3);
    auto footer = row<VQUFeedContentTitleTextCardRow>(video, 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<VQUPeravoItemITMSButton>(footer->accessoryView()));

    // The tap on the body opens nothing but is still logged, as the first of the two counts below
    // shows.
    video->cardTableViewDidSelectCardRowInSection(table(), 0, 0, nullptr, nullptr);
    EXPECT_TRUE(links_.empty());
    video->cardTableViewDidSelectCardRowInSection(table(), 0, 1, nullptr, nullptr);
    EXPECT_EQ(links_, (std::vector<std::string>{"https://video.example.net/w3"}));
    EXPECT_EQ(count("tap feedVideoBody externalLinkPage"), 1);
    EXPECT_EQ(count("tap feedVideoFooter externalLinkPage"), 1);
}

TEST_F(FeedPictureCards, ItemCardsRoundTheArtistPreferTheAlbumsImageAndSellOnlyAlbums) {
    // One controller class serves artists and albums; the row names, the mask and the store button
    // depend on the item it holds.
    auto artist = card<VQUFeedPeravoItemCardController>("artist");
    auto album = card<VQUFeedPeravoItemCardController>("album");
    ASSERT_TRUE(artist && album);
    EXPECT_EQ(artist->titleRowName(), "feedArtistTitle");
    EXPECT_EQ(album->footerRowName(), "feedAlbumFooter");
    EXPECT_EQ(artist->cardTableViewCardSpecificRowReuseIdentifierInSection(table(), 0, 0, nullptr, nullptr),
              "PeravoItemFeedImageCardRow");
    // The row is 20 points taller than the 136-point artist picture.
    EXPECT_EQ(height(artist, 0), 156);

    // Preparing the body row is what adds the mask, so maskAdded is read after this call.
    auto artistBody = row<VQUFeedImageCardRow>(artist, 0);
    EXPECT_TRUE(artist->maskAdded());
    EXPECT_EQ(artistBody->imageView()->imageURL().value_or("").find("http://127.0.0.1:9/card"), 0u);
    EXPECT_EQ(artistBody->imageViewSize(), (platform::Size{136, 136}));
    EXPECT_TRUE(artistBody->showBackgroundBlurImageAfterImageDownload());
    EXPECT_TRUE(artistBody->blurTintColor());
    auto albumBody = row<VQUFeedImageCardRow>(album, 0);
    // The card's own image attribute ends in card.png, yet the album's primary image wins.
    EXPECT_EQ(albumBody->imageView()->imageURL().value_or("").find("http://127.0.0.1:9/own"), 0u);
    EXPECT_FALSE(album->maskAdded());

    auto artistFooter = row<VQUFeedContentTitleTextCardRow>(artist, 1);
    EXPECT_EQ(artistFooter->titleLabel()->text(), "The Lanterns");
    EXPECT_FALSE(artistFooter->accessoryView()); // a buy link on an artist card sells nothing
    auto albumFooter = row<VQUFeedContentTitleTextCardRow>(album, 1);
    EXPECT_EQ(albumFooter->titleLabel()->text(), "Night Ferry");
    EXPECT_EQ(albumFooter->subtitleLabel()->text(), "The Lanterns");
    EXPECT_TRUE(std::dynamic_pointer_cast<VQUPeravoItemITMSButton>(albumFooter->accessoryView()));

    // A title tap opens the item itself, so the album id is recorded and not a link.
    album->cardTableViewDidSelectCardTitle(table(), nullptr);
    EXPECT_EQ(opened_, (std::vector<std::string>{"AL1"}));
    EXPECT_EQ(count("tap feedAlbumTitle album"), 1);
}

TEST(FeedImageCardRow, BlursOnlyThePictureItStillShows) {
    // A plain test has no fixture, so it sets up the environment itself, before any interface
    // object is made.
    platform::TestEnvironment env;
    auto picture = platform::Image::filled({40, 40}, 1, 200, 40, 40);
    auto row = VQUCardRow::create<VQUFeedImageCardRow>("r");
    // The test reports the downloads; the real (refused) ones report to no one.
    auto nobody = std::make_shared<VQUTransitionImageViewDelegate>();
    // Set before the first address, so the refused downloads cannot reach the row. The image view
    // holds its delegate weakly, which is why the local variable has to stay alive through the
    // test.
    row->imageView()->setDelegate(nobody);
    row->imageView()->setImageURL(std::string("http://127.0.0.1:9/a.png"));

    // Without the blur asked for, and after a failed download, the background is empty.
    row->imageViewDidDownloadImage(*row->imageView(), picture, "http://127.0.0.1:9/a.png", false);
    env.drain();
    EXPECT_FALSE(row->blurBackgroundImageView()->image());
    // Stays on for the rest of the test, so each empty background from here on has another cause.
    row->setShowBackgroundBlurImageAfterImageDownload(true);
    row->imageViewDidFailToDownloadImageFromURL(*row->imageView(), "http://127.0.0.1:9/a.png", platform::Error{"t", 1, "", {}});
    env.drain();
    EXPECT_FALSE(row->blurBackgroundImageView()->image());

    // A row reused for another picture before the blur ends drops it.
    row->imageViewDidDownloadImage(*row->imageView(), picture, "http://127.0.0.1:9/a.png", false);
    // Changes the address before the queue is drained, while the blur of a.png is still
    // unfinished. Its result no longer belongs to the picture the row shows and must not appear.
    row->imageView()->setImageURL(std::string("http://127.0.0.1:9/b.png"));
    env.drain();
    EXPECT_FALSE(row->blurBackgroundImageView()->image());
    // Reported and current address now match, so this blur is kept; it also shows that the dropped
    // one did not block later ones.
    row->imageViewDidDownloadImage(*row->imageView(), picture, "http://127.0.0.1:9/b.png", false);
    env.drain();
    ASSERT_TRUE(row->blurBackgroundImageView()->image());
    // Index 3 is the alpha of the first pixel, where 255 would mean fully opaque.
    EXPECT_LT(row->blurBackgroundImageView()->image()->rgba()[3], 255); // 40% opaque
}

} // namespace feed_picture_cards_test

namespace feed_picture_cards_test {

// Leaves out the fixed XML and the fake hooks, so its test gets the feed as the service serves it.
class FeedPageOfTheService : public ServiceCardPage {};

TEST_F(FeedPageOfTheService, TheArtistPictureDownloadsAndItsBlurredCopyFillsTheRow) {
    open("feed_cards_page");
    auto artist = card<VQUFeedPeravoItemCardController>("artist");
    ASSERT_TRUE(artist);
    // Scrolls down to bring the artist card on screen, because a row exists and loads its picture
    // only while it is visible.
    page_->pageController()->cardTableView()->tableView()->setContentOffset({0, 1500});
    settle();
    std::shared_ptr<VQUFeedImageCardRow> body;
    // The picture arrives first and its blurred copy later, so the wait needs both. The row is
    // looked up again on each pass, since a layout may put another row object in its place.
    ASSERT_TRUE(env_.runUntil([&] {
        window_->layoutIfNeeded();
        body = std::dynamic_pointer_cast<VQUFeedImageCardRow>(artist->visibleCardRowForIndexPath({0, 0}));
        return body && body->imageView()->originalImage() && body->blurBackgroundImageView()->image();
    }));
    EXPECT_EQ(body->imageView()->frame().size, (platform::Size{136, 136}));
}

} // namespace feed_picture_cards_test
