/*
 * Drives the search results screen with lists parsed from inline XML and checks both what it shows
 * and what it asks of the rest of the app. One fixture puts a track list and an optional server
 * message into the screen; the tests then press its message buttons or call its delegate methods
 * directly. Requests that leave the screen go through process-wide hooks, which a recorder
 * replaces for as long as the fixture lives. Device idiom, record permission and ad hooks are
 * process-wide too, so tests set them before the step they affect and put them back afterwards.
 */
#include "Classes/pages/SearchResultsViewController.h"

#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/VQDPeravoData.h"
#include "Classes/Model/VQDPeravoServerInlineMessage.h"
#include "Classes/Model/VQDPeravoServerMessage.h"
#include "Classes/pages/VQUInfoScreenHooks.h"
#include "Classes/sync/VQDSearchHistorySyncRepresentative.h"
#include "Classes/ui/VQUAdHost.h"
#include "Classes/ui/VQULocalizedString.h"
#include "tests/support/LoopbackServer.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/media/AudioSession.h"
#include "platform/system/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform;

namespace {

// Goes through the real parsers instead of filling a list by hand. The attribute string is pasted
// unescaped into an XML element, so its values must already be entity-escaped and, being
// single-quoted in these tests, cannot contain a bare single quote. An empty string leaves the
// list with no message at all.
std::shared_ptr<PeravoItemList> resultsList(int tracks, const std::string& messageAttributes) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><corvane><tracks name=\"Songs\">";
    for (int i = 0; i < tracks; ++i) xml += "<track track_id=\"t" + std::to_string(i) + "\" track_name=\"Song\"/>";
    xml += "</tracks></corvane>";
    auto list = VQDPeravoData::peravoListFromXmlData(Data(xml.begin(), xml.end()));
    if (!messageAttributes.empty()) {
        const std::string message = "<corvane message_type='inline' " + messageAttributes + "/>";
        list->setMsg(VQDPeravoServerMessage::messageFromData(Data(message.begin(), message.end())));
    }
    return list;
}

// What the screen asked of the shell.
struct ResultsShellRecorder {
    std::vector<std::string> handled, system, opened, appLinks;
    int permissionScreens = 0, tabletSearches = 0;
    // The answer handleUrlStr gives. It is read when the hook runs, so a test can still set it
    // after the hooks are installed.
    bool handles = false;
    // The hooks capture this, so the recorder must stay at one address while they are installed.
    ResultsShellRecorder() {
        VQUInfoScreenHooks hooks;
        hooks.handleUrlStr = [this](const std::string& url) {
            handled.push_back(url);
            return handles;
        };
        hooks.openURLWithSystem = [this](const std::string& url) { system.push_back(url); };
        // URL and title are joined with a bar, and a missing title becomes "-", so one string
        // comparison covers both.
        hooks.openLink = [this](const std::string& url, const std::optional<std::string>& title, const std::string&) {
            opened.push_back(url + "|" + title.value_or("-"));
        };
        hooks.submitOwnAppLink = [this](const std::string& query) { appLinks.push_back(query); };
        hooks.presentMicrophonePermission = [this] { ++permissionScreens; };
        hooks.startTabletAutoSearch = [this] { ++tabletSearches; };
        VQUInfoScreenHooks::install(std::move(hooks));
    }
    // The installed hooks point at this recorder and would otherwise outlive it.
    ~ResultsShellRecorder() { VQUInfoScreenHooks::resetForTesting(); }
};

// Members are destroyed from last to first, so the fixture lets go of the screen while the hooks
// are still installed, and the environment goes last.
struct ResultsScreenFixture {
    TestEnvironment env;
    ResultsShellRecorder shell;
    std::shared_ptr<PeravoQuery> query = PeravoQuery::initWithDate(Date(9000));
    std::shared_ptr<SearchResultsViewController> screen;
    // The query gets its type before the screen is made from it, and the layout pass gives the
    // views frames to read. A second call replaces the screen but reuses the same query object
    // with its type overwritten.
    void show(std::shared_ptr<PeravoItemList> list, unsigned long queryType = 1) {
        query->setFormat3QueryType(queryType);
        screen = SearchResultsViewController::initWithQuery(query, std::move(list));
        screen->view()->setFrame({0, 0, 320, 568});
        screen->view()->layoutIfNeeded();
    }
    // Asks the screen itself, as the table's data source, so the count does not depend on which
    // rows the table has built.
    long rows(long section = 0) { return screen->numberOfRowsInSection(*screen->groupedFlatTable()->innerTable(), section); }
};

} // namespace

// The two messages are opposites: the top text shows from the start and needs no info button,
// while the bottom text starts folded behind one. PreSavedAndListenAgain must give a save button
// that is already disabled next to a working retry button.
TEST(SearchResultsViewControllerTest, MessageViewsFollowTheirAttributes) {
    ResultsScreenFixture f;
    f.show(resultsList(2, "message_inline_title_top='Heard nothing like it' message_inline_text_top='&lt;b&gt;Tips&lt;/b&gt;'"
                          " message_inline_text_auto_show_top='1' message_inline_title_bottom='Try again'"
                          " message_inline_text_bottom='More' message_inline_buttons_bottom='PreSavedAndListenAgain'"));
    auto top = f.screen->resultHeaderView();
    auto bottom = f.screen->resultFooterView();
    ASSERT_TRUE(top && bottom);
    top->layoutIfNeeded();
    bottom->layoutIfNeeded();
    const double w = top->bounds().width();
    // The title gets the width that is left: 24 less than the view without an info button, 64 less
    // with one, so the button costs 40. In a view 320 wide that makes 296 and 256.
    EXPECT_EQ(top->titleLabel()->frame().width(), w - 24) << "auto-shown text: no info button";
    EXPECT_FALSE(top->infoButton());
    EXPECT_TRUE(top->infoShown());
    EXPECT_TRUE(top->titleBackgroundView());
    EXPECT_EQ(bottom->titleLabel()->frame().width(), w - 64);
    ASSERT_TRUE(bottom->infoButton());
    EXPECT_FALSE(bottom->infoShown());
    EXPECT_EQ(bottom->infoWebView()->frame().height(), 1) << "collapsed";
    ASSERT_TRUE(bottom->saveButton() && bottom->retryButton());
    EXPECT_FALSE(bottom->saveButton()->isEnabled());
    EXPECT_EQ(bottom->saveButton()->titleForState(ControlStateDisabled), VQULocalizedString::savedButtonTitleStringKey());
    EXPECT_TRUE(bottom->retryButton()->isEnabled());
    EXPECT_EQ(bottom->retryButton()->frame().x(), bottom->saveButton()->frame().maxX() + 15);
    EXPECT_EQ(f.screen->pageName(), "search_results");
    EXPECT_EQ(f.screen->groupedFlatTable()->innerTable()->tableHeaderView(), top);

    // The press is a toggle, so the second one has to restore the folded height of 1 checked
    // above.
    bottom->infoButtonPressed();
    EXPECT_TRUE(bottom->infoShown());
    EXPECT_EQ(bottom->infoWebView()->html(), "More");
    bottom->infoButtonPressed();
    EXPECT_FALSE(bottom->infoShown());
    EXPECT_EQ(bottom->infoWebView()->frame().height(), 1);
}

// A message with attributes for the top alone still yields a footer object, laid out to height 0,
// whereas a list without a message yields no footer object.
TEST(SearchResultsViewControllerTest, OnlyTopAttributesLeaveAnEmptyFooterAndNoEmptyRow) {
    ResultsScreenFixture f;
    f.show(resultsList(0, "message_inline_title_top='Nothing found'"), SearchResultsViewController::kNoResultQueryType);
    EXPECT_EQ(f.screen->pageName(), "no_results");
    ASSERT_TRUE(f.screen->resultFooterView());
    f.screen->resultFooterView()->layoutIfNeeded();
    EXPECT_EQ(f.screen->resultFooterView()->frame().height(), 0);
    EXPECT_EQ(f.rows(), 0) << "the messages take the empty-list row's place";
    EXPECT_FALSE(f.screen->headerTitleForSection(0));

    f.show(resultsList(0, ""));
    EXPECT_EQ(f.rows(), 1) << "without messages the empty-list row shows";
    EXPECT_FALSE(f.screen->resultFooterView());
    EXPECT_EQ(f.screen->pageName(), "search_results");
}

// The app's own handler is offered the URL first, and one it accepts goes no further. After that
// the browser value decides: external goes to the system, while internal, external_itunes and the
// unknown sideways go to openLink with the link's title. The external URL with the file scheme
// reaches neither hook.
TEST(SearchResultsViewControllerTest, ActionLinksGoWhereTheirTypeSays) {
    struct Case {
        std::string browser;
        bool handled;
        std::string url;
        std::vector<std::string> system, opened;
    } cases[] = {
        {"internal", true, "https://x.example/a", {}, {}},
        {"external", false, "https://x.example/a", {"https://x.example/a"}, {}},
        {"external", false, "file:///etc/passwd", {}, {}},
        {"internal", false, "https://x.example/a", {}, {"https://x.example/a|Read more"}},
        {"external_itunes", false, "https://x.example/a", {}, {"https://x.example/a|Read more"}},
        {"sideways", false, "https://x.example/a", {}, {"https://x.example/a|Read more"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.browser + " " + c.url);
        // A new fixture for each case starts with empty records, so the vectors can be compared
        // whole.
        ResultsScreenFixture f;
        f.shell.handles = c.handled;
        f.show(resultsList(1, "message_inline_text_top='t' message_inline_action_url_top='" + c.url +
                                  "' message_inline_url_title_top='Read more' message_inline_url_browser_top='" + c.browser +
                                  "'"));
        f.screen->searchResultMessageViewActionURLNeedsOpening(*f.screen->resultHeaderView());
        EXPECT_EQ(f.shell.handled, std::vector<std::string>{c.url});
        EXPECT_EQ(f.shell.system, c.system);
        EXPECT_EQ(f.shell.opened, c.opened);
    }
}

TEST(SearchResultsViewControllerTest, TheServersTextLoadsNoRemotePartAndRunsNoScript) {
    testsupport::LoopbackServer server;
    // The frame address has an answer ready, so a request for it would succeed and be counted.
    server.respond("/frame", 200, "<p>framed</p>", "text/html");
    ResultsScreenFixture f;
    // The markup is entity-escaped to survive the XML attribute; once parsed, the message holds
    // real tags for a paragraph, a frame, a refresh and a script.
    const std::string text =
        "&lt;p&gt;Tips&lt;/p&gt;&lt;iframe src=&quot;" + server.url("/frame") +
        "&quot;&gt;&lt;/iframe&gt;&lt;meta http-equiv=&quot;refresh&quot; content=&quot;0;url=" + server.url("/refresh") +
        "&quot;&gt;&lt;script&gt;ran()&lt;/script&gt;";
    f.show(resultsList(1, "message_inline_text_top='" + text + "' message_inline_text_auto_show_top='1'"));
    ASSERT_TRUE(f.screen->resultHeaderView());
    auto web = f.screen->resultHeaderView()->infoWebView();
    ASSERT_TRUE(web);
    // Loading must end and queued work must run out before requests are counted, or a late request
    // would be missed.
    ASSERT_TRUE(f.env.runUntil([&] { return !web->isLoading(); }));
    ASSERT_TRUE(f.env.drain());
    EXPECT_EQ(server.requestCount(), 0u) << "no frame or refresh reached the server";
    const auto blocks = web->textBlocks();
    // Finding the paragraph shows that the text was rendered, so the zero count above does not
    // come from an empty page.
    EXPECT_NE(std::find(blocks.begin(), blocks.end(), "Tips"), blocks.end());
    for (const auto& block : blocks) EXPECT_EQ(block.find("ran"), std::string::npos) << block;
    EXPECT_TRUE(web->evaluatedScripts().empty());
}

// Saving marks the query as a pending search with the unmatched name and the list's search id, and
// the screen then lets go of it. The fixture holds its own reference, so the query can still be
// inspected.
TEST(SearchResultsViewControllerTest, SaveStoresTheSearchOnceAsUnmatched) {
    ResultsScreenFixture f;
    auto list = resultsList(0, "message_inline_buttons_bottom='SaveAndListenAgain'");
    f.show(list, SearchResultsViewController::kNoResultQueryType);
    auto bottom = f.screen->resultFooterView();
    ASSERT_TRUE(bottom && bottom->saveButton());
    EXPECT_TRUE(bottom->saveButton()->isEnabled());
    bottom->saveButtonPressed();
    EXPECT_FALSE(bottom->saveButton()->isEnabled());
    EXPECT_EQ(f.query->pendingSearchTypeName(), PeravoQuery::kUnmatchedSearchName);
    EXPECT_EQ(f.query->pendingSearchSearchId(), list->searchId());
    EXPECT_FALSE(f.screen->query()) << "the screen drops its search";
    EXPECT_EQ(VQDSearchHistorySyncRepresentative().countOfItems(), 1u);
    // The button is disabled by now, so the second save goes straight to the delegate method. The
    // screen has no search left to store, and the count stays at 1.
    f.screen->searchResultMessageViewSaveButtonPressed(*bottom);
    EXPECT_EQ(VQDSearchHistorySyncRepresentative().countOfItems(), 1u) << "a second save stores nothing";
}

TEST(SearchResultsViewControllerTest, ListenAgainNeedsTheMicrophone) {
    struct Case {
        RecordPermission permission;
        UserInterfaceIdiom idiom;
        std::vector<std::string> appLinks;
        int tabletSearches, permissionScreens;
    } cases[] = {{RecordPermission::Granted, UserInterfaceIdiom::Phone, {"?page=home_page&autolisten=1"}, 0, 0},
                 {RecordPermission::Granted, UserInterfaceIdiom::Pad, {}, 1, 0},
                 {RecordPermission::Denied, UserInterfaceIdiom::Phone, {}, 0, 1}};
    for (const auto& c : cases) {
        ResultsScreenFixture f;
        // Permission and idiom must be in place before the retry press, which picks one of three
        // outcomes: an app link on a phone, a delayed search on a tablet, or the permission screen
        // when recording is denied.
        AudioSession::sharedInstance().setRecordPermission(c.permission);
        Device::setUserInterfaceIdiom(c.idiom);
        f.show(resultsList(0, "message_inline_buttons_bottom='ListenAgain'"), SearchResultsViewController::kNoResultQueryType);
        // The root controller underneath gives the screen something to be popped back to.
        auto navigation = NavigationController::withRootViewController(std::make_shared<ViewController>());
        navigation->pushViewController(f.screen, false);
        f.screen->resultFooterView()->retryButtonPressed();
        EXPECT_EQ(f.shell.appLinks, c.appLinks);
        if (c.idiom == UserInterfaceIdiom::Pad) {
            EXPECT_NE(navigation->topViewController(), f.screen) << "popped";
            // Draining without moving the clock shows that the search waits for the delay and not
            // merely for queued work; advancing by the delay then releases it.
            ASSERT_TRUE(f.env.drain());
            EXPECT_EQ(f.shell.tabletSearches, 0) << "not before half a second";
            f.env.advance(SearchResultsViewController::kListenAgainTabletDelay);
            ASSERT_TRUE(f.env.drain());
        }
        EXPECT_EQ(f.shell.tabletSearches, c.tabletSearches);
        EXPECT_EQ(f.shell.permissionScreens, c.permissionScreens);
        Device::setUserInterfaceIdiom(UserInterfaceIdiom::Phone);
        AudioSession::resetForTesting();
    }
}

// A list of lists reports the sum of its members' counts, 2 + 1 = 3, and not its own two entries.
// Null entries count as items, so no tracks are needed here.
TEST(SearchResultsViewControllerTest, NumItemsCountsTheMembersOfAListOfLists) {
    auto a = PeravoItemList::initWithArray({nullptr, nullptr});
    auto b = PeravoItemList::initWithArray({nullptr});
    auto lists = PeravoItemList::initWithArrayContentType({a, b}, PeravoDataTypeList);
    EXPECT_EQ(lists->numItems(), 3u);
    EXPECT_EQ(a->numItems(), 2u);
}

namespace {

// An ad source that hands out one tile and records what it was asked.
class NoResultsFakeAdHost : public VQUAdHost {
public:
    std::optional<std::string> zone;
    Targets targets;
    bool setUpCalled = false, setDownCalled = false;
    std::shared_ptr<VQUAdBannerView> tile = std::make_shared<VQUAdBannerView>(Rect{0, 0, 300, 250});
    void setHostDelegate(std::weak_ptr<VQUAdHostDelegate>) override {}
    void setOwningViewController(std::weak_ptr<ViewController>) override {}
    void setZone(std::optional<std::string> value) override { zone = std::move(value); }
    void setTargets(Targets value) override { targets = std::move(value); }
    void setIncludeCloseButtonTopLeft(bool) override {}
    void setUp() override { setUpCalled = true; }
    void setDown() override { setDownCalled = true; }
    // Another type or size gets null, so a wrong request leaves the screen without a tile. Handing
    // out the same object lets the test read where the screen put it.
    std::shared_ptr<VQUAdBannerView> bannerViewForType(std::size_t type, Size size) override {
        return type == 2 && size.width == 300 && size.height == 250 ? tile : nullptr;
    }
    void adBecameVisibleForType(std::size_t) override {}
    void adBecameInvisibleForType(std::size_t) override {}
};

} // namespace

TEST(SearchResultsViewControllerTest, NoResultsShowsTheTileAboveTheTopMessage) {
    ResultsScreenFixture f;
    auto source = std::make_shared<NoResultsFakeAdHost>();
    VQUAdHooks ads;
    ads.adsAreEnabledForZone = [](const std::string& zone) { return zone == "no_results"; };
    ads.makeAdSource = [source] { return source; };
    // Must come before show: by the time show returns, the screen has taken its source, given it a
    // zone and called setUp.
    VQUAdHooks::install(ads);
    f.show(resultsList(0, "message_inline_title_top='Nothing'"), SearchResultsViewController::kNoResultQueryType);
    EXPECT_TRUE(f.screen->showTileNoResultsAd());
    EXPECT_EQ(source->zone, "no_results");
    EXPECT_TRUE(source->setUpCalled);
    ASSERT_EQ(source->targets.size(), 2u);
    EXPECT_EQ(source->targets[1].first, "mode");
    const double w = f.screen->contentView()->bounds().width();
    // The tile is centred across and starts at 10, so it ends at 260; the message at 270 leaves
    // another gap of 10. The y values can be compared because both views share a superview.
    EXPECT_EQ(source->tile->frame(), (Rect{(w - 300) / 2, 10, 300, 250}));
    EXPECT_EQ(f.screen->resultHeaderView()->frame().y(), 270);
    EXPECT_EQ(f.screen->resultHeaderView()->superview(), source->tile->superview());

    // Letting go of the screen must shut its ad source down. The test holds the source as well, so
    // the flag can still be read.
    f.screen.reset();
    EXPECT_TRUE(source->setDownCalled);
    VQUAdHooks::install({});

    ResultsScreenFixture plain;
    plain.show(resultsList(0, "message_inline_title_top='Nothing'"), SearchResultsViewController::kNoResultQueryType);
    EXPECT_FALSE(plain.screen->showTileNoResultsAd()) << "no ads installed: no tile";
}
