/*
 * Tests a card that shows a web page, from the row that holds its web view to the links followed
 * in it. The fixture installs a fake link routing that keeps each submitted address, its reply
 * callback and its request, and it collects interface events in taps. card builds a controller
 * with its row, and prepare loads the content into that row, so prepare comes before any use of
 * the web view. A tapped link that the routing accepts leaves a request held by the controller
 * until the reply arrives or the card stops.
 */
#include "Classes/app/VQDExternalLinkRequestManager.h"
#include "Classes/app/VQUWebLinkRoutingHookup.h"
#include "Classes/cardkinds/pages/VQFWebViewCardContentDataSource.h"
#include "Classes/cardkinds/pages/VQUWebViewCardController.h"
#include "Classes/cardkinds/pages/VQUWebViewCardRow.h"
#include "Classes/cards/PeravoBrowserContent.h"
#include "Classes/cards/VQFDataObject.h"
#include "Classes/cards/VQFSponsor.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/cards/VQUUiEventRecorder.h"
#include "Classes/cards/VQUWebLinkRouting.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/WebView.h"

#include <gtest/gtest.h>

namespace web_view_card_test {

using platform::WebViewNavigationType;

// Only notes the cancellation, so a test can see that stopping the card reached the request.
struct FakeRequest : VQUWebLinkRouting::Request {
    void cancel() override { cancelled = true; }
    bool cancelled = false;
};

class WebViewCardTest : public ::testing::Test {
protected:
    WebViewCardTest() {
        VQUUiEventRecorder::setSink([this](const VQUUiEvent& e) {
            // Events without an element are left out, so the size of taps counts just those that
            // name one.
            if (e.uiElement) taps.push_back(*e.uiElement + " " + e.impression.value_or(""));
        });
        VQUWebLinkRouting routing;
        routing.handles = [](const std::string& url) {
            // A reverse search from position 0 can match only at the start, which makes this a
            // prefix test. The word "store" may stand anywhere in the address.
            return url.rfind("varnello://", 0) == 0 || url.find("store") != std::string::npos;
        };
        routing.submit = [this](const std::string& url, const std::optional<std::string>&,
                                VQUWebLinkRouting::APIReply reply) -> std::shared_ptr<VQUWebLinkRouting::Request> {
            // Null tells the caller that the link is not handled. The condition is the reverse of
            // the one in handles, so the two have to change together.
            if (url.rfind("varnello://", 0) != 0 && url.find("store") == std::string::npos) return nullptr;
            submitted.push_back(url);
            // The reply is kept and not called, so the test decides when the answer comes.
            replies.push_back(std::move(reply));
            auto request = std::make_shared<FakeRequest>();
            requests.push_back(request);
            return request;
        };
        VQUWebLinkRouting::install(routing);
    }

    std::shared_ptr<VQUWebViewCardController> card(const char* url, const char* html) {
        auto content = std::make_shared<VQFWebViewCardContentDataSource>();
        content->initWithXMLAttributes({{"type", platform::Value("webview")}, {"height", platform::Value("120")}});
        platform::Dictionary attributes;
        // A null argument leaves its key out of the attributes instead of storing an empty value.
        if (url) attributes["url"] = platform::Value(url);
        if (html) attributes["html"] = platform::Value(html);
        auto object = VQFDataObject::initWithXMLAttributes({});
        object->setParsedDataType(VQFDataObjectDataTypeBrowserContent);
        object->setParsedDataObject(
            std::static_pointer_cast<platform::Archivable>(PeravoBrowserContent::initWithAttributes(attributes)));
        content->setParsedDataObject(object);
        // A sponsored card: its taps are counted for the sponsor.
        auto sponsor = VQFDataObject::initWithXMLAttributes({{"name", platform::Value("sponsor")}});
        sponsor->setParsedDataType(VQFDataObjectDataTypeSponsor);
        sponsor->setParsedDataObject(std::static_pointer_cast<platform::Archivable>(VQFSponsor::initWithXMLAttributes(
            {{"title", platform::Value("Sponsor")}, {"url", platform::Value("https://sponsor.example/")}}, nullptr)));
        content->setParsedDataObject(sponsor);
        auto controller = std::make_shared<VQUWebViewCardController>(content);
        // Each call replaces row, so after two calls prepare works on the row of the second card.
        row = VQUCardRow::create<VQUWebViewCardRow>(controller->webRowReuseId());
        return controller;
    }
    void prepare(VQUWebViewCardController& controller) {
        controller.cardTableViewPrepareCardRow(*table, *row, 0, 0, nullptr, nullptr);
    }

    platform::TestEnvironment env;
    std::shared_ptr<VQUCardTableView> table = VQUCardTableView::initWithFrame({0, 0, 375, 667});
    std::shared_ptr<VQUWebViewCardRow> row;
    std::vector<std::string> taps, submitted;
    std::vector<VQUWebLinkRouting::APIReply> replies;
    std::vector<std::shared_ptr<FakeRequest>> requests;
};

TEST_F(WebViewCardTest, OwnPageLoadsUnloggedAndTappedLinksGoToTheirHandlers) {
    auto controller = card("https://maker.example/page", "<html><body><p>Hi <a href='?ar=1'>x</a></p></body></html>");
    prepare(*controller);
    auto web = controller->webview();
    ASSERT_TRUE(web);
    // The html is what gets shown, while the url becomes the address of the page.
    EXPECT_EQ(web->currentURL(), "https://maker.example/page");
    EXPECT_EQ(web->textBlocks(), (std::vector<std::string>{"Hi x"}));
    EXPECT_TRUE(taps.empty());

    // A handled link tapped: submitted, refused, logged.
    EXPECT_FALSE(web->followLink("varnello://www.varnello.net/?artist_id=1"));
    EXPECT_EQ(submitted, (std::vector<std::string>{"varnello://www.varnello.net/?artist_id=1"}));
    EXPECT_EQ(controller->heldRequestCount(), 1u);
    // An unhandled link tapped: loads in place, logged.
    EXPECT_TRUE(web->followLink("https://elsewhere.example/", WebViewNavigationType::FormSubmitted));
    EXPECT_EQ(web->currentURL(), "https://elsewhere.example/");
    EXPECT_EQ(taps.size(), 2u);
    // A page's own navigation to a handled link is refused without reaching the handler.
    EXPECT_FALSE(web->followLink("https://store.example/buy", WebViewNavigationType::Other));
    EXPECT_EQ(submitted.size(), 1u);
    EXPECT_EQ(taps.size(), 2u);
    // A request without an address is refused even when it comes from a click.
    EXPECT_FALSE(controller->webViewShouldStartLoadWithRequest(*web, std::nullopt, WebViewNavigationType::LinkClicked));

    // A finished API hit calls the page back; the request is let go.
    replies[0](200, "say \"hi\" \\ </script>\n\xE2\x80\xA8", "cb");
    ASSERT_EQ(web->evaluatedScripts().size(), 1u);
    EXPECT_EQ(web->evaluatedScripts()[0], "cb(200,\"say \\\"hi\\\" \\\\ <\\/script>\\u000a\\u2028\");");
    EXPECT_EQ(controller->heldRequestCount(), 0u);

    // Stopping cancels what is still held and lets the web view go.
    EXPECT_FALSE(web->followLink("https://store.example/album"));
    controller->stopCard();
    EXPECT_TRUE(requests.back()->cancelled);
    EXPECT_EQ(controller->heldRequestCount(), 0u);
    // The test still holds the web view, so its delegate must be cleared to keep later navigation
    // from reaching the stopped controller.
    EXPECT_FALSE(web->delegate());
}

TEST_F(WebViewCardTest, EachCardKeepsItsRowAndTheHtmlReloadsOnEveryPreparation) {
    auto first = card(nullptr, "<p>One</p>");
    auto second = card(nullptr, "<p>Two</p>");
    // Different ids keep the table from giving one card's row, with its loaded page, to another
    // card. The next check asks twice to show that the id is stable and not made anew on each
    // call.
    EXPECT_NE(first->webRowReuseId(), second->webRowReuseId());
    EXPECT_EQ(first->webRowReuseId(), first->webRowReuseId());
    prepare(*second);
    EXPECT_EQ(row->html(), "<p>Two</p>");
    // Changes the page without the row knowing. The next preparation has the same html as before
    // and must load it all the same.
    row->webview()->loadHTMLString("<p>changed</p>", std::nullopt);
    prepare(*second);
    EXPECT_EQ(row->webview()->textBlocks(), (std::vector<std::string>{"Two"}));
    // The height attribute, given as the text "120", comes back as the height of the row.
    EXPECT_EQ(*second->cardTableViewHeightForRowInSection(*table, 0, 0, nullptr, 320, nullptr), 120);
}

TEST_F(WebViewCardTest, TheApplicationsLinkHandlersTakeOwnAndStoreLinks) {
    // Replaces the fake routing of the fixture, so submitted and requests stay empty here and the
    // held count shows what happened.
    VQUWebLinkRoutingHookup::install();
    const auto& routing = VQUWebLinkRouting::current();
    EXPECT_TRUE(routing.handles("varnello://www.varnello.net/?artist_id=1"));
    EXPECT_FALSE(routing.handles("https://elsewhere.example/"));

    auto controller = card(nullptr, "<p><a href='varnello://www.varnello.net/?artist_id=1'>x</a></p>");
    prepare(*controller);
    auto web = controller->webview();
    // The link is refused in both calls, but a navigation of type Other submits nothing. The
    // default type counts as a tap and leaves one request held.
    EXPECT_FALSE(web->followLink("varnello://www.varnello.net/?artist_id=1", WebViewNavigationType::Other));
    EXPECT_EQ(controller->heldRequestCount(), 0u);
    EXPECT_FALSE(web->followLink("varnello://www.varnello.net/?artist_id=1"));
    EXPECT_EQ(controller->heldRequestCount(), 1u);
    EXPECT_TRUE(web->followLink("https://elsewhere.example/"));
    // Stopping has to reach the shared request manager too, or the request would outlive its card.
    // The drain lets queued work finish before the count is read.
    controller->stopCard();
    env.drain();
    EXPECT_EQ(VQDExternalLinkRequestManager::sharedInstance()->pendingRequestCount(), 0u);
}

} // namespace web_view_card_test
