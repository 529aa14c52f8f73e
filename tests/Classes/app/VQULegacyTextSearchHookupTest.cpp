#include "AppShellTestFixture.h"

#include "Classes/app/VQULegacyTextSearchHookup.h"
#include "Classes/cards/VQUPageManager.h"
#include "Classes/history/VQUHistoryHooks.h"
#include "Classes/net/PeravoGrabber.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/ui/VQULegacyTextSearchViewController.h"
#include "platform/ui/NavigationController.h"
#include "support/RunUntilAdvancing.h"
#include "tools/service/VarnelloService.h"

namespace {

// A results page until its controller exists.
struct FakeResultsPage : platform::ViewController {
    explicit FakeResultsPage(std::string query) : query(std::move(query)) {}
    std::string query;
};

class TextSearchHookupTest : public AppShellTest {
protected:
    TextSearchHookupTest() {
        VQUPageManager::registerPageBuilder("VQUSearchTextPageViewController", [](const VQUPageRequest& request) {
            return std::make_shared<FakeResultsPage>(request.fetchURL.value_or(""));
        });
    }
};

TEST_F(TextSearchHookupTest, TheOwnLinkOpensTheScreenWhoseSuggestionsComeFromTheServiceAndReturnOpensTheResults) {
    service::VarnelloService server;
    auto port = server.start(0);
    ASSERT_TRUE(port);
    // Port 0 lets the system pick a free port, so the address can be put together only once the
    // server has started. It is stored before the launch, so the application starts with it.
    defaults().setObject(platform::Value("http://127.0.0.1:" + std::to_string(*port) + "/v2/"),
                         VQServerHosts::kSecureAPIBaseURLKey);
    platform::ApplicationHost& host = launch();
    auto navigation = VarnelloController::sharedInstance()->navigationController();

    ASSERT_TRUE(host.openURL("varnello://www.varnello.net/?page=search_page"));
    env_.drain();
    auto wrapper = std::dynamic_pointer_cast<platform::NavigationController>(navigation->presentedViewController());
    ASSERT_TRUE(wrapper);
    auto screen = std::dynamic_pointer_cast<VQULegacyTextSearchViewController>(wrapper->topViewController());
    ASSERT_TRUE(screen);
    EXPECT_EQ(wrapper->className(), "PeravoNavigationController");
    EXPECT_TRUE(screen->textView()->isFirstResponder());

    auto window = PeravoAppDelegate::sharedInstance()->window();
    window->typeText("lant");
    // Suggestions are fetched after a pause in typing, so the clock moves by that pause before the
    // test waits for the fetch to end.
    env_.advance(VQULegacyTextSearchViewController::kDebounce);
    ASSERT_TRUE(testsupport::runUntilAdvancing(
        env_, [&] { return !screen->isFetchingSuggestions(); }, PeravoGrabber::kFailureReportDelay));
    env_.drain();
    EXPECT_EQ(screen->textSearchResult(),
              (std::vector<std::string>{"Harbour Lights The Lanterns", "The Lanterns", "Lantern Season"}));

    // The page's address carries the term encoded once.
    window->typeText(" & co");
    window->sendKeyEvent(platform::KeyEvent::press(platform::KeyEvent::Key::Return));
    env_.drain();
    auto results = std::dynamic_pointer_cast<FakeResultsPage>(navigation->topViewController());
    ASSERT_TRUE(results);
    EXPECT_NE(results->query.find("page=text_search_results_page"), std::string::npos) << results->query;
    // The space becomes %20 and the ampersand %26. Left plain, the ampersand would end the query
    // value after "lant "; encoded twice, the space would read %2520.
    EXPECT_NE(results->query.find("query=lant%20%26%20co"), std::string::npos) << results->query;
    EXPECT_EQ(results->attachedValue(VQULegacyTextSearchHookup::kTextSearchTermKey), platform::Value("lant & co"));
    EXPECT_FALSE(navigation->presentedViewController());
}

// A typed search kept in the History opens its results the same way: the term encoded once.
TEST_F(TextSearchHookupTest, AStoredTypedSearchOpensItsResultsWithTheTermEncodedOnce) {
    launch();
    auto navigation = VarnelloController::sharedInstance()->navigationController();
    // The launch fills in this hook, and it is checked first because calling an empty one would
    // abort the test instead of failing it cleanly.
    ASSERT_TRUE(VQUHistoryHooks::current().openTextSearch);
    VQUHistoryHooks::current().openTextSearch("harbour lights");
    env_.drain();
    auto results = std::dynamic_pointer_cast<FakeResultsPage>(navigation->topViewController());
    ASSERT_TRUE(results);
    EXPECT_NE(results->query.find("query=harbour%20lights"), std::string::npos) << results->query;
}

} // namespace
