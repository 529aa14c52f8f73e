/*
 * Runs the listening screen from start to dismissal against a fake voice search, with screens made
 * directly, through the shared presenter and through its facade. A screen calls the fake's hooks;
 * the test then plays the server by sending partials, answers or errors through the handler the
 * screen passed in, and checks what reaches the caller's handler and the views. Results that
 * travel over the main queue show only after drain() or advance(). The hooks and screen bounds are
 * global, so the fixture sets them and takes them away again.
 */
#include "QuilloSDK/QuilloIrisView.h"
#include "QuilloSDK/QuilloListeningViewController.h"
#include "QuilloSDK/QuilloSolidRingLayer.h"
#include "QuilloSDK/Quillonet.h"
#include "QuilloSDK/QuillonetStyle.h"
#include "QuilloSDK/VarnelloQuillonet.h"
#include "VQQuillo/QuilloDataPartialTranscript.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

using platform::TestEnvironment;

namespace {

// The voice search as the screen sees it: a state, and a record of what was asked.
struct FakeVoiceSearch {
    // The screen takes Ready as already listening, so a test that wants the other path sets None
    // before it starts the search.
    QuilloVoiceSearchState state = QuilloVoiceSearchStateReady;
    int listens = 0, searches = 0, stops = 0, cancels = 0;
    std::string endpoint;
    QuilloListeningViewController::ResponseHandler handler;

    // The hooks capture this, so the fake must stay where it is and outlive them. HostFixture
    // clears them in its destructor body, which runs before its members are destroyed.
    QuilloListeningViewController::VoiceSearch hooks() {
        QuilloListeningViewController::VoiceSearch hooks;
        hooks.state = [this] { return state; };
        // Listening succeeds at once, inside the call, and leaves state as it was.
        hooks.startListening = [this](QuilloVoiceSearch::CompletionHandler completion) {
            ++listens;
            completion(std::nullopt);
        };
        hooks.startSearch = [this](const std::optional<platform::Dictionary>&, const std::string& url,
                                   QuilloListeningViewController::ResponseHandler h) {
            ++searches;
            endpoint = url;
            // The fake keeps its copy after the final answer, so a test can send late responses; a
            // new search replaces it. Before the first search it is an empty std::function, and
            // partial, answer or fail would throw on calling it.
            handler = std::move(h);
        };
        hooks.stopSearch = [this] { ++stops; };
        hooks.cancelSearch = [this] { ++cancels; };
        return hooks;
    }
    void partial(const std::string& text) {
        auto transcript = std::make_shared<QuilloDataPartialTranscript>();
        transcript->setPartialTranscript(text);
        handler(std::nullopt, QuilloVoiceSearchResponseTypePartialTranscription, {transcript, std::nullopt}, std::nullopt,
                std::nullopt);
    }
    void answer(const std::string& xml) {
        handler(std::nullopt, QuilloVoiceSearchResponseTypeQuilloServer, {nullptr, platform::Data(xml.begin(), xml.end())},
                std::nullopt, platform::Dictionary{{"RequestID", platform::Value("r")}});
    }
    // The byte of data travels with the error so that a test can tell whether it was stripped on
    // the way to the caller.
    void fail(long code) {
        handler(QuilloVoiceSearchError(code), QuilloVoiceSearchResponseTypeNone, {nullptr, platform::Data{'x'}}, std::nullopt,
                std::nullopt);
    }
};

// env is declared first and is therefore destroyed last, after the fake, the window and the host.
struct HostFixture {
    TestEnvironment env;
    FakeVoiceSearch voice;
    std::shared_ptr<platform::Window> window;
    std::shared_ptr<platform::ViewController> host;

    explicit HostFixture(double bottomInset = 0) {
        platform::View::setAnimationsRunOnClock(true);
        platform::Screen::setBoundsForTesting(platform::Rect{0, 0, 375, 667});
        QuilloListeningViewController::setVoiceSearchForTesting(voice.hooks());
        window = std::make_shared<platform::Window>(platform::Rect{0, 0, 375, 667});
        host = std::make_shared<platform::ViewController>();
        window->setRootViewController(host);
        window->setSafeAreaInsets({0, 0, bottomInset, 0});
        window->makeKeyAndVisible();
    }
    ~HostFixture() {
        QuilloListeningViewController::setVoiceSearchForTesting(std::nullopt);
        platform::Screen::setBoundsForTesting(std::nullopt);
    }
    // Null while the presenter has no screen, which is how the tests see that a dismissal is
    // complete.
    std::shared_ptr<QuilloListeningViewController> screen() const { return Quillonet::instance()->listeningViewController(); }
};

// Missing data and empty data both come out as an empty string.
std::string xmlOf(const QuilloVoiceSearchResponse& response) {
    return response.data ? std::string(response.data->begin(), response.data->end()) : "";
}

} // namespace

TEST(ListeningScreen, WithoutAStyleTheScreenHasItsOwnLook) {
    HostFixture f;
    auto screen = std::make_shared<QuilloListeningViewController>(std::nullopt, "https://x/v1/audio", nullptr, nullptr);
    screen->presentAsOverlayInViewController(f.host, platform::Point{187.5, 667}, nullptr);
    double r, g, b, a;
    // The components run from 0 to 1, so they are scaled by 255 to compare them with 33, 150 and
    // 243.
    ASSERT_TRUE(screen->statusView()->backgroundColor()->getRed(&r, &g, &b, &a));
    EXPECT_NEAR(r * 255, 33, 1e-9);
    EXPECT_NEAR(g * 255, 150, 1e-9);
    EXPECT_NEAR(b * 255, 243, 1e-9);
    EXPECT_EQ(screen->statusView()->titleLabel()->text(), "Speak now");
    EXPECT_EQ(*screen->statusView()->titleLabel()->textColor(), *platform::Color::whiteColor());
    EXPECT_EQ(*screen->backgroundView()->backgroundColor(), *platform::Color::colorWithWhite(0, 0.1));
    EXPECT_EQ(*screen->searchButton()->ringLineColor(), *platform::Color::whiteColor());
    EXPECT_EQ(screen->statusView()->attributionImageView()->image()->name(),
              "ic_search_listening_quillonet_attribution_white_transparent");
}

TEST(ListeningScreen, StartingTheSearch) {
    {
        SCOPED_TRACE("already listening: the query starts at once, whatever the style says");
        HostFixture f;
        auto style = std::make_shared<QuillonetStyle>();
        style->setDisableAutomaticStartListening(true);
        auto screen = std::make_shared<QuilloListeningViewController>(std::nullopt, "u", style, nullptr);
        screen->startSearch();
        EXPECT_EQ(f.voice.searches, 1);
        EXPECT_EQ(f.voice.listens, 0);
    }
    {
        SCOPED_TRACE("not listening and told not to start: code 2, once, type 0");
        HostFixture f;
        f.voice.state = QuilloVoiceSearchStateNone;
        auto style = std::make_shared<QuillonetStyle>();
        style->setDisableAutomaticStartListening(true);
        std::vector<std::pair<long, unsigned long>> calls;
        auto screen = std::make_shared<QuilloListeningViewController>(
            std::nullopt, "u", style,
            [&](const std::optional<platform::Error>& error, QuilloVoiceSearchResponseType type, const QuilloVoiceSearchResponse&,
                const std::optional<platform::Value>&, const std::optional<platform::Dictionary>&) {
                // A call without an error is recorded as -1, which keeps it apart from real codes.
                calls.emplace_back(error ? error->code : -1, type);
                EXPECT_TRUE(error->userInfo.empty());
            });
        screen->startSearch();
        EXPECT_TRUE(calls.empty()); // on the main queue
        f.env.drain();
        EXPECT_EQ(calls, (std::vector<std::pair<long, unsigned long>>{{2, 0}}));
        EXPECT_EQ(f.voice.searches + f.voice.listens, 0);
    }
    {
        SCOPED_TRACE("not listening: listen, then search");
        HostFixture f;
        f.voice.state = QuilloVoiceSearchStateNone;
        auto screen = std::make_shared<QuilloListeningViewController>(std::nullopt, "u", nullptr, nullptr);
        // No drain is needed here: the fake completes the listen request at once, and the search
        // follows within the same call.
        screen->startSearch();
        EXPECT_EQ(f.voice.listens, 1);
        EXPECT_EQ(f.voice.searches, 1);
    }
}

TEST(ListeningScreen, PartialsReachHandlerAndPanelUntilTheFinalAnswer) {
    HostFixture f;
    std::vector<std::string> heard;
    auto screen = std::make_shared<QuilloListeningViewController>(
        std::nullopt, "u", nullptr,
        [&](const std::optional<platform::Error>&, QuilloVoiceSearchResponseType type, const QuilloVoiceSearchResponse& response,
            const std::optional<platform::Value>&, const std::optional<platform::Dictionary>&) {
            auto partial = std::dynamic_pointer_cast<QuilloDataPartialTranscript>(response.object);
            // An entry is the response type and its payload: 1 with the partial text, 2 with the
            // raw answer. The cast gives null for a response with no object, and the data is used
            // instead.
            heard.push_back(std::to_string(type) + ":" + (partial ? partial->partialTranscript().value_or("") : xmlOf(response)));
        });
    screen->presentAsOverlayInViewController(f.host, platform::Point{187.5, 667}, nullptr);
    screen->startSearch();
    f.voice.partial("play");
    f.env.drain();
    EXPECT_EQ(screen->statusView()->transcription(), "play");
    const platform::Rect shown = screen->statusView()->transcriptionLabel()->frame();
    // A repeated partial still goes to the caller's handler, but leaves the label where it was.
    f.voice.partial("play");
    f.env.drain();
    EXPECT_EQ(screen->statusView()->transcriptionLabel()->frame(), shown);
    f.voice.answer("<xml/>");
    // The answer was final: the screen has let go of the caller's handler, so neither this partial
    // nor the second answer adds an entry to heard.
    f.voice.partial("late");
    f.voice.answer("<again/>");
    f.env.drain();
    EXPECT_EQ(heard, (std::vector<std::string>{"1:play", "1:play", "2:<xml/>"}));
    EXPECT_FALSE(screen->hasResponseHandler());
}

TEST(ListeningScreen, TapsCancelOrStop) {
    HostFixture f;
    Quillonet::instance()->presentListeningViewControllerInViewControllerFromPoint(f.host, {187.5, 667}, nullptr, std::nullopt);
    auto screen = f.screen();
    // A touch at 0.3 s still falls within the opening and is ignored; the same touch at 0.4 s
    // cancels.
    f.env.advance(0.3);
    f.window->touchDown({100, 100});
    f.window->touchUp({100, 100});
    EXPECT_EQ(f.voice.cancels, 0);
    f.env.advance(0.1);
    f.window->touchDown({100, 100});
    EXPECT_EQ(f.voice.cancels, 1); // on the way down
    f.window->touchUp({100, 100});

    struct Case {
        unsigned long engineState;
        int stops, cancels;
    };
    // The counts add up over the rounds, so the order of the cases matters. A press while
    // recording stops the search (stops goes from 0 to 1), a press while searching cancels it
    // (cancels goes from 1, left by the tap above, to 2), and a press in Ready does neither.
    for (const Case& c : {Case{QuilloVoiceSearchStateRecording, 1, 1}, Case{QuilloVoiceSearchStateSearching, 1, 2},
                          Case{QuilloVoiceSearchStateReady, 1, 2}}) {
        // The screen learns of the change from this notification alone; f.voice.state stays Ready
        // throughout.
        platform::NotificationCenter::defaultCenter().post(QuilloVoiceSearchStateChangeNotification, nullptr,
                                                           {{"state", platform::Value(static_cast<long long>(c.engineState))}});
        // Calls the delegate method directly, past the button's own touch handling, which ignores
        // taps for a while after a search begins.
        screen->quilloSearchButtonDidPress(*screen->searchButton());
        EXPECT_EQ(f.voice.stops, c.stops);
        EXPECT_EQ(f.voice.cancels, c.cancels);
    }
    screen->statusView()->cancelButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_EQ(f.voice.cancels, 3);
}

TEST(ListeningScreen, LayoutOnAPhoneWithAndWithoutAHomeIndicator) {
    for (double inset : {0.0, 34.0}) {
        SCOPED_TRACE(inset);
        HostFixture f(inset);
        auto origin = std::make_shared<platform::View>(platform::Rect{20, 40, 40, 40});
        f.host->view()->addSubview(origin);
        Quillonet::instance()->presentListeningViewControllerInViewControllerFromView(f.host, origin, nullptr, std::nullopt);
        auto screen = f.screen();
        // The panel is 172 points high plus the bottom inset, so its top lies at 667 - 172 = 495,
        // or at 461 with an inset of 34.
        EXPECT_EQ(screen->statusView()->frame(), platform::Rect(0, 667 - 172 - inset, 375, 172 + inset));
        // Before the opening, y equals the panel's height, so the button waits at its lower edge.
        // It then rises to y = 92, which is 172 - 80 with or without an inset, centred at x = (375
        // - 80) / 2 = 147.5.
        EXPECT_EQ(screen->searchButton()->frame().y(), 172 + inset);
        // The centre of the origin view: 20 + 40 / 2 and 40 + 40 / 2.
        EXPECT_EQ(screen->irisView()->centerPoint(), (platform::Point{40, 60}));
        f.env.advance(0.5);
        EXPECT_TRUE(screen->buttonPresented());
        EXPECT_EQ(screen->searchButton()->frame().origin, (platform::Point{147.5, 92}));
        EXPECT_TRUE(Quillonet::instance()->presented());

        // Moving the view and turning the window shows that layout asks the origin view for its
        // centre again instead of keeping the first point. The panel's top becomes 203, or 169
        // with the inset, and the button's x becomes 293.5.
        origin->setCenter({100, 200});
        f.window->setFrame({0, 0, 667, 375});
        f.window->layoutIfNeeded();
        EXPECT_EQ(screen->irisView()->centerPoint(), (platform::Point{100, 200}));
        EXPECT_EQ(screen->statusView()->frame().y(), 375 - 172 - inset);
        EXPECT_EQ(screen->searchButton()->frame().origin, (platform::Point{(667 - 80) / 2.0, 92}));
    }
}

TEST(ListeningScreen, ThePresenterHoldsBackAnAnswerDuringTheOpening) {
    HostFixture f;
    std::vector<std::string> delivered;
    auto handler = [&](const std::optional<platform::Error>& error, const QuilloVoiceSearchResponse& response,
                       const std::optional<platform::Value>&, const std::optional<platform::Dictionary>&) {
        // An error that still carried data would give a different string, so a plain "error 5"
        // below also proves that the data was dropped.
        delivered.push_back(error ? "error " + std::to_string(error->code) + (response.data ? " with data" : "")
                                  : xmlOf(response));
    };
    auto presenter = Quillonet::instance();
    presenter->presentListeningViewControllerInViewControllerFromPoint(f.host, {187.5, 667}, nullptr, std::nullopt,
                                                                       QuilloVoiceSearchDefaultEndpoint, handler);
    EXPECT_EQ(f.voice.endpoint, QuilloVoiceSearchDefaultEndpoint);
    // This handler has no parameter for the response type, and the partial never shows up in
    // delivered. The answer after it is held until the opening is over.
    f.voice.partial("pl");
    f.voice.answer("<first/>");
    f.env.advance(0.1);
    EXPECT_TRUE(delivered.empty());
    // A second screen is refused at once; the first stays.
    auto first = f.screen();
    // The refusal, code 10, goes straight to the second caller; it is not held back although the
    // first opening is still running.
    presenter->presentListeningViewControllerInViewControllerFromPoint(f.host, {0, 0}, nullptr, std::nullopt,
                                                                       QuilloVoiceSearchDefaultEndpoint, handler);
    EXPECT_EQ(delivered, std::vector<std::string>{"error 10"});
    EXPECT_EQ(f.screen(), first);
    delivered.clear();
    // The clock now stands at 0.4 s, past the opening, so the held answer is let through.
    f.env.advance(0.3);
    EXPECT_EQ(delivered, std::vector<std::string>{"<first/>"});
    // Another second shows that the held answer is not delivered twice.
    f.env.advance(1);
    EXPECT_EQ(delivered.size(), 1u);

    int dismissed = 0;
    presenter->dismissListeningViewControllerAnimated(true, [&] { ++dismissed; });
    // The search is cancelled as the dismissal begins, while the completion comes only once the
    // clock has moved on.
    EXPECT_EQ(f.voice.cancels, 1);
    f.env.advance(0.4);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(f.screen(), nullptr);
    EXPECT_FALSE(first->view()->superview());

    // Of two answers during the opening only the later comes; an error comes without its data.
    delivered.clear();
    presenter->presentListeningViewControllerInViewControllerFromPoint(f.host, {1, 1}, nullptr, std::nullopt,
                                                                       QuilloVoiceSearchDefaultEndpoint, handler);
    f.voice.fail(5);
    f.env.drain();
    // Sent to the presenter directly, past the fake and the screen. It takes the place of the
    // error 5 that is being held.
    presenter->invokeResponseHandler(handler, std::nullopt, {nullptr, platform::Data{'<', '/', '>'}}, std::nullopt, std::nullopt);
    f.env.advance(0.5);
    EXPECT_EQ(delivered, std::vector<std::string>{"</>"});
    delivered.clear();
    // The opening from the last presentation has finished by now, so nothing holds error 7 back.
    presenter->invokeResponseHandler(handler, QuilloVoiceSearchError(7), {}, std::nullopt, std::nullopt);
    presenter->dismissListeningViewControllerAnimated(false, {});
    // A dismissal without animation frees the presenter at once: this presentation is accepted,
    // and no error 10 appears in the list.
    presenter->presentListeningViewControllerInViewControllerFromPoint(f.host, {1, 1}, nullptr, std::nullopt,
                                                                       QuilloVoiceSearchDefaultEndpoint, handler);
    f.env.advance(0.5);
    // The opening is over, so this error needs only the drain to arrive.
    f.voice.fail(5);
    f.env.drain();
    EXPECT_EQ(delivered, (std::vector<std::string>{"error 7", "error 5"}));

    // Nothing to dismiss: the completion still comes, once, later on the main queue.
    presenter->dismissListeningViewControllerAnimated(false, {});
    EXPECT_EQ(f.screen(), nullptr);
    presenter->dismissListeningViewControllerAnimated(true, [&] { ++dismissed; });
    EXPECT_EQ(dismissed, 1);
    f.env.drain();
    EXPECT_EQ(dismissed, 2);
    EXPECT_FALSE(presenter->presented());
}

TEST(ListeningScreen, TheFacadeNeverLetsTheScreenStartTheMicrophone) {
    HostFixture f;
    f.voice.state = QuilloVoiceSearchStateNone;
    auto style = std::make_shared<QuillonetStyle>();
    std::vector<long> codes;
    // The facade sets the flag on the caller's own style object, where the caller can see it
    // afterwards. With the engine in None, the screen then reports code 2 instead of asking to
    // listen, so listens stays 0.
    VarnelloQuillonet::instance()->presentListeningViewControllerInViewControllerFromPoint(
        f.host, {187.5, 667}, style, std::nullopt, "ws://127.0.0.1:1/v1/audio",
        [&](const std::optional<platform::Error>& error, const QuilloVoiceSearchResponse&, const std::optional<platform::Value>&,
            const std::optional<platform::Dictionary>&) { codes.push_back(error ? error->code : -1); });
    EXPECT_TRUE(style->disableAutomaticStartListening());
    f.env.advance(0.5);
    EXPECT_EQ(codes, std::vector<long>{2});
    EXPECT_EQ(f.voice.listens, 0);
    int dismissed = 0;
    VarnelloQuillonet::instance()->dismissListeningViewControllerAnimated(true, [&] { ++dismissed; });
    f.env.advance(0.5);
    EXPECT_EQ(dismissed, 1);
}
