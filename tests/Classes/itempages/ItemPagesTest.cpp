/*
 * Runs whole track, artist and album pages against a service on a local port, from the fetch to
 * header, bar, gallery, videos, lyrics, voice commands and pop transition. The fixture points the
 * application's addresses at that service, puts a page into a navigation controller and window,
 * and waits until it is no longer busy; the tests then scroll, tap or turn it and read its state.
 * Alerts, overlays and logged events go to recorders. Several tests change shared singletons,
 * hooks or defaults, and some set them back at the end.
 */
#include "../history/HistorySeed.h"
#include "PageBannerHooks.h"

#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/PeravoWebSite.h"
#include "Classes/Model/VQDMediaContainer.h"
#include "Classes/Model/VQDPeravoLyricsAligner.h"
#include "Classes/Model/VQFDataObjectList.h"
#include "Classes/Model/VQFQuilloCommand.h"
#include "Classes/ads/VQLAdViewCustom.h"
#include "Classes/app/PeravoNavigationController.h"
#include "Classes/app/VQDExternalLinkRequestManager.h"
#include "Classes/app/VQDExternalLinkRoutes.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/cardkinds/CardKindsInstaller.h"
#include "Classes/cardkinds/feed/VQUItemHeaderInfoCardRow.h"
#include "Classes/cardkinds/feed/VQURecommendedSongsCardController.h"
#include "Classes/cardkinds/item/VQUItemCardHooks.h"
#include "Classes/cardkinds/pages/VQULyricsView.h"
#include "Classes/cards/PeravoBrowserContent.h"
#include "Classes/cards/VQUCardController.h"
#include "Classes/cards/VQUCardPageController.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/cards/VQUCardTableViewInternalTableView.h"
#include "Classes/cards/VQUPageManager.h"
#include "Classes/cards/VQUPeravoItemITMSButton.h"
#include "Classes/cards/VQUUiEventRecorder.h"
#include "Classes/itempages/FullScreenLyricsController.h"
#include "Classes/itempages/ItemPagesInstaller.h"
#include "Classes/itempages/MiniBrowserController.h"
#include "Classes/itempages/VQUAlbumPageViewController.h"
#include "Classes/itempages/VQUArtistPageViewController.h"
#include "Classes/itempages/VQUItemPageHeaderTransitionView.h"
#include "Classes/itempages/VQUItemPageViewControllerLoadActivityView.h"
#include "Classes/itempages/VQUNavigationBarTransitionView.h"
#include "Classes/itempages/VQUTrackPageViewController.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/pages/VQUImageGalleryPageCell.h"
#include "Classes/pages/VQUImageGalleryViewController.h"
#include "Classes/playerscreens/buttons/VQDPlayerPlayPauseButton.h"
#include "Classes/playerscreens/mini/VQDPlayerUI.h"
#include "Classes/playerscreens/mini/VQDPlayerUIFloatyPlayer.h"
#include "Classes/streaming/VQUStreamingServiceManager.h"
#include "Classes/ui/NSString+VQImageURL.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "Classes/ui/VQUIAssistant.h"
#include "Classes/ui/VQULandscapeNC.h"
#include "Classes/ui/VQULocalizedString.h"
#include "Classes/ui/VQUOverlayTutorialMessageViewWithArrow.h"
#include "Classes/ui/VQUTextUnits.h"
#include "Classes/ui/VQUWindowAlertPresenter.h"
#include "Classes/ui/VQUWindowOverlayController.h"
#include "PlayerSDK/PendingYouTubeDefaultPlayerOffer.h"
#include "PlayerSDK/VQDGenericPlaylist.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "PlayerSDK/VQDPlaylistItem.h"
#include "library/VQFoundation/VQFDeviceOrientationTracker.h"
#include "support/LyricsFixtures.h"
#include "tools/service/ItemPages.h"
#include "tools/service/ResultFixtures.h"
#include "tools/service/VarnelloService.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/KeyframeAnimation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Presents at once and keeps when the alert came and went.
class ItemPageAlertWindow : public VQUWindowAlertPresenter {
public:
    // Completes before returning, so whatever the page does after presenting runs in the same
    // turn. The uptime is kept so that a test can measure how long the alert stayed.
    void presentAlertViewController(const ViewControllerPtr& c, Size, std::weak_ptr<VQUAlertViewControllerDelegate>, bool,
                                    Completion completion, bool) override {
        presented = c;
        presentedAt = Clock::current()->uptime();
        if (completion) completion();
    }
    void presentAlertViewControllerInRect(const ViewControllerPtr&, Rect, const ViewPtr&,
                                          std::weak_ptr<VQUAlertViewControllerDelegate>, bool, Completion, bool, bool) override {}
    bool isAlertViewControllerPresent(const ViewControllerPtr& c) const override { return presented == c; }
    // Only the controller being shown is cleared, while the time is noted for each dismissal. The
    // completion is not called.
    void dismissAlertViewController(const ViewControllerPtr& c, bool, Completion) override {
        if (presented == c) presented.reset();
        dismissedAt = Clock::current()->uptime();
    }
    void resizeAlertViewController(const ViewControllerPtr&, Size, bool, bool, Completion) override {}
    ViewPtr windowView() const override { return view; }
    // A missing key is stored as empty text, which keeps overlays and overlayKeys aligned by
    // index. As dismissOverlay() removes nothing, the list counts each overlay ever presented.
    void presentOverlay(const ViewControllerPtr& overlay, bool, const std::optional<std::string>& key, Completion) override {
        overlays.push_back(overlay);
        overlayKeys.push_back(key.value_or(""));
    }
    void dismissOverlay(const ViewControllerPtr&, bool, Completion) override {}

    // Null until show() sets the window or a test assigns a view; the history animation test
    // relies on that null.
    ViewPtr view;
    ViewControllerPtr presented;
    std::vector<ViewControllerPtr> overlays;
    std::vector<std::string> overlayKeys;
    double presentedAt = -1, dismissedAt = -1;
};

// An item page of the local service in a navigation controller in a 320 x 568 window.
class ItemPagesTest : public ::testing::Test {
protected:
    ItemPagesTest() {
        // Port 0 lets the system pick a free port. The service has to start first, since the
        // addresses set up below, and those the tests build, contain the port it got.
        auto port = service_.start(0);
        EXPECT_TRUE(port);
        port_ = port.valueOr(0);
        // The track's own lookup goes to the service too.
        EXPECT_TRUE(VQServerHosts::setServiceOverride("127.0.0.1:" + std::to_string(port_)));
        // The address pages are fetched from. It is read from the defaults, so a test can redirect
        // it after this constructor and before it opens a page.
        UserDefaults::standardUserDefaults().setObject(Value("http://127.0.0.1:" + std::to_string(port_) + "/v2/"),
                                                       VQServerHosts::kSecureAPIBaseURLKey);
        CardKindsInstaller::install();
        ItemPagesInstaller::install();
        VQUIAssistant::sharedInstance()->setAppWideWindowViewController(alerts_);
        // Each event becomes "impression element destination", with "-" for a missing destination,
        // as in "display openImageGallery -". The tests compare these texts.
        VQUUiEventRecorder::setSink([this](const VQUUiEvent& e) {
            events_.push_back(e.impression.value_or("") + " " + e.uiElement.value_or("") + " " + e.destination.value_or("-"));
        });
    }
    ~ItemPagesTest() override { service_.stop(); }

    std::string serviceImage(const std::string& name) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/images/" + name;
    }
    // Gives null when the page manager makes no page or one of another class. The assertion in
    // show() then records a failure but leaves just show(), so callers have to check the result
    // themselves before using it.
    template <typename Page>
    std::shared_ptr<Page> open(const std::string& name, const Dictionary& parameters) {
        auto page = std::dynamic_pointer_cast<Page>(
            VQUPageManager::sharedPageManager()->pageViewControllerFromPageMapWithPageName(name, parameters));
        show(page);
        return page;
    }
    // Builds a new navigation controller and window at each call, so a test can open several pages
    // in turn; page_, navigation_ and table() then mean the latest. The alert window's view is set
    // before the push, so it is there when the page loads and appears.
    void show(const std::shared_ptr<VQUItemPageViewController>& page) {
        ASSERT_TRUE(page);
        page_ = page;
        auto below = std::make_shared<ViewController>();
        navigation_ = rootNavigation_ ? PeravoNavigationController::initWithRootViewController(below)
                                      : NavigationController::withRootViewController(below);
        window_ = std::make_shared<Window>(Rect{0, 0, 320, 568});
        window_->setRootViewController(navigation_);
        window_->makeKeyAndVisible();
        alerts_->view = window_;
        navigation_->pushViewController(page, false);
        settle();
    }
    // Layout runs inside the polled condition as well, so a page that needs a layout pass to go on
    // is not left waiting. After the page stops being busy, the drain runs what is still queued,
    // and the last layout settles the frames the tests read.
    void settle() {
        ASSERT_TRUE(env_.runUntil([this] {
            window_->layoutIfNeeded();
            return page_->isViewLoaded() && !page_->isBusy();
        }));
        env_.drain();
        window_->layoutIfNeeded();
    }
    std::shared_ptr<TableView> table() const { return page_->cardTableView()->tableView(); }

    // First member, therefore built before the service and the pages and destroyed after them.
    TestEnvironment env_;
    service::VarnelloService service_;
    std::uint16_t port_ = 0;
    std::shared_ptr<ItemPageAlertWindow> alerts_ = std::make_shared<ItemPageAlertWindow>();
    std::shared_ptr<VQUItemPageViewController> page_;
    std::shared_ptr<NavigationController> navigation_;
    bool rootNavigation_ = false; // show() uses the application's own navigation controller
    std::shared_ptr<Window> window_;
    std::vector<std::string> events_;
};

// A station is attached only when one is given, so no station and a station with an empty ID
// remain two different cases for the address test.
std::shared_ptr<PeravoTrack> fetchTrack(std::optional<std::string> id, std::optional<std::string> station,
                                        std::optional<std::string> search) {
    auto track = PeravoTrack::initWithTrackId(std::move(id), std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                              std::nullopt);
    if (station) {
        auto site = std::make_shared<PeravoWebSite>();
        site->setSiteId(station);
        track->setStation(site);
    }
    track->setSearchId(std::move(search));
    return track;
}

} // namespace

TEST(ItemPageURLsTest, FetchAddressesCarryEncodedNonEmptyValuesInOrder) {
    const std::string base = "https://api.example/v2/";
    struct TrackCase {
        std::optional<std::string> id, station, search;
        std::optional<std::string> url;
    };
    // The parameters keep the order track, station, search, and empty ones are left out. Reserved
    // characters are percent-encoded, so the & in "a&b" becomes %26 and cannot start a new
    // parameter. Without a track ID there is no address at all, even when a station is known.
    for (const TrackCase& c : {
             TrackCase{"T1", std::nullopt, std::nullopt, base + "?method=getTrackPage&track_id=T1"},
             TrackCase{"T1", "S9", "Q7", base + "?method=getTrackPage&track_id=T1&station_id=S9&search_id=Q7"},
             TrackCase{"T1", "", "", base + "?method=getTrackPage&track_id=T1"},
             TrackCase{"T1", std::nullopt, "Q7", base + "?method=getTrackPage&track_id=T1&search_id=Q7"},
             TrackCase{"a&b", "s=1", "q#2", base + "?method=getTrackPage&track_id=a%26b&station_id=s%3D1&search_id=q%232"},
             TrackCase{"", std::nullopt, std::nullopt, std::nullopt},
             TrackCase{std::nullopt, "S9", std::nullopt, std::nullopt},
         })
        EXPECT_EQ(VQUTrackPageViewController::pageFetchURL(*fetchTrack(c.id, c.station, c.search), base), c.url)
            << c.id.value_or("(none)");

    auto artist = PeravoArtist::initWithId(std::string("A&1"), std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(VQUArtistPageViewController::pageFetchURL(*artist, std::nullopt, base),
              base + "?method=getArtistPage&artist_id=A%261");
    EXPECT_EQ(VQUArtistPageViewController::pageFetchURL(*artist, std::string(""), base),
              base + "?method=getArtistPage&artist_id=A%261");
    EXPECT_EQ(VQUArtistPageViewController::pageFetchURL(*artist, std::string("tok&x=1"), base),
              base + "?method=getArtistPage&artist_id=A%261&fb_access_token=tok%26x%3D1");
    // Unlike a track, an artist without an ID still gives an address, with the ID's value left
    // empty.
    auto noID = PeravoArtist::initWithId(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(VQUArtistPageViewController::pageFetchURL(*noID, std::nullopt, base), base + "?method=getArtistPage&artist_id=");
    auto album = PeravoAlbum::initWithId(std::string("AL 2"), std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    // A space in an ID is written as a plus sign.
    EXPECT_EQ(VQUAlbumPageViewController::pageFetchURL(*album, base), base + "?method=getAlbumPage&album_id=AL+2");
}

TEST_F(ItemPagesTest, TrackPageShowsItsTemplateThenTheServerPageUnderTheAlbumPicture) {
    auto page = open<VQUTrackPageViewController>("track_page", Dictionary{{"track_id", Value("T900")}});
    ASSERT_TRUE(page);
    // State 2 means that the server's page is showing. The test with the missing server page ends
    // in state 1, where the template still stands.
    EXPECT_EQ(page->pageUpdateState(), 2u);
    EXPECT_TRUE(page->hasFullCardData());
    EXPECT_FALSE(page->didShowNetworkError());
    EXPECT_EQ(page->headerImageURL(), vqf_hiResImageURLFromLowRes(serviceImage("album_sea.png")));
    EXPECT_FALSE(std::dynamic_pointer_cast<VQUItemPageViewControllerLoadActivityView>(table()->tableFooterView()))
        << "the spinner went with the fetch";
    EXPECT_EQ(page->kInternalTableViewContentInset(), 236);
    // The inset is what uncovers the header: the cards start 236 points down, so the table at rest
    // has offset -236.
    EXPECT_EQ(table()->contentInset().top, 236);
    EXPECT_EQ(table()->contentOffset().y, -236);
    EXPECT_TRUE(page->buyButton() && page->buyButton()->isAvailable()) << "the server's track has a store link";
    EXPECT_EQ(quilloTrackIDs(*page), (std::vector<std::string>{"T900"}));
    EXPECT_EQ(quilloArtistIDs(*page), (std::vector<std::string>{"A1", "A7"}));
    EXPECT_EQ(logPageItemID(*page), "T900");
    EXPECT_TRUE(page->pageController()->cardControllerWithCardName("track_header"));
    // The page's track is the cards' track in context: the recommended songs' full list asks for
    // the songs of this track.
    auto recommended = std::dynamic_pointer_cast<VQURecommendedSongsCardController>(
        page->pageController()->cardControllerWithCardName("recommended"));
    ASSERT_TRUE(recommended);
    EXPECT_EQ(recommended->configuration().fullListPageManagerPageParameters, (Dictionary{{"track_id", Value("T900")}}));
}

// A page of the track's ID alone, shown from a document without artwork (the assistant's answer),
// takes the artwork its track's lookup brings when the lookup answers after the page showed.
TEST_F(ItemPagesTest, ATrackPageTakesTheArtworkItsLookupBringsAfterItShowed) {
    // The track carries its ID and nothing else, and the document below has no artwork either. A
    // picture on this page can therefore come from nowhere but the lookup.
    auto track = PeravoTrack::initWithTrackId(std::string("T900"), std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                              std::nullopt, std::nullopt);
    auto container = VQDMediaContainer::initWithItem(track);
    container->setSecureAPIHost(VQServerHosts::apiHost());
    auto page = VQUTrackPageViewController::initWithMediaContainer(container);
    page->setOverrideFetchedXMLWith(R"(<?xml version="1.0" encoding="UTF-8"?>
<corvane><page type="track" page_title="Harbour Lights"/><card type="track_header" name="track_header"><data_objects>
<data_object name="track" type="track"><track track_id="T900" track_name="Harbour Lights"/></data_object>
</data_objects></card></corvane>)");
    show(page);
    ASSERT_EQ(page->pageUpdateState(), 2u);
    // Proves the starting point: the page is complete and still shows the placeholder before the
    // lookup is started.
    EXPECT_TRUE(page->isShowingPlaceholderHeaderImage());

    // Started only now, so the answer is sure to arrive after the page showed.
    container->runWithLookup(true);
    const auto artwork = vqf_hiResImageURLFromLowRes(serviceImage("album_sea.png"));
    // Waits for both the address and the picture, since the address can be known while the picture
    // is still loading.
    ASSERT_TRUE(env_.runUntil([&] { return page->headerImageURL() == artwork && !page->isShowingPlaceholderHeaderImage(); }));
}

// The home screen asks a station's song for its own banner: the server page's "banner_ad" web
// content, hosted as the page's banner; a page without one, or a page not asked, shows none.
TEST_F(ItemPagesTest, AStationsTrackPageHostsTheServerPagesOwnBanner) {
    PageBannerHooks installed;
    // The service's track page built without a station, with the running service's address put in.
    // It serves as the page that brings no banner of its own.
    const auto trackPage = service::ResultFixtures::withServiceHost(
        service::ItemPages().page(service::ItemPages::Kind::Track, "T900").valueOr(""), "127.0.0.1:" + std::to_string(port_));
    const struct {
        bool asked;
        std::optional<std::string> overridePage; // none: the service's page of a station's song
        bool banner;
    } cases[] = {{true, std::nullopt, true}, {true, trackPage, false}, {false, std::nullopt, false}};
    // After loading, useCustomBannerAd() tells whether a banner is really hosted, not merely
    // whether it was asked for: the second row asks, gets a page without one and reads false.
    for (const auto& c : cases) {
        auto page = VQUTrackPageViewController::initWithMediaContainer(
            VQDMediaContainer::initWithItem(fetchTrack(std::string("T900"), std::string("radio-harbour"), std::nullopt)));
        page->setUseCustomBannerAd(c.asked);
        page->setOverrideFetchedXMLWith(c.overridePage);
        show(page);
        ASSERT_TRUE(page->hasFullCardData());
        EXPECT_EQ(page->useCustomBannerAd(), c.banner) << c.asked;
        auto banner = std::dynamic_pointer_cast<VQLAdViewCustom>(page->bannerView());
        // Comparing presence first lets one loop body serve all the rows; those without a banner
        // stop at the next line.
        ASSERT_EQ(banner != nullptr, c.banner) << c.asked;
        if (!banner) continue;
        ASSERT_TRUE(banner->content());
        EXPECT_EQ(banner->content()->urlStr(), "http://127.0.0.1:" + std::to_string(port_) + "/ads/house/station");
        EXPECT_EQ(banner->frame(), Rect(0, 0, 320, 50));
        EXPECT_TRUE(page->bannerOnScreen());
        // The content starts right under the 50-point banner.
        EXPECT_EQ(page->contentView()->frame().y(), 50);
    }
}

TEST_F(ItemPagesTest, WithoutTheServerPageTheTemplateStaysAndTheAlertGoesAfterAMoment) {
    // The server answers no page (a 404); the grabber reports its failure a moment later.
    UserDefaults::standardUserDefaults().setObject(Value("http://127.0.0.1:" + std::to_string(port_) + "/nowhere/"),
                                                   VQServerHosts::kSecureAPIBaseURLKey);
    // Opened by hand instead of through open(), because here the clock has to move while the test
    // waits; settle() does not move it, and the failure is reported a moment later.
    auto page = std::dynamic_pointer_cast<VQUTrackPageViewController>(
        VQUPageManager::sharedPageManager()->pageViewControllerFromPageMapWithPageName("track_page",
                                                                                       Dictionary{{"track_id", Value("T900")}}));
    ASSERT_TRUE(page);
    page_ = page;
    navigation_ = NavigationController::withRootViewController(std::make_shared<ViewController>());
    window_ = std::make_shared<Window>(Rect{0, 0, 320, 568});
    window_->setRootViewController(navigation_);
    window_->makeKeyAndVisible();
    navigation_->pushViewController(page, false);
    ASSERT_TRUE(env_.runUntil([&] {
        window_->layoutIfNeeded();
        // Steps of 0.01 s, and only until the error shows: further steps would use up the time the
        // alert stays, which is measured below.
        if (!page->didShowNetworkError()) env_.advance(0.01);
        return page->didShowNetworkError() && !page->isBusy();
    }));
    env_.drain();
    EXPECT_EQ(page->pageUpdateState(), 1u) << "the template shows";
    EXPECT_FALSE(page->hasFullCardData());
    ASSERT_TRUE(page->cardTableView());
    EXPECT_FALSE(std::dynamic_pointer_cast<VQUItemPageViewControllerLoadActivityView>(table()->tableFooterView()));
    ASSERT_TRUE(alerts_->presented);
    // At 0.7 s the alert still stands, at 0.9 s it is gone. The recorded times then pin the stay
    // at 0.8 s.
    env_.advance(0.7);
    EXPECT_TRUE(alerts_->presented);
    env_.advance(0.2);
    EXPECT_FALSE(alerts_->presented);
    EXPECT_NEAR(alerts_->dismissedAt - alerts_->presentedAt, 0.8, 1e-6);
}

TEST_F(ItemPagesTest, ArtistGalleryAndAlbumWithoutPicture) {
    auto artist = open<VQUArtistPageViewController>("artist_page", Dictionary{{"artist_id", Value("A1")}});
    ASSERT_TRUE(artist);
    EXPECT_EQ(artist->pageUpdateState(), 2u);
    EXPECT_EQ(artist->headerImageURL(), vqf_hiResImageURLFromLowRes(serviceImage("artist_okra.png")));
    // The gallery opens on the header picture: the list's copy of it is dropped, not shown twice.
    const auto& gallery = artist->imageGalleryViewController();
    ASSERT_TRUE(gallery);
    EXPECT_EQ(gallery->totalImages(), 3u);
    EXPECT_EQ(gallery->imageURLs(), (std::vector<std::string>{"", vqf_hiResImageURLFromLowRes(serviceImage("album_sea.png")),
                                                              vqf_hiResImageURLFromLowRes(serviceImage("album_dusk.png"))}));
    // Three pictures on two pages: the header picture alone on the first, the other two together
    // on the second.
    EXPECT_EQ(gallery->imagesInPage(), (std::vector<std::size_t>{1, 2}));
    EXPECT_TRUE(artist->hasGallery());
    EXPECT_TRUE(artist->canInitiateAlbumArtTakeOver());
    EXPECT_EQ(quilloArtistIDs(*artist), (std::vector<std::string>{"A1"}));

    auto album = open<VQUAlbumPageViewController>("album_page", Dictionary{{"album_id", Value("AL09")}});
    ASSERT_TRUE(album);
    EXPECT_EQ(album->pageUpdateState(), 2u);
    EXPECT_TRUE(album->isShowingPlaceholderHeaderImage());
    EXPECT_FALSE(album->headerImageURL());
    EXPECT_FALSE(album->canInitiateAlbumArtTakeOver());
    EXPECT_FALSE(album->hasGallery());
    // Pulled far down, a page with nothing to show only moves the header's portion.
    table()->setContentOffset({0, -400});
    EXPECT_EQ(album->transitionState(), 0);
    EXPECT_EQ(quilloAlbumIDs(*album), (std::vector<std::string>{"AL09"}));
}

// The header's play button is the player's: a track plays itself, an artist the first of the
// page's top songs within them.
TEST_F(ItemPagesTest, TheHeadersPlayButtonHoldsTheTrackOrTheArtistsTopSongs) {
    // The header is the first row of the page's first card. The cast gives null for any other kind
    // of row, which callers check.
    auto headerOf = [](VQUItemPageViewController& page) {
        return std::dynamic_pointer_cast<VQUItemHeaderInfoCardRow>(
            page.pageController()->cardControllers().front()->visibleCardRowForIndexPath({0, 0}));
    };
    // Gives empty text for an item that is no track or has no ID, so a wrong item fails the
    // comparison instead of dereferencing null.
    auto trackIdOf = [](const VQDPlayerItem& item) {
        auto track = VQDPlayerItemTrack(item);
        return track && track->trackId() ? *track->trackId() : std::string();
    };
    auto track = open<VQUTrackPageViewController>("track_page", Dictionary{{"track_id", Value("T900")}});
    auto header = headerOf(*track);
    ASSERT_TRUE(header && header->hasPreviewPlayView());
    auto play = std::dynamic_pointer_cast<VQDPlayerPlayPauseButton>(header->previewPlayButton());
    EXPECT_EQ(play->style(), VQDPlayerPlayPauseButtonStyleHeaderToolbar);
    EXPECT_TRUE(play->autoPlay());
    ASSERT_TRUE(play->item() && play->playlist());
    EXPECT_EQ(trackIdOf(*play->item()), "T900");
    EXPECT_EQ(play->playlist()->size(), 1u);

    // An artist's songs may come with a later page than the artist itself.
    auto row = VQUCardRow::create<VQUItemHeaderInfoCardRow>("header");
    auto artist = PeravoArtist::initWithId(std::string("A1"), std::string("The Lanterns"), std::nullopt, std::nullopt);
    row->setItem(artist);
    ASSERT_TRUE(row->hasPreviewPlayView());
    play = std::dynamic_pointer_cast<VQDPlayerPlayPauseButton>(row->previewPlayButton());
    EXPECT_FALSE(play->item());
    EXPECT_FALSE(row->actionsToolbar()->containsMedia());
    std::vector<std::shared_ptr<platform::Archivable>> songs;
    for (const char* id : {"T901", "T902"}) {
        auto song = PeravoTrack::initWithTrackId(std::string(id), std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                                 std::nullopt, std::nullopt);
        song->setPreviewUrl("http://127.0.0.1:" + std::to_string(port_) + "/previews/" + id + ".m4a");
        songs.push_back(song);
    }
    // The songs come first and the same artist is set again after them; the button is then
    // expected to hold the first song, T901, and a playlist of both.
    row->setContent(VQFPageObject(VQFDataObjectList::initWithArray(songs)));
    row->setItem(artist);
    ASSERT_TRUE(play->item() && play->playlist());
    EXPECT_EQ(trackIdOf(*play->item()), "T901");
    EXPECT_EQ(play->playlist()->size(), 2u);
    EXPECT_TRUE(row->actionsToolbar()->containsMedia());
}

TEST_F(ItemPagesTest, ScrollingFadesTheBarAndAPullPastTheThresholdHandsOverToTheGallery) {
    auto page = open<VQUTrackPageViewController>("track_page", Dictionary{{"track_id", Value("T900")}});
    ASSERT_TRUE(page);
    const auto& bar = page->transparentNavigationBar();
    EXPECT_EQ(page->navigationBarTopViewState(), 3) << "at rest the title area is the gallery button";
    EXPECT_TRUE(page->itemArtTakeOverTapGestureRecognizerIsAdded());

    // The cards now lie under the bar: it is opaque, the title area shows the page's title, and
    // the tap recognizer is taken off because the header is no longer there to tap.
    table()->setContentOffset({0, -30});
    EXPECT_EQ(bar->transitionPortion(), 1);
    EXPECT_EQ(page->navigationBarTopViewState(), 2);
    EXPECT_EQ(page->pageTitleTopNavigationBarLabel()->text(), page->title());
    EXPECT_FALSE(page->itemArtTakeOverTapGestureRecognizerIsAdded());
    // Between rest and the bar the title area is empty and the bar half faded in: -86 / 172 + 1 =
    // 0.5.
    table()->setContentOffset({0, -150});
    EXPECT_EQ(page->navigationBarTopViewState(), 0);
    EXPECT_DOUBLE_EQ(bar->transitionPortion(), (64 - 150.0) / (236 - 64) + 1);
    table()->setContentOffset({0, -236});
    EXPECT_EQ(bar->transitionPortion(), 0);
    EXPECT_EQ(page->navigationBarTopViewState(), 3);

    // Kept to check that page logging goes back to this identity after the gallery has used its
    // own.
    const auto identity = logGAEventPageIdentity(*page);
    // Makes animations take time on the test clock, so that the entering and leaving states can be
    // observed instead of being over at once.
    View::setAnimationsRunOnClock(true);
    events_.clear();
    // One point more than 60 past the rest at -236, which starts the take-over. At this moment
    // just the first of its events is logged.
    table()->setContentOffset({0, -297});
    EXPECT_EQ(page->transitionState(), 1);
    EXPECT_EQ(events_, (std::vector<std::string>{"display openImageGallery -"}));
    page->moveBackFromSecondaryContentViewToTableViewIfPossible();
    EXPECT_EQ(page->transitionState(), 1) << "Done does nothing while the take-over enters";
    // The entry is still running at 0.3 s and over by 0.55 s. The tap and the two gallery displays
    // are logged within that time, not at the start.
    env_.advance(0.3);
    EXPECT_EQ(page->transitionState(), 1) << "the cards still slide out";
    env_.advance(0.25);
    EXPECT_EQ(page->transitionState(), 2);
    EXPECT_TRUE(page->isGalleryModeEngaged());
    EXPECT_EQ(logGAEventPageIdentity(*page), "imageGallery");
    EXPECT_EQ(page->savedPageName(), identity);
    EXPECT_EQ(events_, (std::vector<std::string>{"display openImageGallery -", "tap image imageGallery", "display imageFull -",
                                                 "display imageGallery -"}));

    page->moveBackFromSecondaryContentViewToTableViewIfPossible();
    // State 3 is the way back. The page's identity returns as soon as it begins, while state 0 has
    // to wait for the animation.
    EXPECT_EQ(page->transitionState(), 3);
    EXPECT_EQ(logGAEventPageIdentity(*page), identity);
    env_.advance(0.6);
    EXPECT_EQ(page->transitionState(), 0);
    EXPECT_FALSE(page->isGalleryModeEngaged());
    EXPECT_EQ(page->cardTableView()->alpha(), 1);
}

// The application's navigation pops an item page with its own transition, which a drag from the
// screen's left edge drives: the page follows the finger off to the right over the page below,
// which comes in from 200 points to the left; let go slowly short of 40 % both go back, past it
// the page is popped.
TEST_F(ItemPagesTest, ADragFromTheLeftEdgeTakesThePageOffOverThePageBelowOrLetsItBack) {
    struct Case {
        double releasedAt; // points dragged; the window is 320 wide
        bool pops;
    };
    // On a 320-point window 110 points are 34 % and 140 are 44 %, one on each side of the 40 %
    // limit.
    for (const Case c : {Case{110, false}, Case{140, true}}) {
        // Must be set before open(), since show() chooses the navigation controller by it.
        rootNavigation_ = true;
        auto page = open<VQUTrackPageViewController>("track_page", Dictionary{{"track_id", Value("T900")}});
        ASSERT_TRUE(page);
        const auto below = navigation_->viewControllers().front();
        View::setAnimationsRunOnClock(true);
        // Four points from the edge, close enough for the edge pan. The touch's own x does not
        // count as distance, so the moves below add 4.
        window_->touchDown({4, 300});
        env_.advance(0.2);
        window_->touchMove({4 + c.releasedAt / 2, 300});
        ASSERT_TRUE(navigation_->isPopTransitionRunning()) << c.releasedAt;
        EXPECT_EQ(below->view()->superview(), navigation_->view()) << "the page below shows under it";
        EXPECT_DOUBLE_EQ(page->view()->frame().x(), c.releasedAt / 2);
        // The page below covers its 200 points in step with the drag. At 55 of 320 points it
        // stands at -200 * (1 - 55 / 320) = -165.625.
        EXPECT_DOUBLE_EQ(below->view()->frame().x(), -200 * (1 - c.releasedAt / 2 / 320));
        // The second half covers 55 or 70 points in 0.2 s, that is 275 or 350 points a second.
        env_.advance(0.2); // slower than 500 points a second: the distance decides
        window_->touchMove({4 + c.releasedAt, 300});
        window_->touchUp({4 + c.releasedAt, 300});
        // As long as the animator's own duration, so the rest of the movement, either way, is
        // over.
        env_.advance(0.35);
        // Off again, so that the next case opens its page without timed animations.
        View::setAnimationsRunOnClock(false);
        EXPECT_FALSE(navigation_->isPopTransitionRunning()) << c.releasedAt;
        if (c.pops) {
            EXPECT_EQ(navigation_->topViewController(), below) << c.releasedAt;
            EXPECT_FALSE(page->view()->superview());
            EXPECT_EQ(below->view()->frame().x(), 0);
        } else {
            EXPECT_EQ(navigation_->topViewController(), page) << c.releasedAt;
            EXPECT_EQ(page->view()->frame().x(), 0);
            EXPECT_FALSE(below->view()->superview());
            EXPECT_TRUE(navigation_->isNavigationBarHidden()) << "the page shows its own bar again, not the one below's";
        }
    }
}

TEST_F(ItemPagesTest, TheHeaderTapActsOnlyAtRestAboveTheFirstCard) {
    auto page = open<VQUTrackPageViewController>("track_page", Dictionary{{"track_id", Value("T900")}});
    ASSERT_TRUE(page);
    auto& tap = page->itemArtTakeOverTapGestureRecognizer();
    // The first card starts at 236 with the table at rest, so y = 250 is on it and y = 120 is on
    // the header.
    tap.setLocation({100, 250}); // on the first card
    tap.setState(GestureState::Ended);
    EXPECT_EQ(tap.state(), GestureState::Failed);
    EXPECT_EQ(table()->contentOffset().y, -236);
    // Back to Possible, so that the second tap is a new recognition and not a continuation of the
    // failed one.
    tap.setState(GestureState::Possible);
    tap.setLocation({100, 120}); // on the header, above the first card
    tap.setState(GestureState::Ended);
    EXPECT_EQ(table()->contentOffset().y, -297) << "an accepted tap scrolls to the threshold";
    // Reaching the threshold by code starts the take-over just as a drag does.
    EXPECT_NE(page->transitionState(), 0);
}

// The watch-video button comes once the track's videos came; its callout counts the pages it
// showed on, and its tap plays the video full screen after raising the default-player offer.
TEST_F(ItemPagesTest, TheWatchVideoButtonPlaysTheFirstVideoAndTheCalloutShowsOnTheFirstThreePages) {
    auto& defaults = UserDefaults::standardUserDefaults();
    defaults.setBool(true, "youtube_enabled");
    std::vector<std::string> callouts;
    // Replaces the callout with a recorder that notes the track and whether the arrow's tip has a
    // positive y. The view it returns is what the page then holds as its callout.
    VQUTrackPageViewController::setWatchVideoCalloutMaker(
        [&callouts](const std::shared_ptr<PeravoTrack>& track, const std::shared_ptr<PeravoVideo>&, Point tip) {
            callouts.push_back(track->trackId().value_or("") + (tip.y > 0 ? " below the bar" : " off"));
            return std::make_shared<View>(Rect{0, 0, 200, 60});
        });
    // open() returns once the page is no longer busy, and the button may come later with the
    // videos, so this waits for it. It uses EXPECT because a lambda that returns a value cannot
    // use the ASSERT macros.
    auto openWithButton = [&] {
        auto page = open<VQUTrackPageViewController>("track_page", Dictionary{{"track_id", Value("T900")}});
        EXPECT_TRUE(env_.runUntil([&] { return page && page->watchVideoButton(); }));
        return page;
    };
    // Pages one to three each show a callout and the fourth shows none, so the recorded number is
    // min(4, 3) = 3, the same as the stored count. The button itself comes on all four pages.
    for (int shown = 1; shown <= 4; ++shown) {
        auto page = openWithButton();
        ASSERT_TRUE(page && page->watchVideo());
        EXPECT_FALSE(page->showingVersefall()) << "the lyrics card's lyrics are not synchronised";
        EXPECT_EQ(callouts.size(), std::size_t(std::min(shown, 3)));
        EXPECT_EQ(page->videoPlaybackView() != nullptr, shown <= 3) << shown;
    }
    EXPECT_EQ(callouts.front(), "T900 below the bar");
    EXPECT_EQ(defaults.integerForKey("calloutShowCountUserDefaultKey"), 3);

    // The fourth page, opened last, which has the button but no callout.
    auto page = std::static_pointer_cast<VQUTrackPageViewController>(page_);
    // Cleared first, so that a raised offer can only come from this tap.
    setPendingYouTubeDefaultPlayerOffer(false);
    page->watchVideoButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
    EXPECT_TRUE(pendingYouTubeDefaultPlayerOffer()) << "raised before the video plays";
    EXPECT_TRUE(VQDPlayerUI::sharedInstance()->floatyPlayer()->playerShouldGoFullScreen());
    auto played = std::dynamic_pointer_cast<VQDGenericPlaylist>(VQDPlayerCoordinator::sharedInstance()->originalPlaylist());
    ASSERT_TRUE(played);
    ASSERT_EQ(played->playlistItems().size(), 1u);
    EXPECT_EQ(played->playlistItems().front()->itemType(), 3);

    setPendingYouTubeDefaultPlayerOffer(false);
    // With this default set, playing the same video again must not raise the offer.
    defaults.setBool(true, "userDefaultsChangeDefaultPlayerToYTNotificationShownOnceKey");
    page->playViewButtonTapped();
    EXPECT_FALSE(pendingYouTubeDefaultPlayerOffer()) << "offered once already";
}

TEST_F(ItemPagesTest, NoWatchVideoButtonWithoutTheVideoServiceOrWithAnotherDefaultPlayer) {
    auto& defaults = UserDefaults::standardUserDefaults();
    // Each half leaves one condition unmet. First the service is off; then it is on, but another
    // player is the default.
    defaults.setBool(false, "youtube_enabled");
    auto page = open<VQUTrackPageViewController>("track_page", Dictionary{{"track_id", Value("T900")}});
    ASSERT_TRUE(page);
    // Asked for explicitly, and drained afterwards, so that the missing button is a refusal and
    // not a step that has not run yet.
    page->addWatchVideoBarButtonIfPossibleWithShowWatchVideoCallout(true);
    env_.drain();
    EXPECT_FALSE(page->watchVideoButton());
    defaults.setBool(true, "youtube_enabled");
    VQDPlayerCoordinator::sharedInstance()->setDefaultPlayer(2, false, nullptr);
    page->addWatchVideoBarButtonIfPossibleWithShowWatchVideoCallout(true);
    env_.drain();
    EXPECT_FALSE(page->watchVideoButton());
}

// The assistant's side is a recording: what is spoken, failures (written and spoken), what plays.
// The take-over hands the screen to the gallery the page hosts: it opens on the header picture,
// fetches ahead while shown, logs its pages as the gallery's and goes back to its first page when
// the cards return.
TEST_F(ItemPagesTest, TheTakeOverShowsTheHostedGalleryOpenOnTheHeaderPicture) {
    auto page = open<VQUArtistPageViewController>("artist_page", Dictionary{{"artist_id", Value("A1")}});
    ASSERT_TRUE(page);
    const auto& gallery = page->imageGalleryViewController();
    ASSERT_TRUE(gallery);
    const auto& host = page->secondaryContentView()->galleryContentView();
    EXPECT_EQ(gallery->view()->superview(), host);
    // The gallery starts under the 64-point bar and is shorter by the same amount.
    EXPECT_EQ(gallery->view()->frame(), (Rect{0, 64, host->bounds().width(), host->bounds().height() - 64}));
    EXPECT_EQ(gallery->parentViewController(), page);
    EXPECT_EQ(host->alpha(), 0) << "hidden behind the cards";
    // Both have to be there before the next line, which checks that slot 0 holds the very image
    // object of the header and not a second download.
    ASSERT_TRUE(env_.runUntil([&] { return !page->isShowingPlaceholderHeaderImage() && gallery->imageCache()[0]; }));
    EXPECT_EQ(gallery->imageCache()[0], page->secondaryContentView()->albumArtTransitionView()->imageView()->image());
    EXPECT_FALSE(page->isGalleryActive());

    View::setAnimationsRunOnClock(true);
    page->showImageGallery();
    // Longer than the entry takes, so the take-over is complete.
    env_.advance(1);
    ASSERT_EQ(page->transitionState(), 2);
    EXPECT_TRUE(page->isGalleryActive());
    // The gallery and the enlarged header picture change places: one is fully visible, the other
    // fully transparent.
    EXPECT_EQ(host->alpha(), 1);
    EXPECT_EQ(page->secondaryContentView()->albumArtTransitionView()->alpha(), 0);
    EXPECT_EQ(page->navigationBarTopViewState(), 1) << "the gallery's title";

    // Turning to the second page shows its two pictures and logs it as the gallery's.
    events_.clear();
    auto strip = gallery->galleryScrollView();
    // One width to the right is the second page. Its cell may not exist until after layout, so the
    // wait below accepts null and goes on until both of the page's pictures are set.
    strip->setContentOffset({strip->bounds().width(), 0});
    strip->layoutIfNeeded();
    ASSERT_TRUE(env_.runUntil([&] {
        auto cell = std::dynamic_pointer_cast<VQUImageGalleryPageCell>(strip->cellForItemAtIndexPath({0, 1}));
        return cell && cell->numberOfImagesSet() == 2;
    }));
    // Searches instead of comparing the whole list, because turning the page may log other events
    // as well.
    EXPECT_NE(std::find(events_.begin(), events_.end(), "display imageGallery -"), events_.end());

    page->moveBackFromSecondaryContentViewToTableViewIfPossible();
    env_.advance(1);
    EXPECT_EQ(page->transitionState(), 0);
    EXPECT_EQ(strip->contentOffset().x, 0) << "back on the header picture";
    EXPECT_EQ(host->alpha(), 0);
}

// Once per installation, with a streaming service connected and lyrics that are not synchronised
// on the second card, a coach mark points just below the header card's play button.
TEST_F(ItemPagesTest, TheFullSongTutorialShowsOnceWhileAStreamingServiceIsConnected) {
    auto& defaults = UserDefaults::standardUserDefaults();
    auto* services = VQUStreamingServiceManager::sharedInstance().get();
    // Starts without a service, so the first page shows that neither the overlay nor the
    // shown-once default appears by itself.
    services->setActiveServiceType(VQUStreamingServiceType::none);
    auto page = open<VQUTrackPageViewController>("track_page", Dictionary{{"track_id", Value("T900")}});
    ASSERT_TRUE(page);
    EXPECT_TRUE(alerts_->overlays.empty()) << "no service connected";
    EXPECT_FALSE(defaults.boolForKey(VQUTrackPageViewController::kPlayTheFullSongTutorialShownOnceKey));

    services->setActiveServiceType(VQUStreamingServiceType::spotify);
    page = open<VQUTrackPageViewController>("track_page", Dictionary{{"track_id", Value("T900")}});
    ASSERT_TRUE(page);
    ASSERT_EQ(alerts_->overlays.size(), 1u);
    EXPECT_EQ(alerts_->overlays.front(), page->fullSongTutorial());
    // The key passed with the overlay is the same one as the default that marks it shown, and that
    // default is already set here.
    EXPECT_EQ(alerts_->overlayKeys.front(), VQUTrackPageViewController::kPlayTheFullSongTutorialShownOnceKey);
    EXPECT_TRUE(defaults.boolForKey(VQUTrackPageViewController::kPlayTheFullSongTutorialShownOnceKey));
    auto overlay = std::dynamic_pointer_cast<VQUWindowOverlayController>(alerts_->overlays.front());
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->overlay()->cancellationPolicy(), 2u);
    ASSERT_EQ(overlay->overlay()->overlayItems().size(), 1u);
    const auto& item = overlay->overlay()->overlayItems().front();
    // Touches go through the coach mark, so the play button it points at can still be tapped.
    EXPECT_TRUE(item->passthroughTouches());
    auto message = std::dynamic_pointer_cast<VQUOverlayTutorialMessageViewWithArrow>(item->overlayItemView());
    ASSERT_TRUE(message);
    EXPECT_EQ(message->arrowDirection(), VQUOverlayTutorialMessageViewWithArrow::Up);
    EXPECT_EQ(message->arrowLength(), 12);
    EXPECT_EQ(message->messageText()->text(), vqu_upper(VQULocalizedString::playTheFullSongTutorial()));
    auto header = std::dynamic_pointer_cast<VQUItemHeaderInfoCardRow>(
        page->pageController()->cardControllers().front()->visibleCardRowForIndexPath({0, 0}));
    ASSERT_TRUE(header && header->actionsToolbar() && header->actionsToolbar()->previewPlayView());
    const auto& play = header->actionsToolbar()->previewPlayView();
    // A view's centre is expressed in its superview's coordinates, so the conversion starts from
    // the superview. The arrow's tip lies 25 points below the button's centre.
    const Point below = play->superview()->convertPointToView({play->center().x, play->center().y + 25}, nullptr);
    EXPECT_EQ(message->arrowPointsTo(), below);

    page = open<VQUTrackPageViewController>("track_page", Dictionary{{"track_id", Value("T900")}});
    EXPECT_EQ(alerts_->overlays.size(), 1u) << "shown once";
    // The manager is shared by the whole process, so the service is disconnected again for the
    // tests that follow.
    services->setActiveServiceType(VQUStreamingServiceType::none);
}

// Synchronised lyrics on the second card are coach mark enough: the watch-video button comes
// without its callout, and the full-song tutorial stays away though a service is connected.
TEST_F(ItemPagesTest, SynchronisedLyricsOnTheSecondCardShowNeitherCalloutNorTutorial) {
    auto& defaults = UserDefaults::standardUserDefaults();
    defaults.setBool(true, "youtube_enabled");
    auto* services = VQUStreamingServiceManager::sharedInstance().get();
    services->setActiveServiceType(VQUStreamingServiceType::spotify);
    int callouts = 0;
    VQUTrackPageViewController::setWatchVideoCalloutMaker(
        [&callouts](const std::shared_ptr<PeravoTrack>&, const std::shared_ptr<PeravoVideo>&, Point) {
            ++callouts;
            return std::make_shared<View>(Rect{0, 0, 200, 60});
        });
    // Replaces the aligner for lyrics views created from here on, so that none of them listens to
    // real sound. It is shared state, reset with null at the end of the test.
    VQULyricsView::setRecognitionAlignerMaker([](const std::shared_ptr<VQDMediaContainer>& container, double, const auto&) {
        return VQDPeravoLyricsAligner::create<testsupport::RecognitionAligner>(container);
    });
    auto track = testsupport::trackWithAlignedLyrics("T900", {{"The ferry lights", 10.0}, {"are burning low", 20.0}});
    auto page =
        VQUTrackPageViewController::initWithMediaContainer(VQDMediaContainer::initWithTrack(track, 3.0, std::string("search")));
    show(page);
    // Waiting for the button gives the zero below its meaning: the videos came and the button is
    // there, yet no callout was made.
    EXPECT_TRUE(env_.runUntil([&] { return page->watchVideoButton() != nullptr; }));
    EXPECT_TRUE(page->showingVersefall());
    EXPECT_EQ(callouts, 0);
    EXPECT_EQ(page->videoPlaybackView(), nullptr);
    // A callout that was not shown must not use up one of the three showings either.
    EXPECT_EQ(defaults.integerForKey("calloutShowCountUserDefaultKey"), 0);
    EXPECT_TRUE(alerts_->overlays.empty());
    EXPECT_FALSE(defaults.boolForKey(VQUTrackPageViewController::kPlayTheFullSongTutorialShownOnceKey));
    VQULyricsView::setRecognitionAlignerMaker(nullptr);
    services->setActiveServiceType(VQUStreamingServiceType::none);
}

// Turned to landscape, a track with lyrics shows them full screen; a playing video, the gallery,
// a track without lyrics or a portrait turn leave the page as it is.
TEST_F(ItemPagesTest, TurningToLandscapePresentsTheTracksLyrics) {
    auto page = open<VQUTrackPageViewController>("track_page", Dictionary{{"track_id", Value("T900")}});
    ASSERT_TRUE(page);
    const auto& track = page->mediaContainer()->track();
    // Posts the orientation change as the tracker would, lets the page react, and returns what is
    // presented, or null when the page stayed as it was.
    auto turn = [&](long orientation) {
        NotificationCenter::defaultCenter().post(
            kVQFDeviceOrientationTrackerOrientationChanged, nullptr,
            Dictionary{{kVQFDeviceOrientationTrackerToOrientationKey, Value(std::int64_t(orientation))}});
        env_.drain();
        return navigation_->presentedViewController();
    };
    struct Case {
        const char* what;
        long orientation;
        bool lyrics, video;
    };
    // Each row has a single reason to present nothing: portrait with lyrics, landscape without
    // lyrics, and landscape with lyrics while a video plays.
    for (const Case& c :
         {Case{"portrait", 1, true, false}, Case{"no lyrics", 3, false, false}, Case{"a video plays", 4, true, true}}) {
        track->setLyricsFull(c.lyrics ? std::optional<std::string>("The ferry lights are burning low") : std::nullopt);
        if (c.video) page->videoDidBegin();
        EXPECT_FALSE(turn(c.orientation)) << c.what;
        // Called for each row, also where no video began, so that no playing state reaches the
        // next one.
        page->videoDidEnd();
    }
    View::setAnimationsRunOnClock(true);
    page->showImageGallery();
    env_.advance(1);
    ASSERT_TRUE(page->isGalleryModeEngaged());
    EXPECT_FALSE(turn(3)) << "the gallery has the screen";
    page->moveBackFromSecondaryContentViewToTableViewIfPossible();
    env_.advance(1);
    ASSERT_FALSE(page->isGalleryModeEngaged());

    page->videoDidBegin();
    // Just four points past rest: enough to count as scrolling, far from the take-over threshold.
    // It also clears the playing state, without which the turn below would present nothing.
    table()->setContentOffset({0, -240});
    EXPECT_FALSE(page->playingVideo()) << "scrolling the cards leaves the video behind";

    events_.clear();
    auto shown = std::dynamic_pointer_cast<VQULandscapeNC>(turn(3));
    ASSERT_TRUE(shown);
    // The presented controller keeps the orientation the device was turned to.
    EXPECT_EQ(shown->orientationForPresentation_vq(), 3);
    EXPECT_EQ(shown->modalTransitionStyle(), ModalTransitionStyle::CrossDissolve);
    auto lyrics = std::dynamic_pointer_cast<FullScreenLyricsController>(shown->topViewController());
    ASSERT_TRUE(lyrics);
    EXPECT_EQ(lyrics->container(), page->mediaContainer());
    // The turn logs the lyrics display and nothing else.
    EXPECT_EQ(events_, (std::vector<std::string>{"display lyricsLandscape -"}));
}

TEST_F(ItemPagesTest, VoiceCommandsActOnTheItemOrSpeakTheFailureAndChangeNothing) {
    HistoryStoresForTest stores;
    std::vector<std::string> said;
    // Starts from the hooks already installed and replaces three of them, so the others keep
    // working. Each replacement notes what happened and calls done() at once, which lets the
    // command finish within the drain.
    auto hooks = VQUCardPageHooks::current();
    hooks.quilloSpeak = [&said](const std::optional<std::string>& text, std::function<void()> done) {
        said.push_back("say " + text.value_or(""));
        done();
    };
    hooks.quilloFailureResponse = [&said](const VQFQuilloCommand&, std::function<void()> done) {
        said.push_back("fail");
        done();
    };
    hooks.playPlaylistItem = [&said](const VQFQuilloCommand&, const std::shared_ptr<VQDPlaylistItem>& item,
                                     const std::vector<std::shared_ptr<VQDPlaylistItem>>& list, std::function<void()> done) {
        auto track = VQDPlayerItemTrack(item->item());
        said.push_back("play " + (track ? track->trackId().value_or("") : "") + " of " + std::to_string(list.size()));
        done();
    };
    VQUCardPageHooks::install(hooks);
    int completions = 0;
    // Runs one command to its end and returns the latest note, so each expectation shows whether
    // it spoke, failed or played. The completions are counted across all the runs.
    auto run = [&](const std::shared_ptr<VQUItemPageViewController>& page, const char* name) {
        auto command = VQFQuilloCommand::initWithQueryParameters(
            {{"name", name}, {"subcommand", "Play"}, {"say_upon_success", "done"}, {"say_upon_failure", "cannot"}});
        EXPECT_EQ(page->supportsQuilloCommand(*command), true) << name;
        EXPECT_TRUE(page->executeQuilloCommand(*command, [&] { ++completions; })) << name;
        env_.drain();
        return said.empty() ? std::string() : said.back();
    };

    auto album = open<VQUAlbumPageViewController>("album_page", Dictionary{{"album_id", Value("AL09")}});
    EXPECT_EQ(run(album, "ShowGallery"), "fail") << "no pictures";
    // A refused command must leave the page in its resting state, without a take-over half begun.
    EXPECT_EQ(album->transitionState(), 0);
    EXPECT_EQ(run(album, "Buy"), "fail") << "no store link";
    EXPECT_FALSE(album->itmsButtonForQuilloCommand());

    auto track = open<VQUTrackPageViewController>("track_page", Dictionary{{"track_id", Value("T900")}});
    // Put in beforehand, so that adding it again is the failing case; the count of 1 shows that
    // the failure stored no second copy.
    ASSERT_TRUE(VQDBookSyncRepresentative().addBookmark(track->peravoItem()));
    EXPECT_EQ(run(track, "AddToFavorites"), "fail") << "already a favourite";
    EXPECT_EQ(VQDBookSyncRepresentative().countOfItems(), 1u);
    EXPECT_EQ(run(track, "RemoveFromFavorites"), "say done");
    EXPECT_FALSE(VQDBookSyncRepresentative().bookmarkExistsForItemWithItemID("T900"));
    EXPECT_EQ(run(track, "RemoveFromFavorites"), "fail") << "no longer a favourite";
    EXPECT_EQ(run(track, "Buy"), "say done");
    ASSERT_TRUE(track->itmsButtonForQuilloCommand()) << "the store opens once it was said";
    EXPECT_EQ(run(track, "DoPlayerCommand"), "play T900 of 1");

    // A share to the photo network goes out at once and ends the command once, also on failure.
    std::vector<std::function<void(int)>> shares;
    auto cards = VQUItemCardHooks::current();
    cards.autoshareToSnapchat = [&shares](const std::shared_ptr<PeravoItem>&, std::function<void(int)> handler) {
        shares.push_back(std::move(handler));
    };
    VQUItemCardHooks::install(cards);
    auto share = VQFQuilloCommand::initWithQueryParameters({{"name", "Share"}, {"platform", "SnapChat"}});
    const int before = completions;
    EXPECT_TRUE(track->executeQuilloCommand(*share, [&] { ++completions; }));
    ASSERT_EQ(shares.size(), 1u);
    // Result 0 does not end the command. Result 1 does, and the later 2 must not end it a second
    // time.
    shares[0](0);
    EXPECT_EQ(completions, before);
    shares[0](1);
    shares[0](2);
    EXPECT_EQ(completions, before + 1);

    auto artist = open<VQUArtistPageViewController>("artist_page", Dictionary{{"artist_id", Value("A1")}});
    EXPECT_EQ(run(artist, "ShowGallery"), "say done");
    EXPECT_NE(artist->transitionState(), 0) << "the take-over starts on the next turn";
    // Two album commands, five track commands, one share and one artist command: nine in all, each
    // completed exactly once, failures included.
    EXPECT_EQ(completions, 9);
}

TEST(TrackPageFlyTest, TheFlyLastsTwoSecondsAndAHalfInTheTabledKeyframes) {
    TestEnvironment env;
    auto alerts = std::make_shared<ItemPageAlertWindow>();
    VQUIAssistant::sharedInstance()->setAppWideWindowViewController(alerts);
    auto track = PeravoTrack::initWithTrackId(std::string("T900"), std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                              std::nullopt, std::nullopt);
    auto page = VQUTrackPageViewController::initWithMediaContainer(VQDMediaContainer::initWithItem(track));

    // The alert window's view is still null here, so there is nowhere to fly.
    page->doAddToHistoryAnimation();
    EXPECT_FALSE(KeyframeAnimation::lastAnimation()) << "no window view: nothing flies";

    alerts->view = std::make_shared<View>(Rect{0, 0, 320, 568});
    View::setAnimationsRunOnClock(true);
    page->doAddToHistoryAnimation();
    // With animations on the clock the image stays in the window until time moves on.
    ASSERT_EQ(alerts->view->subviews().size(), 1u) << "the image flies in the window, removed when it lands";
    const auto& fly = KeyframeAnimation::lastAnimation();
    ASSERT_TRUE(fly);
    EXPECT_DOUBLE_EQ(fly->duration, 2.4);
    // Seconds for each keyframe; together they make the total of 2.4. Keyframes use fractions of
    // that total and follow each other without gaps, so the third starts at 1.0 / 2.4, about
    // 0.417.
    const std::vector<double> durations{0.5, 0.5, 0.15, 0.15, 0.15, 0.15, 0.15, 0.5, 0.15};
    ASSERT_EQ(fly->keyframes.size(), durations.size());
    double start = 0;
    for (std::size_t i = 0; i < durations.size(); ++i) {
        EXPECT_NEAR(fly->keyframes[i].relativeStartTime, start / 2.4, 1e-9) << i;
        EXPECT_NEAR(fly->keyframes[i].relativeDuration, durations[i] / 2.4, 1e-9) << i;
        start += durations[i];
    }
    const auto image = alerts->view->subviews().front();
    // Read before the clock moves: the view already holds the animation's final alpha.
    EXPECT_EQ(image->alpha(), 0) << "it ends faded on the tab's edge";
    // Just past 2.4 s, when the completion has taken the image out of the window.
    env.advance(2.41);
    EXPECT_TRUE(alerts->view->subviews().empty());
}

TEST(ItemPageMakerTest, TracksArtistsAndAlbumsGetTheirPagesOtherKindsNone) {
    TestEnvironment env;
    auto track = PeravoTrack::initWithTrackId(std::string("T1"), std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                              std::nullopt, std::nullopt);
    auto trackPage = std::dynamic_pointer_cast<VQUTrackPageViewController>(ItemPagesInstaller::itemPageForItem(track));
    ASSERT_TRUE(trackPage);
    // The page has to hold the caller's track object itself, not a copy.
    EXPECT_EQ(trackPage->mediaContainer()->track(), track);
    EXPECT_EQ(logPageItemID(*trackPage), "T1");
    auto artist = PeravoArtist::initWithId(std::string("A1"), std::nullopt, std::nullopt, std::nullopt);
    EXPECT_TRUE(std::dynamic_pointer_cast<VQUArtistPageViewController>(ItemPagesInstaller::itemPageForItem(artist)));
    auto album = PeravoAlbum::initWithId(std::string("AL1"), std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_TRUE(std::dynamic_pointer_cast<VQUAlbumPageViewController>(ItemPagesInstaller::itemPageForItem(album)));
    // A kind without a page and a null item both give null instead of failing.
    EXPECT_FALSE(ItemPagesInstaller::itemPageForItem(std::make_shared<PeravoWebSite>()));
    EXPECT_FALSE(ItemPagesInstaller::itemPageForItem(nullptr));
}

// The in-app browser opens web pages only: a web link itself, or the page the application's own
// link names in its "url" (an ad's tapped link comes that way); an own link that names a file,
// another own link or nothing opens no page.
TEST_F(ItemPagesTest, TheBrowserRouteOpensOnlyWebPages) {
    auto navigation = NavigationController::withRootViewController(std::make_shared<ViewController>());
    // The route pushes onto the shared controller's navigation, so the test supplies its own and
    // takes it away again at the end.
    VarnelloController::sharedInstance()->setNavigationController(navigation);
    struct Case {
        const char* link;
        std::optional<std::string> page;
    };
    // The link's "url" value is percent-encoded, so %3A%2F%2F stands for the colon and two
    // slashes. The kind of address is judged on the decoded value, which is why an encoded file or
    // application link is refused as well.
    const Case cases[] = {
        {"https://a.example/x", "https://a.example/x"},
        {"varnello://open?page=browser&url=https%3A%2F%2Fads.example%2Fconcerts", "https://ads.example/concerts"},
        {"varnello://open?page=browser&url=file%3A%2F%2F%2Fetc%2Fpasswd", std::nullopt},
        {"varnello://open?page=browser&url=varnello%3A%2F%2Fopen%3Fpage%3Dhome", std::nullopt},
        {"varnello://open?page=browser", std::nullopt},
    };
    const auto route = VQDExternalLinkRoutes::route("browser");
    ASSERT_TRUE(route);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        auto request = VQDExternalLinkRequestManager::requestForURLStr(std::string(c.link));
        ASSERT_TRUE(request);
        // Read anew for each case, since pages opened by earlier cases stay on the stack.
        const auto below = navigation->topViewController();
        // The route's result has a value exactly when a page was opened, and a refused link must
        // also leave the top controller unchanged.
        EXPECT_EQ(route(*request).has_value(), c.page.has_value());
        if (!c.page) {
            EXPECT_EQ(navigation->topViewController(), below);
            continue;
        }
        auto browser = std::dynamic_pointer_cast<MiniBrowserController>(navigation->topViewController());
        ASSERT_TRUE(browser);
        EXPECT_EQ(browser->initialURL(), c.page);
    }
    VarnelloController::sharedInstance()->setNavigationController(nullptr);
}
