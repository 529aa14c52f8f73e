/*
 * Drives a page controller through fetching and updating, and a card through its logging, using a
 * loopback server and fake card kinds. Fetches and updates finish on queues, so the tests wait for
 * them or drain the environment before they look at results; the override text is the exception
 * and calls back at once. The last test checks which card events reach the event recorder.
 */
#include "Classes/cards/FakeCardControllers.h"
#include "platform/foundation/OperationQueue.h"

#include "Classes/Model/VQFAdTracking.h"
#include "Classes/cards/VQUPageViewController.h"
#include "Classes/cards/VQUUiEventRecorder.h"
#include "Classes/net/PeravoGrabber.h"
#include "platform/foundation/OperationQueue.h"
#include "platform/foundation/TestEnvironment.h"
#include "support/LoopbackServer.h"
#include "support/RunUntilAdvancing.h"

#include <gtest/gtest.h>

using namespace fakecards;

namespace {

struct CountingPage : VQUPageViewController {
    std::vector<unsigned long> updates; // the state at each finished update
    // The base class runs first, so the state recorded is the one after its own handling of the
    // update.
    void cardPageControllerDidUpdatePage() override {
        VQUPageViewController::cardPageControllerDidUpdatePage();
        updates.push_back(pageUpdateState());
    }
};

// What a fetch's completion got: not called, none, or the body.
std::string fetched(platform::TestEnvironment& env, VQUPageViewController& page, const std::string& url) {
    // Tells a callback without data ("none") from no callback at all. The lambda writes to this
    // local variable, so the wait below has to end before the function returns.
    std::string outcome = "not called";
    page.fetchXMLWithURLOrOverrideXML(url, [&](const std::optional<platform::Data>& data) {
        outcome = data ? std::string(data->begin(), data->end()) : "none";
    });
    // A failed answer is reported after the grabber's delay on the test clock.
    EXPECT_TRUE(testsupport::runUntilAdvancing(
        env, [&] { return !page.isBusy(); }, PeravoGrabber::kFailureReportDelay));
    env.drain();
    return outcome;
}

} // namespace

TEST(PageViewControllerTest, FetchGivesBodiesOfSuccessesOnlyAndTheOverrideAtOnce) {
    platform::TestEnvironment env;
    testsupport::LoopbackServer server;
    server.respond("/ok", 200, "<corvane/>");
    server.respond("/created", 201, "made");
    server.respond("/empty", 200, "");
    server.respond("/missing", 404, "<error/>");
    auto page = std::make_shared<VQUPageViewController>();
    const struct {
        std::string path;
        std::string outcome;
    } cases[] = {{"/ok", "<corvane/>"}, {"/created", "made"}, {"/empty", "none"}, {"/missing", "none"}};
    // Both 200 and 201 count as success, but an empty body gives none just like the 404, whose own
    // body is not passed on.
    for (const auto& c : cases) EXPECT_EQ(fetched(env, *page, server.url(c.path)), c.outcome) << c.path;

    page->setOverrideFetchedXMLWith(std::string("<corvane>é</corvane>"));
    std::string got;
    page->fetchXMLWithURLOrOverrideXML(server.url("/ok"),
                                       [&](const std::optional<platform::Data>& d) { got.assign(d->begin(), d->end()); });
    EXPECT_EQ(got, "<corvane>é</corvane>") << "at once, on the caller's thread";
    // The four cases above made four requests; a fifth would mean that the override had gone to
    // the server.
    const auto asked = server.requests().size();
    EXPECT_EQ(asked, 4u) << "the override asks nothing";

    // A fetch cancelled with the page's queue calls nothing.
    page->setOverrideFetchedXMLWith(std::nullopt);
    // The server holds its answer so that the request is still unfinished when the queue is
    // cancelled; releasing it first could let the completion run.
    server.hold("/ok");
    std::string outcome = "not called";
    page->fetchXMLWithURLOrOverrideXML(server.url("/ok"), [&](const std::optional<platform::Data>&) { outcome = "called"; });
    page->operationQueue()->cancelAllOperations();
    server.release();
    EXPECT_TRUE(testsupport::runUntilAdvancing(
        env, [&] { return !page->isBusy(); }, PeravoGrabber::kFailureReportDelay));
    env.drain();
    EXPECT_EQ(outcome, "not called");
}

TEST(PageViewControllerTest, StatesAdvancePerParsedPageAndTheAfterUpdateStepsRunFromTheSecond) {
    platform::TestEnvironment env;
    FakeCardKinds kinds;
    kinds.install();
    auto page = std::make_shared<CountingPage>();
    page->setPageData(std::string("Title"), "page_title");
    page->setPageData(std::string("ignored"), "");
    EXPECT_FALSE(page->pageDataForKey("").has_value());

    page->pageController()->updateWithPageXMLData({});
    env.drain();
    EXPECT_EQ(page->pageUpdateState(), 0u) << "empty data is no page";

    const std::string ad = "<data_objects><data_object type=\"page_ad\"><ad_tracking id=\"p1\">"
                           "<impression_url url=\"http://127.0.0.1:1/i\"/></ad_tracking></data_object></data_objects>";
    // Three pages with the same content give the states 1, 2 and 2: the state stops rising at the
    // second, yet the update callback still runs for the third.
    for (int i = 0; i < 3; ++i) {
        page->pageController()->updateWithPageXMLData(pageXML(card("text_card", "a") + ad));
        env.drain();
        page->pageController()->cardTableView()->layoutIfNeeded();
        env.drain();
    }
    EXPECT_EQ(page->pageUpdateState(), 2u);
    EXPECT_EQ(page->updates, (std::vector<unsigned long>{1, 2, 2}));
    // The page's data reached its cards as shared objects.
    const auto title = page->pageController()->pageSharedObjectForKey("page_title");
    // The pointer form of any_cast gives null on a type mismatch, where the value form below would
    // throw.
    ASSERT_NE(std::any_cast<std::string>(&title), nullptr);
    EXPECT_EQ(std::any_cast<std::string>(title), "Title");

    // Scrolling to the top (the home tab tapped again) moves the table and then calls back.
    const auto& table = page->pageController()->cardTableView()->tableView();
    table->setContentOffset({0, 300});
    bool scrolled = false;
    page->scrollToTopWithCompletionHandler([&] { scrolled = true; });
    env.drain();
    EXPECT_TRUE(scrolled);
    EXPECT_EQ(table->contentOffset().y, 0);
    page->scrollToTopWithCompletionHandler(nullptr); // no completion: nothing to call
}

TEST(CardControllerTest, DisplaysAreLoggedOncePerImpressionTypeAndIdentifierTapsEveryTime) {
    platform::TestEnvironment env;
    std::vector<std::string> log;
    // One line per event: impression, element and position, with a dash where there is no
    // position.
    VQUUiEventRecorder::setSink([&](const VQUUiEvent& e) {
        log.push_back(e.impression.value_or("") + " " + e.uiElement.value_or("") + " " +
                      (e.positionInCard ? std::to_string(*e.positionInCard) : "-"));
    });
    auto content = std::make_shared<VQFCardContentDataSource>();
    content->initWithXMLAttributes({{"name", platform::Value("c")}});
    LoggingCard card(content, nullptr, 1);
    // The steps share one card and build on what it has already logged, so their order matters.
    // Row A again is silent, while row B and a scroll of the same type are not. A display without
    // an identifier stays silent once identified rows of its type were logged. Repeated taps are
    // logged each time, but a tap without a type logs nothing.
    struct Step {
        const char* what;
        std::function<void()> call;
        bool logs;
    } steps[] = {
        {"row display", [&] { card.logInternalRowItemDisplayWithType(std::string("row"), std::string("A"), 2); }, true},
        {"same row again", [&] { card.logInternalRowItemDisplayWithType(std::string("row"), std::string("A"), 2); }, false},
        {"another identifier", [&] { card.logInternalRowItemDisplayWithType(std::string("row"), std::string("B"), 3); }, true},
        {"no identifier after the first", [&] { card.logInternalRowItemDisplayWithType(std::string("row"), std::nullopt, 4); },
         false},
        {"scroll of the same type", [&] { card.logInternalRowItemScrollWithType(std::string("row")); }, true},
        {"card display", [&] { card.logInternalRowItemDisplayWithType(std::string("card")); }, true},
        {"tap", [&] { card.logInternalRowItemTapWithType(std::string("row"), std::nullopt, 2); }, true},
        {"tap again", [&] { card.logInternalRowItemTapWithType(std::string("row"), std::nullopt, 2); }, true},
        {"no type", [&] { card.logInternalRowItemTapWithType(std::nullopt, std::nullopt, 2); }, false},
    };
    for (const auto& step : steps) {
        const auto before = log.size();
        step.call();
        EXPECT_EQ(log.size() - before, step.logs ? 1u : 0u) << step.what;
    }
    // The row index 2 is logged as position 3, because positions count from 1.
    EXPECT_EQ(log.front(), "display row 3");
    // Entries 0 to 2 are row A, row B and the scroll, which makes the card display entry 3.
    EXPECT_EQ(log[3], "display card -") << "the card as a whole has no place in the card";
    // External items: the key holds the row.
    EXPECT_TRUE(card.shouldLogExternalRowItemDisplayForURL(std::string("u"), 2));
    EXPECT_FALSE(card.shouldLogExternalRowItemDisplayForURL(std::string("u"), 2));
    EXPECT_TRUE(card.shouldLogExternalRowItemDisplayForURL(std::string("u"), 3));
    // A missing URL still makes a key of its own: row 2 is logged once for it although row 2 of
    // "u" was logged before.
    EXPECT_TRUE(card.shouldLogExternalRowItemDisplayForURL(std::nullopt, 2));
    EXPECT_FALSE(card.shouldLogExternalRowItemDisplayForURL(std::nullopt, 2));
}
