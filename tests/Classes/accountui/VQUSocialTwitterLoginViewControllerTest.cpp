/*
 * Drives the OAuth web sign-in end to end: a link is asked for, a web view screen comes up over
 * the application, and the completion's error, or its absence, is collected. The first test uses
 * the fixture's own service and goes on to a post, while the others point the API base URL at a
 * LoopbackServer with scripted answers. Control runs from startLink() to a loaded page, then a
 * submitted form or a cancel, then finished(). Results gather in results_, so a test that links
 * repeatedly must clear it before the next startLink().
 */
#include "Classes/app/AppShellTestFixture.h"

#include "Classes/account/VQSocialNetworkError.h"
#include "Classes/account/VQSocialTwitterManager.h"
#include "Classes/accountui/AccountUIInstaller.h"
#include "Classes/accountui/VQUSocialTwitterLoginViewController.h"
#include "Classes/app/PeravoNavigationController.h"
#include "Classes/net/VQServerHosts.h"
#include "platform/foundation/Base64.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationBar.h"
#include "support/LoopbackServer.h"
#include "support/RunUntilAdvancing.h"
#include "tools/service/VarnelloService.h"

#include <gtest/gtest.h>

namespace {

using Screen = VQUSocialTwitterLoginViewController;

constexpr const char* kLoginConsumerKey = "login-consumer-key";
constexpr const char* kLoginConsumerSecret = "login-consumer-secret";

std::string loginBase64(const std::string& text) { return platform::Base64::encode(platform::Data(text.begin(), text.end())); }

std::string authorizePage(const std::string& hiddenToken) {
    return "<html><title>Authorize</title><form action='/oauth/authorize' method='post'>" + hiddenToken +
           "<input type='submit' name='allow' value='Authorize app'><input type='submit' name='cancel' value='Cancel'></form>";
}

// The network's web sign-in, opened by the launched application when a link has no device account.
class SocialTwitterLoginTest : public AppShellTest {
protected:
    // A fatal assertion here makes gtest skip the test body, so no test runs without a listening
    // service. The base URL can be stored only after start() has returned the port, since 0 lets
    // the system choose a free one.
    void SetUp() override {
        AccountUIInstaller::install();
        launch();
        auto port = service_.start(0);
        ASSERT_TRUE(port);
        service_.socialNetwork().setConsumer(kLoginConsumerKey, kLoginConsumerSecret);
        defaults().setObject(platform::Value(loginBase64(kLoginConsumerKey)), VQSocialTwitterManager::kConsumerKeyDefaultsKey);
        defaults().setObject(platform::Value(loginBase64(kLoginConsumerSecret)),
                             VQSocialTwitterManager::kConsumerSecretDefaultsKey);
        useAPI("http://127.0.0.1:" + std::to_string(*port));
    }
    void useAPI(const std::string& base) {
        defaults().setObject(platform::Value(base), VQServerHosts::kSocialNetworkAPIBaseURLKey);
    }

    // Asks for a share link as the sharing settings do; the results land in results_.
    void startLink() {
        VQSocialTwitterManager::instance()->authorizeForShare(
            [this](std::optional<platform::Error> error) { results_.push_back(error); });
    }
    // Walks from the key window's root to the presented navigation controller and its top view
    // controller. A missing step, or a top controller of another class, gives nullptr, so
    // finished() can use the same call to see that the sign-in is gone.
    std::shared_ptr<Screen> screen() {
        auto window = platform::Window::keyWindow();
        auto presented =
            window && window->rootViewController() ? window->rootViewController()->presentedViewController() : nullptr;
        auto navigation = std::dynamic_pointer_cast<PeravoNavigationController>(presented);
        return navigation ? std::dynamic_pointer_cast<Screen>(navigation->topViewController()) : nullptr;
    }
    bool waitFor(const std::function<bool()>& condition) { return testsupport::runUntilAdvancing(env_, condition, 0.1); }
    // The page is in and its loads are over.
    std::shared_ptr<Screen> shownPage(const std::string& containing) {
        std::shared_ptr<Screen> shown;
        waitFor([&] {
            shown = screen();
            // The text is looked for as well as the end of loading, because a web view that has
            // not started yet is not loading either.
            return shown && shown->webView() && !shown->webView()->isLoading() &&
                   shown->webView()->html().find(containing) != std::string::npos;
        });
        return shown;
    }
    bool finished() {
        // The order matters: the completion may come before the dismissal has run, so the queue is
        // drained between waiting for a result and checking that the screen is gone.
        return waitFor([&] { return !results_.empty(); }) && env_.drain() && !screen();
    }

    service::VarnelloService service_;
    // One entry per completion call, where nullopt stands for success. Comparing the whole vector
    // therefore also catches a completion that is called twice.
    std::vector<std::optional<platform::Error>> results_;
};

TEST_F(SocialTwitterLoginTest, LinkingWithoutADeviceAccountSignsInByThePinTheNetworkShows) {
    startLink();
    auto shown = shownPage("Authorize app");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->title(), "Twitter");
    ASSERT_TRUE(shown->navigationItem().leftBarButtonItem);
    EXPECT_EQ(shown->navigationItem().leftBarButtonItem->title(), "Cancel");
    EXPECT_FALSE(shown->navigationController()->navigationBar()->isTranslucent());
    EXPECT_EQ(shown->supportedInterfaceOrientations(), 6u);
    EXPECT_NE(shown->webView()->currentURL()->find("/oauth/authenticate?oauth_token=rq-"), std::string::npos);

    // The user authorises; the PIN page's code completes the sign-in.
    ASSERT_TRUE(shown->webView()->submitForm(0, "allow"));
    ASSERT_TRUE(finished());
    ASSERT_EQ(results_.size(), 1u);
    EXPECT_FALSE(results_[0]);
    auto twitter = VQSocialTwitterManager::instance();
    EXPECT_TRUE(twitter->isAuthorizedForShare());
    EXPECT_EQ(twitter->screenName(), "varnello_listener");
    EXPECT_EQ(shown->accessToken()->rfind("ac-", 0), 0u);

    // The link signs posts the network accepts.
    bool posted = false;
    twitter->postStatus("From the web sign-in", std::nullopt, [&](std::optional<platform::Error> error) {
        EXPECT_FALSE(error);
        posted = true;
    });
    ASSERT_TRUE(waitFor([&] { return posted; }));
    EXPECT_EQ(service_.socialNetwork().posts().size(), 1u);
}

TEST_F(SocialTwitterLoginTest, EveryCancelIsCode1AndLinksNothing) {
    testsupport::LoopbackServer api;
    api.respond("/oauth/request_token", 200, "oauth_token=rq-1&oauth_token_secret=s");
    api.respond("/oauth/authenticate", 200, authorizePage("<input type='hidden' name='oauth_token' value='rq-1'>"), "text/html");
    api.respond("/oauth/authorize", 200, "<p>PIN</p><code>7654321</code>", "text/html");
    api.respond("/oauth/access_token", 200, "oauth_token=ac&oauth_token_secret=as&screen_name=late");
    // The rounds share one server and its counters, and their order counts: the round that presses
    // "allow" comes last, so the running total for /oauth/authorize is 0, 0 and then 1.
    for (const std::string how : {"page's cancel button", "bar button", "while the access token is asked for"}) {
        SCOPED_TRACE(how);
        useAPI(api.url("/").substr(0, api.url("/").size() - 1));
        results_.clear();
        const auto exchanges = api.requestCount("/oauth/access_token");
        startLink();
        auto shown = shownPage("Authorize app");
        ASSERT_TRUE(shown);
        if (how == "page's cancel button") {
            // False is the expected answer: the cancel button is caught before its form is posted,
            // as the zero requests for /oauth/authorize confirm below.
            EXPECT_FALSE(shown->webView()->submitForm(0, "cancel"));
        } else if (how == "bar button") {
            shown->navigationItem().leftBarButtonItem->trigger();
        } else {
            api.hold("/oauth/access_token");
            ASSERT_TRUE(shown->webView()->submitForm(0, "allow"));
            // Waits until the exchange has reached the server, where it is held; cancelling
            // earlier would test a screen that had not asked for the access token yet.
            ASSERT_TRUE(waitFor([&] { return api.requestCount("/oauth/access_token") > exchanges; }));
            shown->cancel();
        }
        ASSERT_TRUE(finished());
        if (how == "while the access token is asked for") {
            // The late answer of the exchange finds no completion to call.
            api.release();
            // shown keeps the dismissed screen alive. Its screenName turning to "late" proves that
            // the answer was received and read, and the drain after it gives a stray second
            // completion the chance to land in results_.
            ASSERT_TRUE(waitFor([&] { return shown->screenName() == "late"; }));
            env_.drain();
        }
        EXPECT_EQ(results_, (std::vector<std::optional<platform::Error>>{VQSocialNetworkError::errorWithCode(1)}));
        EXPECT_FALSE(VQSocialTwitterManager::instance()->isAuthorizedForShare());
        EXPECT_EQ(api.requestCount("/oauth/authorize"), how == "while the access token is asked for" ? 1u : 0u);
    }
}

// A network (or something posing as it) that answers with pages the screen cannot use.
TEST_F(SocialTwitterLoginTest, PagesWithoutAUsablePinOrTokenEndInCode6AndFailuresPassOn) {
    const std::string hidden = "<input type='hidden' name='oauth_token' value='rq-1'>";
    // Each row pairs the two pages with the expected error. In the first six the sign-in stops
    // before the exchange and gives code 6: a missing token, a missing or blank code element, "12
    // 34" with a blank inside, 5000 digits, or a refresh that leads to another page. The last has
    // a well-formed PIN, so the exchange is sent, and its 401 becomes code 4.
    struct Case {
        const char* what;
        std::string authorize; // the authorisation page
        std::string pinPage;   // what its "allow" button leads to
        std::optional<platform::Error> error;
    } cases[] = {
        {"no token in the form", authorizePage(""), "<code>7654321</code>", VQSocialNetworkError::errorWithCode(6)},
        {"no code element", authorizePage(hidden), "<p>7654321</p>", VQSocialNetworkError::errorWithCode(6)},
        {"an empty code", authorizePage(hidden), "<code> </code>", VQSocialNetworkError::errorWithCode(6)},
        {"a code with blanks", authorizePage(hidden), "<code>12 34</code>", VQSocialNetworkError::errorWithCode(6)},
        {"an oversized code", authorizePage(hidden), "<code>" + std::string(5000, '7') + "</code>",
         VQSocialNetworkError::errorWithCode(6)},
        {"a refresh elsewhere", "<meta http-equiv='refresh' content='0; url=/elsewhere'>", "",
         VQSocialNetworkError::errorWithCode(6)},
        {"the exchange refused", authorizePage(hidden), "<code>0000000</code>", VQSocialNetworkError::errorWithCode(4)},
    };
    testsupport::LoopbackServer api;
    api.respond("/oauth/request_token", 200, "oauth_token=rq-1&oauth_token_secret=s");
    api.respond("/elsewhere", 200, "<p>Somewhere else</p>", "text/html");
    api.respond("/oauth/access_token", 401, R"({"errors":[{"code":32}]})", "application/json");
    useAPI(api.url("/").substr(0, api.url("/").size() - 1));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        results_.clear();
        api.respond("/oauth/authenticate", 200, c.authorize, "text/html");
        api.respond("/oauth/authorize", 200, c.pinPage, "text/html");
        const auto exchanges = api.requestCount("/oauth/access_token");
        startLink();
        // The polling also does the user's part: as soon as a loaded page offers a form, "allow"
        // is pressed. The PIN pages and the refresh page have no form, so nothing is pressed
        // there, and the wait ends when a result lands.
        ASSERT_TRUE(waitFor([&] {
            auto shown = screen();
            if (!results_.empty()) return true;
            if (!shown || !shown->webView() || shown->webView()->isLoading()) return false;
            const auto forms = shown->webView()->forms();
            if (!forms.empty()) (void)shown->webView()->submitForm(0, "allow");
            return false;
        }));
        ASSERT_TRUE(finished());
        EXPECT_EQ(results_, (std::vector<std::optional<platform::Error>>{c.error}));
        EXPECT_EQ(api.requestCount("/oauth/access_token") - exchanges, c.error->code == 4 ? 1u : 0u);
        EXPECT_FALSE(VQSocialTwitterManager::instance()->isAuthorizedForShare());
    }

    // Garbage where the authorisation page should be is left on screen for the user to cancel.
    results_.clear();
    // The NUL is appended as a character, since inside the literal it would end the text. The page
    // has no form and a code element that is not closed, and the screen must not take the 1 in it
    // as a PIN.
    api.respond("/oauth/authenticate", 200, std::string("\x01\xff<<<>>>") + '\0' + "<code>1</code", "text/html");
    startLink();
    auto shown = shownPage("<code>");
    ASSERT_TRUE(shown);
    env_.drain();
    EXPECT_TRUE(results_.empty());
    shown->cancel();
    ASSERT_TRUE(finished());
    EXPECT_EQ(results_, (std::vector<std::optional<platform::Error>>{VQSocialNetworkError::errorWithCode(1)}));

    // A page that does not load, and a request-token step that fails, close with their errors.
    results_.clear();
    api.dropMidBody("/oauth/authenticate", 1000, 10);
    startLink();
    ASSERT_TRUE(finished());
    ASSERT_EQ(results_.size(), 1u);
    ASSERT_TRUE(results_[0]);
    // A broken page load keeps a domain other than that of the social network errors, while the
    // failed request-token step below is turned into code 4.
    EXPECT_NE(results_[0]->domain, VQSocialNetworkError::kDomain);

    results_.clear();
    api.respond("/oauth/request_token", 500, "");
    startLink();
    ASSERT_TRUE(finished());
    EXPECT_EQ(results_, (std::vector<std::optional<platform::Error>>{VQSocialNetworkError::errorWithCode(4)}));
}

} // namespace
