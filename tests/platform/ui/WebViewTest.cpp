/*
 * Loads pages into a web view from a loopback server, from a file and from markup strings, and
 * checks what the delegate hears, what can be read back and what taps on the drawn page do. The
 * fixture wires a recording delegate to a new view; a test registers responses, starts a load,
 * runs the environment until a condition holds, and then compares the recorded events. Callbacks
 * come after the loading call returns, so reading results without running the environment first
 * would see nothing. Tests of drawn buttons and links take a snapshot before they ask for
 * rectangles. The document reader is also tested alone, without view or server.
 */
#include "platform/ui/WebView.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/net/URLError.h"
#include "platform/ui/Backdrop.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/ui/WebDocumentReader.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

using namespace platform;
using testsupport::LoopbackServer;

namespace {

// Writes the callbacks into one list of strings, so that a test can compare their order across the
// page and its frames. A URL placed in refused is answered with false; a request without a URL is
// logged as "nil" but looked up as the empty string.
struct RecordingWebDelegate : WebViewDelegate {
    std::vector<std::string> events;
    std::set<std::string> refused;
    int starts = 0, finishes = 0, failures = 0;
    std::optional<Error> error;

    bool webViewShouldStartLoadWithRequest(WebView&, const std::optional<std::string>& url, WebViewNavigationType type) override {
        // The navigation type goes in as its number, which gives entries such as "ask 5 " followed
        // by the URL.
        events.push_back("ask " + std::to_string(int(type)) + " " + url.value_or("nil"));
        return !refused.count(url.value_or(""));
    }
    void webViewDidStartLoad(WebView&) override {
        ++starts;
        events.push_back("start");
    }
    void webViewDidFinishLoad(WebView&) override {
        ++finishes;
        events.push_back("finish");
    }
    void webViewDidFailLoadWithError(WebView&, const Error& e) override {
        ++failures;
        error = e;
        events.push_back("fail " + std::to_string(e.code));
    }
};

class WebViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The view is built per test and gets its delegate before any load, so no callback can be
        // missed.
        view = std::make_shared<WebView>(Rect{0, 0, 320, 480});
        view->setDelegate(delegate);
    }
    bool settled() {
        // Without the second condition the wait could end before the load has reported its start.
        // Resetting the delegate puts starts back to zero, which makes this usable again for a
        // second load.
        return env.runUntil([&] { return !view->isLoading() && delegate->starts > 0; });
    }

    // Members are destroyed in reverse order, so the environment outlives the view, the delegate
    // and the server.
    TestEnvironment env;
    LoopbackServer server;
    // settled() reads this pointer, so a test that installs another delegate must assign it here
    // as well as hand it to the view.
    std::shared_ptr<RecordingWebDelegate> delegate = std::make_shared<RecordingWebDelegate>();
    std::shared_ptr<WebView> view;
};

} // namespace

TEST_F(WebViewTest, PageWithTwoFramesStartsBothBeforeThePageEndsAndReadsTheTitle) {
    // The title holds a line break and outer spaces that must collapse to "Two frames". One frame
    // source is rooted and the other relative, and both have to resolve against the page's URL.
    server.respond("/page", 200,
                   "<html><head><title> Two\n frames </title></head><body><p>Text</p>"
                   "<iframe src='/a'></iframe><iframe src='b'></iframe><a href='/next'>n</a></body></html>",
                   "text/html");
    server.respond("/a", 200, "<p>a</p>", "text/html");
    server.respond("/b", 200, "<p>b</p>", "text/html");
    view->loadRequest(server.url("/page"));
    EXPECT_EQ(delegate->starts, 0) << "callbacks come after the call returns";
    ASSERT_TRUE(settled());

    // Both frames are asked about and started before any finish is reported. The comparison stops
    // after six entries because the order of the finishes that follow is left open.
    const std::vector<std::string> opening{"ask 5 " + server.url("/page"), "start", "ask 5 " + server.url("/a"), "start",
                                           "ask 5 " + server.url("/b"),    "start"};
    ASSERT_GE(delegate->events.size(), opening.size());
    EXPECT_EQ(std::vector<std::string>(delegate->events.begin(), delegate->events.begin() + 6), opening);
    // One finish for the page and one for each of its two frames.
    EXPECT_EQ(delegate->finishes, 3);
    EXPECT_EQ(delegate->failures, 0);
    EXPECT_EQ(view->title(), "Two frames");
    EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("document.title"), "Two frames");
    // A script that yields nothing gives an empty string, yet it still counts among the evaluated
    // scripts, hence two below.
    EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("window.close()"), "");
    EXPECT_EQ(view->evaluatedScripts().size(), 2u);
    EXPECT_EQ(view->textBlocks(), (std::vector<std::string>{"Text", "n"}));
    EXPECT_EQ(server.requestCount("/a"), 1u);
    EXPECT_EQ(server.requestCount("/b"), 1u);
}

TEST_F(WebViewTest, RefusedFrameIsNotLoadedAndClickedLinksWalkTheBackList) {
    // The refused frame must cause neither a start callback nor a request to the server; the page
    // itself still finishes.
    server.respond("/page", 200, "<iframe src='/ad'></iframe><a href='next'>n</a>", "text/html");
    server.respond("/next", 200, "<title>Next</title>", "text/html");
    delegate->refused.insert(server.url("/ad"));
    view->loadRequest(server.url("/page"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(delegate->starts, 1);
    EXPECT_EQ(server.requestCount("/ad"), 0u);
    EXPECT_FALSE(view->canGoBack());

    // Emptying the log makes front() the question asked for the click rather than the one for the
    // first page.
    delegate->events.clear();
    ASSERT_TRUE(view->clickLink("next"));
    ASSERT_TRUE(env.runUntil([&] { return view->title() == "Next"; }));
    // The number tells how the navigation came about: 0 here for a clicked link, 2 below for going
    // back, 5 elsewhere for loads the program or the page starts.
    EXPECT_EQ(delegate->events.front(), "ask 0 " + server.url("/next"));
    ASSERT_TRUE(view->canGoBack());

    delegate->events.clear();
    view->goBack();
    // The first page has no title, so an empty title shows that the view has left "Next". The
    // third finish, after those of the first page and of the link, shows that the return has run
    // to its end.
    ASSERT_TRUE(env.runUntil([&] { return !view->isLoading() && view->title().empty() && delegate->finishes >= 3; }));
    EXPECT_EQ(delegate->events.front(), "ask 2 " + server.url("/page"));
    EXPECT_EQ(view->currentURL(), server.url("/page"));
    EXPECT_FALSE(view->canGoBack());
    EXPECT_TRUE(view->canGoForward());
}

TEST_F(WebViewTest, StopEndsEachLoadOnceAsCancelled) {
    // The server keeps the answer back, so the load is still under way when it is stopped.
    server.hold("/slow");
    server.respond("/slow", 200, "late", "text/html");
    view->stopLoading(); // idle: nothing to tell
    view->loadRequest(server.url("/slow"));
    ASSERT_TRUE(env.runUntil([&] { return delegate->starts == 1; }));
    view->stopLoading();
    view->stopLoading();
    // Draining delivers whatever the stops have queued. A second stop that reported again would
    // show up as a second failure.
    ASSERT_TRUE(env.drain());
    EXPECT_EQ(delegate->failures, 1);
    EXPECT_EQ(delegate->error->code, URLError::Cancelled);
    EXPECT_FALSE(view->isLoading());
    server.release();
}

TEST_F(WebViewTest, FailureAndOwnLoadsOfMarkupFilesAndBlankPages) {
    // settled() needs a start, so even a scheme that cannot be loaded has to report one before its
    // failure.
    view->loadRequest("gopher://nowhere/");
    ASSERT_TRUE(settled());
    EXPECT_EQ(delegate->events.back(), "fail " + std::to_string(URLError::UnsupportedURL));

    const auto file = env.dataRoot() / "page.html";
    // The unnamed stream is closed at the end of this statement, so the markup is on disk before
    // the load begins. The reset after it assigns into the same delegate object, which the view
    // goes on using.
    std::ofstream(file) << "<title>From a file</title><iframe src='about:blank'></iframe>";
    *delegate = RecordingWebDelegate{};
    view->loadRequest("file://" + file.string());
    ASSERT_TRUE(settled());
    EXPECT_EQ(view->title(), "From a file");
    // The page and its blank frame both finish, although neither asks the server for anything.
    EXPECT_EQ(delegate->finishes, 2);

    *delegate = RecordingWebDelegate{};
    view->loadHTMLString("<title>Markup</title><iframe src='f.html'></iframe>", "file:///nowhere/");
    // The title element takes 21 characters and the frame element 30, which makes 51. The size is
    // read before the environment runs, so the markup cannot depend on the load having finished.
    EXPECT_EQ(view->html().size(), 51u) << "the markup is there at once";
    ASSERT_TRUE(settled());
    EXPECT_EQ(view->title(), "Markup");
    // The relative frame source is resolved against the base URL passed with the markup.
    EXPECT_EQ(view->frameURLs(), (std::vector<std::string>{"file:///nowhere/f.html"}));
    EXPECT_EQ(delegate->finishes, 1);
    EXPECT_EQ(delegate->failures, 1) << "the missing frame fails alone";
}

TEST_F(WebViewTest, MetaRefreshNavigatesAsOtherAfterItsDelay) {
    server.respond("/old", 200, "<meta http-equiv='Refresh' content='2; url=/new'>", "text/html");
    server.respond("/new", 200, "<title>New</title>", "text/html");
    view->loadRequest(server.url("/old"));
    ASSERT_TRUE(settled());
    // One second into a delay of two, the target must not have been requested; the next second
    // makes the refresh due.
    env.advance(1);
    EXPECT_EQ(server.requestCount("/new"), 0u);
    env.advance(1);
    ASSERT_TRUE(env.runUntil([&] { return view->title() == "New"; }));
    EXPECT_NE(std::find(delegate->events.begin(), delegate->events.end(), "ask 5 " + server.url("/new")), delegate->events.end());
}

// A form's buttons are text a user sees (drawn as buttons); its fields and hidden inputs are not.
TEST_F(WebViewTest, TextBlocksHoldAFormsButtonLabelsButNotItsFields) {
    // The hidden value and the placeholder must stay out of the text. The type is matched whatever
    // its case, and a submit input without a value is labelled "Submit".
    view->loadHTMLString("<form><p>Allow it?</p><input type=hidden name=t value=secret><input name=e placeholder='E-mail'>"
                         "<input type=SUBMIT value='Allow'> <button><b>Deny</b></button><input type=submit></form>",
                         std::nullopt);
    EXPECT_EQ(view->textBlocks(), (std::vector<std::string>{"Allow it?", "Allow", "Deny", "Submit"}));
}

TEST_F(WebViewTest, TextOnAPagesOwnColourStandsOutFromIt) {
    // A banner page of its own colour, as an ad is: its link and its text must read against it.
    const char* const pages[] = {
        "<body style='background-color: #1f6fb2'><p><a href='https://a.example/'>Tickets on sale</a></p></body>",
        "<body style='background-color: #1f6fb2'><p>Tickets on sale</p></body>",
        "<body style='background-color: #c8d8e8'><p><a href='https://a.example/'>Tickets on sale</a> today</p></body>",
        "<body style='background-color: #0e0e0f'><p>Tickets on sale</p></body>"};
    for (const char* page : pages) {
        view->setFrame({0, 0, 320, 50});
        view->loadHTMLString(page, std::nullopt);
        const auto drawn = ViewRenderer::snapshotImage(*view, 1);
        ASSERT_TRUE(drawn);
        const auto colourAt = [&](int x, int y) {
            // Rows follow one another with four bytes per pixel. At a width of 320, the corner
            // (319, 49) is pixel 15999 and starts at byte 63996.
            const auto i = static_cast<std::size_t>((y * drawn->pixelWidth() + x) * 4);
            const auto& p = drawn->rgba();
            return Color::colorWithRed(p[i] / 255.0, p[i + 1] / 255.0, p[i + 2] / 255.0, 1);
        };
        // The bottom right corner stands for the page's own colour, which relies on the short text
        // not reaching it.
        const auto background = colourAt(319, 49);
        // A colour against itself has the ratio 1, so a page whose text vanished into its
        // background would stay at 1 and fail.
        double best = 1;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 320; ++x) best = std::max(best, Backdrop::contrastRatio(*colourAt(x, y), *background));
        EXPECT_GE(best, 4.5) << page;
    }
}

// A delegate that also sees the method and body of what it is asked about.
struct BodyReadingWebDelegate : RecordingWebDelegate {
    std::vector<WebViewRequest> asked;
    // The request is noted before the base class decides, so a refused request is in the list as
    // well. Logging and refusal stay in one place.
    bool webViewShouldStartLoad(WebView& view, const WebViewRequest& request, WebViewNavigationType type) override {
        asked.push_back(request);
        return RecordingWebDelegate::webViewShouldStartLoadWithRequest(view, request.url, type);
    }
};

TEST_F(WebViewTest, FormsAreSentAsABrowserSendsThemAndTheDelegateSeesTheirBodies) {
    auto reading = std::make_shared<BodyReadingWebDelegate>();
    delegate = reading;
    view->setDelegate(reading);
    // The first form mixes fields that are sent with ones that are not: a disabled input and an
    // unticked box are left out, a ticked box without a value sends "on", and of the two buttons
    // only the pressed one is added.
    server.respond("/form", 200,
                   "<form action='/send' method='POST'><input type='hidden' name='token' value='a b&c'>"
                   "<input name='off' value='x' disabled><input type='checkbox' name='box' checked>"
                   "<input type='checkbox' name='unticked' value='1'><textarea name='note'>hi</textarea>"
                   "<input type='submit' name='allow' value='Yes'><button name='cancel' value='No'>No</button></form>"
                   "<form action='find?old=1'><input name='q' value='ü'></form>",
                   "text/html");
    server.respond("/send", 200, "<p>Your code:</p><div><code> 12 <b>34</b> </code><code>second</code></div>", "text/html");
    server.respond("/find", 200, "<title>Found</title>", "text/html");
    view->loadRequest(server.url("/form"));
    ASSERT_TRUE(settled());
    const auto forms = view->forms();
    ASSERT_EQ(forms.size(), 2u);
    EXPECT_EQ(forms[0].submitters, (std::vector<WebForm::Field>{{"allow", "Yes"}, {"cancel", "No"}}));

    ASSERT_TRUE(view->submitForm(0, "allow"));
    // The second finish, after that of the form page, keeps the wait from ending while the answer
    // is still arriving.
    ASSERT_TRUE(
        env.runUntil([&] { return !view->isLoading() && view->currentURL() == server.url("/send") && reading->finishes >= 2; }));
    // A space turns into a plus sign and the ampersand into %26, so the token's value cannot be
    // taken for two fields. Fields keep their order in the document, with the pressed button last.
    const std::string body = "token=a+b%26c&box=on&note=hi&allow=Yes";
    EXPECT_EQ(reading->asked.back().method, "POST");
    EXPECT_EQ(reading->asked.back().body, body);
    EXPECT_EQ(reading->events.back(), "finish");
    ASSERT_EQ(server.requestCount("/send"), 1u);
    EXPECT_EQ(server.requests().back().method, "POST");
    EXPECT_EQ(server.requests().back().body, body);
    EXPECT_EQ(server.requests().back().headers.at("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(view->request().body, body);
    // The tag name matches in either case, the index counts from zero, and text from nested
    // elements is joined with its spaces collapsed. An index past the last match gives no value.
    EXPECT_EQ(view->textOfElement("CODE", 0), "12 34");
    EXPECT_EQ(view->textOfElement("code", 1), "second");
    EXPECT_FALSE(view->textOfElement("code", 2));
    EXPECT_FALSE(view->textOfElement("pre", 0));

    // A refused submission loads nothing; a GET form replaces the action's query.
    view->goBack();
    ASSERT_TRUE(env.runUntil([&] { return !view->isLoading() && view->forms().size() == 2; }));
    // Refusing starts here, after the first submission has gone through, so the server's count of
    // one can be checked again at the end.
    reading->refused.insert(server.url("/send"));
    EXPECT_FALSE(view->submitForm(0, "cancel"));
    // The delegate was asked with the full body, this time with the other button, although nothing
    // was sent.
    EXPECT_EQ(reading->asked.back().body, "token=a+b%26c&box=on&note=hi&cancel=No");
    EXPECT_FALSE(view->submitForm(5));
    ASSERT_TRUE(view->submitForm(1));
    ASSERT_TRUE(env.runUntil([&] { return view->title() == "Found"; }));
    // The action's old query is dropped, and the letter is sent as its two UTF-8 bytes, C3 and BC.
    EXPECT_EQ(view->currentURL(), server.url("/find") + "?q=%C3%BC");
    EXPECT_EQ(view->request().method, "GET");
    EXPECT_EQ(server.requestCount("/send"), 1u);
}

TEST(WebDocumentReaderTest, ReadsFramesAndTitleAsBytesArrive) {
    WebDocumentReader reader(std::string("http://host/dir/page"));
    const std::string html = "<html><head><title>T</title></head><body><iframe src='x'></iframe><p>" + std::string(5000, 'y');
    // Pieces of 64 bytes cut through the markup: the first ends inside the frame's closing tag,
    // after its seventh character. The reader has to carry such a remainder over to the next
    // piece.
    for (std::size_t at = 0; at < html.size(); at += 64) reader.feed(std::string_view(html).substr(at, 64));
    EXPECT_EQ(reader.takeFrames(), (std::vector<std::string>{"http://host/dir/x"})) << "before the end";
    EXPECT_EQ(reader.title(), "T");
    reader.finish();
    // Taking the frames empties the list, so the end of the document must not report the same
    // frame again.
    EXPECT_TRUE(reader.takeFrames().empty());
}

TEST(WebDocumentReaderTest, MetaRefreshForms) {
    struct Case {
        std::string content;
        std::optional<double> delay;
        std::string url;
    };
    // A bare number refreshes the page itself, the url keyword matches in either case, and quotes
    // around the target are removed. A delay that is no number or is negative gives no refresh at
    // all.
    const std::vector<Case> cases{{"0; url=/n", 0, "http://h/n"},
                                  {"5;URL='a.html'", 5, "http://h/a.html"},
                                  {"3", 3, "http://h/p"},
                                  {"soon; url=/x", std::nullopt, ""},
                                  {"-1; url=/x", std::nullopt, ""}};
    for (const auto& c : cases) {
        WebDocumentReader reader(std::string("http://h/p"));
        // The attribute is in double quotes because one of the contents holds single quotes.
        reader.feed("<meta http-equiv=refresh content=\"" + c.content + "\">");
        reader.finish();
        ASSERT_EQ(reader.refresh().has_value(), c.delay.has_value()) << c.content;
        if (!c.delay) continue;
        EXPECT_EQ(reader.refresh()->delay, *c.delay) << c.content;
        EXPECT_EQ(reader.refresh()->url, c.url) << c.content;
    }
}

// What a finger on the drawn page does: a tap on a button sends its form with that button, a
// tap beside the buttons sends nothing.
TEST_F(WebViewTest, ATapOnADrawnButtonSendsItsFormWithThatButton) {
    auto reading = std::make_shared<BodyReadingWebDelegate>();
    delegate = reading;
    view->setDelegate(reading);
    // Refusing the target lets the test read the request a tap makes while the page under test
    // stays loaded.
    reading->refused.insert("https://a.example/send");
    struct Case {
        const char* page;
        std::size_t button;
        std::string body;
    };
    // The pages cover the second of two buttons, a lone button, and a button without a name, which
    // adds nothing to the body.
    for (const Case& c : {Case{"<form action='https://a.example/send' method=post><input type=hidden name=t value=1>"
                               "<input type=submit name=allow value='Authorize app'><input type=submit name=cancel value=Cancel>"
                               "</form>",
                               1, "t=1&cancel=Cancel"},
                          Case{"<form action='https://a.example/send' method=post><input type=hidden name=t value=1>"
                               "<input type=submit name=allow value='Authorize app'></form>",
                               0, "t=1&allow=Authorize+app"},
                          Case{"<form action='https://a.example/send' method=post><input name=q value=x>"
                               "<input type=submit></form>",
                               0, "q=x"}}) {
        view->loadHTMLString(c.page, std::nullopt);
        // The snapshot draws the page; the button rectangles read next belong to that drawing.
        ASSERT_TRUE(ViewRenderer::snapshotImage(*view, 1));
        ASSERT_GT(view->drawnButtons().size(), c.button) << c.page;
        // Questions asked before the taps, such as for the markup itself, must not be counted.
        reading->asked.clear();
        // The point lies 20 to the right of the last button and level with its middle, so being in
        // the right row is not enough to press it.
        const Rect beside{view->drawnButtons().back().first.maxX() + 20, view->drawnButtons().back().first.midY(), 0, 0};
        view->touchesEnded({Touch{beside.origin}});
        EXPECT_TRUE(reading->asked.empty()) << c.page;
        const Rect button = view->drawnButtons()[c.button].first;
        view->touchesEnded({Touch{{button.midX(), button.midY()}}});
        ASSERT_EQ(reading->asked.size(), 1u) << c.page;
        EXPECT_EQ(reading->asked[0].body, c.body) << c.page;
    }
}

// A tap on drawn text that holds a link asks to follow it, resolved against the page; the first
// link when a block holds several. A tap on plain text asks nothing.
TEST_F(WebViewTest, ATapOnDrawnLinkTextAsksToFollowTheLink) {
    auto reading = std::make_shared<BodyReadingWebDelegate>();
    delegate = reading;
    view->setDelegate(reading);
    for (const char* url : {"https://a.example/p/songbook", "https://b.example/x"}) reading->refused.insert(url);
    view->loadHTMLString("<p>Plain words</p><p><a href='songbook'>The songbook</a></p>"
                         "<p>Read <a href='https://b.example/x'>this</a> or <a href='/y'>that</a></p>",
                         std::string("https://a.example/p/"));
    ASSERT_TRUE(ViewRenderer::snapshotImage(*view, 1));
    // The plain paragraph has no entry, and the sentence with two links has a single one.
    ASSERT_EQ(view->drawnLinks().size(), 2u);
    const Rect songbook = view->drawnLinks()[0].first, sentence = view->drawnLinks()[1].first;
    reading->asked.clear();
    // Eight points above the link's rectangle is already outside it, so the rectangle alone
    // decides.
    view->touchesEnded({Touch{{songbook.midX(), songbook.minY() - 8}}});
    EXPECT_TRUE(reading->asked.empty());
    view->touchesEnded({Touch{{songbook.midX(), songbook.midY()}}});
    view->touchesEnded({Touch{{sentence.midX(), sentence.midY()}}});
    ASSERT_EQ(reading->asked.size(), 2u);
    EXPECT_EQ(reading->asked[0].url, "https://a.example/p/songbook");
    EXPECT_EQ(reading->asked[1].url, "https://b.example/x");
}
