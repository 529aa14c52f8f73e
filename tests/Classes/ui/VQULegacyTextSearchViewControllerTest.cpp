/*
 * Runs the search screen inside a real window and navigation controller, with its outside needs
 * replaced by hooks: requests are stored until a test answers them, and result pages and video
 * calls are recorded. Typing goes through the window to the field, time is moved by hand, and the
 * effect is read from the screen, its table and the navigation stack. A request appears only after
 * the typing pause has run out, so a test advances the clock before it answers. With clock-driven
 * animations switched on, the last test also steps through the opening and closing.
 */
#include "Classes/ui/VQULegacyTextSearchViewController.h"

#include "Classes/ui/VQUAutoResizingTextView.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

using VC = VQULegacyTextSearchViewController;

// Keeps both strings handed to the results hook, so a test can tell the searched text from the
// term as it was given.
struct FakeResults : ViewController {
    std::string searched, term;
};

// The main navigation in a window, with requests answered by hand and pages recorded.
struct SearchFixture {
    // Declared first, so the environment exists before the window is built and outlives it.
    TestEnvironment env;
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect(0, 0, 375, 667));
    std::shared_ptr<NavigationController> navigation =
        NavigationController::withRootViewController(std::make_shared<ViewController>());
    // Cancelling only sets the flag; the completion can still be called, which is how a test
    // delivers an answer that comes too late.
    struct Request {
        std::string url;
        VQULegacyTextSearchHooks::FetchCompletion completion;
        bool cancelled = false;
    };
    // Shared pointers, because the cancel function keeps its request as well and must still reach
    // it after the vector has grown.
    std::vector<std::shared_ptr<Request>> requests;
    // Empty means no state to report. Opening the screen at 4 leads to a pause, while 5 is taken
    // as already paused.
    std::optional<long> videoState;
    int pauses = 0, resumes = 0;
    std::shared_ptr<VC> screen;

    SearchFixture() {
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        VQULegacyTextSearchHooks hooks;
        hooks.navigationController = [this] { return navigation; };
        hooks.suggestionsURL = [](const std::string& encoded) {
            return "https://api.test/v2/?method=getTextSearchSuggestions&term=" + encoded;
        };
        hooks.fetch = [this](const std::string& url, VQULegacyTextSearchHooks::FetchCompletion completion) {
            auto request = std::make_shared<Request>(Request{url, std::move(completion)});
            requests.push_back(request);
            // The returned function is the screen's means to cancel. It holds the request itself,
            // so it stays valid on its own.
            return std::function<void()>([request] { request->cancelled = true; });
        };
        // The fixture's body is the suggestions, one a line.
        hooks.parseSuggestions = [](const Data& body) -> std::optional<std::vector<std::string>> {
            std::string text(body.begin(), body.end());
            // No list at all is a failure and differs from an empty list, which would be a proper
            // answer.
            if (text == "not a list") return std::nullopt;
            std::vector<std::string> lines;
            for (std::size_t from = 0; from < text.size();) {
                // Without a further line break find gives npos, and min turns that into the end of
                // the text. For "abc one\nabc two" the lines are cut at 0 to 7 and 8 to 15; from
                // is then 16 and the loop ends.
                const std::size_t to = std::min(text.find('\n', from), text.size());
                lines.push_back(text.substr(from, to - from));
                from = to + 1;
            }
            return lines;
        };
        hooks.resultsPage = [](const std::string& searched, const std::string& term) {
            auto page = std::make_shared<FakeResults>();
            page->searched = searched;
            page->term = term;
            return page;
        };
        hooks.onlineVideoState = [this] { return videoState; };
        hooks.pauseOnlineVideo = [this] {
            ++pauses;
            // The state moves to 5 as a real pause would move it, so later questions see a paused
            // video.
            videoState = 5;
        };
        hooks.resumeOnlineVideo = [this] { ++resumes; };
        // The hooks are static and capture this fixture. A second fixture in the same test
        // replaces them, so the first must not open a screen after that.
        VC::setHooks(std::move(hooks));
    }
    void open(std::optional<std::string> term = std::nullopt) {
        screen = VC::presentLegacyTextSearch(std::move(term));
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_TRUE(screen);
        // The table has no cells to look at until a layout has run.
        window->layoutIfNeeded();
    }
    void answer(std::size_t index, long status, const std::string& body) {
        // at() throws when no such request was sent, so a missing one ends the test instead of
        // reading past the vector.
        requests.at(index)->completion(status, Data(body.begin(), body.end()));
    }
    std::string termOf(std::size_t index) const {
        const std::string& url = requests.at(index)->url;
        // Skips the five characters of "term="; the term is the last parameter, so the rest of the
        // address is the term in its encoded form.
        return url.substr(url.find("term=") + 5);
    }
    // What the data source answers now (the table asks again at its next reload).
    long rows() { return screen->numberOfRowsInSection(*screen->tableView(), 0); }
};

TEST(VQULegacyTextSearchViewControllerTest, QuickKeysSendOneRequestAfterTheLastAndTheAnswerFillsTheList) {
    SearchFixture f;
    f.open();
    // The title bar names the application.
    auto logo = std::dynamic_pointer_cast<ImageView>(f.screen->navigationItem().titleView);
    ASSERT_TRUE(logo && logo->image());
    EXPECT_GT(logo->frame().width(), 40);
    EXPECT_TRUE(f.requests.empty()) << "no term, no request";
    EXPECT_TRUE(f.screen->textView()->isFirstResponder());
    EXPECT_EQ(f.rows(), 0);
    f.window->typeText("a");
    f.env.advance(0.2);
    f.window->typeText("b");
    f.env.advance(0.2);
    f.window->typeText("c");
    // The pause of 0.4 s counts from the last key. By now 0.79 s have passed since the "a" but
    // only 0.39 s since the "c", so nothing may be sent until the next hundredth.
    f.env.advance(0.39);
    EXPECT_TRUE(f.requests.empty());
    f.env.advance(0.01);
    ASSERT_EQ(f.requests.size(), 1u);
    EXPECT_EQ(f.termOf(0), "abc");
    f.answer(0, 200, "abc one\nabc two");
    EXPECT_EQ(f.screen->textSearchResult(), (std::vector<std::string>{"abc one", "abc two"}));
    EXPECT_EQ(f.rows(), 2);
    // The position depends on row and count: 0 for the first row, 1 for one between, 2 for the
    // last, and 3 for a row that is alone.
    EXPECT_EQ(f.screen->backgroundPositionOfRow(0), 0u);
    EXPECT_EQ(f.screen->backgroundPositionOfRow(1), 2u);
    EXPECT_EQ(VC::cellPosition(0, 1), 3u);
    EXPECT_EQ(VC::cellPosition(1, 3), 1u);
    // The last row hides its separator because nothing follows it; the first of the two keeps its
    // own.
    auto last = f.screen->tableView()->cellForRowAtIndexPath({0, 1});
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->viewWithTag(VC::kSeparatorTag)->isHidden());
    EXPECT_FALSE(f.screen->tableView()->cellForRowAtIndexPath({0, 0})->viewWithTag(VC::kSeparatorTag)->isHidden());
}

TEST(VQULegacyTextSearchViewControllerTest, TermsAreTrimmedCutAndBlankOnesSendNothing) {
    struct Case {
        const char* what;
        std::string term;
        std::optional<std::string> sent;
    };
    // Three emoji of two UTF-16 units each and two joiners of one make the 8.
    const std::string family = "\U0001F469\u200D\U0001F469\u200D\U0001F467"; // 8 units
    // Trimming comes before the cut, so the two leading blanks do not use up part of the 2048. In
    // the last case 2044 + 8 = 2052 passes the limit, and the whole cluster is dropped rather than
    // split, which leaves 2044.
    const Case cases[] = {
        {"one character", "x", "x"},
        {"blank", "  \n\t ", std::nullopt},
        {"3000 characters: the first 2048", "  " + std::string(3000, 'q'), std::string(2048, 'q')},
        {"a cluster across the cut stays out", std::string(2044, 'q') + family, std::string(2044, 'q')},
    };
    for (const Case& c : cases) {
        SearchFixture f;
        f.open(c.term);
        if (!c.sent) {
            EXPECT_TRUE(f.requests.empty()) << c.what;
            EXPECT_EQ(f.rows(), 0) << c.what << ": text in the field hides the voice row";
            continue;
        }
        ASSERT_EQ(f.requests.size(), 1u) << c.what << ": the opening term is looked up at once";
        EXPECT_EQ(f.termOf(0), *c.sent) << c.what;
    }
}

TEST(VQULegacyTextSearchViewControllerTest, FailedOrLateAnswersChangeNothing) {
    SearchFixture f;
    f.open("ab");
    f.answer(0, 200, "ab one");
    // The list that each failure below has to leave untouched.
    ASSERT_EQ(f.screen->textSearchResult().size(), 1u);
    // Each failure in turn: status 500, an empty body, a body that is no list.
    const std::pair<long, std::string> failures[] = {{500, "abc bad"}, {200, ""}, {200, "not a list"}};
    for (const auto& [status, body] : failures) {
        // Another "c" each round changes the term, so a new request goes out. After three rounds
        // the field holds "abccc".
        f.window->typeText("c");
        f.env.advance(0.4);
        f.answer(f.requests.size() - 1, status, body);
        EXPECT_EQ(f.screen->textSearchResult(), (std::vector<std::string>{"ab one"})) << status << " " << body;
    }
    f.window->typeText("d");
    f.env.advance(0.4);
    f.window->typeText("e");
    f.env.advance(0.4);
    // The second to last request, for "abcccd"; the lookup of "abcccde" has cancelled it.
    const std::size_t late = f.requests.size() - 2;
    EXPECT_TRUE(f.requests[late]->cancelled);
    f.answer(late, 200, "late");
    EXPECT_EQ(f.screen->textSearchResult(), (std::vector<std::string>{"ab one"})) << "a cancelled request's answer is dropped";
    f.answer(late + 1, 200, "abcccde");
    EXPECT_EQ(f.screen->textSearchResult(), (std::vector<std::string>{"abcccde"}));
}

TEST(VQULegacyTextSearchViewControllerTest, ReturnOrASuggestionOpensTheResultsAndABlankReturnDoesNothing) {
    SearchFixture f;
    f.open();
    // Return on an empty field must neither search nor close the screen.
    f.window->sendKeyEvent(KeyEvent::press(KeyEvent::Key::Return));
    EXPECT_TRUE(f.navigation->presentedViewController()) << "a blank return keeps the screen";
    EXPECT_FALSE(f.screen->textFieldContainer()->isHidden());

    f.window->typeText("abc");
    f.window->sendKeyEvent(KeyEvent::press(KeyEvent::Key::Return));
    EXPECT_EQ(f.screen->textView()->text(), "abc") << "no line break enters the field";
    EXPECT_FALSE(f.navigation->presentedViewController());
    // The search screen has gone, and the results lie on the main navigation that was underneath
    // it.
    auto page = std::dynamic_pointer_cast<FakeResults>(f.navigation->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->searched, "abc");
    EXPECT_EQ(page->term, "abc");

    SearchFixture g;
    g.open("x");
    // The leading blank shows the difference: the search uses the trimmed text, the page's term
    // keeps the blank.
    g.answer(0, 200, " Hello World\nx two");
    g.screen->tableView()->selectRowByUser({0, 0});
    auto tapped = std::dynamic_pointer_cast<FakeResults>(g.navigation->topViewController());
    ASSERT_TRUE(tapped);
    EXPECT_EQ(tapped->searched, "Hello World");
    EXPECT_EQ(tapped->term, " Hello World") << "the page gets the suggestion untrimmed";
}

TEST(VQULegacyTextSearchViewControllerTest, TheKeyboardRaisesTheListAndAPausedVideoResumesOnlyIfThisScreenPausedIt) {
    SearchFixture f;
    // Set before opening, because the screen asks for the video state as it opens.
    f.videoState = 4;
    f.open();
    EXPECT_EQ(f.pauses, 1);
    EXPECT_TRUE(f.screen->shouldResumePlayback());
    ASSERT_TRUE(f.window->keyboardView()) << "the field took the keyboard";
    EXPECT_EQ(f.screen->tableViewBottomConstraint(), 216);
    // The changed constraint reaches the table's frame only through a layout; the list must then
    // end at 667 - 216 = 451, on the keyboard's upper edge.
    f.screen->view()->layoutIfNeeded();
    const Rect list = f.screen->tableView()->frame();
    EXPECT_EQ(list.y() + list.height(), 667 - 216);
    f.screen->textView()->resignFirstResponder();
    EXPECT_EQ(f.screen->tableViewBottomConstraint(), 0);
    f.screen->close();
    EXPECT_EQ(f.resumes, 1);

    SearchFixture g;
    g.videoState = 5; // the user had paused it
    g.open();
    g.screen->close();
    EXPECT_EQ(g.pauses, 0);
    EXPECT_EQ(g.resumes, 0);
}

TEST(VQULegacyTextSearchViewControllerTest, TheVoiceRowShowsOnAnEmptyFieldWhenTheServerEnablesIt) {
    SearchFixture f;
    UserDefaults::standardUserDefaults().setBool(true, VC::kVoiceEnabledKey);
    int voice = 0;
    // Takes the fixture's hooks, adds one and puts them all back, since setHooks replaces the
    // whole set.
    auto hooks = VC::hooks();
    hooks.startVoiceAssistant = [&] { ++voice; };
    VC::setHooks(hooks);
    f.open();
    EXPECT_EQ(f.rows(), 1);
    EXPECT_EQ(f.screen->heightForRowAtIndexPath(*f.screen->tableView(), {0, 0}), VC::kSayOKQuilloCellHeight);
    f.screen->tableView()->selectRowByUser({0, 0});
    EXPECT_EQ(voice, 1);
    f.window->typeText("a");
    EXPECT_EQ(f.rows(), 0) << "text in the field hides the voice row";
    // Emptying the field by code has to bring the voice row back just as deleting the text would.
    f.screen->clearTextField();
    EXPECT_EQ(f.screen->textView()->text(), "");
    EXPECT_EQ(f.rows(), 1);
}

// The clear button shows only while the field holds text: opened empty or with a term, typed
// into, emptied by the back key, and after its own tap.
TEST(VQULegacyTextSearchViewControllerTest, TheClearButtonShowsOnlyWhileTheFieldHoldsText) {
    SearchFixture f;
    f.open();
    // Belongs to the first screen. After the second open() the button is fetched again from
    // f.screen, because this one is no longer on show.
    const auto& clear = f.screen->clearTextFieldButton();
    EXPECT_TRUE(clear->isHidden()) << "an empty field has nothing to clear";
    f.window->typeText("a");
    EXPECT_FALSE(clear->isHidden());
    f.window->sendKeyEvent(KeyEvent::press(KeyEvent::Key::Backspace));
    EXPECT_TRUE(clear->isHidden());
    f.window->typeText("ab");
    clear->sendActionsForControlEvents(ControlEventTouchUpInside);
    EXPECT_EQ(f.screen->textView()->text(), "");
    EXPECT_TRUE(clear->isHidden());
    // The first screen has to go before another can be presented over the same navigation.
    f.screen->dismissViewControllerAnimated(false);
    f.open("harbour");
    EXPECT_FALSE(f.screen->clearTextFieldButton()->isHidden()) << "a given term can be cleared";
}

// The voice row and the suggestions take turns at the top of the list: each row shows its own
// text, in its place, whichever was shown before.
TEST(VQULegacyTextSearchViewControllerTest, SuggestionsAfterTheVoiceRowEachShowTheirTextAndTheVoiceRowComesBackWhole) {
    SearchFixture f;
    UserDefaults::standardUserDefaults().setBool(true, VC::kVoiceEnabledKey);
    f.open();
    const auto& table = f.screen->tableView();
    // Gives a marker text when the cell or its label is missing, so a lost row fails a comparison
    // instead of crashing the test.
    auto labelOf = [&](long row) {
        auto cell = table->cellForRowAtIndexPath({0, row});
        auto label = cell ? std::dynamic_pointer_cast<Label>(cell->viewWithTag(VC::kLabelTag)) : nullptr;
        return label ? label->text() : std::string("(no row)");
    };
    const std::string voice = labelOf(0);
    EXPECT_NE(voice, "(no row)");
    // The second round starts from cells that have already served for both kinds of row, which is
    // where left-over text or positions would show.
    for (int round = 0; round < 2; ++round) {
        f.window->typeText("harb");
        f.env.advance(VC::kDebounce);
        f.answer(f.requests.size() - 1, 200, "harb one\nharb two\nharb three");
        f.window->layoutIfNeeded();
        ASSERT_EQ(table->visibleCells().size(), 3u) << "round " << round;
        for (long row = 0; row < 3; ++row) {
            auto cell = table->cellForRowAtIndexPath({0, row});
            ASSERT_TRUE(cell);
            EXPECT_EQ(labelOf(row), f.screen->textSearchResult()[std::size_t(row)]) << "round " << round;
            // Rows are 60 high, so the three belong at 0, 60 and 120. A cell that is in no view
            // reads -1 and fails.
            EXPECT_EQ(cell->superview() ? cell->frame().origin.y : -1, 60.0 * double(row)) << "round " << round << " row " << row;
        }
        f.screen->clearTextField();
        // Lets the pause after the clearing run out too, so that a late lookup could not disturb
        // the voice row unseen.
        f.env.advance(VC::kDebounce);
        f.window->layoutIfNeeded();
        ASSERT_EQ(table->visibleCells().size(), 1u) << "round " << round;
        EXPECT_EQ(labelOf(0), voice) << "round " << round;
    }
}

TEST(VQULegacyTextSearchViewControllerTest, ThePresentationFadesSlidesThenDropsTheVoiceRowAndTheDismissalRunsItBackwards) {
    SearchFixture f;
    UserDefaults::standardUserDefaults().setBool(true, VC::kVoiceEnabledKey);
    // Must come before open(). Without it the tests above see the finished screen straight away;
    // with it each stage waits for the clock.
    View::setAnimationsRunOnClock(true);
    f.open();
    auto wrapper = f.screen->navigationController();
    ASSERT_TRUE(wrapper);
    EXPECT_EQ(wrapper->view()->alpha(), 1); // the model value; the fade runs 0.4 s
    EXPECT_EQ(f.screen->textFieldSuperViewTopConstraint(), -100);
    EXPECT_EQ(f.rows(), 0) << "no rows until the field is in place";
    // The opening takes 0.4 s for the fade and 0.2 s for the field's slide from -100 to 0; only
    // then may the table have its row. Each drain() after an advance lets the finished stage start
    // the next.
    f.env.advance(0.4);
    f.env.drain();
    EXPECT_EQ(f.screen->textFieldSuperViewTopConstraint(), 0);
    EXPECT_FALSE(f.screen->presentationAnimationCompleted());
    f.env.advance(0.2);
    f.env.drain();
    EXPECT_TRUE(f.screen->presentationAnimationCompleted());
    EXPECT_EQ(f.rows(), 1);
    EXPECT_EQ(f.screen->tableView()->numberOfRowsInSection(0), 1);
    EXPECT_EQ(f.navigation->presentedViewController(), wrapper);

    f.env.advance(1); // the row's drop ends the transition
    f.env.drain();

    // The closing takes the stages in reverse: 0.3 s for the rows, 0.2 s for the field and 0.4 s
    // for the fade, 0.9 s in all.
    f.screen->close();
    f.env.drain();
    EXPECT_FALSE(f.screen->presentationAnimationCompleted());
    EXPECT_EQ(f.screen->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_EQ(f.screen->textFieldSuperViewTopConstraint(), 0) << "the field leaves after the rows";
    f.env.advance(0.3); // the rows go up
    f.env.drain();
    EXPECT_EQ(f.screen->textFieldSuperViewTopConstraint(), -100);
    f.env.advance(0.2);
    f.env.drain();
    // This is the model value, set when the fade begins, so 0 does not yet mean that the screen
    // has gone.
    EXPECT_EQ(wrapper->view()->alpha(), 0);
    EXPECT_EQ(f.navigation->presentedViewController(), wrapper) << "still fading out";
    f.env.advance(0.4);
    f.env.drain();
    EXPECT_FALSE(f.navigation->presentedViewController());
    EXPECT_FALSE(wrapper->view()->window());
    EXPECT_TRUE(f.navigation->view()->window()) << "the page underneath stays";
}

} // namespace
