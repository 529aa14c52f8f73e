/*
 * Checks how artist and album header cards turn their data into a title, two text lines, a row
 * height and tap actions. The plain tests make a controller without a page, have it fill a
 * FakeHeaderRow and compare what the row recorded with a table of cases. The page tests open XML,
 * tap the visible row by number and watch what is pushed, logged or handed to the installed hooks.
 * The page fixture registers the row class, the hooks and the text page builder in its
 * constructor, so they are in place before a test opens its page.
 */
#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQFDataObjectList.h"
#include "Classes/cardkinds/item/FakeItemHeaderRow.h"
#include "Classes/cardkinds/item/VQFAlbumHeaderCardContentDataSource.h"
#include "Classes/cardkinds/item/VQFArtistHeaderCardContentDataSource.h"
#include "Classes/cardkinds/item/VQUAlbumHeaderCardController.h"
#include "Classes/cardkinds/item/VQUArtistHeaderCardController.h"
#include "Classes/cardkinds/item/VQUItemCardHooks.h"
#include "Classes/cardkinds/lists/VQUListCardPresenter.h"
#include "Classes/cards/ParsedCards.h"
#include "Classes/cards/ServiceCardPage.h"
#include "Classes/cards/VQFDataObject.h"
#include "Classes/cards/VQFPageOptions.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/cards/VQUPageManager.h"
#include "Classes/cards/VQUPageRequest.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "Classes/ui/VQULocalizedString.h"
#include "Classes/ui/VQUTagPlacement.h"
#include "PlayerSDK/VQDPlaylistItem.h"

#include <gtest/gtest.h>

namespace {

std::string headerText(const char* key) { return VQULocalizedString::localizedStringForKey(key); }

// Keeps an absent line apart from an empty one: no line stays nullopt, so a case can expect that
// nothing was set instead of accepting "".
std::optional<std::string> shownLine(const std::optional<platform::AttributedString>& line) {
    return line ? std::optional<std::string>(line->string()) : std::nullopt;
}

// An artist header card about the artist, outside any page.
std::shared_ptr<VQUArtistHeaderCardController> artistHeaderFor(const std::shared_ptr<PeravoArtist>& artist) {
    // The controller gets its artist through the content source, so the model object is first
    // wrapped in a data object with the name "artist" and the artists type. All of this is done
    // before the controller is made.
    auto content = std::make_shared<VQFArtistHeaderCardContentDataSource>();
    platform::Dictionary attributes;
    attributes["name"] = platform::Value("artist");
    auto object = VQFDataObject::initWithXMLAttributes(attributes);
    object->setParsedDataType(VQFDataObjectDataTypeArtists);
    object->setParsedDataObject(std::shared_ptr<platform::Archivable>(artist));
    content->setParsedDataObject(object);
    return std::make_shared<VQUArtistHeaderCardController>(content);
}

// The header's height for row 0, asked as the card table asks it.
template <typename Controller>
double headerHeight(Controller& header) {
    // A height the controller declines to give becomes -1, which matches no case, so it shows up
    // as a failed comparison.
    auto table = VQUCardTableView::initWithFrame({0, 0, 320, 480});
    return header.cardTableViewHeightForRowInSection(*table, 0, 0, nullptr, 320, header.cardIdentifier()).value_or(-1);
}

// One artist and the header expected for it. An empty date or place means the setter is not
// called, so the artist has no value there rather than an empty one. In the expected lines,
// nullopt means that the row gets no such line.
struct ArtistCase {
    const char* name;
    bool group;
    const char* startDate;
    const char* endDate;
    std::int64_t age;
    const char* place;
    std::optional<std::string> places, dates;
    double height;
};

TEST(ArtistHeaderCardTest, BirthplaceAndDatesFollowTheKindOfArtist) {
    const std::string from = headerText("artistPageArtistBirthPlacePreposition");
    // The height follows the number of lines: 110 with neither, 132 with either one and 164 with
    // both. An ISO start date is cut to its year for the band, so "2000-03-01" shows as 2000,
    // while "March 3, 1990" is shown as it stands. An end date turns the line into a range, as in
    // "1950 – 2001".
    const ArtistCase cases[] = {
        {"band aged 12", true, "2000-03-01", "", 12, "", std::nullopt,
         headerText("artistPageBandFormed") + " 2000 (12 " + headerText("artistPageYearsBandFormed") + ")", 132},
        {"living, age unknown", false, "March 3, 1990", "", 0, "Lyon", from + " Lyon", "March 3, 1990", 164},
        {"ended", false, "1950", "2001", 51, "", std::nullopt, "1950 – 2001 (" + headerText("artistPageArtistAge") + " 51)", 132},
        {"ended, no age", false, "1950", "2001", -1, "", std::nullopt, "1950 – 2001", 132},
        {"birthplace only", false, "", "", -1, "Harbour Town", from + " Harbour Town", std::nullopt, 132},
        {"nothing known", false, "", "", -1, "", std::nullopt, std::nullopt, 110},
    };
    for (const auto& c : cases) {
        auto artist = PeravoArtist::initWithId(std::string("A1"), std::string("The Lanterns"), std::nullopt, std::nullopt);
        artist->setIsaGroup(c.group);
        if (*c.startDate) artist->setStartDate(std::string(c.startDate));
        if (*c.endDate) artist->setEndDate(std::string(c.endDate));
        if (*c.place) artist->setStartLocation(std::string(c.place));
        // The age is set in each case because 0 and -1 both have to leave it out of the line,
        // while 12 and 51 appear in brackets after the years.
        artist->setAge(c.age);
        auto header = artistHeaderFor(artist);
        auto row = VQUCardRow::create<FakeHeaderRow>("header");
        // The same row is passed for both arguments, so whatever the card writes to either ends up
        // in one object that the checks below can read.
        header->prepareHeaderRow(*row, *row);
        EXPECT_EQ(row->title_, "The Lanterns") << c.name;
        EXPECT_EQ(shownLine(row->primary_), c.places) << c.name;
        EXPECT_EQ(shownLine(row->secondary_), c.dates) << c.name;
        // The height is asked of the controller, not read from the row, so it has to agree with
        // the lines by the controller's own count of them.
        EXPECT_EQ(headerHeight(*header), c.height) << c.name;
        // The birthplace line opens the biography only when there is one.
        EXPECT_FALSE(row->primaryEnabled_) << c.name;
        EXPECT_FALSE(row->secondaryEnabled_) << c.name;
    }
    // An artist header without an artist: empty texts and nothing to play.
    auto empty = std::make_shared<VQUArtistHeaderCardController>(std::make_shared<VQFArtistHeaderCardContentDataSource>());
    // The content source holds no data object here, so preparing the row has to work with a null
    // artist. The title becomes an empty string, but the two lines stay absent.
    auto row = VQUCardRow::create<FakeHeaderRow>("header");
    empty->prepareHeaderRow(*row, *row);
    EXPECT_EQ(row->title_, "");
    EXPECT_FALSE(row->primary_ || row->secondary_);
    EXPECT_FALSE(empty->mediaRepresentative());
}

constexpr const char* kAlbumHeadersXML = R"(<?xml version="1.0" encoding="UTF-8"?>
<corvane>
  <page type="generic" page_title="Albums"/>
  <card type="album_header" name="one_track"><data_objects><data_object name="album">
    <album album_id="B1" album_name="Single" artist_name="Mira Vale" date="2002-05-01">
      <tracks><track track_id="T1" track_name="Only"/></tracks>
    </album></data_object></data_objects></card>
  <card type="album_header" name="twelve_tracks"><data_objects><data_object name="album">
    <album album_id="B2" album_name="Long Player" artist_id="A1" artist_name="The Lanterns" review="Warm and slow.">
      <artist artist_id="A1" artist_name="The Lanterns"/>
      <artist artist_id="A7" artist_name="Mira Vale"/>
      <tracks><track track_id="1"/><track track_id="2"/><track track_id="3"/><track track_id="4"/><track track_id="5"/>
        <track track_id="6"/><track track_id="7"/><track track_id="8"/><track track_id="9"/><track track_id="10"/>
        <track track_id="11"/><track track_id="12"/></tracks>
    </album></data_object></data_objects></card>
  <card type="album_header" name="date_only"><data_objects><data_object name="album">
    <album album_id="B3" album_name="Dated" artist_id="A1" artist_name="The Lanterns" date="2002-05-01"/>
  </data_object></data_objects></card>
  <card type="album_header" name="bare"><data_objects><data_object name="album">
    <album album_id="B4" album_name="Bare"/>
  </data_object></data_objects></card>
</corvane>)";

// Runs four albums from one parsed document through the header, each leaving out different data,
// to show that every part of the two lines depends on its own value.
TEST(AlbumHeaderCardTest, ArtistLineAndReleaseLineFollowTheAlbum) {
    const auto parsed = parsedCardContents(kAlbumHeadersXML);
    // Makes a new controller on each call, so no case sees state that another case left in its
    // controller.
    auto make = [&](const char* name) {
        return std::make_shared<VQUAlbumHeaderCardController>(parsed.card<VQFAlbumHeaderCardContentDataSource>(name));
    };
    auto one = make("one_track");
    ASSERT_TRUE(one->album());
    // The expected date is read from the model instead of being written out, so the cases check
    // how the release line is put together and not how a date is formatted. "date_only" has the
    // same date in the XML, so one string serves both.
    const std::string date = *one->album()->releaseDate();
    // The release line joins date and track count with a dash when both exist, and shows the one
    // it has otherwise. A count of 1 takes the singular text and 12 the plural. The artist line is
    // a link when the album has an artist ID: "one_track" has just a name, so its line is plain.
    // The release line is a link when there is a review, which "twelve_tracks" alone has.
    struct Case {
        const char* name;
        std::optional<std::string> artist, release;
        bool artistLink, reviewLink;
        double height;
        // The playlist follows the album's track elements, although none of them has a preview
        // address: 1, 12, and 0 for the two albums without tracks.
        std::size_t playable;
    } cases[] = {
        {"one_track", "Mira Vale", date + " – 1 " + headerText("albumPageTrackInAlbum"), false, false, 164, 1},
        {"twelve_tracks", "The Lanterns", "12 " + headerText("albumPageTracksInAlbum"), true, true, 164, 12},
        {"date_only", "The Lanterns", date, true, false, 164, 0},
        {"bare", std::nullopt, std::nullopt, false, false, 110, 0},
    };
    for (const auto& c : cases) {
        auto header = make(c.name);
        auto row = VQUCardRow::create<FakeHeaderRow>("header");
        header->prepareHeaderRow(*row, *row);
        EXPECT_EQ(shownLine(row->primary_), c.artist) << c.name;
        EXPECT_EQ(shownLine(row->secondary_), c.release) << c.name;
        EXPECT_EQ(row->primaryEnabled_, c.artistLink) << c.name;
        EXPECT_EQ(row->secondaryEnabled_, c.reviewLink) << c.name;
        EXPECT_EQ(headerHeight(*header), c.height) << c.name;
        EXPECT_EQ(header->playlistItems().size(), c.playable) << c.name;
        // A tappable artist is in the link font, a plain one in the light font.
        if (row->primary_ && !row->primary_->runs().empty()) {
            // The font is read from the first run of the line. "bare" has no artist line and skips
            // this check.
            const auto& font = row->primary_->runs().front().attributes.font;
            ASSERT_TRUE(font) << c.name;
            EXPECT_EQ(font->fontName().find(c.artistLink ? "Medium" : "Light") != std::string::npos, true) << c.name;
        }
    }
}

// The biography and review page as the page map builds it: it keeps the item it is given.
class FakeTextPage : public platform::ViewController {
public:
    std::shared_ptr<PeravoItem> item_;
};

// Page fixture that makes the cards' side effects visible: bookmark and share requests are written
// to actions_ as short strings, and the biography or review page is a FakeTextPage that remembers
// its item.
class HeaderCardsPage : public ServiceCardPage {
protected:
    HeaderCardsPage() {
        // Registered before any page is opened, so that the header cards create FakeHeaderRow
        // objects and rowOf can cast to them.
        VQUListCardPresenter::registerRowClass(FakeHeaderRow::kClassName, &cardRowClass<FakeHeaderRow>());
        VQUItemCardHooks hooks;
        hooks.submitBookmarksAlert = [this](bool adding) { actions_.push_back(adding ? "bookmark add" : "bookmark remove"); };
        hooks.shareItem = [this](const VQUItemShareRequest& r) { actions_.push_back("share " + r.item->itemId().value_or("")); };
        hooks.setReviewPageItem = [](const std::shared_ptr<platform::ViewController>& page,
                                     const std::shared_ptr<PeravoItem>& item) {
            // A page of another class is left alone, since the cast then gives null.
            if (auto text = std::dynamic_pointer_cast<FakeTextPage>(page)) text->item_ = item;
        };
        VQUItemCardHooks::install(hooks);
        VQUPageManager::registerPageBuilder("VQUArtistAlbumReviewPageViewController",
                                            [](const VQUPageRequest&) { return std::make_shared<FakeTextPage>(); });
    }
    // The builder is registered through a static call and would outlive the fixture. Replacing it
    // with null keeps later tests in the same process from getting the text page of this one.
    ~HeaderCardsPage() override { VQUPageManager::registerPageBuilder("VQUArtistAlbumReviewPageViewController", nullptr); }

    template <typename Controller>
    std::shared_ptr<FakeHeaderRow> rowOf(const std::shared_ptr<Controller>& header) {
        // Gives null when row 0 is not on screen or is of another class, so callers assert the
        // result before they use it.
        return std::dynamic_pointer_cast<FakeHeaderRow>(header->visibleCardRowForIndexPath({0, 0}));
    }
    std::shared_ptr<FakeTextPage> pushedTextPage() const {
        // Looks at the top of the navigation stack and gives null if that is not a text page. It
        // does not tell a new page from one pushed earlier, which is why the biography test
        // compares the stack's depth first.
        return std::dynamic_pointer_cast<FakeTextPage>(navigation_->viewControllers().back());
    }

    std::vector<std::string> actions_;
};

TEST_F(HeaderCardsPage, ArtistHeaderShowsTheBandAndOpensItsBiography) {
    // The header first, so its row is on screen.
    open("item_cards_page", R"(<?xml version="1.0" encoding="UTF-8"?>
<corvane><page type="generic" page_title="The Lanterns"/>
  <card type="artist_header" name="artist_header"><data_objects>
    <data_object name="artist"><artist artist_id="A1" artist_name="The Lanterns" artist_type="G" birth_place="Harbour Town" birth_date="1998" biography="A four-piece."/></data_object>
    <data_object name="ribbon"><tag text="ON TOUR" text_color="#ffffff" color="#d0342c"/></data_object>
  </data_objects></card>
</corvane>)");
    auto header = card<VQUArtistHeaderCardController>("artist_header");
    ASSERT_TRUE(header);
    EXPECT_TRUE(header->mediaRepresentative());
    auto row = rowOf(header);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->title_, "The Lanterns");
    EXPECT_TRUE(row->primaryEnabled_);
    ASSERT_TRUE(row->secondary_);
    // Searching backwards from position 0 makes this a test of the beginning alone. The rest of
    // the line can hold an age that changes with the current year, so it is not pinned.
    EXPECT_EQ(row->secondary_->string().rfind(headerText("artistPageBandFormed") + " 1998", 0), 0u);
    auto ribbon = tagPlacement(*row);
    ASSERT_TRUE(ribbon);
    EXPECT_EQ(ribbon->corner(), VQUTagPlacement::TopRight);
    EXPECT_EQ(ribbon->insets(), (platform::EdgeInsets{-20, 0, 0, 0}));
    for (const char* shownRow : {"display artistCity -", "display favorite -", "display share -"})
        EXPECT_TRUE(logged(shownRow)) << shownRow;
    // The page is its cards' player container: the toolbar has the artist.
    EXPECT_EQ(row->item_, header->artist());

    // The page's top songs go to the toolbar before the artist, and make the card's playlist.
    platform::Dictionary trackAttributes;
    trackAttributes["track_id"] = platform::Value("T1");
    auto track = PeravoTrack::initWithAttributes(trackAttributes, std::nullopt, nullptr);
    auto songs = VQFDataObjectList::initWithArray({std::shared_ptr<platform::Archivable>(track)});
    page_->pageController()->setPageSharedObject(songs, "top_songs");
    // The shared list is set after the row was first filled, so the row is prepared once more to
    // make the card read it.
    header->prepareHeaderRow(*row, *row);
    EXPECT_EQ(row->item_, header->artist());
    EXPECT_EQ(VQFPageObjectAs<VQFDataObjectList>(row->content_), songs);
    // The artist element has no tracks of its own, so the single playlist entry can come from
    // nowhere but the shared list.
    ASSERT_EQ(header->playlistItems().size(), 1u);
    EXPECT_EQ(VQDPlayerItemTrack(header->playlistItems().front()->item()), track);

    // Tap numbers 2 and 3 reach the bookmark and share hooks. Numbers 4 and 5, used further down,
    // are the first and second text line.
    row->tap(2);
    row->tap(3);
    EXPECT_EQ(actions_, (std::vector<std::string>{"bookmark add", "share A1"}));
    EXPECT_TRUE(logged("tap share share"));
    // Taken after the bookmark and share taps, so the growth checked below belongs to the tap on
    // the birthplace line.
    const auto depth = navigation_->viewControllers().size();
    row->tap(4);
    EXPECT_TRUE(logged("tap artistCity artistBiography"));
    ASSERT_EQ(navigation_->viewControllers().size(), depth + 1);
    auto biography = pushedTextPage();
    ASSERT_TRUE(biography);
    EXPECT_EQ(biography->item_, header->artist());
    EXPECT_EQ(logGAEventPageIdentity(*biography), "artistBiography");
    // No biography: the line opens nothing.
    header->artist()->setBiography(std::nullopt);
    row->tap(4);
    row->tap(5);
    EXPECT_EQ(navigation_->viewControllers().size(), depth + 1);
}

// Walks one album header through its destinations by changing the album between taps, then repeats
// the taps on an album that has nothing to open.
TEST_F(HeaderCardsPage, AlbumArtistTapOpensTheArtistListTheArtistOrNothingAndTheReview) {
    open("item_cards_page", R"(<?xml version="1.0" encoding="UTF-8"?>
<corvane><page type="generic" page_title="Long Player"/>
  <card type="album_header" name="album_header"><data_objects><data_object name="album">
    <album album_id="B2" album_name="Long Player" artist_id="A1" artist_name="The Lanterns" artist_primary_image="http://x/a.png" review="Warm and slow." date="2002-05-01">
      <artist artist_id="A1" artist_name="The Lanterns"/>
      <artist artist_id="A7" artist_name="Mira Vale"/>
    </album></data_object></data_objects></card>
  <card type="album_header" name="bare_album"><data_objects><data_object name="album">
    <album album_id="B9" album_name="Bare"/>
  </data_object></data_objects></card>
</corvane>)");
    auto header = card<VQUAlbumHeaderCardController>("album_header");
    ASSERT_TRUE(header);
    auto row = rowOf(header);
    ASSERT_TRUE(row);
    for (const char* shownRow : {"display artistName -", "display albumReleaseDate -", "display favorite -", "display share -"})
        EXPECT_TRUE(logged(shownRow)) << shownRow;
    row->tap(3);
    EXPECT_EQ(actions_, std::vector<std::string>{"share B2"});
    EXPECT_TRUE(logged("tap share -"));

    // Two artists: their list page, untitled.
    const auto depth = navigation_->viewControllers().size();
    row->tap(4);
    EXPECT_TRUE(logged("tap artistName multipleArtists"));
    ASSERT_EQ(navigation_->viewControllers().size(), depth + 1);
    auto list = std::dynamic_pointer_cast<VQUPageViewController>(navigation_->viewControllers().back());
    ASSERT_TRUE(list);
    // The list page carries the artists in its data under "detail_list", while the absence of
    // "page_title" is what leaves it untitled.
    EXPECT_FALSE(list->pageDataForKey("page_title").has_value());
    EXPECT_TRUE(list->pageDataForKey("detail_list").has_value());

    // One artist with an ID: that artist's page.
    header->album()->setArtists(std::nullopt);
    row->tap(4);
    EXPECT_EQ(opened_, std::vector<std::string>{"A1"});
    EXPECT_TRUE(logged("tap artistName artist"));

    // The release line opens the review with the album's analytics values.
    row->tap(5);
    EXPECT_TRUE(logged("tap albumReleaseDate albumReview"));
    auto review = pushedTextPage();
    ASSERT_TRUE(review);
    // The same album object must reach the page, not an equal one, as the two pointers are
    // compared.
    EXPECT_EQ(review->item_, header->album());
    EXPECT_EQ(logGAEventPageIdentity(*review), "albumReview");
    EXPECT_EQ(logPageItemID(*review), "B2");
    EXPECT_EQ(logPageItemIDType(*review), "album");

    // No artist ID, no artists, no review: the lines open nothing.
    auto bare = card<VQUAlbumHeaderCardController>("bare_album");
    auto bareRow = rowOf(bare);
    ASSERT_TRUE(bareRow);
    // Counted afresh, because the list page and the review were pushed in the meantime.
    const auto pushed = navigation_->viewControllers().size();
    bareRow->tap(4);
    bareRow->tap(5);
    EXPECT_EQ(navigation_->viewControllers().size(), pushed);
    // Still the one entry for A1 from the earlier tap, so the bare album opened no artist either.
    EXPECT_EQ(opened_.size(), 1u);
}

} // namespace
