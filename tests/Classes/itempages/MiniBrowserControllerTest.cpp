/*
 * Exercises the in-app browser page: which links it loads itself, what it reads from its address,
 * the script it builds as a reply to the page, and how it shows loads, failures and history. The
 * link, address and script tests work on a controller that is in no window. The others go through
 * show(), which pushes the page above a plain root, and then wait on the test environment for
 * loads and timed changes to be over before they check the views.
 */
#include "Classes/itempages/MiniBrowserController.h"

#include "Classes/app/VQDExternalLinkItunesLinkRequest.h"
#include "Classes/app/VQDExternalLinkRequest.h"
#include "Classes/app/VQDExternalLinkTwitterAPIHitLinkRequest.h"
#include "Classes/pages/VQUPlaceholderView.h"
#include "Classes/ui/VQUActivityIndicatorView.h"

#include "platform/foundation/JSONSerialization.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

class MiniBrowserTest : public ::testing::Test {
protected:
    // Leaves a stack of two, a plain root and the browser, so that a pop has somewhere to go; the
    // back test counts on that 2. Stack and window are kept in the fixture, since the browser has
    // to stay on screen after this returns. A second call replaces both.
    std::shared_ptr<MiniBrowserController> show(std::shared_ptr<MiniBrowserController> browser) {
        navigation = std::make_shared<NavigationController>();
        navigation->setViewControllers({std::make_shared<ViewController>()}, false);
        window = std::make_shared<Window>(Rect(0, 0, 375, 667));
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        navigation->pushViewController(browser, false);
        env.drain();
        window->layoutIfNeeded();
        return browser;
    }
    // Puts the question to the delegate method directly, as for a tapped link, so a true answer
    // starts no load here. The web view is dereferenced, so the browser's view has to be loaded
    // first.
    bool decide(MiniBrowserController& browser, const std::optional<std::string>& url) {
        return browser.webViewShouldStartLoadWithRequest(*browser.webView(), url, WebViewNavigationType::LinkClicked);
    }

    // Declared first and so destroyed last, after the window and the stack.
    TestEnvironment env;
    std::shared_ptr<Window> window;
    std::shared_ptr<NavigationController> navigation;
};

} // namespace

TEST_F(MiniBrowserTest, LinksLoadInPlaceOrBecomeLinkRequests) {
    auto browser = MiniBrowserController::initWithURLStr("https://news.example/story");
    browser->view();
    struct Case {
        std::optional<std::string> url;
        bool loads;
        std::string request;
    };
    // Another host still loads in place, so leaving the first page's site is no reason for a link
    // request. A store address becomes one under both https and itms-apps.
    const std::vector<Case> cases{
        {std::nullopt, false, ""},
        {"https://news.example/story", true, ""},
        {MiniBrowserController::kMakerHomePage, true, ""},
        {"https://elsewhere.example/page", true, ""},
        {"https://www.varnello.net/twitterapi?url=x&callback=cb", false, "VQDExternalLinkTwitterAPIHitLinkRequest"},
        {"https://store.music.example/album/1", false, "VQDExternalLinkItunesLinkRequest"},
        {"itms-apps://store.music.example/app/2", false, "VQDExternalLinkItunesLinkRequest"},
        {"varnello://track?id=3", false, "VQDExternalLinkVarnelloLinkRequest"},
    };
    for (const auto& c : cases) {
        // One browser serves the whole table and its requests pile up, so each row is measured
        // against the count just before it.
        const auto before = browser->requests().size();
        EXPECT_EQ(decide(*browser, c.url), c.loads) << c.url.value_or("nil");
        if (c.request.empty()) {
            EXPECT_EQ(browser->requests().size(), before) << c.url.value_or("nil");
        } else {
            ASSERT_EQ(browser->requests().size(), before + 1) << c.url.value_or("nil");
            EXPECT_EQ(browser->requests().back()->className(), c.request);
        }
    }
    // Turned on after the table's store rows, so it bears on the next link alone: the same kind of
    // request, now marked internal.
    UserDefaults::standardUserDefaults().setBool(true, "use_inapp_itunes_browser");
    decide(*browser, "https://buy.music.example/x");
    auto store = std::dynamic_pointer_cast<VQDExternalLinkItunesLinkRequest>(browser->requests().back());
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->isInternal());
}

TEST(MiniBrowserAdParametersTest, LastQueryPiecesAsTheyStand) {
    struct Case {
        std::string url;
        std::string zone;
        std::string campaign;
        bool banner;
    };
    // Without a "?" the whole text is read as the query. With two, the zone after the last one
    // counts, and its %20 stays undecoded. A bare "adzone" gives an empty zone, and "x=1=2" does
    // not disturb the campaign beside it.
    const std::vector<Case> cases{
        {"adzone=home&campaign_id=c1", "home", "c1", false},
        {"https://a.example/?adzone=first?adzone=last%20one&showbannerad=1", "last%20one", "", true},
        {"https://a.example/?adzone&campaign_id=c2&x=1=2", "", "c2", false},
    };
    for (const auto& c : cases) {
        auto browser = MiniBrowserController::initWithURLStr(c.url);
        EXPECT_EQ(browser->bannerAdZone(), c.zone) << c.url;
        EXPECT_EQ(browser->campaignId(), c.campaign) << c.url;
        EXPECT_EQ(browser->showBannerAd(), c.banner) << c.url;
        // Unlike bannerAdZone(), this one falls back to "web": the third address gives "" there
        // and "web" here.
        EXPECT_EQ(browser->adZone(), c.zone.empty() ? "web" : c.zone) << c.url;
    }
}

TEST(MiniBrowserBridgeReplyTest, BodyArrivesAsOneStringArgument) {
    const std::string body = "say \"hi\" \\ back\nline\xE2\x80\xA8sep</script>";
    const auto script = MiniBrowserController::bridgeReplyScript("cb", 200, body);
    ASSERT_EQ(script.rfind("cb(200,", 0), 0u);
    ASSERT_EQ(script.substr(script.size() - 2), ");");
    // "cb(200," takes 7 characters and ");" takes 2, so the literal starts at 7 and is 9 shorter
    // than the script.
    const std::string literal = script.substr(7, script.size() - 9);
    EXPECT_EQ(literal.find('\n'), std::string::npos);
    // Inside an HTML script element, "</script>" would end the script even within a string
    // literal.
    EXPECT_EQ(literal.find("</"), std::string::npos);
    EXPECT_EQ(literal.find("\xE2\x80\xA8"), std::string::npos);
    // As an array the literal can be read back as JSON; one element equal to the body shows that
    // no quote in it ended the argument early.
    const std::string array = "[" + literal + "]";
    auto read = JSONSerialization::JSONObjectWithData(Data(array.begin(), array.end()));
    ASSERT_TRUE(read.ok());
    ASSERT_EQ(read.value().array().size(), 1u);
    EXPECT_EQ(read.value().array()[0].stringValue(), std::optional<std::string>(body));
}

TEST_F(MiniBrowserTest, FailedBridgeCallOpensTheProfilePage) {
    auto browser = show(MiniBrowserController::initWithHTMLStr("<p>page</p>"));
    // Never sent, so it has no answer to pass on; finishing in that state counts as the failed
    // call.
    auto hit = std::make_shared<VQDExternalLinkTwitterAPIHitLinkRequest>("https://www.varnello.net/twitterapi?callback=cb");
    browser->linkRequestDidFinish(*hit);
    EXPECT_EQ(browser->webView()->currentURL(), MiniBrowserController::kMakerSocialProfilePage);
}

TEST_F(MiniBrowserTest, BackWalksThePageHistoryThenPops) {
    testsupport::LoopbackServer server;
    server.respond("/one", 200, "<a href='/two'>two</a>", "text/html");
    server.respond("/two", 200, "<p>two</p>", "text/html");
    auto browser = show(MiniBrowserController::initWithURLStr(server.url("/one")));
    // A view that has not begun to load is not loading either, hence the second condition.
    ASSERT_TRUE(env.runUntil([&] { return !browser->webView()->isLoading() && browser->webView()->html().size() > 0; }));
    env.advance(0.5);
    EXPECT_FALSE(browser->webView()->isHidden());
    EXPECT_FALSE(browser->progressView());
    EXPECT_FALSE(browser->navigationItem().leftBarButtonItem);

    ASSERT_TRUE(browser->webView()->clickLink("/two"));
    ASSERT_TRUE(env.runUntil([&] { return browser->navigationItem().leftBarButtonItem != nullptr; }));
    EXPECT_TRUE(browser->navigationItem().hidesBackButton);

    browser->handleBackButton();
    // The bar buttons change back 0.1 s after the tap: at 0.09 the old state still holds, and 0.01
    // later it is gone.
    env.advance(0.09);
    EXPECT_TRUE(browser->navigationItem().hidesBackButton);
    env.advance(0.01);
    EXPECT_FALSE(browser->navigationItem().hidesBackButton);
    EXPECT_FALSE(browser->navigationItem().leftBarButtonItem);
    EXPECT_EQ(navigation->viewControllers().size(), 2u);

    // The first page has to be back before the second tap; with no page history left, that tap
    // pops the browser and the stack goes from 2 to 1.
    ASSERT_TRUE(env.drain());
    browser->handleBackButton();
    ASSERT_TRUE(env.drain());
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(MiniBrowserTest, FailedLoadStopsTheSpinnerAndSaysWhy) {
    testsupport::RefusingPort port;
    auto browser = show(MiniBrowserController::initWithURLStr(port.url("/")));
    // The failure view is the sign that the load has ended; by then the page's own spinner must be
    // gone and the failure view must not show another.
    ASSERT_TRUE(env.runUntil([&] { return browser->failureView() != nullptr; }));
    EXPECT_FALSE(browser->progressView());
    EXPECT_FALSE(browser->failureView()->mainText().empty());
    EXPECT_FALSE(browser->failureView()->showSpinner());
}

TEST_F(MiniBrowserTest, DelayedImageGoesInAsStringLiterals) {
    auto browser = show(MiniBrowserController::initWithHTMLStr("<p>x</p>"));
    browser->delayLoadImageUrl("http://i.example/a.jpg", "1');alert('x");
    ASSERT_TRUE(env.runUntil([&] { return !browser->webView()->isLoading(); }));
    env.advance(0.5);
    ASSERT_FALSE(browser->webView()->evaluatedScripts().empty());
    // The quote and bracket in the second argument stay inside its double quotes, so they remain
    // text and the script is still a single call.
    EXPECT_EQ(browser->webView()->evaluatedScripts().back(), "setImage(\"http://i.example/a.jpg\",\"1');alert('x\");");
}
