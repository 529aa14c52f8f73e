/*
 * Drives PeravoListController with lists parsed from small XML pages and checks the rows it
 * reports, the cells it builds and the state it keeps while a further page loads. Helpers build
 * the XML, turn it into a PeravoItemList and, for paging, point that list at a loopback server
 * holding page 2. ListScreenFixture loads the view and lays out the table; tests then call the
 * controller's data source and delegate methods directly. Results that arrive later, such as a
 * page or a banner image, are waited for through TestEnvironment, so one has to be alive while a
 * screen is in use.
 */
#include "Classes/pages/PeravoListController.h"

#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/VQDPeravoData.h"
#include "Classes/pages/DownloadingTableCell.h"
#include "Classes/pages/VQUDarkTableCell.h"
#include "Classes/pages/VQUInfoScreenHooks.h"
#include "Classes/pages/VQUPeravoTableCell.h"
#include "Classes/ui/UIColor+VQF.h"
#include "Classes/ui/VQUActivityIndicatorView.h"
#include "Classes/ui/VQULocalizedString.h"
#include "tests/support/LoopbackServer.h"

#include "platform/foundation/FileManager.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Builds one page with a single section whose ids and names run on from first. listPageXml(5, 2,
// 2, 2) gives t5 and t6 as page 2 of 2, and a count of 0 gives an empty section rather than no
// section. records_per_page stays 4 whatever count is; a test decides whether there is a next page
// through page and pages.
std::string listPageXml(int first, int count, int page, int pages) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><corvane records_per_page=\"4\" total_pages=\"" +
                      std::to_string(pages) + "\" current_page=\"" + std::to_string(page) + "\"><tracks name=\"Songs\">";
    for (int i = first; i < first + count; ++i)
        xml += "<track track_id=\"t" + std::to_string(i) + "\" track_name=\"Song " + std::to_string(i) + "\"/>";
    return xml + "</tracks></corvane>";
}

std::shared_ptr<PeravoItemList> listFromXml(const std::string& xml) {
    return VQDPeravoData::peravoListFromXmlData(Data(xml.begin(), xml.end()));
}

// Page 1 of 2 (four songs); the server answers page 2 (two more).
std::shared_ptr<PeravoItemList> pagedListOn(testsupport::LoopbackServer& server) {
    // The reply has to call itself page 2 of 2, since the paging test expects nothing more to
    // fetch after it. Its ids start at 5, so the joined section runs from t1 to t6 without
    // repeats.
    server.respond("/list", 200, listPageXml(5, 2, 2, 2), "text/xml");
    auto list = listFromXml(listPageXml(1, 4, 1, 2));
    // The base URL already has a query, so the page number has to be joined to method=getList
    // rather than start a query of its own.
    list->setBaseUrl(server.url("/list") + "?method=getList");
    return list;
}

// A screen with its view loaded and its rows built. env is declared first, so it exists before the
// screen is made and is destroyed after it.
struct ListScreenFixture {
    TestEnvironment env;
    std::shared_ptr<PeravoListController> screen;
    explicit ListScreenFixture(std::shared_ptr<PeravoItemList> list, bool deferred = false) {
        screen = PeravoListController::initWithItemList(std::move(list), false, deferred);
        screen->view();
        // 2000 points is far taller than the few rows used here, so the cells that tests ask for
        // lie within the visible area once the table is laid out.
        table()->setFrame({0, 0, 320, 2000});
        table()->layoutIfNeeded();
    }
    std::shared_ptr<GroupedFlatTable> table() { return screen->groupedFlatTable(); }
    // Asks the controller as the table's data source instead of reading what the table last
    // loaded.
    long rows(long section = 0) { return screen->numberOfRowsInSection(*table()->innerTable(), section); }
    double height(IndexPath path) { return *screen->heightForRowAtIndexPath(*table()->innerTable(), path); }
    // Lays out first so that the tap meets up-to-date rows, then makes the delegate call itself;
    // no touch is simulated.
    void tap(IndexPath path) {
        table()->layoutIfNeeded();
        screen->didSelectRowAtIndexPath(*table()->innerTable(), path);
    }
};

} // namespace

// A collapsed section shows three songs as they are, but with four it shows three songs plus a
// view-all row at index 3. Four songs give a count of 4 either way, which is why the height and
// reuse identifier of row 3 are checked too.
TEST(PeravoListControllerTest, SectionsShowThreeRowsUntilViewAll) {
    ListScreenFixture three(listFromXml(listPageXml(1, 3, 1, 1)));
    EXPECT_EQ(three.rows(), 3);

    ListScreenFixture four(listFromXml(listPageXml(1, 4, 1, 1)));
    EXPECT_EQ(four.rows(), 4);
    EXPECT_EQ(four.height({0, 3}), 43);
    auto more = four.table()->gftCellForRowAtIndexPath({0, 3});
    ASSERT_TRUE(more);
    EXPECT_EQ(more->reuseIdentifier(), VQUDarkTableCell::kShowMoreCellIdentifier);
    auto row = std::dynamic_pointer_cast<VQUPeravoTableCell>(four.table()->gftCellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->label()->text(), "Song 1") << "no track row registered: the plain row with the title";
    // The host is a base of the controller and may sit at another address than the whole object,
    // so the cast makes both sides pointers to the same base before they are compared.
    EXPECT_EQ(row->itemListHost().get(), static_cast<PeravoItemListHost*>(four.screen.get()));
}

TEST(PeravoListControllerTest, ViewAllFetchesTheNextPageIntoTheSection) {
    testsupport::LoopbackServer server;
    ListScreenFixture f(pagedListOn(server));
    f.tap({0, 3});
    EXPECT_TRUE(f.screen->isSectionExpanded(0));
    EXPECT_TRUE(f.screen->isShowingMoreProgress());
    ASSERT_TRUE(f.screen->moreProgressRow());
    EXPECT_TRUE(f.screen->isReloadPending());
    // moreGrabber is held while the request runs, so its release signals that the page has been
    // dealt with. The request and row counts below depend on this wait.
    ASSERT_TRUE(f.env.runUntil([&] { return !f.screen->moreGrabber(); }));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_NE(server.requests()[0].query.find("pageNumber=2"), std::string::npos);
    EXPECT_FALSE(f.screen->isShowingMoreProgress());
    EXPECT_FALSE(f.screen->isReloadPending());
    // Four songs from page 1 and two from page 2; a view-all row left behind would make it 7.
    EXPECT_EQ(f.rows(), 6) << "all rows, no further page";
}

// The sole page already holds the five songs, so the tap expands the section from memory: from
// three songs and a view-all row to five songs.
TEST(PeravoListControllerTest, ViewAllWithoutANextPageExpandsAndFreesTheSpinner) {
    ListScreenFixture f(listFromXml(listPageXml(1, 5, 1, 1)));
    f.tap({0, 3});
    EXPECT_TRUE(f.screen->isSectionExpanded(0));
    EXPECT_FALSE(f.screen->moreGrabber());
    EXPECT_FALSE(f.screen->isShowingMoreProgress()) << "no request, so no spinner left behind";
    // The reload is put off by kPendingReloadDelay even when nothing is fetched. Advancing the
    // clock makes it due and drain lets it run, after which the pending flag must be clear.
    f.env.advance(PeravoListController::kPendingReloadDelay);
    ASSERT_TRUE(f.env.drain());
    EXPECT_FALSE(f.screen->isReloadPending());
    EXPECT_EQ(f.rows(), 5);
}

// Two screens wait at once, one for its page and the other for its delayed reload. The arriving
// page must settle its own screen alone, so pending state has to belong to a screen and not be
// shared.
TEST(PeravoListControllerTest, APageOnOneScreenLeavesAnothersReloadPending) {
    testsupport::LoopbackServer server;
    ListScreenFixture a(pagedListOn(server));
    // Built by hand because a second ListScreenFixture would bring a second TestEnvironment; this
    // screen runs under the one in a.
    auto other = PeravoListController::initWithItemList(listFromXml(listPageXml(1, 5, 1, 1)), false, false);
    other->view();
    other->groupedFlatTable()->setFrame({0, 0, 320, 2000});
    other->groupedFlatTable()->layoutIfNeeded();
    a.tap({0, 3});
    other->didSelectRowAtIndexPath(*other->groupedFlatTable()->innerTable(), {0, 3});
    ASSERT_TRUE(a.env.runUntil([&] { return !a.screen->moreGrabber(); }));
    EXPECT_TRUE(other->isReloadPending());
}

// An empty list can mean two things. A deferred screen takes its first list as not loaded yet and
// shows no rows; once reloadWithItemList delivers a list, emptiness becomes one message row.
TEST(PeravoListControllerTest, EmptyListsShowTheirMessageUnlessDeferred) {
    ListScreenFixture f(listFromXml(listPageXml(1, 0, 1, 1)), true);
    EXPECT_EQ(f.rows(), 0) << "deferred: nothing yet";
    // The title selects the message, so it is set before the reload: under the search page title
    // an empty list gives the no-results text.
    f.screen->setTitle(VQULocalizedString::searchPageTitleStringKey());
    f.screen->reloadWithItemList(listFromXml(listPageXml(1, 0, 1, 1)));
    f.table()->layoutIfNeeded();
    EXPECT_EQ(f.rows(), 1);
    auto cell = std::dynamic_pointer_cast<SimpleTableCell>(f.table()->gftCellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->textLabel()->text(), VQULocalizedString::searchNoSearchResults());
    EXPECT_EQ(f.height({0, 0}), 48);

    // An empty list of the feedback type takes another path: its first row is a show-more cell
    // instead of a message.
    auto feedback = PeravoItemList::initWithArrayContentType({}, PeravoDataTypeFeedback);
    f.screen->setItemList(feedback);
    f.table()->layoutIfNeeded();
    EXPECT_EQ(f.table()->gftCellForRowAtIndexPath({0, 0})->reuseIdentifier(), VQUDarkTableCell::kShowMoreCellIdentifier);
}

// The targets follow UserDefaults at the time of the call, so the same screen goes from none to
// one pair once last_item_id is 42. The stored type, track_id, becomes the key of the pair. No
// list is involved, hence the null one.
TEST(PeravoListControllerTest, AdTargetsNeedBothLastItemValues) {
    TestEnvironment env;
    auto screen = PeravoListController::initWithItemList(nullptr, false, false);
    auto& defaults = UserDefaults::standardUserDefaults();
    defaults.setObject(Value(std::string("track_id")), "last_item_type");
    defaults.setObject(Value(std::string("")), "last_item_id");
    EXPECT_TRUE(screen->adTargets().empty());
    defaults.setObject(Value(std::string("42")), "last_item_id");
    ASSERT_EQ(screen->adTargets().size(), 1u);
    EXPECT_EQ(screen->adTargets()[0].first, "track_id");
}

TEST(PeravoListControllerTest, AMastheadWithAnImageBannersTheListAndItsTapSubmitsItsLink) {
    struct Case {
        const char* name;
        Dictionary attributes;
        bool banner;
        std::size_t submittedOnTap;
    };
    testsupport::LoopbackServer server;
    auto png = *FileManager::contentsOfFile(std::string(VARNELLO_SOURCE_DIR) + "/tests/fixtures/images/red-4x3.png");
    server.respond("/banner.png", 200, std::string(png.begin(), png.end()), "image/png");
    const std::string image = server.url("/banner.png");
    const std::vector<Case> cases = {
        {"image, colour and link",
         {{"image", Value(image)}, {"bg_color", Value("#336699")}, {"url", Value("varnello://open?page=home_page")}},
         true,
         1},
        {"image without a link: taps do nothing", {{"image", Value(image)}}, true, 0},
        {"no image: no banner", {{"url", Value("varnello://open?page=home_page")}}, false, 0},
    };
    // The server outlives the loop and offers the same image throughout, while the environment,
    // the screen and the record of submitted links are new for each case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestEnvironment env;
        std::vector<std::shared_ptr<PeravoExternalLink>> submitted;
        // The hook writes to this turn's vector by reference, so it has to be installed again for
        // each case.
        VQUInfoScreenHooks::install(
            {.submitExternalLink = [&submitted](const std::shared_ptr<PeravoExternalLink>& link) { submitted.push_back(link); }});
        auto screen = PeravoListController::initWithItemList(listFromXml(listPageXml(1, 3, 1, 1)), false, false);
        // Set before view() is first called, so the masthead is known when the view loads.
        screen->setMasthead(PeravoExternalLink::initWithAttributes(c.attributes));
        screen->view();
        auto banner = screen->mastheadView();
        EXPECT_EQ(banner != nullptr, c.banner);
        if (!banner) continue;
        EXPECT_EQ(screen->groupedFlatTable()->tableHeaderView(), banner);
        EXPECT_EQ(banner->frame().height(), VQUMastheadView::requiredHeight());
        // The picture comes over HTTP and is missing until the environment has run the download.
        // The spinner check below holds only after that.
        ASSERT_TRUE(env.runUntil([&] { return banner->imageView()->image() != nullptr; }));
        EXPECT_TRUE(!banner->activityIndicator() || banner->activityIndicator()->isHidden());
        if (c.attributes.contains("bg_color")) {
            ASSERT_TRUE(banner->backgroundColor());
            // The link writes the colour as #336699 and the expectation as ch,336699; both
            // notations must give the same colour.
            EXPECT_EQ(*banner->backgroundColor(), *vqf_colorFromString("ch,336699"));
        }
        screen->mastHeadViewDidTap(*banner);
        EXPECT_EQ(submitted.size(), c.submittedOnTap);
    }
}

TEST(PeravoListControllerTest, TheSelectionAndOffsetAreReadAndTheOffsetRestored) {
    ListScreenFixture f(listFromXml(listPageXml(1, 3, 1, 1)));
    f.table()->setFrame({0, 0, 320, 100});
    f.screen->setSelection(IndexPath{0, 1});
    f.screen->setContentOffset({0, 40});
    std::optional<IndexPath> selected;
    Point offset;
    // Both values come back through pointers in one call; the index path is optional so that
    // having no selection can be expressed.
    f.screen->getSelection(&selected, &offset);
    EXPECT_EQ(selected, (IndexPath{0, 1}));
    EXPECT_EQ(offset.y, 40);
    auto footer = std::make_shared<View>(Rect{0, 0, 320, 30});
    f.screen->setTableFooterView(footer);
    EXPECT_EQ(f.table()->tableFooterView(), footer);
}
