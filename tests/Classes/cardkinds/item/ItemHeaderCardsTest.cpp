/*
 * Tests the track header card and the lyrics card, first on a header controller built by hand and
 * then on a page opened through ServiceCardPage. The page tests share ItemCardsPage, which
 * registers fake rows in place of the real ones and installs hooks that turn card actions into
 * strings in actions_. A test prepares or taps a fake row, or calls the lyrics controller's tap
 * handler, and then compares the row's fields, actions_, opened_ and the log. Work that a card
 * puts on the main queue shows only after env_.drain(), so checks before and after a drain mean
 * different things.
 */
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDMediaContainer.h"
#include "Classes/cardkinds/item/FakeItemHeaderRow.h"
#include "Classes/cardkinds/item/VQFLyricsCardContentDataSource.h"
#include "Classes/cardkinds/item/VQFTrackHeaderCardContentDataSource.h"
#include "Classes/cardkinds/item/VQUItemCardHooks.h"
#include "Classes/cardkinds/item/VQUItemHeaderInfoCardRowInterface.h"
#include "Classes/cardkinds/item/VQULyricsCardController.h"
#include "Classes/cardkinds/item/VQUTrackHeaderCardController.h"
#include "Classes/cardkinds/item/VQUVersefallCardRowInterface.h"
#include "Classes/cardkinds/lists/VQUListCardPresenter.h"
#include "Classes/cards/ServiceCardPage.h"
#include "Classes/cards/VQFDataObject.h"
#include "Classes/cards/VQFPageContentDataSource.h"
#include "Classes/cards/VQFPageOptions.h"
#include "Classes/cards/VQUCardRow.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/ui/VQUIAppearanceFontColorClass.h"
#include "Classes/ui/VQUTagPlacement.h"
#include "platform/system/Locale.h"

#include <gtest/gtest.h>

namespace {

// Stand-in of the lyrics row: it keeps what the card gives it.
class FakeLyricsRow : public VQUCardRow, public VQUVersefallCardRowInterface {
public:
    // This is the name under which ItemCardsPage registers the class, taken from the row interface
    // so that a card asking for its row by that name gets the fake.
    static constexpr const char* kClassName = VQUVersefallCardRowInterface::kRowClassName;
    static double estimatedHeight() { return kEstimatedHeight; }
    static bool rowHeightNeedsToBeDeterminedInDisplayTime() { return false; }
    using VQUCardRow::VQUCardRow;

    void setMediaContainer(const std::shared_ptr<VQDMediaContainer>& c) override { container_ = c; }
    void setLyricsLookupLink(const std::shared_ptr<PeravoExternalLink>& link) override { link_ = link; }
    void setIsVersefallAvailable(bool available) override { versefall_ = available; }
    // type_ stays 0 in these tests; they pass the kind of lyrics straight to handleLyricsTap
    // instead of reading it from the row.
    long lyricsType() const override { return type_; }
    bool isShowingOMRVersefall() const override { return false; }

    // Both pointers start null, so a null one after a preparation tells that the card had nothing
    // to give. The lyrics test relies on this for container_ before the page has one.
    std::shared_ptr<VQDMediaContainer> container_;
    std::shared_ptr<PeravoExternalLink> link_;
    bool versefall_ = false;
    long type_ = 0;
};

// Builds an attribute dictionary as parsed XML would give it, with every value a string. A key
// given twice keeps the later value.
platform::Dictionary headerAttrs(std::initializer_list<std::pair<const char*, const char*>> pairs) {
    platform::Dictionary d;
    for (auto [k, v] : pairs) d[k] = platform::Value(v);
    return d;
}

// Builds a track from its attributes and a list of artist id and name pairs. The artists are
// appended in the order given, since artists() hands out the track's own list.
std::shared_ptr<PeravoTrack> makeTrack(platform::Dictionary attributes,
                                       std::vector<std::pair<const char*, const char*>> artists) {
    auto track = PeravoTrack::initWithAttributes(attributes, std::nullopt, nullptr);
    for (auto [id, name] : artists) {
        auto artist = PeravoArtist::initWithAttributes(headerAttrs({{"artist_name", name}}), std::nullopt, nullptr);
        // An empty id leaves the artist's id unset instead of setting an empty string. The test
        // reads the first character, so the id must not be a null pointer.
        if (*id) artist->setArtistId(std::string(id));
        track->artists().push_back(artist);
    }
    return track;
}

// A header card about the track, outside any page.
std::shared_ptr<VQUTrackHeaderCardController> headerFor(const std::shared_ptr<PeravoTrack>& track) {
    auto content = std::make_shared<VQFTrackHeaderCardContentDataSource>();
    auto object = VQFDataObject::initWithXMLAttributes(headerAttrs({{"name", "track"}}));
    // The data type must agree with the object set next to it: the track is handed over only as
    // its Archivable base, and the type says that tracks are meant.
    object->setParsedDataType(VQFDataObjectDataTypeTracks);
    object->setParsedDataObject(std::shared_ptr<platform::Archivable>(track));
    content->setParsedDataObject(object);
    return std::make_shared<VQUTrackHeaderCardController>(content);
}

// Fixture for tests that need a whole page. A test may change fullData_ and dismissing_ at any
// moment, because the hooks read them at each call and not when they are installed.
class ItemCardsPage : public ServiceCardPage {
protected:
    ItemCardsPage() {
        // The fakes are registered in the constructor, before a test calls open(), so that the
        // page already finds them when it makes its first rows.
        VQUListCardPresenter::registerRowClass(FakeHeaderRow::kClassName, &cardRowClass<FakeHeaderRow>());
        VQUListCardPresenter::registerRowClass(FakeLyricsRow::kClassName, &cardRowClass<FakeLyricsRow>());
        VQUItemCardHooks hooks;
        hooks.hasFullCardData = [this](const auto&) { return fullData_; };
        hooks.isBeingDismissed = [this](const auto&) { return dismissing_; };
        hooks.submitBookmarksAlert = [this](bool adding) { actions_.push_back(adding ? "bookmark add" : "bookmark remove"); };
        hooks.shareItem = [this](const VQUItemShareRequest& r) {
            // The string carries both the item and the place of the tap, for example "share T900
            // share_icon". An item without an id would leave an empty middle part.
            actions_.push_back("share " + r.item->itemId().value_or("") + " " + r.tapSource);
        };
        hooks.openBrowserLink = [this](const VQUBrowserLinkRequest& r) {
            // Flags add a suffix only when set, so the expected "browser lyrics light" also proves
            // that the request did not ask for logging.
            actions_.push_back("browser " + r.pageName + (r.lightScrollBars ? " light" : "") + (r.logging ? " logged" : ""));
        };
        hooks.lyricsViewController = [this](const std::shared_ptr<VQDMediaContainer>&, std::uint64_t position) {
            // The position is recorded so that a test can tell where the lyrics would start, while
            // the plain view controller returned below gives the card something to show.
            actions_.push_back("lyrics page at " + std::to_string(position));
            return std::make_shared<platform::ViewController>();
        };
        // The service type is fixed, and the lyrics test depends on it: the ids entry it gives the
        // track must count for this service, or versefall_ would stay false.
        hooks.activeServiceType = [] { return std::int64_t(1); };
        VQUItemCardHooks::install(hooks);
    }
    // Looks the row up anew at each call. The result is null when no row is visible at that place
    // or when it is not the fake, so callers assert it before use.
    std::shared_ptr<FakeHeaderRow> headerRow() {
        return std::dynamic_pointer_cast<FakeHeaderRow>(
            card<VQUTrackHeaderCardController>("track_header")->visibleCardRowForIndexPath({0, 0}));
    }
    std::shared_ptr<FakeLyricsRow> lyricsRow() {
        return std::dynamic_pointer_cast<FakeLyricsRow>(
            card<VQULyricsCardController>("lyrics")->visibleCardRowForIndexPath({0, 0}));
    }
    // Prepares row 0 of the card again, as a reload does.
    template <typename Controller>
    void prepareAgain(const std::shared_ptr<Controller>& c, VQUCardRow& row) {
        // The same row object is passed in again, so counters such as autoPlays_ add up over
        // several preparations.
        c->cardTableViewPrepareCardRow(*page_->pageController()->cardTableView(), row, 0, 0, nullptr, c->cardIdentifier());
    }

    // Both flags start false, so the preparations made during open() count as template ones,
    // before the full data.
    bool fullData_ = false;
    bool dismissing_ = false;
    std::vector<std::string> actions_;
};

} // namespace

// Each case gives a track, the height its header needs and which of the two lines can be tapped.
// The last two cases share the height of 164 although only the last has ids: a missing id costs
// the link, not the space.
TEST(TrackHeaderCardTest, ArtistAndAlbumLinesFollowTheIdsTheTrackHas) {
    struct Case {
        platform::Dictionary attributes;
        std::vector<std::pair<const char*, const char*>> artists;
        double height;
        bool artistLink, albumLink;
    };
    const std::vector<Case> cases = {
        {headerAttrs({{"track_name", "T"}}), {}, 110, false, false},
        {headerAttrs({{"artist_display_name", "Shown"}}), {{"A1", "One"}}, 132, true, false},
        {headerAttrs({{"album_name", "Album"}}), {{"", "No id"}}, 164, false, false},
        {headerAttrs({{"artist_display_name", "Shown"}, {"album_name", "Album"}, {"album_id", "AL1"}}),
         {{"A1", "One"}},
         164,
         true,
         true},
    };
    for (const auto& c : cases) {
        auto header = headerFor(makeTrack(c.attributes, c.artists));
        auto row = VQUCardRow::create<FakeHeaderRow>("r");
        // One fake fills both parameters, so everything the card sets can be read back from a
        // single object.
        header->prepareHeaderRow(*row, *row);
        const bool hasArtist = row->primary_.has_value();
        // The height is worked out from the lines the card really filled in, so a line wrongly
        // shown or left out changes the sum. With neither line it is 110, and with the artist
        // alone 132.
        EXPECT_EQ(VQUItemHeaderInfoCardRowInterface::requiredHeightByOptions(hasArtist, row->secondary_.has_value()), c.height);
        EXPECT_EQ(row->primaryEnabled_, c.artistLink);
        EXPECT_EQ(row->secondaryEnabled_, c.albumLink);
        // primary_ is an optional without a value when there is no artist line, so its font may be
        // read only inside this branch.
        if (hasArtist) {
            // A tappable artist is Medium 16 in colour class 12, else Light 16.
            ASSERT_FALSE(row->primary_->runs().empty());
            const auto& font = row->primary_->runs().front().attributes.font;
            ASSERT_TRUE(font);
            EXPECT_EQ(font->fontName(), c.artistLink ? "HelveticaNeue-Medium" : "HelveticaNeue-Light");
            EXPECT_DOUBLE_EQ(font->pointSize(), 16);
        }
        EXPECT_FALSE(row->item_); // no player on the page: no toolbar item
    }
    // The artist text falls back to the artist name.
    auto byName = makeTrack(headerAttrs({{"track_name", "T"}}), {{"A1", "Only Name"}});
    // This track has no artist_display_name, unlike the cases above with "Shown", so the text has
    // to come from the artists. The next check rules out that both sides are merely empty.
    EXPECT_EQ(VQUTrackHeaderCardController::artistText(*byName), byName->artistName().value_or(""));
    EXPECT_FALSE(VQUTrackHeaderCardController::artistText(*byName).empty());
}

TEST(TrackHeaderCardTest, ReleaseDatesShowInMediumOrShortStyleOrAsStored) {
    // The expected texts are those of US English, so the locale is pinned here and put back at the
    // end for the tests that follow.
    platform::Locale::setCurrent("en_US");
    // A full date takes the medium style, a month with a year keeps just these two, and text that
    // is no date comes back unchanged.
    EXPECT_EQ(VQUTrackHeaderCardController::releaseDateText("July 1, 2024"), "Jul 1, 2024");
    EXPECT_EQ(VQUTrackHeaderCardController::releaseDateText("July 2024"), "Jul 2024");
    EXPECT_EQ(VQUTrackHeaderCardController::releaseDateText("sometime in spring"), "sometime in spring");
    auto row = VQUCardRow::create<FakeHeaderRow>("r");
    auto header = headerFor(makeTrack(headerAttrs({{"album_name", "A"}}), {}));
    header->track()->setAlbumReleaseDate(std::string("July 2024"));
    header->prepareHeaderRow(*row, *row);
    // The dash and its spaces are added when the row is prepared; releaseDateText above returns
    // the date without them.
    EXPECT_EQ(row->date_, " — Jul 2024");
    platform::Locale::resetForTesting();
}

// Follows automatic preview through three preparations of one row: before the full data nothing
// happens, the first one after it arms the preview, and the next one leaves it alone. The header's
// flag is what makes it happen once.
TEST_F(ItemCardsPage, TrackHeaderShowsTheTrackWithItsRibbonAndArmsThePreviewOnceAfterFullData) {
    platform::Locale::setCurrent("en_US");
    open("item_cards_page");
    auto header = card<VQUTrackHeaderCardController>("track_header");
    ASSERT_TRUE(header);
    auto row = headerRow();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->title_, "Harbour Lights");
    EXPECT_TRUE(row->primaryEnabled_);
    EXPECT_TRUE(row->secondaryEnabled_);
    EXPECT_EQ(row->date_, " — May 1, 2002");
    auto ribbon = tagPlacement(*row);
    ASSERT_TRUE(ribbon);
    EXPECT_EQ(ribbon->corner(), VQUTagPlacement::TopRight);
    EXPECT_EQ(ribbon->insets(), (platform::EdgeInsets{-20, 0, 0, 0}));
    EXPECT_TRUE(logged("display preview -"));

    // With a player and automatic preview: template preparations leave it unarmed.
    auto options = page_->pageController()->pageOptions();
    // The option takes any value, and here a plain number fills the place of the player container.
    // It is set after open(), so the preparations made while opening ran without a player.
    options->setAudioPlayerContainer(std::any(1));
    options->setShouldAutoPlayAudioPreview(true);
    prepareAgain(header, *row);
    // Draining first makes the next two checks meaningful: a preview queued by mistake would have
    // run by now and raised autoPlays_.
    env_.drain();
    EXPECT_FALSE(header->hasAlreadyAutoPlayedAudioPreview());
    EXPECT_EQ(row->autoPlays_, 0);
    // The first preparation after the full data arms it once, on the main queue.
    fullData_ = true;
    prepareAgain(header, *row);
    // The flag is set during the preparation itself, while the row is told to play only from the
    // queue. That is why autoPlays_ is still 0 here and becomes 1 after the drain.
    EXPECT_TRUE(header->hasAlreadyAutoPlayedAudioPreview());
    EXPECT_EQ(row->autoPlays_, 0);
    env_.drain();
    EXPECT_EQ(row->autoPlays_, 1);
    // The flag is already set, so this preparation queues nothing and the count stays at 1 even
    // after another drain.
    prepareAgain(header, *row);
    env_.drain();
    EXPECT_EQ(row->autoPlays_, 1);
    platform::Locale::resetForTesting();
}

// The first preparation with full data uses up the one chance, even when the page is on its way
// out. Here it runs while dismissing_ is true, so the flag is set but no preview is queued.
TEST_F(ItemCardsPage, APageBeingDismissedSetsTheFlagButNeverArms) {
    open("item_cards_page");
    auto header = card<VQUTrackHeaderCardController>("track_header");
    auto row = headerRow();
    ASSERT_TRUE(header && row);
    auto options = page_->pageController()->pageOptions();
    options->setAudioPlayerContainer(std::any(1));
    options->setShouldAutoPlayAudioPreview(true);
    fullData_ = true;
    dismissing_ = true;
    prepareAgain(header, *row);
    // With the dismissal over, all other conditions for a preview hold again. Only the flag from
    // the preparation before can keep the count at 0.
    dismissing_ = false;
    prepareAgain(header, *row);
    env_.drain();
    EXPECT_TRUE(header->hasAlreadyAutoPlayedAudioPreview());
    EXPECT_EQ(row->autoPlays_, 0);
}

// Drives the header by item number: 2 is the bookmark, 3 the share button, 4 the artist line and 5
// the album line. The opened_ list grows through the whole test, so later checks name the earlier
// entries too.
TEST_F(ItemCardsPage, HeaderTapsBookmarkShareAndOpenArtistsOrAlbum) {
    open("item_cards_page");
    auto row = headerRow();
    ASSERT_TRUE(row);
    row->tap(2);
    // The card decides between adding and removing by the row's state at the tap, so changing this
    // field turns the same tap from "bookmark add" into "bookmark remove".
    row->bookmarked_ = true;
    row->tap(2);
    row->tap(3);
    EXPECT_EQ(actions_, (std::vector<std::string>{"bookmark add", "bookmark remove", "share T900 share_icon"}));
    EXPECT_TRUE(logged("tap share -"));

    // Two artists: the artist list page; the album: its page; other items: nothing.
    const auto depth = navigation_->viewControllers().size();
    row->tap(4);
    EXPECT_TRUE(logged("tap artistName multipleArtists"));
    // The list of artists is pushed as one more view controller and leaves opened_ alone, so it is
    // seen by the depth of the navigation stack taken before the tap.
    EXPECT_EQ(navigation_->viewControllers().size(), depth + 1);
    row->tap(5);
    // Item 9 belongs to no action. The check below would show a second entry if it were taken for
    // the album or an artist.
    row->tap(9);
    EXPECT_EQ(opened_, std::vector<std::string>{"AL02"});
    EXPECT_TRUE(logged("tap albumAlbum album"));

    // One artist opens that artist; none does nothing.
    auto header = card<VQUTrackHeaderCardController>("track_header");
    // This shortens the list inside the card's own track. The card reads it at the tap, so no new
    // preparation is needed for the change to count.
    header->track()->artists().resize(1);
    row->tap(4);
    header->track()->artists().clear();
    header->track()->setAlbumId(std::nullopt);
    row->tap(4);
    row->tap(5);
    // Only A1 was added since the album: with no artists and no album id, the last two taps opened
    // nothing.
    EXPECT_EQ(opened_, (std::vector<std::string>{"AL02", "A1"}));
}

// Goes through both states of the lyrics card: first a page without a media container, where a tap
// looks the lyrics up in the browser, then one with a container, which receives the card's lyrics
// once. The number given to handleLyricsTap picks the kind: 0 for the lookup, 1 for static and 2
// for synchronised lyrics.
TEST_F(ItemCardsPage, LyricsWithALookupLinkOpenTheBrowserAndCopyIntoTheContainerOnce) {
    open("item_cards_page");
    auto lyrics = card<VQULyricsCardController>("lyrics");
    ASSERT_TRUE(lyrics);
    auto table = page_->pageController()->cardTableView();
    EXPECT_EQ(lyrics->cardTableViewHeightForRowInSection(*table, 0, 0, nullptr, 320, lyrics->cardIdentifier()), 56);
    auto row = lyricsRow();
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->link_);
    EXPECT_FALSE(row->container_);
    // No container on the page: nothing copied yet, retried at the next preparation.
    EXPECT_FALSE(lyrics->hasUpdatedTrackLyrics());
    EXPECT_TRUE(logged("display searchLyrics -"));
    lyrics->handleLyricsTap(0);
    EXPECT_EQ(actions_, std::vector<std::string>{"browser lyrics light"});
    EXPECT_TRUE(logged("tap searchLyrics externalLinkPage"));

    // The card's track offers synchronised lyrics on the active service.
    auto own = std::dynamic_pointer_cast<PeravoTrack>(lyrics->lyricsContent()->trackInContext(nullptr));
    ASSERT_TRUE(own);
    // Availability is taken from the card's own track, not from the container's track made below,
    // which has no ids entry of this kind.
    own->setIds(std::vector<platform::Dictionary>{headerAttrs({{"type", "spotify"}, {"vf_available", "1"}})});
    // A separate track object with just an id. It starts without lyrics, so any text found in it
    // later must have been copied from the card.
    auto track = PeravoTrack::initWithAttributes(headerAttrs({{"track_id", "T900"}}), std::nullopt, nullptr);
    // The match position belongs to the container's track, and 42 is the number that both lyrics
    // page actions must show at the end.
    track->setLyricsMatchStart(42);
    auto container = VQDMediaContainer::initWithItem(track);
    // The card finds the container among the page's shared objects under this key. Setting it
    // changes nothing on the row until the next preparation.
    page_->pageController()->pageContentDataSource()->setSharedObject(container,
                                                                      VQFCardContentDataSource::kSharedMediaContainerKey);
    prepareAgain(lyrics, *row);
    EXPECT_TRUE(lyrics->hasUpdatedTrackLyrics());
    EXPECT_EQ(row->container_, container);
    EXPECT_TRUE(row->versefall_);
    // lyricsFull() is an optional, so the test stops here if nothing was copied; the next line
    // reads through it.
    ASSERT_TRUE(container->track()->lyricsFull());
    EXPECT_NE(container->track()->lyricsFull()->find("ferry lights"), std::string::npos);
    // Copied once: later changes to the track stay.
    container->track()->setLyricsFull(std::string("kept"));
    prepareAgain(lyrics, *row);
    // A second copy would have put the card's lyrics back over "kept".
    EXPECT_EQ(container->track()->lyricsFull(), "kept");

    // Static and synchronised lyrics open the lyrics page at the match.
    actions_.clear();
    lyrics->handleLyricsTap(1);
    lyrics->handleLyricsTap(2);
    EXPECT_EQ(actions_, (std::vector<std::string>{"lyrics page at 42", "lyrics page at 42"}));
    EXPECT_TRUE(logged("tap staticLyrics lyrics_page"));
    EXPECT_TRUE(logged("tap versefall lyrics_page"));
}
