/*
 * Checks which tiles a side-scrolling item strip shows, what it logs and what it opens. The first
 * tests parse card XML into a content source and question a presenter built on it, with no page
 * around it. The track test goes through a card controller and feeds player states to a fake play
 * button, and the page tests open a whole service page and take the presenter from each strip's
 * controller. Presenters fill tiles the test made itself, so results are read straight from the
 * tile's labels, buttons and frames.
 */
#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQFDataObjectList.h"
#include "Classes/Model/VQFItem.h"
#include "Classes/cardkinds/sidescrolling/VQFPeravoItemsSideScrollingCardContentDataSource.h"
#include "Classes/cardkinds/sidescrolling/VQUArtistSideScrollingCollectionViewCell.h"
#include "Classes/cardkinds/sidescrolling/VQUPeravoItemsSideScrollingCardController.h"
#include "Classes/cardkinds/sidescrolling/VQUSideScrollingCollectionViewItemsPresenter.h"
#include "Classes/cardkinds/sidescrolling/VQUSideScrollingCollectionViewPeravoItemsPresenter.h"
#include "Classes/cardkinds/sidescrolling/VQUTrackSideScrollingCollectionViewCell.h"
#include "Classes/cardkinds/sidescrolling/VQUViewAllSideScrollingCollectionViewCell.h"
#include "Classes/cards/ParsedCards.h"
#include "Classes/cards/ServiceCardPage.h"
#include "Classes/cards/VQUPageViewController.h"
#include "Classes/cards/VQUPeravoItemITMSButton.h"
#include "Classes/cards/VQUUiEventRecorder.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "Classes/ui/VQULocalizedString.h"
#include "platform/ui/Label.h"
#include "support/FakePlayButton.h"

namespace item_strips_test {

using Presenter = VQUSideScrollingCollectionViewPeravoItemsPresenter;

// Writes an albums card whose list holds `held` albums but claims `total` on the server. The two
// numbers are separate because a strip offers its view-all tile from the claimed total: 5 held of
// 9 gets one, 5 of 5 does not. `extra` goes verbatim into the card's opening tag, for attributes
// such as the number to display.
std::string albumsCard(const std::string& name, int held, int total, const std::string& extra = "") {
    std::string xml = "<card type=\"albums\" name=\"" + name + "\" " + extra + "><data_objects><data_object name=\"albums\">" +
                      "<album_list total_count=\"" + std::to_string(total) + "\"><albums>";
    for (int i = 0; i < held; ++i) xml += "<album album_id=\"AL" + std::to_string(i) + "\" album_name=\"A\"/>";
    return xml + "</albums></album_list></data_object></data_objects></card>";
}

// Up to the number to display, then a view-all tile while the server has more; the words the
// card logs depend on its name and type and are worked out once.
TEST(ItemStripPresenter, CountsTilesAndNamesItsLogWords) {
    auto parsed =
        parsedCardContents("<page>" + albumsCard("artist_albums", 10, 25) + albumsCard("all_five", 5, 5) +
                           albumsCard("five_of_nine", 5, 9) + albumsCard("album_appearances", 2, 2) + albumsCard("other", 2, 2) +
                           albumsCard("three", 5, 9, "num_items_to_display=\"3\"") + "</page>");
    // One row per strip, with `tiles` counting the view-all tile. With 10 albums held of 25, seven
    // album tiles and the view-all tile make 8. With 5 held of 9, all five are shown and the extra
    // tile makes 6. Asking for 3 cuts the same list to 3 + 1 = 4. Where nothing more is on the
    // server, as with 2 of 2, the count is simply the albums held.
    struct Case {
        std::string card;
        long tiles;
        bool viewAll;
        std::string title, body, viewAllWord;
    } cases[] = {
        {"artist_albums", 8, true, "albumCardTitle", "albumCardAlbum", "albumCardViewAll"},
        {"all_five", 5, false, "", "", ""},
        {"five_of_nine", 6, true, "", "", ""},
        {"album_appearances", 2, false, "albumCardTitle", "albumCardAlbum", "viewAll"},
        {"three", 4, true, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.card);
        auto content = parsed.card<VQFPeravoItemsSideScrollingCardContentDataSource>(c.card);
        ASSERT_TRUE(content);
        Presenter presenter(content, nullptr, nullptr);
        EXPECT_EQ(presenter.numberOfItems(), c.tiles);
        EXPECT_EQ(presenter.logEventTitle(), c.title);
        EXPECT_EQ(presenter.logEventBody(), c.body);
        EXPECT_EQ(presenter.logEventViewAll(), c.viewAllWord);
        // The last index tells the cases apart: it is the view-all tile when there is more to
        // fetch and an ordinary album tile otherwise.
        EXPECT_EQ(presenter.collectionViewCellReuseIdentifierForIndex(c.tiles - 1),
                  c.viewAll ? Presenter::kViewAllCellIdentifier : Presenter::kAlbumCellIdentifier);
        EXPECT_TRUE(presenter.isCardTitleTappable());
        EXPECT_EQ(presenter.showCompleteListDestinationString(), std::optional<std::string>("albumAppearances"));
    }
    // The empty word is kept too: the card's name changing later does not change it.
    auto other = parsed.card<VQFPeravoItemsSideScrollingCardContentDataSource>("other");
    // The first call to logEventBody() fixes the word, so it has to come before the rename. Asked
    // for the first time after the rename, the presenter would see a name that has a word of its
    // own.
    Presenter presenter(other, nullptr, nullptr);
    EXPECT_EQ(presenter.logEventBody(), "");
    other->setCardName("artist_albums");
    EXPECT_EQ(presenter.logEventBody(), "");

    // A presenter whose card is gone answers the defaults and fills nothing.
    auto gone = std::make_shared<VQFPeravoItemsSideScrollingCardContentDataSource>();
    // The presenter must not keep its card alive: once `gone` is reset, nothing in the test owns
    // the content, and each call below has to cope with that.
    Presenter orphan(gone, nullptr, nullptr);
    gone.reset();
    EXPECT_EQ(orphan.numberOfItems(), 0);
    EXPECT_EQ(orphan.logEventTitle(), "");
    // A new tile has an empty title, so finding it still empty after configuring shows that the
    // orphan wrote nothing.
    auto tile = std::make_shared<VQUGenericSideScrollingCollectionViewCell>(platform::Rect{0, 0, 124, 181});
    orphan.configureCollectionViewCell(0, *tile);
    orphan.didTapCell(0);
    EXPECT_EQ(tile->titleLabel()->text(), "");
}

// An item element keeps its last catalogue child and its ad, and gives the parser back: the
// cards after it parse as usual.
TEST(ItemStripPresenter, ItemElementsWrapOneItemAndItsAd) {
    // The first item holds an artist, a track and an ad. The track replaces the artist because it
    // comes later, while the ad is stored beside the item and does not replace it. The card named
    // `after` would lose its title if an item element kept the parser to itself.
    auto parsed = parsedCardContents(R"(<page>
      <card type="sidescrolling_items_card" name="items">
        <data_objects><data_object name="items"><item_list total_count="2"><items>
          <item><artist artist_id="A1" artist_name="First"/><track track_id="T1" track_name="Last"/><ad_tracking/></item>
          <item><album album_id="AL1" album_name="Plain"/></item>
        </items></item_list></data_object></data_objects>
      </card>
      <card type="albums" name="after" title="After"/>
    </page>)");
    auto items = parsed.card<VQFPeravoItemsSideScrollingCardContentDataSource>("items");
    ASSERT_TRUE(items && items->items());
    VQUSideScrollingCollectionViewItemsPresenter presenter(items, nullptr, nullptr);
    ASSERT_EQ(presenter.numberOfItems(), 2);
    auto track = std::dynamic_pointer_cast<PeravoTrack>(presenter.itemForIndex(0));
    ASSERT_TRUE(track);
    EXPECT_EQ(track->title(), "Last");
    EXPECT_TRUE(presenter.adForIndex(0));
    EXPECT_FALSE(presenter.adForIndex(1));
    // In a mixed strip the log word follows the kind of item at the index, so one strip answers
    // with both the track word and the album word.
    EXPECT_EQ(presenter.logEventBodyForIndex(0), "customTrackRow");
    EXPECT_EQ(presenter.logEventBodyForIndex(1), "customAlbumRow");
    EXPECT_EQ(presenter.collectionViewCellReuseIdentifierForIndex(0), Presenter::kTrackCellIdentifier);
    EXPECT_EQ(presenter.cellContentSize(), (platform::Size{122, 208}));
    auto after = parsed.card<VQFPeravoItemsSideScrollingCardContentDataSource>("after");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->title(), "After");
}

// The track tile: the store button's action is added once however often the tile is filled, its
// tap logs the store address; only a track with one logs the store display; the switcher takes
// the store button's place while the track plays.
TEST(ItemStripPresenter, TrackTilesOfferTheStoreUntilTheTrackPlays) {
    // Declared first, so the environment is destroyed after everything else in the test.
    platform::TestEnvironment env;
    std::vector<std::string> events;
    // Flattens each event to "impression element destination", with "-" for a missing destination,
    // so that expectations can compare plain strings.
    VQUUiEventRecorder::setSink([&events](const VQUUiEvent& e) {
        events.push_back(e.impression.value_or("") + " " + e.uiElement.value_or("") + " " + e.destination.value_or("-"));
    });
    std::shared_ptr<testsupport::FakePlayButton> button;
    // Keeps hold of the newest button the tile asks for, which lets the test play the part of the
    // audio player through report().
    VQDPlayerPlayPauseButtonInterface::installMaker([&button](long style) {
        button = std::make_shared<testsupport::FakePlayButton>(style);
        return button;
    });
    auto parsed = parsedCardContents(R"(<page>
      <card type="custom_sidescrolling_tracks_card" name="tracks" title="Tracks">
        <data_objects><data_object name="tracks"><track_list total_count="2"><tracks>
          <track track_id="T1" track_name="Sold" purchase_url="https://store.example.net/t1"/>
          <track track_id="T2" track_name="Free"/>
        </tracks></track_list></data_object></data_objects>
      </card>
    </page>)");
    auto content = parsed.card<VQFPeravoItemsSideScrollingCardContentDataSource>("tracks");
    ASSERT_TRUE(content);
    auto card = std::make_shared<VQUPeravoItemsSideScrollingCardController>(content);
    auto presenter = std::dynamic_pointer_cast<Presenter>(card->presenter());
    ASSERT_TRUE(presenter);
    EXPECT_EQ(presenter->cellContentSize(), (platform::Size{122, 208}));

    auto tile = std::make_shared<VQUTrackSideScrollingCollectionViewCell>(platform::Rect{0, 0, 124, 213});
    tile->setPresenter(presenter);
    // One tile is filled twice, as happens when a strip reuses its cells. The track without a
    // store address goes first, so the tile ends up showing "Sold". Two fills must still leave one
    // action on the button, or a single tap would be logged twice.
    presenter->configureCollectionViewCell(1, *tile);
    presenter->configureCollectionViewCell(0, *tile);
    EXPECT_EQ(tile->buyButton()->actionCount(platform::ControlEventTouchUpInside), 1u);
    EXPECT_EQ(tile->titleLabel()->text(), "Sold");
    tile->buyButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_NE(std::find(events.begin(), events.end(), "tap buy https://store.example.net/t1"), events.end());
    // rfind(prefix, 0) == 0 is a starts-with test. Two fills give one display event, because the
    // track named "Free" has no store address to log.
    const auto displays =
        std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.rfind("display buy", 0) == 0; });
    EXPECT_EQ(displays, 1);

    ASSERT_TRUE(button);
    const auto switcher = button->playerSwitcherButton();
    // The alphas are read after drain(), when the swap has finished: the switcher is fully shown
    // and the store button fully hidden.
    button->report(VQDAudioPlayerStatePlaying);
    env.drain();
    EXPECT_EQ(switcher->alpha(), 1);
    EXPECT_EQ(tile->buyButton()->alpha(), 0);
    // Pausing and resuming with no drain in between must not let the store button come back over a
    // track that is playing again.
    button->report(VQDAudioPlayerStatePaused);
    button->report(VQDAudioPlayerStatePlaying);
    EXPECT_EQ(tile->buyButton()->alpha(), 0);
    // Stopping is what returns the place to the store button, the reverse of the swap above.
    button->report(VQDAudioPlayerStateStopped);
    env.drain();
    EXPECT_EQ(switcher->alpha(), 0);
    EXPECT_EQ(tile->buyButton()->alpha(), 1);
    // The sink refers to the local `events`, so it is removed before that vector goes out of
    // scope.
    VQUUiEventRecorder::setSink(nullptr);
}

// Adds nothing to the base; the separate type gives these tests a suite name of their own. Opening
// pages, finding cards and recording opened items come from ServiceCardPage.
class ItemStrips : public ServiceCardPage {};

// The strips of the page fill album, artist and view-all tiles, and a tap on an item opens it.
TEST_F(ItemStrips, StripsOnThePageFillTheirTilesAndOpenItems) {
    open("sidescrolling_cards_page");
    auto albums = card<VQUPeravoItemsSideScrollingCardController>("artist_albums");
    ASSERT_TRUE(albums);
    auto presenter = std::dynamic_pointer_cast<Presenter>(albums->presenter());
    ASSERT_TRUE(presenter);
    EXPECT_EQ(presenter->numberOfItems(), 8);
    auto albumTile = std::make_shared<VQUGenericSideScrollingCollectionViewCell>(platform::Rect{0, 0, 124, 181});
    presenter->configureCollectionViewCell(0, *albumTile);
    EXPECT_EQ(albumTile->titleLabel()->text(), "Night Ferry");
    EXPECT_EQ(albumTile->subtitleLabel()->text(), "2001");
    // This tile is never passed to the presenter: its label carries the localized text from
    // construction.
    auto viewAll = std::make_shared<VQUViewAllSideScrollingCollectionViewCell>(platform::Rect{0, 0, 124, 181});
    EXPECT_EQ(viewAll->viewAllLabel()->text(), VQULocalizedString::cardItemsViewAll());
    // Tile indexes count from 0, so tapping index 1 opens the second album, AL02.
    presenter->didTapCell(1);
    EXPECT_EQ(opened_, (std::vector<std::string>{"AL02"}));

    auto artists = card<VQUPeravoItemsSideScrollingCardController>("strip_artists");
    ASSERT_TRUE(artists);
    auto artistPresenter = std::dynamic_pointer_cast<Presenter>(artists->presenter());
    ASSERT_TRUE(artistPresenter);
    EXPECT_EQ(artistPresenter->cellContentSize(), (platform::Size{122, 176}));
    EXPECT_EQ(artistPresenter->logEventBody(), "customArtistRow");
    // The second artist has both years, so the subtitle can give the span and the age: 1980 - 1940
    // = 40.
    auto late = std::make_shared<VQUArtistSideScrollingCollectionViewCell>(platform::Rect{0, 0, 124, 181});
    artistPresenter->configureCollectionViewCell(1, *late);
    EXPECT_EQ(late->subtitleLabel()->text(), "(1940-1980) " + VQULocalizedString::artistPageArtistAge() + " 40");
    // Frames are set during layout, so it is forced before the picture is measured. In a tile 124
    // wide, a margin of 6 on both sides leaves 124 - 12 = 112 for the square image.
    late->layoutIfNeeded();
    EXPECT_EQ(late->itemImageView()->frame(), (platform::Rect{6, 6, 112, 112}));

    auto items = card<VQUPeravoItemsSideScrollingCardController>("strip_items");
    ASSERT_TRUE(items);
    auto itemsPresenter = std::dynamic_pointer_cast<VQUSideScrollingCollectionViewItemsPresenter>(items->presenter());
    ASSERT_TRUE(itemsPresenter);
    EXPECT_EQ(itemsPresenter->numberOfItems(), 3);
    // `opened_` still holds the album opened from the first strip, so the newest entry is the one
    // compared.
    itemsPresenter->didTapCell(2);
    EXPECT_EQ(opened_.back(), "AL01");
}

// Without a destination of its own, a strip's complete list is the artist's album list or the
// track's album appearances, a page that shows the albums the strip holds.
TEST_F(ItemStrips, TheCompleteListOfAStripWithoutADestinationIsItsArtistsOrTracksAlbumPage) {
    // Both cards hold the same two albums out of a claimed nine. They differ only in the object
    // beside the list, an artist or a track, and that object decides which page the complete list
    // becomes.
    const std::string albums = "<data_object name=\"albums\"><album_list total_count=\"9\"><albums>"
                               "<album album_id=\"AL1\" album_name=\"A\"/><album album_id=\"AL2\" album_name=\"B\"/>"
                               "</albums></album_list></data_object>";
    open("strip_lists", "<corvane><page type=\"generic\"/>"
                        "<card type=\"albums\" name=\"by_artist\"><data_objects><data_object name=\"artist\">"
                        "<artist artist_id=\"A7\" artist_name=\"Seven\"/></data_object>" +
                            albums +
                            "</data_objects></card>"
                            "<card type=\"albums\" name=\"by_track\"><data_objects><data_object name=\"track\">"
                            "<track track_id=\"T3\" track_title=\"Three\"/></data_object>" +
                            albums + "</data_objects></card></corvane>");
    for (const char* name : {"by_artist", "by_track"}) {
        auto strip = card<VQUPeravoItemsSideScrollingCardController>(name);
        ASSERT_TRUE(strip) << name;
        auto presenter = std::dynamic_pointer_cast<Presenter>(strip->presenter());
        ASSERT_TRUE(presenter) << name;
        // Read again for every strip, because the page pushed for the previous one is still on the
        // navigation stack. Exactly one more controller must be there afterwards.
        const auto depth = navigation_->viewControllers().size();
        presenter->showCompleteList();
        ASSERT_EQ(navigation_->viewControllers().size(), depth + 1) << name;
        auto list = std::dynamic_pointer_cast<VQUPageViewController>(navigation_->viewControllers().back());
        ASSERT_TRUE(list) << name;
        EXPECT_TRUE(list->pageDataForKey("detail_list").has_value()) << name;
        // The page identity separates the two outcomes: both strips push the same controller class
        // with a `detail_list`, but the artist's page and the track's page log under different
        // names.
        EXPECT_EQ(
            logGAEventPageIdentity(*list),
            std::optional<std::string>(std::string(name) == "by_artist" ? "album_list_page" : "album_appearance_list_page"));
    }
}

} // namespace item_strips_test
