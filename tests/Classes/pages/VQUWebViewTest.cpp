/*
 * Checks the web view wrapper, which turns the many callbacks of a platform web view into one load
 * per page for its delegate, and the placeholder shown meanwhile. Most tests call the platform's
 * callbacks by hand, so the order of frame starts, finishes and failures is exact; one test loads
 * a real page with two frames from a loopback server. The delegate writes each callback as a
 * string, and the list is cleared between steps. The last two tests lay out the placeholder view
 * alone.
 */
#include "Classes/pages/VQUWebView.h"
#include "Classes/pages/VQUPlaceholderView.h"
#include "Classes/ui/VQUActivityIndicatorView.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/net/URLError.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Writes each callback as one line: a word for the callback, then its arguments, with nil for an
// absent address or error. Whole sequences can then be compared, so an extra or missing callback
// fails a test as much as a wrong one.
struct RecordingPageDelegate : VQUWebViewDelegate {
    std::vector<std::string> events;
    void webViewWillLoadURL(VQUWebView&, const std::optional<std::string>& url, unsigned long type) override {
        events.push_back("will " + std::to_string(type) + " " + url.value_or("nil"));
    }
    void webViewDidLoadURL(VQUWebView&, const std::optional<std::string>& url) override {
        events.push_back("did " + url.value_or("nil"));
    }
    void webViewDidFailToLoadWithError(VQUWebView&, const std::optional<Error>& error) override {
        events.push_back("fail " + (error ? std::to_string(error->code) : std::string("nil")));
    }
    void webViewDidFinish(VQUWebView&) override { events.push_back("finish"); }
    void webViewDidIgnorePathAtIndex(VQUWebView&, unsigned long index, const std::optional<std::string>& url) override {
        events.push_back("ignored " + std::to_string(index) + " " + url.value_or("nil"));
    }
};

// Gives each test a fresh wrapper, 320 by 480, with the recording delegate already attached, so
// the first load is recorded too.
class VQUWebViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = VQUWebView::initWithFrame({0, 0, 320, 480});
        view->setDelegate(delegate);
    }
    // Asks the wrapper the question that the platform web view asks before a navigation. True lets
    // the navigation go on; nothing is loaded by the call itself.
    bool decide(const std::string& url, WebViewNavigationType type) {
        return view->webViewShouldStartLoadWithRequest(*view->webView(), url, type);
    }

    // Built first and destroyed last, so the environment outlives the delegate and the view. The
    // view itself is made in SetUp.
    TestEnvironment env;
    std::shared_ptr<RecordingPageDelegate> delegate = std::make_shared<RecordingPageDelegate>();
    std::shared_ptr<VQUWebView> view;
};

} // namespace

// Runs a table of navigation requests, checking both the answer and what the delegate is told.
TEST_F(VQUWebViewTest, NavigationDecisions) {
    using T = WebViewNavigationType;
    struct Case {
        std::optional<std::vector<std::string>> ignored;
        std::string url;
        T type;
        bool allowed;
        // An empty string means that the delegate must hear nothing.
        std::string told;
    };
    const std::string own = "https://maker.example/own";
    const std::string notFound = std::to_string(VQUWebView::kNotFound);
    // An absent list and an empty list differ: with no list a clicked link is refused and reported
    // with the index kNotFound, with an empty list it is allowed. With a list, a clicked address
    // ending in one of its paths is refused with that path's index, here 1 for share. The lists do
    // not apply to a submitted form, and a closeme address finishes the page for both navigation
    // types tried.
    const std::vector<Case> cases{
        {std::vector<std::string>{}, "https://maker.example/a/closeme", T::LinkClicked, false, "finish"},
        {std::vector<std::string>{}, "https://maker.example/a/closeme", T::Other, false, "finish"},
        {std::nullopt, "https://ad.example/click", T::LinkClicked, false, "ignored " + notFound + " https://ad.example/click"},
        {std::vector<std::string>{}, "https://ad.example/click", T::LinkClicked, true, ""},
        {std::vector<std::string>{"buy", "share"}, "https://maker.example/x/share", T::LinkClicked, false,
         "ignored 1 https://maker.example/x/share"},
        {std::vector<std::string>{"buy", "share"}, "https://maker.example/x/share", T::FormSubmitted, true, ""},
        {std::nullopt, "about:blank", T::Other, true, ""},
        {std::nullopt, own, T::Other, true, ""},
        {std::nullopt, own, T::LinkClicked, false, "ignored " + notFound + " " + own},
    };
    view->setUsePlaceholderView(false);
    // Makes this address the page's own before the loop, for the last two cases: it may load by
    // itself, but a click on it is still treated as a click.
    view->setURL(own);
    for (const auto& c : cases) {
        view->setIgnoredPaths(c.ignored);
        // Cleared in each round, as setURL and the earlier cases may have left entries behind.
        delegate->events.clear();
        EXPECT_EQ(decide(c.url, c.type), c.allowed) << c.url;
        EXPECT_EQ(delegate->events, c.told.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.told}) << c.url;
    }
}

TEST_F(VQUWebViewTest, FramesMakeOnePageAndAStopIsAskedOnce) {
    auto& web = *view->webView();
    view->loadHTMLStringBaseURL("<p>x</p>", std::nullopt);
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"will 0 nil"}));
    ASSERT_TRUE(view->placeholderView());
    EXPECT_TRUE(view->isPageLoading());
    delegate->events.clear();

    // The platform's own frames: the page and two frames.
    for (int i = 0; i < 3; ++i) view->webViewDidStartLoad(web);
    view->webViewDidFinishLoad(web);
    EXPECT_FALSE(view->placeholderView()) << "gone at the first finish";
    view->webViewDidFinishLoad(web);
    EXPECT_TRUE(delegate->events.empty());
    view->webViewDidFinishLoad(web);
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"did nil"}));

    // A load begun inside the page: told at its first frame, with no placeholder.
    delegate->events.clear();
    // The answer comes first because it gives the wrapper the address and type that the first
    // frame start then reports. The second start adds no entry.
    ASSERT_TRUE(decide("https://maker.example/next", WebViewNavigationType::FormSubmitted));
    view->webViewDidStartLoad(web);
    view->webViewDidStartLoad(web);
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"will 1 https://maker.example/next"}));
    EXPECT_FALSE(view->placeholderView());

    view->stopLoading();
    view->stopLoading();
    view->webViewDidFinishLoad(web);
    EXPECT_EQ(delegate->events.back(), "fail nil") << "a stopped load that finishes ends as a failure";

    // A failure with no frame counted is not passed on but resets the load.
    delegate->events.clear();
    // Two frames began and one has finished, so the first failure still has a frame to end and is
    // passed on. The second finds none left, which is why two calls leave one entry.
    view->webViewDidFailLoadWithError(web, URLError::make(URLError::TimedOut));
    view->webViewDidFailLoadWithError(web, URLError::make(URLError::TimedOut));
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"fail " + std::to_string(URLError::TimedOut)}));
    EXPECT_EQ(view->loadCount(), 0);
    EXPECT_FALSE(view->loadingURL());
}

TEST_F(VQUWebViewTest, LoopbackPageWithTwoFrames) {
    testsupport::LoopbackServer server;
    server.respond("/page", 200, "<title>Framed</title><iframe src='/f1'></iframe><iframe src='/f2'></iframe>", "text/html");
    server.respond("/f1", 200, "one", "text/html");
    server.respond("/f2", 200, "two", "text/html");
    view->setURL(server.url("/page"));
    view->setURL(server.url("/page")); // the same address does not load again
    // Waits for the start and the end of the load, then drains, so that a surplus callback from
    // one of the frames would still reach the list before it is compared.
    ASSERT_TRUE(env.runUntil([&] { return delegate->events.size() >= 2; }));
    ASSERT_TRUE(env.drain());
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"will 0 " + server.url("/page"), "did " + server.url("/page")}));
    EXPECT_EQ(view->pageTitle(), "Framed");
    EXPECT_FALSE(view->placeholderView());
    EXPECT_EQ(server.requestCount("/page"), 1u);
    EXPECT_EQ(server.requestCount("/f2"), 1u);
}

TEST_F(VQUWebViewTest, PlaceholderTapAndTapToFinish) {
    view->loadHTMLStringBaseURL("<p>x</p>", std::nullopt);
    delegate->events.clear();
    // Setting the state to Ended fires the gesture's action without a touch. A tap on the
    // placeholder is told to the delegate as a failure without an error.
    view->placeholderTapGesture()->setState(GestureState::Ended);
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"fail nil"}));
    EXPECT_TRUE(view->isPageLoading()) << "the tap does not stop the load";

    view->setTapFinishes(true);
    delegate->events.clear();
    view->tapGesture()->setState(GestureState::Ended);
    EXPECT_TRUE(delegate->events.empty()) << "on the next pass of the main loop";
    ASSERT_TRUE(env.drain());
    // Counts the finish alone, since the load begun above may add its own entries during the same
    // drain.
    EXPECT_EQ(std::count(delegate->events.begin(), delegate->events.end(), "finish"), 1);
    EXPECT_TRUE(view->tapGesture()->shouldRecognizeSimultaneouslyWith(*view->tapGesture()));
}

TEST_F(VQUWebViewTest, BackingColourClearsTheViewsAboveIt) {
    view->setWebViewBackgroundColor(Color::redColor());
    // Setting a backing colour makes the web view clear so that the backing view shows through.
    // The red set before must be remembered, as it returns once the backing colour is taken away.
    view->setWebViewBackingColor(Color::blueColor());
    ASSERT_TRUE(view->backingView());
    // The first subview is the lowest in the stack, so the backing view lies beneath all its
    // siblings.
    EXPECT_EQ(view->subviews().front(), view->backingView());
    EXPECT_EQ(*view->webView()->backgroundColor(), *Color::clearColor());
    view->setWebViewBackingColor(nullptr);
    EXPECT_FALSE(view->backingView());
    EXPECT_EQ(*view->webView()->backgroundColor(), *Color::redColor());
}

TEST(VQUPlaceholderViewTest, TooWideTextShrinksWithinTheInsetsAndSizesAreEven) {
    auto placeholder = std::make_shared<VQUPlaceholderView>(Rect{0, 0, 120, 200});
    placeholder->setMainText("A busy text far wider than the view can show");
    // Called directly because the view is in no window that would lay it out.
    placeholder->layoutSubviews();
    const auto container = placeholder->containerView()->frame();
    // The text would need more than the view offers, so the group is held to 120 less an inset of
    // 10 on each side.
    EXPECT_EQ(container.width(), 100);
    EXPECT_EQ(container.x(), 10);
    EXPECT_EQ(std::fmod(container.height(), 2.0), 0);
    EXPECT_LE(placeholder->mainLabel()->frame().maxX(), container.width() + 0.001);
    // Within the group the label follows the spinner's largest size plus 10, so its start does not
    // depend on the spinner's current size.
    EXPECT_EQ(placeholder->mainLabel()->frame().x(), 10 + placeholder->spinner()->maxSize().width);
}

TEST(VQUPlaceholderViewTest, SecondaryTextLiftsTheGroupAndFadesInAfterItsDelay) {
    TestEnvironment env;
    auto placeholder = std::make_shared<VQUPlaceholderView>(Rect{0, 0, 320, 481});
    placeholder->setMainText("Loading");
    placeholder->setSecondaryText("Still loading");
    placeholder->setSecondaryTextFadeInDelay(2.0);
    placeholder->layoutSubviews();
    // With a secondary text the group starts a quarter of the way down, rounded down to a whole
    // point: 481 × 0.25 = 120.25 gives 120. The odd height makes the rounding visible.
    EXPECT_EQ(placeholder->containerView()->frame().y(), std::floor(481 * 0.25));
    const auto secondary = placeholder->secondaryTextLabel()->frame();
    EXPECT_EQ(secondary.y(), placeholder->containerView()->frame().maxY());
    EXPECT_EQ(secondary.x(), 10);
    EXPECT_EQ(secondary.width(), 300);
    EXPECT_GT(secondary.height(), 0);

    EXPECT_EQ(placeholder->secondaryTextLabel()->alpha(), 0);
    // The clock stops just short of the delay of 2, where the text must still be hidden, and the
    // next 0.1 reaches it.
    env.advance(1.9);
    EXPECT_EQ(placeholder->secondaryTextLabel()->alpha(), 0);
    env.advance(0.1);
    EXPECT_EQ(placeholder->secondaryTextLabel()->alpha(), 1);

    placeholder->setShowSpinner(false);
    placeholder->layoutSubviews();
    EXPECT_TRUE(placeholder->spinner()->isHidden());
}
