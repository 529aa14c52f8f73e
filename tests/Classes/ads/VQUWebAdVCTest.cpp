/*
 * Checks a web ad page that shows either an address or HTML text and reports to a listener. The
 * page content is set first, the view is then created, and viewWillAppear starts the loading.
 */
#include "Classes/ads/VQUWebAdVC.h"

#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

struct WebAdListener : VQUWebAdVCDelegate {
    std::vector<std::string> events;
    std::shared_ptr<platform::WebView> view;
    void webAdVCDidFinish(VQUWebAdVC& page) override {
        // Notes whether the page was still loading at this moment, so a plain "done" proves that
        // loading was stopped before the delegate was told.
        events.push_back(page.webView()->isLoading() ? "done while loading" : "done");
    }
    void webAdVCDidIgnoreURL(VQUWebAdVC&, const std::string& url) override { events.push_back("ignored " + url); }
};

} // namespace

TEST(VQUWebAdVCTest, AddressBeatsHTMLLinksAreOnlyReportedAndDoneStopsFirst) {
    platform::TestEnvironment env;
    auto listener = std::make_shared<WebAdListener>();
    auto page = std::make_shared<VQUWebAdVC>();
    page->setDelegate(listener);
    page->setPageTitle("Ad");
    page->setURL("https://ads.example/page");
    page->setHTMLString("<p><a href=\"https://ads.example/x\">x</a></p>");
    page->view()->setFrame({0, 0, 320, 480});
    page->viewWillAppear(false);
    EXPECT_EQ(page->webView()->currentURL(), "https://ads.example/page");
    EXPECT_TRUE(page->webView()->html().empty());
    EXPECT_EQ(page->headerBar()->frame(), platform::Rect(0, 0, 320, 44));
    // The header takes 44 of the 480 points, which leaves 436 for the web view.
    EXPECT_EQ(page->webView()->frame(), platform::Rect(0, 44, 320, 436));

    // A followed link is refused and the page stays put; the listener just learns the address.
    EXPECT_FALSE(page->webView()->followLink("https://ads.example/x"));
    EXPECT_EQ(page->webView()->currentURL(), "https://ads.example/page");
    page->headerBar()->leftButtonAction();
    EXPECT_EQ(listener->events, (std::vector<std::string>{"ignored https://ads.example/x", "done"}));

    auto htmlOnly = std::make_shared<VQUWebAdVC>();
    htmlOnly->setHTMLString("<p>Hi</p>");
    htmlOnly->view();
    htmlOnly->viewWillAppear(false);
    EXPECT_EQ(htmlOnly->webView()->html(), "<p>Hi</p>");
}
