/*
 * Runs recorded recognition answers through the search result handler and checks which page comes
 * of each, that it lands on the root navigation stack, and what it takes over from the search. The
 * fixture starts a local service, installs the presenter and hands its stack to the shared
 * controller; handle() then feeds in one answer and returns the handler, which holds the page.
 * Tests that need a page's later content wait until the presenter calls it ready. The last test
 * uses the help hook that is installed along with the presenter.
 */
#include "../recognition/FreshSearchHistory.h"
#include "PageBannerHooks.h"

#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/PeravoWebSite.h"
#include "Classes/Model/VQDPeravoServerInlineMessage.h"
#include "Classes/Model/VQDQuery.h"
#include "Classes/ads/VQLAdViewCustom.h"
#include "Classes/app/PRVAppSession.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/cards/VQUCardPageController.h"
#include "Classes/itempages/MiniBrowserController.h"
#include "Classes/itempages/StationInfoController.h"
#include "Classes/itempages/VQUInfoScreensHookup.h"
#include "Classes/itempages/VQUResultPagePresenter.h"
#include "Classes/itempages/VQUTrackPageViewController.h"
#include "Classes/net/VQDNetworkCenter.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/pages/SearchResultsViewController.h"
#include "Classes/pages/VQUInfoScreenHooks.h"
#include "Classes/recognition/VQSearchResultHandler.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "support/TextBytes.h"
#include "tools/service/ResultFixtures.h"
#include "tools/service/VarnelloService.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/NetworkReachability.h"
#include "platform/net/ReachabilityFlags.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Shows the page it is handed through the installed presenter, as the application's
// recognition does, and notes the order of the calls.
class PresentingDelegate : public VQSearchResultHandlerDelegate {
public:
    void searchResultHandlerPresentViewController(VQSearchResultHandler&, const ViewControllerPtr& page) override {
        // Each name ends in a space, so a whole run reads as one string, such as "present finish
        // ". The call is noted before the page is shown, and also when no presenter is installed.
        events += "present ";
        if (auto presenter = VQSearchResultPresenter::installed()) presenter->presentResultPage(page);
    }
    void searchResultHandlerDidFinish(VQSearchResultHandler&) override { events += "finish "; }
    void searchResultHandlerDidFail(VQSearchResultHandler&) override { events += "fail "; }
    std::string events;
};

// The launch's hookup installs the presenter; the root navigation stack sits in a window; a
// station's requests go to the local service.
class ResultPagePresenterTest : public ::testing::Test {
protected:
    // The order matters: the service has to be running before its port can go into the base
    // address, and the stack has to exist before the window and the shared controller get it. Port
    // 0 lets the system pick a free one. The checks are EXPECTs because gtest's ASSERT macros
    // return from the function, which a constructor does not allow.
    ResultPagePresenterTest() {
        const auto port = service_.start(0);
        EXPECT_TRUE(port);
        UserDefaults::standardUserDefaults().setObject(Value("http://127.0.0.1:" + std::to_string(port.valueOr(0)) + "/v2/"),
                                                       VQServerHosts::kSecureAPIBaseURLKey);
        VQUInfoScreensHookup::install();
        navigation_ = NavigationController::withRootViewController(std::make_shared<ViewController>());
        window_->setRootViewController(navigation_);
        window_->makeKeyAndVisible();
        VarnelloController::sharedInstance()->setNavigationController(navigation_);
    }
    // The shared controller outlives the test, so it has to let go of this stack; otherwise the
    // next test would start with the old one.
    ~ResultPagePresenterTest() override {
        VarnelloController::sharedInstance()->setNavigationController(nullptr);
        service_.stop();
    }

    // Turns a named fixture into an answer, runs a handler on it and waits for the delegate's
    // first event. That wait looks at the events noted so far, so a test that calls this more than
    // once has to clear them first, or it returns before the new answer is dealt with.
    std::shared_ptr<VQSearchResultHandler> handle(const std::string& answer) {
        auto text = service::ResultFixtures().recognitionAnswer(answer);
        EXPECT_TRUE(text) << answer;
        // A missing fixture is reported and the run goes on with an empty document. The
        // placeholder replaced below is 9 characters long, and since its replacement does not
        // contain it, searching again from the start comes to an end.
        std::string document = text ? *text : "";
        // As the service answers it: its images come from the service.
        for (auto at = document.find("{service}"); at != std::string::npos; at = document.find("{service}"))
            document.replace(at, 9, "127.0.0.1:" + std::to_string(service_.port()));
        auto handler = VQSearchResultHandler::initWithAnswer(testsupport::bytes(document));
        // Query and delegate are both set before run(): the pages are later compared with this
        // query, and the delegate is what shows them.
        handler->setCurrentQuery(PeravoQuery::initWithDate(Date(800000000)));
        // The history waits a second on the test clock; the pages do not wait for it.
        handler->setDelegate(delegate_);
        handler->run();
        EXPECT_TRUE(env_.runUntil([&] { return !delegate_->events.empty(); })) << answer;
        return handler;
    }

    // Members are built in this order and destroyed in reverse, so the test environment is there
    // before the history, the service and the window, and goes after them. The window is already
    // made when the constructor's body gives it a root.
    TestEnvironment env_;
    FreshSearchHistory history_;
    service::VarnelloService service_;
    std::shared_ptr<PresentingDelegate> delegate_ = std::make_shared<PresentingDelegate>();
    std::shared_ptr<NavigationController> navigation_;
    std::shared_ptr<Window> window_ = std::make_shared<Window>(Rect{0, 0, 320, 568});
};

} // namespace

TEST_F(ResultPagePresenterTest, EachAnswerOpensItsPageOrNone) {
    struct Case {
        const char* answer;
        const char* page; // class name; empty: no page
        std::optional<std::string> identity;
    } cases[] = {
        {"several-tracks", "SearchResultsViewController", "searchMusicResults"},
        {"results-with-messages", "SearchResultsViewController", "searchMusicResults"},
        {"no-result", "SearchResultsViewController", "searchResultsNone"},
        {"station", "StationInfoController", std::nullopt},
        // A message of type 2 stands in place of a page.
        {"server-message", "", std::nullopt},
    };
    for (const auto& c : cases) {
        // Each row starts with no events and only the root on the stack. Without the pop, the last
        // row would find the earlier rows' pages where it expects a count of 1.
        delegate_->events.clear();
        navigation_->popToRootViewControllerAnimated(false);
        auto handler = handle(c.answer);
        const auto& page = handler->resultPage();
        // An empty class name starts with the terminating zero, so this is the row without a page:
        // the end is still told, but nothing is presented or pushed.
        if (!*c.page) {
            EXPECT_FALSE(page) << c.answer;
            EXPECT_EQ(delegate_->events, "finish ") << c.answer;
            EXPECT_EQ(navigation_->viewControllers().size(), 1u) << c.answer;
            continue;
        }
        ASSERT_TRUE(page) << c.answer;
        EXPECT_EQ(page->className(), c.page) << c.answer;
        EXPECT_EQ(logGAEventPageIdentity(*page), c.identity) << c.answer;
        // Shown on the root stack before the end is told, and listening for the search's place.
        EXPECT_EQ(delegate_->events, "present finish ") << c.answer;
        EXPECT_EQ(navigation_->topViewController(), page) << c.answer;
        auto info = std::dynamic_pointer_cast<InfoViewController>(page);
        ASSERT_TRUE(info) << c.answer;
        // The place of a search may be found after its page is already open, so the page has to be
        // waiting for that news from the start.
        EXPECT_TRUE(info->isListeningForLocationNotification()) << c.answer;
    }
}

TEST_F(ResultPagePresenterTest, OneTrackOpensItsPageAsAFreshRecognitionWithTheSearchsRecord) {
    auto handler = handle("one-track");
    auto page = std::dynamic_pointer_cast<VQUTrackPageViewController>(handler->resultPage());
    ASSERT_TRUE(page);
    EXPECT_EQ(delegate_->events, "present finish ");
    EXPECT_EQ(navigation_->topViewController(), page);
    // The same object, not an equal one: whatever the search later puts into its container is seen
    // by the page too.
    EXPECT_EQ(page->mediaContainer(), handler->mediaContainer()) << "the search's container, with its search ID";
    EXPECT_EQ(page->query(), handler->currentQuery());
    // The mark reaches the cards with the page's first update, which follows the push.
    ASSERT_TRUE(env_.runUntil([&] { return VQSearchResultPresenter::installed()->isResultPageReady(page); }));
    const auto omr = page->pageController()->pageSharedObjectForKey("isOMR");
    // The pointer form gives null for a missing value or another type, so the test stops here
    // instead of throwing on the next line.
    ASSERT_TRUE(std::any_cast<bool>(&omr));
    EXPECT_TRUE(std::any_cast<bool>(omr)) << "it flies into the history once its server page came";
}

// A song heard on a station asks its page for the station's own banner, and the page is ready
// once that banner's web page came; any other song asks for none.
TEST_F(ResultPagePresenterTest, ASongHeardOnAStationShowsTheStationsBannerWhenReady) {
    // Lives as long as the test body, so the hooks cover both answers and are emptied before the
    // fixture takes down its window and stack.
    PageBannerHooks installed;
    for (const auto& [answer, asked] : {std::pair{"station-track", true}, std::pair{"one-track", false}}) {
        delegate_->events.clear();
        navigation_->popToRootViewControllerAnimated(false);
        auto handler = handle(answer);
        auto page = std::dynamic_pointer_cast<VQUTrackPageViewController>(handler->resultPage());
        ASSERT_TRUE(page) << answer;
        // Whether a banner is asked for is known as soon as the page is made; the banner itself is
        // looked for only after the page is ready.
        EXPECT_EQ(page->useCustomBannerAd(), asked) << answer;
        const auto presenter = VQSearchResultPresenter::installed();
        ASSERT_TRUE(env_.runUntil([&] { return presenter->isResultPageReady(page); })) << answer;
        auto banner = std::dynamic_pointer_cast<VQLAdViewCustom>(page->bannerView());
        // Checked both ways: the station's song must have a banner of this kind, and the other
        // song must have none.
        ASSERT_EQ(banner != nullptr, asked) << answer;
        if (banner) {
            EXPECT_EQ(banner->webview()->textBlocks(), std::vector<std::string>{"Harbour FM: listen live from the quay"});
        }
    }
}

// A single artist or album found opens that item's page.
TEST_F(ResultPagePresenterTest, OneArtistOrAlbumOpensItsPage) {
    // std::pair deduces its types by value, so string literals of different lengths become plain
    // pointers and both entries have the one type that the braced list needs.
    for (const auto& [answer, page] :
         {std::pair{"one-artist", "VQUArtistPageViewController"}, std::pair{"one-album", "VQUAlbumPageViewController"}}) {
        delegate_->events.clear();
        navigation_->popToRootViewControllerAnimated(false);
        auto handler = handle(answer);
        ASSERT_TRUE(handler->resultPage()) << answer;
        EXPECT_EQ(handler->resultPage()->className(), page);
        EXPECT_EQ(navigation_->topViewController(), handler->resultPage());
    }
}

TEST_F(ResultPagePresenterTest, TheResultsScreenShowsTheListWithItsMessagesForTheHandlersQuery) {
    auto handler = handle("results-with-messages");
    auto screen = std::dynamic_pointer_cast<SearchResultsViewController>(handler->resultPage());
    ASSERT_TRUE(screen);
    // Query and list are compared as pointers: the screen works on the handler's own objects, so a
    // later change to the query reaches it.
    EXPECT_EQ(screen->query(), handler->currentQuery());
    EXPECT_EQ(screen->itemList(), handler->itemList());
    // The answer's messages are split by place, one above the list and one below it. Both views
    // must exist before their messages are read.
    ASSERT_TRUE(screen->resultHeaderView());
    ASSERT_TRUE(screen->resultFooterView());
    EXPECT_TRUE(screen->resultHeaderView()->message()->isTop());
    EXPECT_EQ(screen->resultHeaderView()->message()->title(), "Was it one of these?");
    EXPECT_EQ(screen->resultFooterView()->message()->buttonFormat(), VQDPeravoServerInlineMessage::SaveAndListenAgain);
}

TEST_F(ResultPagePresenterTest, AnEmptyAnswerIsANoResultSearchOnItsScreen) {
    auto handler = handle("no-result");
    // The type comes from the answer: handle() makes the query with nothing but a date.
    EXPECT_EQ(handler->currentQuery()->format3QueryType(), VQDQueryTypeNoResult);
    auto screen = std::dynamic_pointer_cast<SearchResultsViewController>(handler->resultPage());
    ASSERT_TRUE(screen);
    // The list is there but empty, so the screen can count it without a check for null.
    EXPECT_EQ(screen->itemList()->count(), 0u);
}

TEST_F(ResultPagePresenterTest, TheResultsScreenTakesTheLocationOfItsSearchOnce) {
    auto handler = handle("several-tracks");
    auto screen = std::dynamic_pointer_cast<SearchResultsViewController>(handler->resultPage());
    ASSERT_TRUE(screen);
    // A reference to the query that handler and screen share; the handler has to stay alive while
    // it is used.
    auto& query = *handler->currentQuery();
    query.setLocation({48.85, 2.35});
    query.setLocationString(std::string("Quai Voltaire"));
    // Place and name are set before the post, because the screen takes them from the query while
    // the notification is delivered. The query goes along as the sender, which tells this search's
    // notice from another's. Having heard it, the screen stops listening, so a second notice would
    // change nothing.
    NotificationCenter::defaultCenter().post(kPeravoQueryLocationLookupDidFinishNotification, &query);
    EXPECT_FALSE(screen->isListeningForLocationNotification());
    EXPECT_DOUBLE_EQ(screen->location().latitude, 48.85);
    EXPECT_EQ(screen->locationString(), "Quai Voltaire");
}

TEST_F(ResultPagePresenterTest, AStationResultIsReadyOnceItsPlaylistAndArtworkCame) {
    // The artwork downloads wait for a started network that reaches the service.
    NetworkReachability::setFlagsForTesting("127.0.0.1", kReachabilityFlagsReachable);
    // Host and reachability are set before the network starts, so that it finds the service
    // reachable from the beginning.
    VQDNetworkCenter::sharedVQDNetworkCenter().setDefaultTrackingHostName("127.0.0.1");
    VQDNetworkCenter::sharedVQDNetworkCenter().startNetwork();
    auto handler = handle("station");
    auto station = std::dynamic_pointer_cast<StationInfoController>(handler->resultPage());
    ASSERT_TRUE(station);
    EXPECT_EQ(station->webSite()->siteId(), "radio-harbour");
    EXPECT_TRUE(station->webSite()->isStation());
    const auto presenter = VQSearchResultPresenter::installed();
    // Asking about no page is allowed and means not ready.
    EXPECT_FALSE(presenter->isResultPageReady(nullptr));
    ASSERT_TRUE(env_.runUntil([&] {
        // Layout runs on each check, so that whatever has arrived since the last one is laid out
        // before the page is asked again.
        window_->layoutIfNeeded();
        return presenter->isResultPageReady(station);
    }));
    ASSERT_TRUE(station->playlist());
    EXPECT_EQ(station->playlist()->count(), 4u);
    EXPECT_EQ(station->infoView()->headingView()->label()->text(), "Harbour FM");
}

// Installed with the presenter: the footers' help opens the session's help page in the in-app
// browser on the root stack; without one it opens nothing.
TEST_F(ResultPagePresenterTest, HelpPushesTheBrowserWithTheSessionsHelpPage) {
    // Bound once and called twice. The address is looked up at the time of the call, so the same
    // hook opens nothing at first and pushes the browser once the setting is stored.
    const auto& help = VQUInfoScreenHooks::current().pushHelpBrowser;
    ASSERT_TRUE(help);
    help();
    EXPECT_EQ(navigation_->viewControllers().size(), 1u) << "no help page in the session";
    UserDefaults::standardUserDefaults().setObject(Value(std::string("about:blank")), PRVAppSession::kHelpURLKey);
    help();
    // The cast also covers the case where nothing was pushed: the plain root would then be on top
    // and give null.
    auto browser = std::dynamic_pointer_cast<MiniBrowserController>(navigation_->topViewController());
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->initialURL(), "about:blank");
}
