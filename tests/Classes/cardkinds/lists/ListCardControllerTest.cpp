/*
 * Checks the list card controller in two settings. The page tests run a local service, open its
 * list cards page in a window and follow the cards as they load further items, drop cancelled
 * answers and share. The others build a controller directly from a content object and check its
 * rows, method names, presenters, paging URLs and the handling of replaced content. In the page
 * tests the server address has to be stored before a page is opened, and results may be read only
 * after the page has settled.
 */
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQFDataObjectList.h"
#include "Classes/cardkinds/lists/VQFListCardContentDataSource.h"
#include "Classes/cardkinds/lists/VQUListCardController.h"
#include "Classes/cardkinds/lists/VQUListCardPresenter.h"
#include "Classes/cardkinds/lists/VQUMoreItemsCardRow.h"
#include "Classes/cardkinds/pages/VQUGenericPageViewController.h"
#include "Classes/cards/VQFDataObject.h"
#include "Classes/cards/VQFPageContentDataSource.h"
#include "Classes/cards/VQUCardPageController.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/cards/VQUCardTitleConfiguration.h"
#include "Classes/cards/VQUUiEventRecorder.h"
#include "Classes/net/VQServerHosts.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"
#include "tools/service/VarnelloService.h"

#include <gtest/gtest.h>

namespace {

// The list cards page of the local service, shown in a window as the app shows it.
class ListCardPage : public ::testing::Test {
protected:
    // Port 0 lets the system choose a free one, so parallel runs don't collide. The address goes
    // into the user defaults before any page exists, since the page's requests are sent there.
    ListCardPage() {
        auto port = service_.start(0);
        EXPECT_TRUE(port);
        platform::UserDefaults::standardUserDefaults().setObject(
            platform::Value("http://127.0.0.1:" + std::to_string(port.valueOr(0)) + "/v2/"), VQServerHosts::kSecureAPIBaseURLKey);
        VQUListCardController::install();
        // Turns each event into one string, such as "display share top_tracks", for the tests to
        // search. An event without a card name ends in a dash.
        VQUUiEventRecorder::setSink([this](const VQUUiEvent& e) {
            events_.push_back(e.impression.value_or("") + " " + e.uiElement.value_or("") + " " + e.cardName.value_or("-"));
        });
    }
    // This body runs before the members are destroyed, so the service stops while the page, the
    // window and the environment still exist.
    ~ListCardPage() override { service_.stop(); }

    void open(const std::string& page = "list_cards_page") {
        page_ = std::make_shared<VQUGenericPageViewController>("", "method=getPage&page=" + page, page);
        // The size matters: at a height of 667 the last card lies below the visible part, so its
        // more-items row is not prepared until a test scrolls down.
        window_ = std::make_shared<platform::Window>(platform::Rect{0, 0, 375, 667});
        window_->setRootViewController(page_);
        window_->makeKeyAndVisible();
        settle();
    }
    // Runs the loop until the page is no longer busy. Layout comes first in each turn, because
    // preparing a row can itself start a load, which the busy check then has to see. The final
    // drain handles what is still queued. On a timeout the assertion leaves only this method, and
    // the calling test goes on.
    void settle() {
        ASSERT_TRUE(env_.runUntil([this] {
            window_->layoutIfNeeded();
            return !page_->isBusy();
        }));
        env_.drain();
    }
    // Null both when no card has the name and when the card is of another kind.
    std::shared_ptr<VQUListCardController> card(const std::string& name) {
        return std::dynamic_pointer_cast<VQUListCardController>(page_->pageController()->cardControllerWithCardName(name));
    }
    // Counts the rows of the card's section in the real table, which includes the title row that
    // numberOfRows leaves out. The card has to exist, as the pointer is used directly.
    long tableRows(const std::string& name) {
        auto c = card(name);
        return page_->pageController()->cardTableView()->tableView()->numberOfRowsInSection(c->cardIdentifier()->cardIndex());
    }

    // Declared first, so the environment is set up before the service and the page and is
    // destroyed after them.
    platform::TestEnvironment env_;
    service::VarnelloService service_;
    std::shared_ptr<VQUGenericPageViewController> page_;
    std::shared_ptr<platform::Window> window_;
    std::vector<std::string> events_;
};

// Makes a controller with no page, table or server behind it. The type is needed twice, as an
// attribute and as the parsed card type on the content. The attributes are taken by value because
// the type is added to them.
std::shared_ptr<VQUListCardController> listCard(const std::string& type, platform::Dictionary attributes = {}) {
    auto content = std::make_shared<VQFListCardContentDataSource>();
    attributes["type"] = platform::Value(type);
    content->initWithXMLAttributes(attributes);
    content->setCardContentDataSourceCardType(VQFPageContentDataSource::cardTypeWithCardTypeString(type));
    return std::make_shared<VQUListCardController>(content);
}

} // namespace

TEST_F(ListCardPage, EveryListCardShowsItsRowsAndTheLastOneLoadsMoreAsItShows) {
    open();
    ASSERT_EQ(page_->pageController()->cardControllers().size(), 13u);
    // 10 of 25 albums: ten rows, a more-items row and the title.
    EXPECT_EQ(tableRows("albums"), 12);
    // 5 of 12 tracks: five rows, no more-items row, the footer and the title.
    auto tracks = card("custom_tracks");
    // Five tracks plus the footer make 6, which puts the footer at index 5.
    EXPECT_EQ(tracks->numberOfRows(), 6);
    EXPECT_FALSE(tracks->hasMoreItemsRow());
    EXPECT_TRUE(tracks->isContentTitleSubtitleRow(5));
    // The mini masthead, two items and the title.
    EXPECT_EQ(tableRows("custom_items"), 4);
    EXPECT_TRUE(card("custom_items")->isMiniMastheadRow(0));
    // The last card, 4 of 14 top tracks, has not been shown: it waits.
    auto top = card("top_tracks");
    EXPECT_EQ(top->items().size(), 4u);
    EXPECT_EQ(top->cardPosition(), 2u);

    // Scrolled to the end, the last card's more-items row loads as it is prepared: 10 more, then
    // the last 4, and the row leaves with them.
    auto table = page_->pageController()->cardTableView()->tableView();
    // Four passes are the limit, so a card that never finished loading would fail the checks below
    // instead of looping forever.
    for (int i = 0; i < 4 && top->hasMoreItemsRow(); ++i) {
        // The lower bound of 0 keeps the offset from going negative when the content is shorter
        // than the table.
        table->setContentOffset({0, std::max(0.0, table->contentSize().height - table->bounds().height())});
        settle();
    }
    EXPECT_EQ(top->items().size(), 14u);
    EXPECT_FALSE(top->hasMoreItemsRow());
    EXPECT_EQ(top->totalItemCount(), 14u);
    // A card higher up did not load on its own.
    EXPECT_EQ(card("albums")->items().size(), 10u);
}

TEST_F(ListCardPage, AnAlbumListPagesOnTapsUntilItsTotalAndTheMoreRowLeavesWithTheLastBatch) {
    open();
    auto albums = card("albums");
    ASSERT_TRUE(albums);
    // The list belongs to an artist, and the id of that artist becomes the query's parameter.
    EXPECT_EQ(albums->retrieveMoreItemsBaseURLForPeravoItem(albums->listContent()->artistInContext(nullptr)),
              "method=getAlbumList&artist_id=A1");
    struct Recorder : VQUListCardControllerDelegate {
        std::vector<ItemRange> loads;
        void moreItemsLoaded(ItemRange range) override { loads.push_back(range); }
    };
    auto recorder = std::make_shared<Recorder>();
    albums->setDelegate(recorder);
    // Starting from 10 of 25, the first load brings 10 and leaves more to come; the second brings
    // the last 5, reaches the total and so removes the more-items row.
    const std::vector<std::pair<std::size_t, bool>> steps = {{20, true}, {25, false}};
    for (const auto& [count, more] : steps) {
        albums->loadMoreItems();
        // The loading flag rises within the call itself, before any answer can have come, and that
        // is what turns the second request away.
        EXPECT_TRUE(albums->isLoadingItems());
        albums->loadMoreItems(); // a second request while one runs starts nothing
        settle();
        EXPECT_FALSE(albums->isLoadingItems());
        EXPECT_EQ(albums->items().size(), count);
        EXPECT_EQ(albums->hasMoreItemsRow(), more);
        // The title adds one row and the more-items row another while it is there: 20 + 1 + 1 =
        // 22, then 25 + 0 + 1 = 26.
        EXPECT_EQ(tableRows("albums"), long(count) + (more ? 1 : 0) + 1);
    }
    // The delegate hears each page: where it starts and how many it brought.
    using Range = VQUListCardControllerDelegate::ItemRange;
    EXPECT_EQ(recorder->loads, (std::vector<Range>{{10, 10}, {20, 5}}));
    // The table's last batch of row changes has to agree with the new row count, including the
    // step where five rows arrive as the more-items row leaves.
    EXPECT_TRUE(page_->pageController()->cardTableView()->lastUpdateStatus().ok());
}

TEST_F(ListCardPage, AnAnswerAfterACancelIsDroppedAndAnEmptyAnswerLeavesTheListIdle) {
    open();
    auto albums = card("albums");
    albums->loadMoreItems();
    albums->cancelLoadMoreRequest();
    // The card is idle from the cancel on and doesn't wait for the answer to come in.
    EXPECT_FALSE(albums->isLoadingItems());
    settle();
    EXPECT_EQ(albums->items().size(), 10u) << "the stale answer does not touch the list";

    // A card whose list the server does not page: no query, no items, idle again.
    auto tracks = card("custom_tracks");
    tracks->loadMoreItems();
    settle();
    EXPECT_FALSE(tracks->isLoadingItems());
    // All 12 tracks are held although the card displays five of them; the failed request neither
    // adds nor removes any.
    EXPECT_EQ(tracks->items().size(), 12u);
}

TEST_F(ListCardPage, SharingBeatsTheDisclosureArrow) {
    open();
    auto& table = *page_->pageController()->cardTableView();
    VQUCardTitleConfiguration shared;
    // Fills a configuration directly, without going through the table. With a share button as
    // accessory view the accessory type stays 0, so no arrow competes with it.
    card("top_tracks")->base_cardTableViewConfigureCardTitle(table, shared, card("top_tracks")->cardIdentifier());
    EXPECT_TRUE(shared.accessoryView());
    EXPECT_EQ(shared.accessoryType(), 0u);
    EXPECT_NE(std::find(events_.begin(), events_.end(), "display share top_tracks"), events_.end());

    // A tap hands the page's share object to the share manager, from the button, with options.
    struct Shared {
        platform::ViewPtr from;
        platform::Dictionary object;
        bool options = false;
        VQUCardPageHooks::ShareLoggingInfo info;
    };
    std::vector<Shared> shares;
    // Starts from the hooks in force and replaces one, so the others keep working for the page
    // that is already open.
    VQUCardPageHooks hooks = VQUCardPageHooks::current();
    hooks.shareObject = [&](const platform::ViewPtr& from, const platform::Dictionary& object, bool options,
                            const VQUCardPageHooks::ShareLoggingInfo& info) {
        shares.push_back({from, object, options, info});
    };
    VQUCardPageHooks::install(hooks);
    auto button = card("top_tracks")->shareButton();
    ASSERT_TRUE(button);
    button->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    // One tap must give exactly one share; the assertion also guards the element access below.
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0].from, button);
    EXPECT_TRUE(shares[0].options);
    EXPECT_EQ(shares[0].info.cardName, card("top_tracks")->logGAEventCardName());
    EXPECT_EQ(shares[0].info.positionOnPage, card("top_tracks")->positionOnPage());
    EXPECT_EQ(shares[0].info.tapSource, "share_icon");
    EXPECT_NE(std::find(events_.begin(), events_.end(), "tap share top_tracks"), events_.end());
}

// Checks the row count without a table, where the title row is not counted. A more-items row and a
// content title footer each add one row to the items.
TEST(ListCardControllerTest, RowModelByCardKind) {
    platform::TestEnvironment env;
    // Artists serve for each card type, because only the number of items enters into the row
    // count.
    auto items = [](std::size_t n) {
        VQFListCardContentDataSource::Items out;
        for (std::size_t i = 0; i < n; ++i)
            out.push_back(PeravoArtist::initWithId("A" + std::to_string(i), "a", std::nullopt, std::nullopt));
        return out;
    };
    // A display limit caps the rows and rules out a more-items row, even at 12 of 30: 5 rows. With
    // 3 items the limit doesn't bite. An album list at 10 of 25 has 10 + 1 rows for the more-items
    // row; at 10 of 10 the extra row is the content title instead. An empty card has no rows at
    // all.
    struct Case {
        std::string type;
        platform::Dictionary attributes;
        std::size_t count;
        std::uint64_t total;
        long rows;
        bool more;
    } cases[] = {
        {"custom_tracks_card", {{"num_items_to_display", platform::Value("5")}}, 12, 30, 5, false},
        {"custom_tracks_card", {{"num_items_to_display", platform::Value("5")}}, 3, 3, 3, false},
        {"album_list_card", {}, 10, 25, 11, true},
        {"album_list_card", {{"content_title", platform::Value("All")}}, 10, 10, 11, false},
        {"similar_artist_list_card", {}, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        auto card = listCard(c.type, c.attributes);
        card->listContent()->setItems(items(c.count));
        card->listContent()->setTotalItemCount(c.total);
        EXPECT_EQ(card->numberOfRows(), c.rows) << c.type << " " << c.count;
        EXPECT_EQ(card->hasMoreItemsRow(), c.more) << c.type << " " << c.count;
    }
}

// Maps card types to the paging method, the log names and the presenter class. An absent method
// means that the card has no server method to page with.
TEST(ListCardControllerTest, MethodsLogNamesAndPresentersByCardType) {
    platform::TestEnvironment env;
    // The presenters are looked up by class name, so installation has to come before the first
    // cardPresenter call.
    VQUListCardController::install();
    struct Case {
        std::string type;
        std::string variant;
        std::optional<std::string> method;
        std::string itemRow;
        std::optional<std::string> title;
        std::string presenter;
    } cases[] = {
        {"album_list_card", "", "getAlbumList", "albumAlbum", std::nullopt, "VQUListCardPresenter"},
        {"album_appearance_list_card", "", "getAlbumAppearances", "albumAlbum", std::nullopt, "VQUListCardPresenter"},
        {"video_list_card", "", "getVideoList", "videoItem", std::nullopt, "VQUVideoListPresenter"},
        {"similar_artist_list_card", "", "getSimilarArtistList", "similarArtistsArtist", std::nullopt, "VQUListCardPresenter"},
        {"recommended_track_list_card", "", "getRecommendedTrackList", "recommendedSongsTrack", std::nullopt,
         "VQUListCardPresenter"},
        {"top_track_list_card", "", "getTopTrackList", "topSongsTrack", std::nullopt, "VQUTopSongListPresenter"},
        {"multiple_artist_list_card", "", std::nullopt, "multipleArtistArtist", std::nullopt, "VQUListCardPresenter"},
        {"custom_tracks_card", "small_icon_track_artist", std::nullopt, "customTrackRow", "customTracksTitle",
         "VQUTrackListCardSmalliconTrackArtistVariantPresenter"},
        {"custom_track_list_card", "small_icon_track_artist", std::nullopt, "customTrackRow", "customTracksTitle",
         "VQUTrackListCardSmalliconTrackArtistVariantPresenter"},
        {"custom_artists_card", "icon_artist_age", std::nullopt, "customArtistRow", "customArtistsTitle",
         "VQUArtistListCardIconArtistAgeVariantPresenter"},
        {"custom_albums_card", "", std::nullopt, "customAlbumRow", "customAlbumsTitle", "VQUListCardPresenter"},
        {"custom_items_card", "", std::nullopt, "recommendedSongsTrack", std::nullopt, "VQUListCardPresenter"},
    };
    for (const auto& c : cases) {
        platform::Dictionary attributes;
        // An empty variant leaves the attribute out altogether, which isn't the same as sending an
        // empty one.
        if (!c.variant.empty()) attributes["type_variant"] = platform::Value(c.variant);
        auto card = listCard(c.type, attributes);
        EXPECT_EQ(card->retrieveMoreItemsServerMethodName(), c.method) << c.type;
        EXPECT_EQ(card->itemRowName(), c.itemRow) << c.type;
        EXPECT_EQ(card->titleName(), c.title) << c.type;
        EXPECT_EQ(card->cardPresenter()->className(), c.presenter) << c.type;
        // Compares the pointers of two calls. State kept in a presenter, such as its playlist,
        // would be lost if each call made a new one.
        EXPECT_EQ(card->cardPresenter(), card->cardPresenter()) << "made once per card type";
    }
}

TEST(ListCardControllerTest, PagingQueriesEncodeItemIDsAndListURLsTakeTheirParameters) {
    platform::TestEnvironment env;
    auto albums = listCard("album_list_card");
    // The id holds a space, an ampersand and an equals sign; put in unencoded, it would end the
    // parameter early and add a second one named x.
    auto artist = PeravoArtist::initWithId("A 1&x=2", "a", std::nullopt, std::nullopt);
    EXPECT_EQ(albums->retrieveMoreItemsBaseURLForPeravoItem(artist), "method=getAlbumList&artist_id=A+1%26x%3D2");
    // An item query needs an item, so there is no URL without one. The custom tracks card on the
    // next line has no paging method and gives none even with an artist.
    EXPECT_EQ(albums->retrieveMoreItemsBaseURLForPeravoItem(nullptr), std::nullopt);
    EXPECT_EQ(listCard("custom_tracks_card")->retrieveMoreItemsBaseURLForPeravoItem(artist), std::nullopt);
    // A card with its own update URL needs no item: $q is replaced by the parameter q. The space
    // becomes %20 here, while the item query above writes it as a plus.
    auto search = listCard("custom_track_list_card", {{"list_update_url", platform::Value("method=search&q=$q")}});
    search->listContent()->setListUpdateURLParams({{"q", platform::Value("a b")}});
    EXPECT_EQ(search->retrieveMoreItemsBaseURLForPeravoItem(nullptr), "method=search&q=a%20b");
}

// The image is scaled to the row's width with its proportions kept: 300 * 100 / 320 = 93.75. The
// width of 300 is passed in with the call.
TEST(ListCardControllerTest, AMiniMastheadRowIsAsHighAsItsImageAtTheRowWidth) {
    platform::TestEnvironment env;
    auto items = listCard("custom_items_card");
    auto mini = PeravoExternalLink::initWithAttributes(
        {{"image_width", platform::Value("320")}, {"image_height", platform::Value("100")}, {"url", platform::Value("x://y")}});
    // The masthead is recognised through a data object of this name that holds an external link,
    // so name, type and object are all set before the card is asked.
    auto object = VQFDataObject::initWithXMLAttributes({{"name", platform::Value("minimasthead")}});
    object->setParsedDataType(VQFDataObjectDataTypeExternalLinks);
    object->setParsedDataObject(std::static_pointer_cast<platform::Archivable>(mini));
    items->listContent()->setParsedDataObject(object);
    ASSERT_TRUE(items->hasMiniMastheadRow());
    auto table = VQUCardTableView::initWithFrame({0, 0, 300, 400});
    EXPECT_DOUBLE_EQ(*items->cardTableViewHeightForRowInSection(*table, 0, 0, nullptr, 300, nullptr), 93.75);
}

TEST(ListCardControllerTest, AListCardWithoutItemsShowsTheListItsOpenerCarried) {
    platform::TestEnvironment env;
    auto page = VQFPageContentDataSource::initWithXMLData({});
    auto opened = listCard("album_list_card");
    // The card's own content is empty, and the owner page is the way to the shared list. The local
    // variable keeps the page alive for the whole test.
    opened->listContent()->setOwnerPageContentDataSource(page);
    VQFListCardContentDataSource::Items albums;
    for (int i = 0; i < 3; ++i)
        albums.push_back(PeravoArtist::initWithId("A" + std::to_string(i), "a", std::nullopt, std::nullopt));
    auto carried = VQFDataObjectList::initWithPeravoItemList(PeravoItemList::initWithArrayContentType(albums, 2));
    // The total is larger than the 3 items carried along, so 3 of 40 leaves more to load and the
    // more-items row shows.
    carried->setTotalCount(40);
    page->setSharedObject(carried, "detail_list");
    EXPECT_EQ(opened->items().size(), 3u);
    EXPECT_EQ(opened->totalItemCount(), 40u);
    EXPECT_TRUE(opened->hasMoreItemsRow());
}

// A refresh gives a kept card new content: its presenter plays the new list's tracks, and the old
// items are not held on.
TEST(ListCardControllerTest, NewContentGivesThePresenterTheNewTracksAndLetsTheOldItemsGo) {
    platform::TestEnvironment env;
    VQUListCardController::install();
    auto card = listCard("top_track_list_card");
    // Builds the content the way a refresh would deliver it. The item list is passed by value and
    // ends with the call, so afterwards the content is what holds the items.
    auto contentWith = [](VQFListCardContentDataSource::Items items) {
        auto content = std::make_shared<VQFListCardContentDataSource>();
        content->initWithXMLAttributes({{"type", platform::Value("top_track_list_card")}});
        content->setCardContentDataSourceCardType(VQFPageContentDataSource::cardTypeWithCardTypeString("top_track_list_card"));
        content->setItems(items);
        return content;
    };
    auto oldTrack = PeravoTrack::initWithTrackId("T0", "old", "a", std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    card->setCardContentDataSource(contentWith({std::shared_ptr<PeravoItem>(oldTrack)}));
    // Asking now makes the presenter build its playlist from the old track. Without this there
    // would be no earlier playlist that could wrongly survive the change.
    ASSERT_EQ(card->cardPresenter()->completePlaylist().size(), 1u);
    auto table = VQUCardTableView::initWithFrame({0, 0, 300, 400});
    // After the reset the test holds only a weak pointer, so the track stays alive only if the
    // card, its content or its presenter still owns it.
    const std::weak_ptr<PeravoTrack> old = oldTrack;
    oldTrack.reset();

    auto track = PeravoTrack::initWithTrackId("T1", "new", "a", std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    auto artist = PeravoArtist::initWithId("A1", "a", std::nullopt, std::nullopt);
    // The artist comes first on purpose: the playlist takes tracks only, so two items must give a
    // list of one, with the track at the front.
    card->setCardContentDataSource(contentWith({std::shared_ptr<PeravoItem>(artist), track}));
    // Checked before the presenter is asked again, so the old items have to go with the change of
    // content and not at the next playlist request.
    EXPECT_TRUE(old.expired());
    // Row questions come first on a refresh; the playlist is the new one when the presenter is asked.
    (void)card->cardTableViewCardRowClassInSection(*table, 0, 1, nullptr, nullptr);
    (void)card->cardTableViewHeightForRowInSection(*table, 0, 1, nullptr, 300, nullptr);
    const auto& playlist = card->cardPresenter()->completePlaylist();
    ASSERT_EQ(playlist.size(), 1u);
    EXPECT_EQ(playlist.front(), track);
}
