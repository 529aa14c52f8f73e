/*
 * Checks the rows that a mixed list draws for artists, albums, users, search terms, sites and
 * stations: the row class for a kind, its height, texts, picture and layout, and what a tap opens.
 * The fixture parses one XML document into a list of lists, registers the row classes, installs
 * hooks that write down their calls, and then shows the list screen. Most tests ask that screen
 * for rows or taps by outer path and read the results from the rows or from the recorded calls.
 * Registration and hooks come before the screen, because it relies on them when it makes rows and
 * handles taps.
 */
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoWebSite.h"
#include "Classes/Model/VQDPeravoData.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/pages/GroupedFlatTable.h"
#include "Classes/pages/PeravoListController.h"
#include "Classes/pages/VQUAlbumTableCell.h"
#include "Classes/pages/VQUArtistTableCell.h"
#include "Classes/pages/VQUInfoScreenHooks.h"
#include "Classes/pages/VQUItemKindRows.h"
#include "Classes/pages/VQUSearchTermTableCell.h"
#include "Classes/pages/VQUStationTableCell.h"
#include "Classes/pages/VQUUserTableCell.h"
#include "Classes/pages/VQUWebsiteTableCell.h"
#include "Classes/ui/VQULegacyTextSearchViewController.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/NavigationController.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// One section per kind, in this order: artists, albums, users, search terms, sites, stations.
const char* kKindsXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<corvane>
  <artists name="Artists">
    <artist artist_id="A1" artist_name="The Lanterns" artist_primary_image="http://img.test/a1.png" popularity_score="4"/>
  </artists>
  <albums name="Albums">
    <album album_id="AL1" album_name="Night Ferry" artist_name="The Lanterns" album_primary_image="http://img.test/al1.png" artist_primary_image="http://img.test/a1.png" date="2001-05-01" popularity_score="3"/>
    <album album_id="AL2" album_name="Harbour Lights" artist_name="The Lanterns" artist_primary_image="http://img.test/a1.png"/>
  </albums>
  <users name="Users">
    <user username="paper.moon" user_primary_image="http://img.test/u1.png"/>
    <user username="quay.listener"/>
  </users>
  <search_terms>
    <search_term text="paper moon waltz"/>
  </search_terms>
  <sites name="Sites">
    <site site_id="S1" title="Harbour Festival" subtitle="Tickets" site_image_url="http://img.test/s1.png" url="http://web.test/festival"/>
    <site site_id="S2" title="Fan Pages" url="http://web.test/fans"/>
  </sites>
  <stations name="Stations">
    <station station_id="ST1" title="Quay Radio" subtitle="Now playing" image_url="http://img.test/st1.png"/>
  </stations>
</corvane>)";

// Goes through a std::string so that the bytes handed over end with the text, without the
// terminating zero. The result is an outer list with one inner list for each section of the
// document.
std::shared_ptr<PeravoItemList> kindsList() {
    const std::string xml = kKindsXml;
    return VQDPeravoData::peravoListFromXmlData(Data(xml.begin(), xml.end()));
}

// Gives null when the object at the section is not itself a list.
std::shared_ptr<PeravoItem> itemOf(const PeravoItemList& lists, std::size_t section, std::size_t row = 0) {
    auto list = std::dynamic_pointer_cast<PeravoItemList>(lists.objectAtIndex(section));
    return list ? list->objectAtIndex(row) : nullptr;
}

// A bare host for testing a row without a list screen. It counts how often the row asks for the
// selection to be cleared, and gives neutral answers to the rest: no trending, no path, no
// controller.
class KindsHost : public PeravoItemListHost {
public:
    int clears = 0;
    void setSelection(const std::optional<IndexPath>&) override {}
    void clearSelection() override { ++clears; }
    bool showTrending() const override { return false; }
    std::optional<IndexPath> indexOfCell(const TableViewCell&) override { return std::nullopt; }
    VQViewController* controller() override { return nullptr; }
};

// The list screen of the kinds, shown in a navigation controller, with the rows' hooks recorded.
struct KindsScreenFixture {
    // Members are built in this order, so the environment is ready before the document is parsed.
    TestEnvironment env;
    std::shared_ptr<PeravoItemList> list = kindsList();
    std::shared_ptr<PeravoListController> screen;
    std::shared_ptr<NavigationController> navigation;
    std::vector<std::string> calls;
    // Read at the time of a call, because the hook keeps this object's address. A test can
    // therefore change it after the screen is built.
    bool controllerTakesUrls = false;

    KindsScreenFixture() {
        // Before the screen is made, so that the first layout already finds a row class for each
        // kind.
        VQUItemKindRows::registerAll();
        VQUInfoScreenHooks hooks;
        // The result says whether the address was taken. On false the row goes on to the next way
        // of opening it, and that call is recorded too.
        hooks.handleUrlStr = [this](const std::string& url) {
            calls.push_back("controller " + url);
            return controllerTakesUrls;
        };
        hooks.openURLWithSystem = [this](const std::string& url) { calls.push_back("system " + url); };
        // Writes address, title and page name into one line, with the title in quotes so that a
        // missing one shows as ''.
        hooks.openLink = [this](const std::string& url, const std::optional<std::string>& title, const std::string& page) {
            calls.push_back("link " + url + " '" + title.value_or("") + "' " + page);
        };
        VQUInfoScreenHooks::install(hooks);
        VQUCardPageHooks pages;
        // Returns a new page to push, so a test can count the navigation controller's pages as
        // well as the recorded calls.
        pages.viewControllerForPeravoItem = [this](const std::shared_ptr<PeravoItem>& item) -> std::shared_ptr<ViewController> {
            calls.push_back("page " + item->itemId().value_or(""));
            return std::make_shared<ViewController>();
        };
        VQUCardPageHooks::install(pages);
        VQULegacyTextSearchHooks search;
        // Records the encoded and the plain term, since the search page is given both.
        search.resultsPage = [this](const std::string& encoded, const std::string& term) -> ViewControllerPtr {
            calls.push_back("search " + encoded + " " + term);
            return std::make_shared<ViewController>();
        };
        VQULegacyTextSearchViewController::setHooks(search);

        screen = PeravoListController::initWithItemList(list, false, false);
        // This name comes out again as the last word of a recorded link call.
        screen->setPageName("link_results");
        screen->view();
        navigation = NavigationController::withRootViewController(screen);
        // Tall enough for the whole list: the rows take 616 in total, which leaves plenty for the
        // section headers.
        table()->setFrame({0, 0, 320, 2000});
        table()->layoutIfNeeded();
    }
    std::shared_ptr<GroupedFlatTable> table() { return screen->groupedFlatTable(); }
    // Asks the screen itself, so paths are outer ones with no header rows counted. The inner table
    // is passed because it is the one that holds the cells. Gives null if the cell is not an item
    // row.
    std::shared_ptr<VQUPeravoTableCell> row(IndexPath path) {
        return std::dynamic_pointer_cast<VQUPeravoTableCell>(screen->cellForRowAtIndexPath(*table()->innerTable(), path));
    }
    // The height is optional and is read without a check, so the screen must answer for the path.
    double height(IndexPath path) { return *screen->heightForRowAtIndexPath(*table()->innerTable(), path); }
    void tap(IndexPath path) { screen->didSelectRowAtIndexPath(*table()->innerTable(), path); }
};

// Finds the text a row shows as its title. Site and station rows keep it in labels of their own;
// other rows, or one whose title label is missing, use the common label.
std::string siteTitle(const VQUPeravoTableCell& row) {
    const VQUWebsiteTableCell::SiteLabels* labels = nullptr;
    if (auto* site = dynamic_cast<const VQUWebsiteTableCell*>(&row)) labels = &site->siteLabels();
    if (auto* station = dynamic_cast<const VQUStationTableCell*>(&row)) labels = &station->siteLabels();
    return labels && labels->title ? labels->title->text() : row.label()->text();
}

} // namespace

TEST(ItemKindRowsTest, TheListDrawsEachKindWithItsRow) {
    KindsScreenFixture f;
    // What is expected of the first row of each kind, and of a second album. That album has no
    // picture of its own in the document, so its row falls back to the artist's. A search term has
    // no picture address at all.
    struct Case {
        IndexPath path;
        const char* rowClass;
        double height;
        std::string text;
        std::optional<std::string> imageURL;
        unsigned imageWidth;
    } cases[] = {
        {{0, 0}, "VQUArtistTableCell", 83, "The Lanterns", "http://img.test/a1.png", 200},
        {{1, 0}, "VQUAlbumTableCell", 83, "Night Ferry", "http://img.test/al1.png", 83},
        {{1, 1}, "VQUAlbumTableCell", 83, "Harbour Lights", "http://img.test/a1.png", 83},
        {{2, 0}, "VQUUserTableCell", 61, "paper.moon", "http://img.test/u1.png", 54},
        {{3, 0}, "VQUSearchTermTableCell", 40, "paper moon waltz", std::nullopt, 54},
        {{4, 0}, "VQUWebsiteTableCell", 61, "Harbour Festival", "http://img.test/s1.png", 0},
        // A station shares the web sites' type, but not their row or its height.
        {{5, 0}, "VQUStationTableCell", 83, "Quay Radio", "http://img.test/st1.png", 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rowClass);
        auto row = f.row(c.path);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->className(), c.rowClass);
        // The identifier equals the class name, which keeps freed cells of one kind from being
        // handed to another.
        EXPECT_EQ(row->reuseIdentifier(), c.rowClass);
        EXPECT_EQ(f.height(c.path), c.height);
        EXPECT_EQ(siteTitle(*row), c.text);
        EXPECT_EQ(row->imageRequestURLString(), c.imageURL);
        EXPECT_EQ(row->imageWidth(), c.imageWidth);
    }
}

TEST(ItemKindRowsTest, ReusedRowsKeepTheirKindWhenStationsComeBeforeSites) {
    TestEnvironment env;
    VQUItemKindRows::registerAll();
    // Stations come first here, the reverse of the shared document, because the order in which
    // rows are asked for decides who could take a freed cell.
    const std::string xml = R"(<corvane><stations><station station_id="ST1" title="Quay Radio"/></stations>
        <sites><site site_id="S1" title="Harbour Festival" url="http://web.test/festival"/></sites></corvane>)";
    auto screen =
        PeravoListController::initWithItemList(VQDPeravoData::peravoListFromXmlData(Data(xml.begin(), xml.end())), false, false);
    screen->view();
    auto table = screen->groupedFlatTable();
    table->setFrame({0, 0, 320, 600});
    table->layoutIfNeeded();
    // A reload frees both rows; the station, asked for first, must not take the site's.
    for (int reload = 0; reload < 2; ++reload) {
        // The first pass looks at the rows from the first layout, the second at those drawn after
        // a reload, when freed cells are there to be used again.
        auto station = table->gftCellForRowAtIndexPath({0, 0});
        auto site = table->gftCellForRowAtIndexPath({1, 0});
        ASSERT_TRUE(station && site);
        EXPECT_EQ(station->reuseIdentifier(), "VQUStationTableCell");
        EXPECT_EQ(site->reuseIdentifier(), "VQUWebsiteTableCell");
        table->reloadData();
        table->layoutIfNeeded();
    }
}

TEST(ItemKindRowsTest, TapsOpenPagesSitesAndSearches) {
    KindsScreenFixture f;
    f.tap({0, 0});
    f.tap({1, 0});
    f.tap({2, 0});
    EXPECT_EQ(f.calls, (std::vector<std::string>{"page A1", "page AL1"})) << "a user row opens nothing";
    // The list screen and the two pages pushed on it. The user row pushed nothing.
    EXPECT_EQ(f.navigation->viewControllers().size(), 3u);

    f.calls.clear();
    f.tap({3, 0});
    // The spaces are percent-encoded in the first form and left alone in the second.
    EXPECT_EQ(f.calls, (std::vector<std::string>{"search paper%20moon%20waltz paper moon waltz"}));
    EXPECT_EQ(f.navigation->viewControllers().size(), 4u);

    // A site goes to the central controller first, then to the link manager with its title.
    f.calls.clear();
    f.tap({4, 0});
    EXPECT_EQ(f.calls, (std::vector<std::string>{"controller http://web.test/festival",
                                                 "link http://web.test/festival 'Harbour Festival' link_results"}));
    f.calls.clear();
    f.controllerTakesUrls = true;
    f.tap({5, 0});
    ASSERT_EQ(f.calls.size(), 1u) << "the controller took the station's address";
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    // The rest of the address is left open and printed if the check fails.
    EXPECT_EQ(f.calls[0].rfind("controller " + PeravoWebSite::stationAddressPrefix(), 0), 0u) << f.calls[0];
}

TEST(ItemKindRowsTest, ASiteAskingForTheOutsideBrowserGoesToTheSystemAndTheSelectionClears) {
    TestEnvironment env;
    std::vector<std::string> calls;
    VQUInfoScreenHooks hooks;
    // The controller declines, so the address goes on and the test can see which way the row
    // chooses.
    hooks.handleUrlStr = [](const std::string&) { return false; };
    hooks.openURLWithSystem = [&](const std::string& url) { calls.push_back("system " + url); };
    hooks.openLink = [&](const std::string& url, const std::optional<std::string>&, const std::string&) {
        calls.push_back("link " + url);
    };
    VQUInfoScreenHooks::install(hooks);
    auto host = std::make_shared<KindsHost>();
    // The "url_browser" value "external" is what turns the site away from the link manager and
    // towards the system.
    auto outside = PeravoWebSite::initWithAttributes(
        {{"site_id", Value("S9")}, {"url", Value("https://web.test/out")}, {"url_browser", Value("external")}}, std::nullopt);
    ASSERT_TRUE(outside->useExternalBrowser());
    auto row = VQUWebsiteTableCell::initWithItemListHost(host);
    row->setItem(outside);
    // Pressed directly, with no table involved; the row reaches its host for the clearing.
    row->handleCellWasPressed(*row);
    EXPECT_EQ(calls, (std::vector<std::string>{"system https://web.test/out"}));
    EXPECT_EQ(host->clears, 1);

    // Without a "url" there is nothing to open, yet the selection must still be cleared, or the
    // row would stay marked.
    row->setItem(PeravoWebSite::initWithAttributes({{"site_id", Value("S8")}}, std::nullopt));
    row->handleCellWasPressed(*row);
    EXPECT_EQ(calls.size(), 1u) << "no address, nothing opens";
    EXPECT_EQ(host->clears, 2);
}

TEST(ItemKindRowsTest, AlbumTextsAreCentredAsOneBlock) {
    KindsScreenFixture f;
    // The two albums cover both shapes of the block: the first has a date and a score, the second
    // has neither.
    for (IndexPath path : {IndexPath{1, 0}, IndexPath{1, 1}}) {
        auto album = std::dynamic_pointer_cast<VQUAlbumTableCell>(f.row(path));
        ASSERT_TRUE(album);
        album->setFrame({0, 0, 320, 83});
        album->layoutIfNeeded();
        // Taken from the content view after layout, so the sums below hold even if it is not
        // exactly as tall as the cell.
        const double h = album->contentView()->bounds().height();
        EXPECT_EQ(album->mainImageView()->frame(), (Rect{8, 8, h - 16, h - 16}));
        const Rect name = album->label()->frame(), artist = album->artistLabel()->frame(), date = album->dateLabel()->frame();
        EXPECT_EQ(name.x(), album->mainImageView()->frame().maxX() + 8);
        // A space of 8 on either side of the text. If h is 83, the picture is 67 wide and ends at
        // 75, so the name starts at 83 and is 229 wide.
        EXPECT_EQ(name.width(), 320 - 16 - album->mainImageView()->frame().maxX());
        EXPECT_GT(name.height(), 0);
        EXPECT_GT(artist.height(), 0);
        // The lines follow each other without a gap, so a line of zero height takes no room. That
        // is how a missing date drops out of the block.
        EXPECT_EQ(artist.y(), name.maxY());
        EXPECT_EQ(date.y(), artist.maxY());
        // Equal space above and below the block, date included when there is one.
        EXPECT_DOUBLE_EQ(name.y(), h - date.maxY()) << album->dateLabel()->text();
        EXPECT_EQ(date.height() > 0, path.row == 0);
        EXPECT_EQ(album->popularityView()->isHidden(), path.row == 1) << "the first album has a score";
    }
}

TEST(ItemKindRowsTest, ArtistUserSiteAndStationLayouts) {
    KindsScreenFixture f;
    // Makes a row and lays it out at a given height. The frame is set by hand because the row is
    // asked for directly and not placed by the table.
    auto laidOut = [&](IndexPath path, double height) {
        auto row = f.row(path);
        row->setFrame({0, 0, 320, height});
        row->layoutIfNeeded();
        return row;
    };

    auto artist = std::dynamic_pointer_cast<VQUArtistTableCell>(laidOut({0, 0}, 83));
    // The picture is 83 - 2 * 9 = 65 on a side. The name starts 8 after it, at 8 + 65 + 8 = 81.
    EXPECT_EQ(artist->mainImageView()->frame(), (Rect{8, 9, 65, 65}));
    ASSERT_TRUE(artist->mainImageView()->maskLayer()) << "a round picture";
    EXPECT_EQ(artist->label()->frame().x(), 81);
    EXPECT_DOUBLE_EQ(artist->label()->frame().midY(), artist->mainImageView()->frame().midY());
    EXPECT_EQ(artist->backgroundItemID(), "A1");
    EXPECT_EQ(artist->popularity(), 4u);

    auto user = laidOut({2, 0}, 61);
    // A margin of 4 all round: 61 - 8 = 53 for the picture, the name at 4 + 53 + 4 = 61, and its
    // right edge at 320 - 4 = 316.
    EXPECT_EQ(user->mainImageView()->frame(), (Rect{4, 4, 53, 53}));
    EXPECT_EQ(user->label()->frame().x(), 61);
    EXPECT_EQ(user->label()->frame().maxX(), 316);
    EXPECT_FALSE(user->isDisclosureImageHidden()) << "a user with a picture";
    EXPECT_TRUE(laidOut({2, 1}, 61)->isDisclosureImageHidden());

    auto term = laidOut({3, 0}, 40);
    // Ends at 316 like the user's name, and is centred in the row: (40 - 20) / 2 = 10.
    EXPECT_EQ(term->label()->frame(), (Rect{20, 10, 296, 20}));
    EXPECT_TRUE(term->mainImageView()->isHidden()) << "no picture";

    auto site = std::dynamic_pointer_cast<VQUWebsiteTableCell>(laidOut({4, 0}, 61));
    EXPECT_EQ(site->mainImageView()->frame(), (Rect{8, 8, 45, 45}));
    // Title 18, space 2 and subtitle 14 make a block of 34. Centred in 61 it would start at 13.5,
    // rounded down to 13, which puts the subtitle at 13 + 18 + 2 = 33.
    EXPECT_EQ(site->siteLabels().title->frame(), (Rect{59, 13, 255, 18}));
    EXPECT_EQ(site->siteLabels().subtitle->frame(), (Rect{59, 33, 255, 14}));
    // Reused for a site without a subtitle: the old one is cleared and the title fills the row.
    site->setItem(itemOf(*f.list, 4, 1));
    site->layoutIfNeeded();
    EXPECT_EQ(site->siteLabels().subtitle->text(), "");
    EXPECT_EQ(site->siteLabels().title->frame(), (Rect{59, 0, 255, 61}));
    EXPECT_TRUE(site->isDisclosureImageHidden());

    auto station = std::dynamic_pointer_cast<VQUStationTableCell>(laidOut({5, 0}, 83));
    EXPECT_EQ(station->mainImageView()->frame(), (Rect{9, 9, 65, 65}));
    // The same block of 34 in a row of 83 starts at 24.5, rounded down to 24, and the subtitle
    // follows at 44. With a margin of 9 the text starts at 83 and ends at 311.
    EXPECT_EQ(station->siteLabels().title->frame(), (Rect{83, 24, 228, 18}));
    EXPECT_EQ(station->siteLabels().subtitle->frame(), (Rect{83, 44, 228, 14}));
    EXPECT_EQ(station->backgroundItemID(), "ST1");
    EXPECT_TRUE(station->isDisclosureImageHidden());
}

TEST(ItemKindRowsTest, AKindWithoutARowShowsTheItemsTitle) {
    TestEnvironment env;
    // A share (a kind with no row of its own) named for the logs.
    class Share : public PeravoItem {
    public:
        std::uint64_t itemType() const override { return PeravoDataTypeShare; }
        std::optional<std::string> GALoggerItemString() const override { return "Shared song"; }
    };
    Share share;
    // No row class is known for the kind, so the item has to be drawn by the common row class.
    ASSERT_EQ(VQUPeravoTableCell::cellClassForItem(share), std::nullopt);
    auto row = VQUPeravoTableCell::makeCellForItem(share, {});
    // A second object is made because the row takes a shared pointer and the first one lives on
    // the stack.
    row->setItem(std::make_shared<Share>());
    EXPECT_EQ(row->reuseIdentifier(), VQUPeravoTableCell::kClassName);
    EXPECT_EQ(row->label()->text(), "Shared song");
}
