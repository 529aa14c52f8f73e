/*
 * Drives list card controllers and their presenters from hand-built model objects and checks
 * presenter choice, row contents, logged events, overlay tips and video playback. Small builders
 * turn attributes into tracks, data objects and finished cards, and a test then takes the
 * presenter from the card and calls it directly. Fake rows, pages, windows and players stand at
 * the edges and record what reaches them. Logged events flow through a sink into the fixture's own
 * vector, and time moves only when a test advances the environment, so nothing waits on a real
 * clock.
 */
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQFDataObjectList.h"
#include "Classes/cardkinds/lists/VQFListCardContentDataSource.h"
#include "Classes/cardkinds/lists/VQUArtistListCardIconArtistAgeBioVariantPresenter.h"
#include "Classes/cardkinds/lists/VQUListCardController.h"
#include "Classes/cardkinds/lists/VQUTopSongListPresenter.h"
#include "Classes/cardkinds/lists/VQUTrackListCardNumberPlayTrackArtistVariantPresenter.h"
#include "Classes/cardkinds/lists/VQUTrackRowUpdate.h"
#include "Classes/cardkinds/lists/VQUVideoListPresenter.h"
#include "Classes/cardkinds/lists/VQUYouTubePlayerViewInterface.h"
#include "Classes/cards/VQFDataObject.h"
#include "Classes/cards/VQFPageContentDataSource.h"
#include "Classes/cards/VQUCardPageController.h"
#include "Classes/cards/VQUCardPageControllerDelegate.h"
#include "Classes/cards/VQUImageTitleSubtitleAccessoryViewCardRow.h"
#include "Classes/cards/VQUUiEventRecorder.h"
#include "Classes/ui/VQUCalloutTutorial.h"
#include "Classes/ui/VQUIAssistant.h"
#include "Classes/ui/VQULocalizedString.h"
#include "Classes/ui/VQUOverlayTutorialMessageViewWithArrow.h"
#include "Classes/ui/VQUWindowAlertPresenter.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

#include <gtest/gtest.h>

namespace list_presenters_test {

// Turns string pairs into a dictionary of string values. With a repeated key the last pair wins,
// because each one is assigned over the one before. Callers leave an absent attribute out instead
// of passing a null value.
platform::Dictionary attrs(std::initializer_list<std::pair<const char*, const char*>> pairs) {
    platform::Dictionary out;
    for (const auto& [key, value] : pairs) out[key] = platform::Value(value);
    return out;
}

// The id doubles as the title. The preview key is added only when a preview is given, so a track
// without one lacks the key entirely and does not carry an empty string.
std::shared_ptr<PeravoTrack> track(const char* id, const char* preview = nullptr) {
    auto a = attrs({{"track_id", id}, {"title", id}});
    if (preview) a["audio_preview_url"] = platform::Value(preview);
    return PeravoTrack::initWithAttributes(a, std::nullopt, nullptr);
}

// Builds a data object as if it had already been parsed: type and payload are set by hand. A null
// name gives an object with no attributes at all.
std::shared_ptr<VQFDataObject> dataObject(const char* name, VQFDataObjectDataType type, VQFPageObject object) {
    auto d = VQFDataObject::initWithXMLAttributes(name ? attrs({{"name", name}}) : platform::Dictionary{});
    d->setParsedDataType(type);
    d->setParsedDataObject(std::move(object));
    return d;
}

// Wraps the items either as a plain array or as an item list with content type 1, so one test can
// compare both routes. The total is passed separately from the items: two tracks with a total of 9
// show that the total is not just a count of what was delivered.
std::shared_ptr<VQFDataObject> trackList(std::vector<std::shared_ptr<PeravoItem>> items, std::uint64_t total, bool asArray) {
    std::shared_ptr<VQFDataObjectList> list;
    if (asArray) {
        std::vector<std::shared_ptr<platform::Archivable>> objects(items.begin(), items.end());
        list = VQFDataObjectList::initWithArray(objects);
    } else {
        list = VQFDataObjectList::initWithPeravoItemList(PeravoItemList::initWithArrayContentType(items, 1));
    }
    list->setTotalCount(total);
    return dataObject("tracks", VQFDataObjectDataTypeTracks, list);
}

// Builds a card the way the tests need it: attributes first, then the card type, then the items,
// and the controller last, so that it receives a filled source. An empty variant leaves out
// type_variant, and empty items leave the source's items unset, which is not the same as setting
// an empty list.
std::shared_ptr<VQUListCardController> listCard(const std::string& type, const std::string& variant = {},
                                                std::vector<std::shared_ptr<PeravoItem>> items = {}) {
    auto content = std::make_shared<VQFListCardContentDataSource>();
    auto attributes = attrs({{"type", type.c_str()}});
    if (!variant.empty()) attributes["type_variant"] = platform::Value(variant);
    content->initWithXMLAttributes(attributes);
    content->setCardContentDataSourceCardType(VQFPageContentDataSource::cardTypeWithCardTypeString(type));
    if (!items.empty()) content->setItems(items);
    return std::make_shared<VQUListCardController>(content);
}

// Stands in for the detail artist row of the list cards.
class FakeArtistRow : public VQUImageTitleSubtitleAccessoryViewCardRow {
public:
    // Apart from its name this row adds nothing to its base class. The artist test relies on that:
    // the same artist gives an age line here and none in a plain base row.
    static constexpr const char* kClassName = "VQUDefaultDetailArtistCardRow";
    using VQUImageTitleSubtitleAccessoryViewCardRow::VQUImageTitleSubtitleAccessoryViewCardRow;
    std::string className() const override { return kClassName; }
};

// Stands in for the track-with-preview row.
class FakeTrackRow : public VQUCardRow {
public:
    static constexpr const char* kClassName = "VQUTrackWithPreviewCardRow";
    // The number_play_track_artist cases expect this same height of 70, while the top song cases
    // expect 77 or 60 for the same row class.
    static double estimatedHeight() { return 70; }
    static bool rowHeightNeedsToBeDeterminedInDisplayTime() { return false; }
    using VQUCardRow::VQUCardRow;
    std::string className() const override { return kClassName; }
    // Stays empty until the installed updater stores something, so a test can tell a row that was
    // never updated from one updated with default values.
    std::optional<VQUTrackRowUpdate> update;
};

// gtest builds a new fixture for each test, so events starts empty and an expected count such as
// two covers that test alone.
class ListPresentersTest : public ::testing::Test {
protected:
    ListPresentersTest() {
        VQUListCardController::install();
        // The sink keeps a plain pointer to this fixture, so events may only be sent while the
        // fixture is alive.
        VQUUiEventRecorder::setSink([this](const VQUUiEvent& e) { events.push_back(e); });
    }
    // Members are built before the constructor body runs, so the test environment is already in
    // place when the list cards are installed.
    platform::TestEnvironment env;
    std::vector<VQUUiEvent> events;
};

TEST_F(ListPresentersTest, ListDataReadsItsAttributesItemsAndLinks) {
    // Null means the attribute is not set at all. Only the second row hides the button: the card
    // says "false" and the page says nothing. A page value of "true" overrides the card's "false",
    // yet a page value of "false" does not override the card's "true".
    struct BuyCase {
        const char* cardShowBuy;
        const char* pageShowBuy;
        bool shown;
    } buyCases[] = {{nullptr, nullptr, true}, {"false", nullptr, false}, {"false", "true", true}, {"true", "false", true}};
    for (const auto& c : buyCases) {
        auto content = std::make_shared<VQFListCardContentDataSource>();
        auto a = attrs({{"type", "album_list_card"}});
        if (c.cardShowBuy) a["show_buy"] = platform::Value(c.cardShowBuy);
        content->initWithXMLAttributes(a);
        // These attributes give no item count, and the source then answers -1, which keeps "not
        // given" apart from a real count of zero.
        EXPECT_EQ(content->numberOfItemsToDisplay(), -1);
        auto page = std::make_shared<VQFPageContentDataSource>();
        if (c.pageShowBuy) page->setSharedObject(platform::Value(c.pageShowBuy), "show_buy");
        content->setOwnerPageContentDataSource(page);
        auto card = std::make_shared<VQUListCardController>(content);
        EXPECT_EQ(card->cardPresenter()->showBuyButton(), c.shown)
            << (c.cardShowBuy ? c.cardShowBuy : "-") << " " << (c.pageShowBuy ? c.pageShowBuy : "-");
    }

    // Items as an item list or an array alike.
    const std::vector<std::shared_ptr<PeravoItem>> items{track("T1"), track("T2")};
    // Both sources get the same two tracks and the same total, and differ only in how the tracks
    // are wrapped.
    VQFListCardContentDataSource fromList, fromArray;
    fromList.setParsedDataObject(trackList(items, 9, false));
    fromArray.setParsedDataObject(trackList(items, 9, true));
    // Has to be an ASSERT, since the next lines dereference both results.
    ASSERT_TRUE(fromList.items() && fromArray.items());
    // The elements are shared pointers, so equality here means the very same track objects in the
    // same order, not equal copies.
    EXPECT_EQ(*fromList.items(), items);
    EXPECT_EQ(*fromArray.items(), items);
    EXPECT_EQ(fromList.totalItemCount(), 9u);
    EXPECT_EQ(fromList.dataType(), 1u);

    // The three link names are kept; any other link is dropped, not left to the base.
    auto link = std::static_pointer_cast<platform::Archivable>(PeravoExternalLink::initWithAttributes(attrs({{"title", "x"}})));
    fromList.setParsedDataObject(dataObject("minimasthead", VQFDataObjectDataTypeExternalLinks, link));
    fromList.setParsedDataObject(dataObject("other", VQFDataObjectDataTypeExternalLinks, link));
    EXPECT_TRUE(fromList.miniMastHead());
    EXPECT_FALSE(fromList.tapDestination());
    EXPECT_TRUE(fromList.localObjectsKeys().empty());

    // An update without items keeps them and takes the total.
    auto update = std::make_shared<VQFListCardContentDataSource>();
    // Only the total is set on the update. The receiving source still holds 9 at this point, so
    // the 30 checked below can only have come from the update.
    update->setTotalItemCount(30);
    fromList.updateWithDataSourceObject(update);
    EXPECT_EQ(*fromList.items(), items);
    EXPECT_EQ(fromList.totalItemCount(), 30u);

    // The archive keeps items and total.
    auto archived = std::make_shared<VQFListCardContentDataSource>();
    archived->setItems(items);
    archived->setTotalItemCount(12);
    auto decoded = platform::KeyedUnarchiver::unarchiveObject(
        platform::KeyedArchiver::archivedData(platform::ArchiveNode(std::static_pointer_cast<platform::Archivable>(archived))),
        {VQFListCardContentDataSource::kClassName, "PeravoTrack", "VQFCardAppearanceDataSource"});
    ASSERT_TRUE(decoded.ok());
    auto back = std::dynamic_pointer_cast<VQFListCardContentDataSource>(*decoded);
    ASSERT_TRUE(back && back->items());
    ASSERT_EQ(back->items()->size(), 2u);
    // Decoding creates new track objects, so pointers cannot be compared as they were above. The
    // id of the second item shows both that its attributes survived and that the order was kept.
    EXPECT_EQ((*back->items())[1]->itemId(), "T2");
    EXPECT_EQ(back->totalItemCount(), 12u);
}

TEST_F(ListPresentersTest, PresenterChoiceHeightsAndTrackRows) {
    // The only track with a preview address. Adding it to a number_play_track_artist card moves
    // the expected style from 0 to 1, even for the row of the other track, which has none.
    const auto preview = track("P", "http://preview");
    // A style of -1 marks a case where only the presenter class is checked, so its height of 0 is
    // never compared. The card type can outweigh the variant: number_small_icon_track_artist gives
    // height 60 and style 3 on custom_tracks_card, but 77 and 2 on top_track_list_card. The
    // delegated flag tells whether the presenter passes itself to the row as delegate.
    struct Case {
        std::string type, variant;
        std::vector<std::shared_ptr<PeravoItem>> items;
        std::string presenter;
        double trackHeight;
        long style;
        bool delegated;
    } cases[] = {
        {"top_track_list_card", "", {track("A")}, VQUTopSongListPresenter::kClassName, 77, 2, true},
        {"top_track_list_card", "number_small_icon_track_artist", {track("A")}, VQUTopSongListPresenter::kClassName, 77, 2, true},
        {"custom_track_list_card",
         "number_large_icon_track_artist",
         {track("A")},
         VQUTopSongListPresenter::kClassName,
         77,
         2,
         true},
        {"custom_tracks_card", "number_small_icon_track_artist", {track("A")}, VQUTopSongListPresenter::kClassName, 60, 3, true},
        {"custom_track_list_card",
         "number_play_track_artist",
         {track("A")},
         VQUTrackListCardNumberPlayTrackArtistVariantPresenter::kClassName,
         70,
         0,
         false},
        {"custom_track_list_card",
         "number_play_track_artist",
         {track("A"), preview},
         VQUTrackListCardNumberPlayTrackArtistVariantPresenter::kClassName,
         70,
         1,
         false},
        {"custom_artist_list_card",
         "icon_artist_age",
         {},
         VQUArtistListCardIconArtistAgeVariantPresenter::kClassName,
         0,
         -1,
         false},
        {"custom_artists_card",
         "icon_artist_age_bio",
         {},
         VQUArtistListCardIconArtistAgeBioVariantPresenter::kClassName,
         0,
         -1,
         false},
        {"custom_artists_card", "icon_artist", {}, VQUListCardPresenter::kClassName, 0, -1, false},
    };
    // Without the track row installed the presenters give no row.
    EXPECT_EQ(listCard("top_track_list_card")->cardPresenter()->rowHeightForItem(track("A")), 0);

    // Has to come after the check for height 0 above, which needs the row class to be absent.
    VQUListCardPresenter::registerRowClass(FakeTrackRow::kClassName, &cardRowClass<FakeTrackRow>());
    // The cast is unchecked, so this updater may only be handed FakeTrackRow objects. The loop
    // keeps to that by preparing no other kind of row.
    VQUTrackRowUpdate::installUpdater(
        [](VQUCardRow& row, const VQUTrackRowUpdate& update) { static_cast<FakeTrackRow&>(row).update = update; });
    for (const auto& c : cases) {
        auto card = listCard(c.type, c.variant, c.items);
        // Set before the row is prepared, because the update carries this name on to the row.
        card->setLogGAEventCardName("card");
        auto presenter = card->cardPresenter();
        ASSERT_EQ(presenter->className(), c.presenter) << c.type << " " << c.variant;
        // Also protects the next line: the artist cases have no items, and front() on an empty
        // vector is undefined.
        if (c.style < 0) continue;
        const auto item = c.items.front();
        // Compares addresses, so the presenter must return the registered class object itself.
        EXPECT_EQ(presenter->rowClassForItem(item), &cardRowClass<FakeTrackRow>());
        EXPECT_EQ(presenter->rowHeightForItem(item), c.trackHeight) << c.type << " " << c.variant;
        FakeTrackRow row("r");
        // The last argument is the row index. It comes through as 4 although the card holds one or
        // two tracks, and the playlist in the update holds all of the card's tracks, not just the
        // one shown.
        presenter->prepareRowWithItem(item, row, 0, 4);
        ASSERT_TRUE(row.update);
        EXPECT_EQ(row.update->style, c.style) << c.type << " " << c.variant;
        EXPECT_EQ(row.update->index, 4);
        EXPECT_EQ(row.update->cardName, "card");
        EXPECT_EQ(row.update->completePlaylist.size(), c.items.size());
        // The delegate is a weak pointer, so it is locked before the comparison. Where the case is
        // not delegated, the lock must give null or some other object.
        EXPECT_EQ(row.update->delegate.lock() == presenter, c.delegated);
    }
}

TEST_F(ListPresentersTest, ArtistRowsTellTheAgeAndTheMiniBiography) {
    // With both dates given the age is fixed: 1980 less 1940 is 40, and the June death falls after
    // the January birthday. The living artist's age grows with the calendar, so the expected text
    // below asks the artist for it instead of naming a number.
    auto dead = PeravoArtist::initWithAttributes(
        attrs({{"artist_id", "A1"}, {"artist_name", "Old Band"}, {"birth_date", "1940-01-01"}, {"death_date", "1980-06-01"}}),
        std::nullopt, nullptr);
    auto alive = PeravoArtist::initWithAttributes(attrs({{"artist_id", "A2"},
                                                         {"artist_name", "New"},
                                                         {"birth_date", "1990-01-01"},
                                                         {"biography_short", "Sings of harbours."}}),
                                                  std::nullopt, nullptr);
    const std::string age = VQULocalizedString::artistPageArtistAge();
    EXPECT_EQ(VQUArtistListCardIconArtistAgeVariantPresenter::ageTextForArtist(*dead), "(1940-1980) " + age + " 40");
    EXPECT_EQ(VQUArtistListCardIconArtistAgeVariantPresenter::ageTextForArtist(*alive), age + " " + std::to_string(alive->age()));

    auto card = listCard("custom_artist_list_card", "icon_artist_age_bio", {dead, alive});
    auto presenter = card->cardPresenter();
    auto withBio = VQUCardRow::create<FakeArtistRow>("a");
    // The living artist is the one with a short biography, which is expected in the extra label at
    // index 0, below title and subtitle.
    presenter->prepareRowWithItem(alive, *withBio, 0, 0);
    EXPECT_EQ(withBio->titleLabel()->text(), "New");
    EXPECT_EQ(withBio->titleAttributes()->maxNumberOfLines(), 2);
    ASSERT_TRUE(withBio->otherLabelAtIndex(0));
    EXPECT_EQ(withBio->otherLabelAtIndex(0)->attributedText().string(), "Sings of harbours.");
    EXPECT_EQ(withBio->otherLabelAttributes().front()->labelFont()->description(), "HelveticaNeue-LightItalic 12");

    // No mini biography: as the age variant, no third line.
    auto withoutBio = VQUCardRow::create<FakeArtistRow>("b");
    // Uses a new row, so the missing third line is the result of this call and not of an earlier
    // one.
    presenter->prepareRowWithItem(dead, *withoutBio, 0, 1);
    EXPECT_EQ(withoutBio->subtitleLabel()->text(), "(1940-1980) " + age + " 40");
    EXPECT_FALSE(withoutBio->otherLabelAtIndex(0));

    // Another row class is left as the base prepared it.
    auto plain = VQUCardRow::create<VQUImageTitleSubtitleAccessoryViewCardRow>("c");
    // The artist is the same one who gave "(1940-1980)" and an age just above, so the empty
    // subtitle comes from the kind of row and not from missing data.
    presenter->prepareRowWithItem(dead, *plain, 0, 1);
    EXPECT_EQ(plain->subtitleLabel()->text(), "");
}

TEST_F(ListPresentersTest, TopSongsLogTheBuyButtonWithTheStoreAndValue) {
    auto card = listCard("top_track_list_card", "", {track("T1")});
    auto presenter = std::dynamic_pointer_cast<VQUTopSongListPresenter>(card->cardPresenter());
    ASSERT_TRUE(presenter);
    // Runs before the value source is set, and for this first event only the store name is checked
    // among the extra parameters.
    presenter->willDisplayBuyButtonOfTrack(track("T1"), 2);
    // Answers 1.5 for exactly one combination of type, id and action, and nothing for others.
    // Finding 1.5 in the tap event therefore proves all three arguments at once. The id is the
    // lower-case "itunes", while the logged store name is "iTunes".
    VQUTopSongListPresenter::setLifetimeValueSource([](int type, const std::string& id, int action) -> std::optional<double> {
        return type == 1 && id == "itunes" && action == 0 ? std::optional(1.5) : std::nullopt;
    });
    presenter->tappedBuyButtonOfTrack(track("T1"), 2);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].uiElement, "buy");
    EXPECT_EQ(events[0].impression, "display");
    // Rows are counted from 0 and logged positions from 1, so row 2 is logged as 3.
    EXPECT_EQ(events[0].positionInCard, 3);
    ASSERT_TRUE(events[0].extraParams);
    EXPECT_EQ(events[0].extraParams->at("buyStoreName").string(), "iTunes");
    EXPECT_EQ(events[1].impression, "tap");
    ASSERT_TRUE(events[1].extraParams);
    EXPECT_EQ(events[1].extraParams->at("buyStoreName").string(), "iTunes");
    EXPECT_EQ(events[1].extraParams->at("value").doubleValue(), 1.5);
}

// The page owning the card, on a navigation controller of its own.
class OwnerPage : public VQUCardPageControllerDelegate {
public:
    std::shared_ptr<platform::ViewController> cardPageControllerOwnerViewController(VQUCardPageController&) override {
        return page;
    }
    std::shared_ptr<platform::NavigationController> cardPageControllerOwnerNavigationController(VQUCardPageController&) override {
        return navigation;
    }
    // Must stay declared before navigation, whose initializer uses page as its root; members are
    // initialized in the order of their declaration.
    std::shared_ptr<platform::ViewController> page = std::make_shared<platform::ViewController>();
    std::shared_ptr<platform::NavigationController> navigation = platform::NavigationController::withRootViewController(page);
};

// The app-wide window controller's overlay side: records what it shows, and whether the tip's
// default was already stored when it did.
class OverlayWindow : public VQUWindowAlertPresenter {
public:
    void presentAlertViewController(const platform::ViewControllerPtr&, platform::Size,
                                    std::weak_ptr<VQUAlertViewControllerDelegate>, bool, Completion, bool) override {}
    void presentAlertViewControllerInRect(const platform::ViewControllerPtr&, platform::Rect, const platform::ViewPtr&,
                                          std::weak_ptr<VQUAlertViewControllerDelegate>, bool, Completion, bool, bool) override {}
    bool isAlertViewControllerPresent(const platform::ViewControllerPtr&) const override { return false; }
    void dismissAlertViewController(const platform::ViewControllerPtr&, bool, Completion) override {}
    void resizeAlertViewController(const platform::ViewControllerPtr&, platform::Size, bool, bool, Completion) override {}
    platform::ViewPtr windowView() const override { return view; }
    // Reads the stored default at the moment of showing, since looking after the call could not
    // tell which came first. A missing key is recorded as an empty string, which keeps keys and
    // shown the same length. The overlay's view really joins the window view, so dismissing it has
    // something to remove.
    void presentOverlay(const platform::ViewControllerPtr& overlay, bool, const std::optional<std::string>& key,
                        Completion) override {
        shown.push_back(overlay);
        defaultStoredFirst =
            platform::UserDefaults::standardUserDefaults().boolForKey(VQUTopSongListPresenter::kSwitcherTutorialShownKey);
        keys.push_back(key.value_or(""));
        view->addSubview(overlay->view());
    }
    // Runs the completion at once instead of after an animation, so whatever the caller does there
    // is finished before the dismissing call returns.
    void dismissOverlay(const platform::ViewControllerPtr& overlay, bool, Completion completion) override {
        overlay->view()->removeFromSuperview();
        dismissed.push_back(overlay);
        if (completion) completion();
    }
    platform::ViewPtr view = std::make_shared<platform::View>(platform::Rect(0, 0, 320, 568));
    std::vector<platform::ViewControllerPtr> shown, dismissed;
    std::vector<std::string> keys;
    // Starts false and is written only when an overlay is shown, so true cannot appear without
    // one.
    bool defaultStoredFirst = false;
};

TEST_F(ListPresentersTest, PlayerSwitchTipShowsOnceOnThePageOnTopAndGoesAfterThreeSeconds) {
    auto owner = std::make_shared<OwnerPage>();
    auto pageController = std::make_shared<VQUCardPageController>(owner);
    auto card = listCard("top_track_list_card", "", {track("T1")});
    // The presenter reaches the page and its navigation controller through this owner, so it is
    // set before any button is reported.
    card->setOwnerCardPageController(pageController);
    auto presenter = std::dynamic_pointer_cast<VQUTopSongListPresenter>(card->cardPresenter());
    ASSERT_TRUE(presenter);
    auto window = std::make_shared<OverlayWindow>();
    VQUIAssistant::assistant()->setAppWideWindowViewController(window);
    auto row = VQUCardRow::create<FakeTrackRow>("TrackRow");
    row->setFrame({0, 200, 320, 77});
    // Row and button must both hang below the window's view, because the tip's target is given in
    // that view's coordinates.
    window->view->addSubview(row);
    auto button = std::make_shared<platform::View>(platform::Rect(280, 20, 30, 30));
    row->addSubview(button);
    auto& defaults = platform::UserDefaults::standardUserDefaults();

    // Not while another page is on top, nor over a player coach mark.
    owner->navigation->pushViewController(std::make_shared<platform::ViewController>(), false);
    presenter->didDisplayPlayerSelectionPopupButton(button, *row, 4);
    owner->navigation->popViewControllerAnimated(false);
    VQUCalloutTutorial::setPlayerTutorialShowing(true);
    presenter->didDisplayPlayerSelectionPopupButton(button, *row, 4);
    // The flag is static and not tied to this presenter; left on, it would block the showing
    // expected below.
    VQUCalloutTutorial::setPlayerTutorialShowing(false);
    EXPECT_TRUE(window->shown.empty());
    // A refused attempt must not use up the single showing, so the default has to be unset still.
    EXPECT_FALSE(defaults.boolForKey(VQUTopSongListPresenter::kSwitcherTutorialShownKey));

    presenter->didDisplayPlayerSelectionPopupButton(button, *row, 4);
    ASSERT_EQ(window->shown.size(), 1u);
    // The default is stored before the overlay goes up, so a further call arriving during the
    // showing would already find it set.
    EXPECT_TRUE(window->defaultStoredFirst);
    EXPECT_EQ(window->keys[0], VQUTopSongListPresenter::kSwitcherTutorialShownKey);
    EXPECT_EQ(presenter->switcherOverlayTutorial(), window->shown[0]);
    // One event in all, so the two refused attempts logged nothing.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].uiElement, "switchStreamingTutorial");
    EXPECT_EQ(events[0].impression, "display");
    EXPECT_EQ(events[0].positionInCard, 5);
    // The arrow points 22 points below the button's centre, in the window view.
    auto shownView = window->shown[0]->view();
    ASSERT_EQ(shownView->subviews().size(), 1u);
    auto tip = std::dynamic_pointer_cast<VQUOverlayTutorialMessageViewWithArrow>(shownView->subviews()[0]);
    ASSERT_TRUE(tip);
    // The button's centre is 280 + 15 = 295 across and 20 + 15 = 35 down within the row. The row
    // starts at 200, which gives 235, and 22 more gives 257.
    EXPECT_EQ(tip->arrowPointsTo(), (platform::Point{295, 257}));
    EXPECT_EQ(tip->messageText()->text(), "CHOOSE WHERE TO PLAY");

    // Never twice, also once the first has gone.
    presenter->didDisplayPlayerSelectionPopupButton(button, *row, 4);
    // The two steps close in on the limit: nothing has gone at 2.9 seconds, and the tip goes at
    // 3.0.
    env.advance(2.9);
    EXPECT_TRUE(window->dismissed.empty());
    env.advance(0.1);
    ASSERT_EQ(window->dismissed.size(), 1u);
    EXPECT_FALSE(presenter->switcherOverlayTutorial());
    // The presenter holds no tip any more, so this refusal cannot rest on one still being on
    // screen.
    presenter->didDisplayPlayerSelectionPopupButton(button, *row, 4);
    EXPECT_EQ(window->shown.size(), 1u);
}

// Stands in for the online video player view: counts the requests to stop and posts its states.
class FakePlayerView : public platform::View, public VQUYouTubePlayerViewInterface {
public:
    // Only counts the request and posts no state of its own, so the presenter has to change its
    // current player from the new player's Playing state alone.
    bool stopVideoPlayback() override {
        ++stops;
        return true;
    }
    // This class has two bases, and their addresses within one object can differ. The cast fixes
    // the sender as the View part, so an observer sees the same address for each post by this
    // player.
    void post(long state) {
        platform::NotificationCenter::defaultCenter().post(
            kPlayerChangedStateNotification, static_cast<const platform::View*>(this),
            platform::Dictionary{{kPlayerStateKey, platform::Value(static_cast<std::int64_t>(state))}});
    }
    int stops = 0;
};

TEST_F(ListPresentersTest, VideoListPlaysOneVideoAtATime) {
    auto card = listCard("video_list_card");
    auto presenter = std::dynamic_pointer_cast<VQUVideoListPresenter>(card->cardPresenter());
    ASSERT_TRUE(presenter);
    // Neither player is handed to the presenter; it learns of them only through the states they
    // post.
    auto first = std::make_shared<FakePlayerView>();
    auto second = std::make_shared<FakePlayerView>();

    // Buffering alone does not make a player the current one; Playing does.
    first->post(VQUYouTubePlayerViewInterface::Buffering);
    EXPECT_FALSE(presenter->currentlyPlayingYouTubePlayer());
    first->post(VQUYouTubePlayerViewInterface::Playing);
    EXPECT_EQ(presenter->currentlyPlayingYouTubePlayer(), first);
    first->post(VQUYouTubePlayerViewInterface::Playing); // playing again after a pause stops nothing
    second->post(VQUYouTubePlayerViewInterface::Playing);
    EXPECT_EQ(first->stops, 1);
    EXPECT_EQ(second->stops, 0);
    EXPECT_EQ(presenter->currentlyPlayingYouTubePlayer(), second);
    // Ended clears the current player, so when the first one starts again there is nothing to stop
    // and the second one's count stays at 0.
    second->post(VQUYouTubePlayerViewInterface::Ended);
    EXPECT_FALSE(presenter->currentlyPlayingYouTubePlayer());
    first->post(VQUYouTubePlayerViewInterface::Playing);
    EXPECT_EQ(second->stops, 0);

    // A presenter gone hears nothing more.
    std::weak_ptr<VQUVideoListPresenter> weak = presenter;
    presenter.reset();
    card.reset();
    EXPECT_TRUE(weak.expired());
    // The first player was the current one when the presenter went. A presenter still listening
    // would stop it now and raise its count from 1 to 2.
    second->post(VQUYouTubePlayerViewInterface::Playing);
    EXPECT_EQ(first->stops, 1);
}

} // namespace list_presenters_test
