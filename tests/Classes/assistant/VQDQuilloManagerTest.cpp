/*
 * Runs the voice manager against a scripted SDK. The fixture installs function objects that record
 * what the manager sends and keep its handlers, so that a test can answer later, with data or with
 * an error. Answers end in an alert, a crash report line, a run of commands or a page pushed on
 * the fixture's navigation stack. Much of this is queued, so a drain stands between most actions
 * and their checks. User defaults, cookies and the singletons are shared state, which a test
 * arranges before it acts.
 */
#include "Classes/assistant/VQDQuilloManager.h"

#include "Classes/Model/VQFQuilloCommand.h"
#include "Classes/app/PRVAppSession.h"
#include "Classes/app/VQDExternalLinkRequestManager.h"
#include "Classes/app/VQDExternalLinkVarnelloLinkRequest.h"
#include "Classes/app/VQSession.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/assistant/AssistantInstaller.h"
#include "Classes/assistant/UIViewController+Varnello1.h"
#include "Classes/assistant/VQDAudioQuilloDestination.h"
#include "Classes/assistant/VQDQuilloSDK.h"
#include "Classes/cardkinds/CardKindsInstaller.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/cards/VQUPageViewController.h"
#include "Classes/cards/VQUQuilloCommandHandling.h"
#include "Classes/net/VQDDataDocument.h"
#include "Classes/net/VQDDataElement.h"
#include "Classes/net/VQDUserAgent.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "Classes/ui/VQFTaskProgressGroup.h"
#include "Classes/ui/VQUGlobalTaskViewController.h"
#include "Classes/ui/VQUIAssistant.h"
#include "Classes/ui/VQUWindowAlertPresenter.h"
#include "QuilloSDK/QuilloVoiceSearchConstants.h"
#include "QuilloSDK/QuillonetStyle.h"
#include "platform/foundation/JSONSerialization.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/AudioSession.h"
#include "platform/net/HTTPCookieStorage.h"
#include "platform/system/ApplicationHost.h"
#include "platform/system/CrashReporter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

using namespace platform;

namespace {

// One call to present the listening screen. The handler is kept uncalled, so the screen counts as
// open until the test answers through it.
struct RecordedListening {
    std::shared_ptr<ViewController> presenter;
    Point point;
    std::shared_ptr<QuillonetStyle> style;
    std::optional<Dictionary> requestInfo;
    Quillonet::ResponseHandler handler;
};

// Screens the voice start recognises by their class.
class NamedScreen : public ViewController {
public:
    explicit NamedScreen(std::string name) : name_(std::move(name)) {}
    // Returns the given text in place of the real class name, so a plain controller made here can
    // be taken for the suggested content screen or the full screen player.
    std::string className() const override { return name_; }

private:
    std::string name_;
};

// The check inside fails the test if the colour can't be read as red, green, blue and alpha, so a
// wrong colour doesn't pass as an alpha of 0 unnoticed.
double overlayAlpha(const QuillonetStyle& style) {
    double r = 0, g = 0, b = 0, a = 0;
    EXPECT_TRUE(style.backgroundOverlayColor()->getRed(&r, &g, &b, &a));
    return a;
}

// Keeping the completion lets a test finish searches in another order than they were started.
struct RecordedSearch {
    std::string query;
    std::optional<Dictionary> requestInfo;
    std::string endPointURL;
    VarnelloQuillonet::TextSearchCompletionHandler completion;
};

// Records alerts instead of showing them. Plain presenting and dismissing run their completion at
// once, so code waiting for it goes on without a clock. The methods for a rectangle, for resizing
// and for presenting an overlay do nothing and don't call theirs.
class AlertWindow : public VQUWindowAlertPresenter {
public:
    void presentAlertViewController(const ViewControllerPtr& controller, Size size, std::weak_ptr<VQUAlertViewControllerDelegate>,
                                    bool, Completion completion, bool) override {
        // The controller and its size are added together, so sizes.back() belongs to the alert
        // shown last, even after a test has cleared the list of shown ones.
        shown.push_back(controller);
        sizes.push_back(size);
        if (completion) completion();
    }
    void presentAlertViewControllerInRect(const ViewControllerPtr&, Rect, const ViewPtr&,
                                          std::weak_ptr<VQUAlertViewControllerDelegate>, bool, Completion, bool, bool) override {}
    bool isAlertViewControllerPresent(const ViewControllerPtr&) const override { return false; }
    void dismissAlertViewController(const ViewControllerPtr& controller, bool, Completion completion) override {
        dismissed.push_back(controller);
        if (completion) completion();
    }
    void resizeAlertViewController(const ViewControllerPtr&, Size, bool, bool, Completion) override {}
    ViewPtr windowView() const override { return view; }
    void presentOverlay(const ViewControllerPtr&, bool, const std::optional<std::string>&, Completion) override {}
    void dismissOverlay(const ViewControllerPtr&, bool, Completion completion) override {
        if (completion) completion();
    }
    ViewPtr view = std::make_shared<View>(Rect(0, 0, 320, 568));
    std::vector<ViewControllerPtr> shown, dismissed;
    std::vector<Size> sizes;
};

// A file that can't be read or parsed fails the expectation with its name and yields a null value,
// so the calling test goes on to its comparison instead of stopping here.
Value fixtureJSON(const std::string& name) {
    std::ifstream in(std::string(VARNELLO_SOURCE_DIR) + "/tests/fixtures/assistant/" + name, std::ios::binary);
    const Data bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto value = JSONSerialization::JSONObjectWithData(bytes);
    EXPECT_TRUE(value) << name;
    return value ? *value : Value();
}

// Wraps the XML as bytes, not as text: handleAnswer opens a page for bytes and ignores the same
// kind of document given as a string.
Value answerData(const std::string& xml) { return Value(Data(xml.begin(), xml.end())); }

class QuilloManagerTest : public ::testing::Test {
protected:
    // The recorders must be installed before a test first asks for the manager, because creating
    // it already calls the SDK. The defaults set here are those under which a voice start is
    // accepted; a test of a refusal takes one of them away.
    QuilloManagerTest() {
        VQDQuilloSDK sdk;
        sdk.setEnableHotPhrase = [this](bool enable) { hotPhrase.push_back(enable); };
        sdk.setConversationState = [this](std::optional<Dictionary> state) { sdkStates.push_back(std::move(state)); };
        // The completion is stored and not run, so the test decides when the SDK becomes ready and
        // whether with an error.
        sdk.setupWithInputSampleRate = [this](double rate, VarnelloQuillonet::CompletionHandler completion) {
            rates.push_back(rate);
            setups.push_back(std::move(completion));
        };
        // Stores the bytes themselves, so the record doesn't depend on what happens to the passed
        // buffer later.
        sdk.writeRawAudioData = [this](VQAudioData data) { written.push_back(*data); };
        sdk.searchWithQuery = [this](const std::string& query, const std::optional<Dictionary>& info, const std::string& url,
                                     VarnelloQuillonet::TextSearchCompletionHandler completion) {
            searches.push_back({query, info, url, std::move(completion)});
        };
        // Reads the member when asked, so a test can change searchState after the SDK has been
        // installed.
        sdk.voiceSearchState = [this] { return searchState; };
        sdk.presentListeningViewController = [this](const std::shared_ptr<ViewController>& presenter, Point point,
                                                    const std::shared_ptr<QuillonetStyle>& style, std::optional<Dictionary> info,
                                                    const std::string&, Quillonet::ResponseHandler handler) {
            listenings.push_back({presenter, point, style, std::move(info), std::move(handler)});
        };
        // Completes at once, so whatever the manager does after closing the screen follows without
        // waiting.
        sdk.dismissListeningViewController = [this](bool, Quillonet::Completion completion) {
            ++dismissals;
            if (completion) completion();
        };
        VQDQuilloSDK::setForTesting(sdk);
        // With the server switch off or the microphone denied, startSearchFromView would present
        // nothing.
        defaults().setBool(true, VQDQuilloManager::kEnabledByServerKey);
        AudioSession::sharedInstance().setRecordPermission(RecordPermission::Granted);
        CardKindsInstaller::install();
        // This root controller counts in the stack, so a test that has pushed nothing finds a size
        // of 1.
        navigation = NavigationController::withRootViewController(std::make_shared<ViewController>());
        VarnelloController::sharedInstance()->setNavigationController(navigation);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        VQUIAssistant::sharedInstance()->setAppWideWindowViewController(alerts);
    }

    UserDefaults& defaults() { return UserDefaults::standardUserDefaults(); }

    TestEnvironment env_;
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect(0, 0, 320, 568));
    std::shared_ptr<NavigationController> navigation;
    std::shared_ptr<AlertWindow> alerts = std::make_shared<AlertWindow>();
    std::vector<bool> hotPhrase;
    std::vector<std::optional<Dictionary>> sdkStates;
    std::vector<double> rates;
    std::vector<VarnelloQuillonet::CompletionHandler> setups;
    std::vector<Data> written;
    std::vector<RecordedSearch> searches;
    // At 1 a voice start is accepted; at 2 or 3 the manager takes the SDK as busy and refuses.
    std::int64_t searchState = 1;
    std::vector<RecordedListening> listenings;
    int dismissals = 0;
};

TEST_F(QuilloManagerTest, CreationConfiguresTheSDKWithTheRegisteredCredentials) {
    auto manager = VQDQuilloManager::sharedInstance();
    // Exactly one call: creating the manager switches the hot phrase on and does nothing else to
    // it.
    EXPECT_EQ(hotPhrase, std::vector<bool>{true});
    EXPECT_EQ(VQDQuilloManager::quillonetClientID(), "Rk7wQm2eNb9TzHc4VpLx0A==");
    EXPECT_EQ(VQDQuilloManager::quillonetClientKey().size(), 88u);
    EXPECT_EQ(manager->quilloEndPointURLString(), "wss://voice.varnello.net:443/");
    EXPECT_EQ(manager->quilloTextQueryEndPointURL(), "wss://voice.varnello.net:443/text");
    EXPECT_EQ(std::string(VQDQuilloManager::kWakeUpPattern).size(), 53u);
    // A test client named in the environment (a local service's) replaces them; an empty one does not.
    ::setenv("QUILLO_CLIENT_ID", "varnello-local", 1);
    ::setenv("QUILLO_CLIENT_KEY", "", 1);
    // The two variables are looked up separately: the ID is replaced by the value that is set,
    // while the empty key counts as not set and the registered one stays.
    EXPECT_EQ(VQDQuilloManager::quillonetClientID(), "varnello-local");
    EXPECT_EQ(VQDQuilloManager::quillonetClientKey().size(), 88u);
    ::unsetenv("QUILLO_CLIENT_ID");
    ::unsetenv("QUILLO_CLIENT_KEY");
}

TEST_F(QuilloManagerTest, RequestInformationWithoutAPageHoldsEveryKeyEmpty) {
    // Without a navigation controller there is no page on screen to describe.
    VarnelloController::sharedInstance()->setNavigationController(nullptr);
    auto info = VQDQuilloManager::sharedInstance()->requestInformation();
    // The user agent and application number come from the device; the rest is fixed.
    EXPECT_EQ(info["SendBack"].mutableDictionary()["userAgent"], Value(VQDUserAgent::sharedVQDUserAgent().userAgentString()));
    EXPECT_EQ(info["AppID"], VQDUserAgent::sharedVQDUserAgent().parameters()[kVQDUserAgentAppNumberKey]);
    // The values that differ between devices have been checked above and are now overwritten with
    // fixed words, so the whole dictionary can be compared with the stored file. mutableDictionary
    // gives access to the nested dictionary in place, so the change lands in info itself.
    info["SendBack"].mutableDictionary()["userAgent"] = Value("USER-AGENT");
    info["AppID"] = Value("APP-ID");
    EXPECT_EQ(Value(info), fixtureJSON("request-info-no-page.json"));
    EXPECT_FALSE(info.contains("UserID")); // signed out
    // Without a page there is no conversation state to pass on, so the SDK must not be called with
    // one.
    EXPECT_TRUE(sdkStates.empty());
}

// Gives a page its IDs, name and conversation state and reads them back from the request. Artist
// IDs are left unset on purpose of the check below: the key must still be there, with an empty
// array.
TEST_F(QuilloManagerTest, RequestInformationDescribesThePageOnScreen) {
    auto page = std::make_shared<ViewController>();
    setQuilloTrackIDs(*page, std::vector<std::string>{"T1", "T2"});
    setQuilloAlbumIDs(*page, std::vector<std::string>{"AL1"});
    setQuilloPlaylistIDs(*page, Dictionary{{"id", Value("P1")}});
    setLogGAEventPageIdentity(*page, "track_page");
    setQuillonetConversationState(*page, Dictionary{{"turn", Value(2LL)}});
    navigation->pushViewController(page, false);

    struct Case {
        std::optional<std::int64_t> playerView;
        const char* view;
        bool implicitPlay;
    };
    // The player view state decides both the name sent and whether playing without naming a page
    // is possible. State 0 means no player is in view.
    for (const Case& c :
         {Case{0, "none", false}, Case{1, "floaty", true}, Case{2, "fullscreenPlayer", true}, Case{3, "queue", true}}) {
        setQuilloPlayerViewState(*page, c.playerView);
        auto info = VQDQuilloManager::sharedInstance()->requestInformation();
        auto& vertical = info["ClientState"].mutableDictionary()["VerticalState"].mutableDictionary();
        EXPECT_EQ(vertical["TrackIDs"], Value(Array{Value("T1"), Value("T2")}));
        EXPECT_EQ(vertical["ArtistIDs"], Value(Array{}));
        EXPECT_EQ(vertical["AlbumIDs"], Value(Array{Value("AL1")}));
        EXPECT_EQ(vertical["PageName"], Value("track_page"));
        EXPECT_EQ(info["MusicClientState"]["Playlist"]["id"], Value("P1"));
        EXPECT_EQ(info["SendBack"]["PlayerInfo"]["View"], Value(c.view));
        // With a player in view the list has one entry. Without one a second entry,
        // "implicit_play_not_supported", is added.
        EXPECT_EQ(info["StoredGlobalPagesToMatch"].array().size(), c.implicitPlay ? 1u : 2u) << c.view;
        if (!c.implicitPlay) {
            EXPECT_EQ(info["StoredGlobalPagesToMatch"].array()[1], Value("implicit_play_not_supported"));
        }
    }
    // Each request hands the page's conversation state to the SDK once, so four cases leave four
    // records.
    ASSERT_EQ(sdkStates.size(), 4u);
    EXPECT_EQ(sdkStates[0], (Dictionary{{"turn", Value(2LL)}}));
}

// A screen can answer for itself whether it runs a command. An empty answer means it has no
// opinion, and the decision then falls to the general rule checked at the end on a plain
// controller.
TEST_F(QuilloManagerTest, ScreensThatRunCommandsAnswerTheImplicitPlayProbeThemselves) {
    struct PlayingScreen : ViewController, VQUQuilloCommandHandling {
        std::optional<bool> supportsQuilloCommand(const VQFQuilloCommand& command) const override {
            return command.type() == VQFQuilloCommandType::DoPlayerCommand ? std::optional(true) : std::nullopt;
        }
    };
    auto screen = std::make_shared<PlayingScreen>(); // player view state 0
    navigation->pushViewController(screen, false);
    // The player view state alone would give two entries here, as in the test before; the screen's
    // own yes keeps the list at one.
    EXPECT_EQ(VQDQuilloManager::sharedInstance()->requestInformation()["StoredGlobalPagesToMatch"].array().size(), 1u);

    const auto pause = VQFQuilloCommand::initWithQueryParameters({{"name", "DoPlayerCommand"}, {"subcommand", "pause"}});
    const auto play = VQFQuilloCommand::initWithQueryParameters({{"name", "DoPlayerCommand"}, {"subcommand", "play"}});
    const auto plain = std::make_shared<ViewController>();
    // The general rule accepts pause without a player in view, while play needs one: it is refused
    // at first and accepted once the state is 1.
    EXPECT_TRUE(supportsQuilloCommand(*plain, *pause));
    EXPECT_FALSE(supportsQuilloCommand(*plain, *play));
    setQuilloPlayerViewState(*plain, 1);
    EXPECT_TRUE(supportsQuilloCommand(*plain, *play));
}

// A setting may be stored as text or as a number, and "2.5" is sent as the number 2.5. Zero and a
// missing value are left out, but the surrounding dictionary is still sent, empty.
TEST_F(QuilloManagerTest, SilenceSettingsAreSentWhenNotZero) {
    struct Case {
        Value stored;
        std::optional<double> sent;
    };
    const Case cases[] = {{Value("2.5"), 2.5}, {Value(1.5), 1.5}, {Value("0"), std::nullopt}, {Value(), std::nullopt}};
    for (const Case& c : cases) {
        // All cases share one key, so each pass overwrites the value of the one before, and the
        // null value at the end stands for a setting that is not stored.
        defaults().setObject(c.stored, VQDQuilloManager::vadMaxSilenceSecondsAfterPartialQuery);
        auto info = VQDQuilloManager::sharedInstance()->requestInformation();
        const auto& silences = info["VoiceActivityDetection"].dictionary();
        if (c.sent) {
            ASSERT_EQ(silences.size(), 1u);
            EXPECT_DOUBLE_EQ(silences.at("MaxSilenceAfterPartialQuerySeconds").doubleValue(), *c.sent);
        } else {
            EXPECT_TRUE(silences.empty());
        }
    }
}

// This reading is stricter than the one for requests: it takes text alone, and the text must be a
// number from first to last character. Everything else gives -1, including a blank on either side
// and the stored number 1.5, which a request would send.
TEST_F(QuilloManagerTest, StartEventSilenceReadsOnlyAWholeDecimalText) {
    struct Case {
        Value stored;
        float expected;
    };
    const Case cases[] = {{Value("1.5"), 1.5f},  {Value(" 1.5"), -1.0f}, {Value("1.5 "), -1.0f},
                          {Value("abc"), -1.0f}, {Value(1.5), -1.0f},    {Value(), -1.0f}};
    for (const Case& c : cases) EXPECT_EQ(VQDQuilloManager::startEventSilence(c.stored), c.expected);
}

TEST_F(QuilloManagerTest, CookieTextKeepsOnlyTheMakersDomainAndFollowsChanges) {
    auto& jar = HTTPCookieStorage::sharedHTTPCookieStorage();
    // Four cookies, two of which qualify. The third belongs to a subdomain and the fourth is
    // limited to its host, so both are left out although the fourth has the right domain.
    jar.setCookie({.name = "a", .value = "1", .domain = "varnello.net", .hostOnly = false});
    jar.setCookie({.name = "b", .value = "2", .domain = "varnello.net", .hostOnly = false});
    jar.setCookie({.name = "c", .value = "3", .domain = "api.varnello.net", .hostOnly = false});
    jar.setCookie({.name = "d", .value = "4", .domain = "varnello.net", .hostOnly = true});
    auto manager = VQDQuilloManager::sharedInstance();
    EXPECT_EQ(manager->cookiesString(), "a=1; b=2");
    EXPECT_EQ(manager->requestInformation()["SendBack"]["Cookies"], Value("a=1; b=2"));
    jar.deleteCookie({.name = "a", .value = "1", .domain = "varnello.net", .hostOnly = false});
    // The same manager must notice the deletion; a text built once and kept would still contain
    // a=1.
    EXPECT_EQ(manager->cookiesString(), "b=2");
}

TEST_F(QuilloManagerTest, ServerSwitchIsStoredAndAnnouncedOnlyWhenItChanges) {
    auto manager = VQDQuilloManager::sharedInstance();
    int posted = 0;
    auto& center = NotificationCenter::defaultCenter();
    // The observer's callback refers to the local counter, so it is removed when the scope ends.
    ScopedObserver observer(center, center.addObserver(VQDQuilloManager::kQuilloEnabledByServerStateChangedNotification, nullptr,
                                                       [&](const Notification&) { ++posted; }));
    // Stores false directly, so that the call below sets the value already held and must stay
    // silent.
    defaults().setBool(false, VQDQuilloManager::kEnabledByServerKey);
    manager->setQuilloEnabledByServer(false); // already false
    // An announcement may be queued, so the queue is emptied before the zero is checked; otherwise
    // a late one would go unseen.
    env_.drain();
    EXPECT_EQ(posted, 0);
    manager->setQuilloEnabledByServer(true);
    env_.drain();
    EXPECT_EQ(posted, 1);
    EXPECT_TRUE(manager->quilloEnabledByServer());

    manager->setSpokenResponseEnabled(true);
    EXPECT_TRUE(manager->spokenResponseEnabled());
    // Spoken answers depend on the server switch: they were turned on just above, yet read as off
    // once the server switches the feature off.
    manager->setQuilloEnabledByServer(false);
    EXPECT_FALSE(manager->spokenResponseEnabled());
}

TEST_F(QuilloManagerTest, SessionDocumentSwitchAndHintsReachTheManagerOnceInstalled) {
    AssistantInstaller::install();
    // The document below says enabled, so starting from false makes it a real change, and exactly
    // one announcement is expected.
    defaults().setBool(false, VQDQuilloManager::kEnabledByServerKey);
    auto session = PRVAppSession::sharedPRVAppSession();
    int posted = 0;
    auto& center = NotificationCenter::defaultCenter();
    ScopedObserver observer(center, center.addObserver(VQDQuilloManager::kQuilloEnabledByServerStateChangedNotification, nullptr,
                                                       [&](const Notification&) { ++posted; }));
    // Builds the same tree a session document would hold: the hints sit in quillo, which sits in
    // update_information under the root.
    auto quillo = VQDDataElement::dataElementWithName("quillo", Dictionary{{"enabled", Value("1")}});
    quillo->addElement(
        VQDDataElement::dataElementWithName("hint", Dictionary{{"title", Value("Try")}, {"subtitle", Value("play jazz")}}));
    quillo->addElement(VQDDataElement::dataElementWithName("hint", Dictionary{{"title", Value("Ask")}}));
    auto info = VQDDataElement::dataElementWithName("update_information", std::nullopt);
    info->addElement(quillo);
    auto root = VQDDataElement::dataElementWithName("corvane", std::nullopt);
    root->addElement(info);
    ASSERT_TRUE(session->parseSessionDocument(*VQDDataDocument::documentWithRootElement(root)));
    env_.drain();
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(*defaults().arrayForKey(VQDQuilloManager::kTipTitlesKey), (Array{Value("Try"), Value("Ask")}));
    // A hint without a subtitle is stored with an empty one, so both lists keep the same length
    // and an index means the same hint in each.
    EXPECT_EQ(*defaults().arrayForKey(VQDQuilloManager::kTipSubtitlesKey), (Array{Value("play jazz"), Value("")}));
}

TEST_F(QuilloManagerTest, HintsRotateAndWrap) {
    auto manager = VQDQuilloManager::sharedInstance();
    EXPECT_FALSE(manager->nextHint());
    // One subtitle fewer than titles: the third hint must come without a subtitle key, not with an
    // empty text. The fourth call wraps to the first title and finds its own subtitle again.
    manager->setHints(std::vector<std::string>{"t0", "t1", "t2"}, std::vector<std::string>{"s0", "s1"});
    const std::vector<Dictionary> expected = {
        {{"title", Value("t0")}, {"subtitle", Value("s0")}},
        {{"title", Value("t1")}, {"subtitle", Value("s1")}},
        {{"title", Value("t2")}},
        {{"title", Value("t0")}, {"subtitle", Value("s0")}},
    };
    for (const auto& hint : expected) EXPECT_EQ(manager->nextHint(), hint);
}

TEST_F(QuilloManagerTest, PageDocumentsNameTheirPageAndItem) {
    struct Case {
        const char* xml;
        std::optional<std::string> page, itemType, itemID;
    };
    // The name counts if it is a known one; "nowhere" is not, so the type "track" is taken, while
    // item_cards_page wins over its type. The item is reported when it fits the page: the artist
    // page with a track object names none, and the album page gives a type but no ID because its
    // element has no attributes.
    const Case cases[] = {
        {R"(<corvane><page name="nowhere" type="track"/><data_object type="track"/><track track_id="123"/></corvane>)", "track",
         "track", "123"},
        {R"(<corvane><page name="item_cards_page" type="track"/><track track_id="1"/></corvane>)", "item_cards_page", {}, {}},
        {R"(<corvane><page type="artist"/><data_object type="track"/><artist artist_id="9"/></corvane>)", "artist", {}, {}},
        {R"(<corvane><page type="album"/><album/></corvane>)", "album", "album", {}},
        {R"(<corvane><page type="commands_page"/></corvane>)", "commands_page", {}, {}},
        // A reading without a page names nothing, whatever the one before it found.
        {R"(<corvane><track track_id="5"/></corvane>)", {}, {}, {}},
    };
    auto manager = VQDQuilloManager::sharedInstance();
    for (const Case& c : cases) {
        const auto reading = manager->readPageDocument(c.xml);
        EXPECT_EQ(reading.pageName, c.page) << c.xml;
        EXPECT_EQ(reading.itemType, c.itemType) << c.xml;
        EXPECT_EQ(reading.itemID, c.itemID) << c.xml;
    }
}

TEST_F(QuilloManagerTest, ACommandsAnswerRunsItsCommandsWithoutAPush) {
    std::vector<std::size_t> ran;
    // Starts from the hooks in force and changes one of them, so the others go on working during
    // the test.
    VQUCardPageHooks hooks = VQUCardPageHooks::current();
    hooks.runQuilloCommands = [&ran](const std::shared_ptr<ViewController>&,
                                     const std::vector<std::shared_ptr<VQFQuilloCommand>>& commands) {
        ran.push_back(commands.size());
    };
    VQUCardPageHooks::install(hooks);
    auto manager = VQDQuilloManager::sharedInstance();
    manager->handleAnswer("", std::nullopt, std::nullopt, answerData(R"(<corvane><page name="commands_page"/><data_objects>
        <data_object name="commands"><commands><command name="ShowQuilloResult"/><command name="Buy"/></commands></data_object>
      </data_objects></corvane>)"));
    env_.drain();
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    // Both commands arrive in a single call, hence one entry of value 2 and not two entries.
    EXPECT_EQ(ran, std::vector<std::size_t>{2});
    // The hook refers to the local list, so it must be taken out before the list goes out of
    // scope.
    VQUCardPageHooks::resetForTesting();
}

TEST_F(QuilloManagerTest, AnswersOpenTheirPageWithTheAnswerAsContent) {
    auto manager = VQDQuilloManager::sharedInstance();
    const std::string home = R"(<corvane><page name="item_cards_page"/><track track_id="1"/></corvane>)";
    manager->handleAnswer("", std::nullopt, std::nullopt, answerData(home));
    env_.drain();
    auto page = std::dynamic_pointer_cast<VQUPageViewController>(navigation->topViewController());
    ASSERT_TRUE(page);
    // The page gets the answer's own text as its content, character for character, in place of a
    // document to be fetched.
    EXPECT_EQ(page->overrideFetchedXMLWith(), home);
    EXPECT_TRUE(manager->lastOpenedPage()->parameters.empty());

    // A sheet over the stack goes first, then the page is pushed.
    auto sheet = std::make_shared<ViewController>();
    navigation->presentViewController(sheet, false);
    // Takes the bytes directly, without the error and conversation arguments, and leads to the
    // same kind of page.
    manager->processResults(Data(home.begin(), home.end()));
    env_.drain();
    EXPECT_FALSE(navigation->presentedViewController());
    // The root, the page from the first answer and the one pushed after the sheet was dismissed.
    EXPECT_EQ(navigation->viewControllers().size(), 3u);

    // Nothing opens for what is not a page document.
    for (const Value& response :
         {Value("<corvane><page name=\"item_cards_page\"/></corvane>"), answerData("\xff\xfe"), answerData("<x/>")}) {
        manager->handleAnswer("", std::nullopt, std::nullopt, response);
        env_.drain();
        EXPECT_EQ(navigation->viewControllers().size(), 3u);
    }
    manager->handleAnswer("", std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(navigation->viewControllers().size(), 3u);
}

// An error falls into one of three groups. Some show an alert and drop the answer, one is recorded
// in the crash reporter and shows nothing, and the rest are passed over so that the answer's page
// still opens.
TEST_F(QuilloManagerTest, AnswerErrorsFollowTheirClass) {
    struct Case {
        const char* domain;
        long code;
        bool alert;
        std::size_t records;
        bool opens;
    };
    const Case cases[] = {
        {QuilloVoiceSearchErrorDomain, 13, true, 0, false}, {QuilloVoiceSearchErrorDomain, 14, true, 0, false},
        {QuilloVoiceSearchErrorDomain, 5, true, 0, false},  {"NSPOSIXErrorDomain", 60, true, 0, false},
        {"NSPOSIXErrorDomain", 50, true, 0, false},         {QuilloVoiceSearchErrorDomain, 2, false, 1, false},
        {QuilloVoiceSearchErrorDomain, 7, false, 0, true},  {"NSPOSIXErrorDomain", 61, false, 0, true},
    };
    const std::string home = R"(<corvane><page name="item_cards_page"/></corvane>)";
    auto manager = VQDQuilloManager::sharedInstance();
    for (const Case& c : cases) {
        // Records and alerts are cleared for each case, because the checks count what that case
        // alone has added.
        CrashReporter::resetForTesting();
        alerts->shown.clear();
        alerts->dismissed.clear();
        // The stack is not cleared, so its size is taken anew: it grows from 1 to 2 with voice
        // error 7 and to 3 with POSIX error 61.
        const std::size_t pages = navigation->viewControllers().size();
        // The error comes together with a valid page, so whether the page opens depends on the
        // error alone.
        manager->handleAnswer("", Error(c.domain, c.code), std::nullopt, answerData(home));
        env_.drain();
        EXPECT_EQ(alerts->shown.size(), c.alert ? 1u : 0u) << c.domain << c.code;
        EXPECT_EQ(CrashReporter::logLines().size(), c.records) << c.domain << c.code;
        EXPECT_EQ(navigation->viewControllers().size(), pages + (c.opens ? 1 : 0)) << c.domain << c.code;
        // Searches within the line, so whatever the reporter writes before or after this text
        // doesn't matter.
        if (c.records) {
            EXPECT_NE(CrashReporter::logLines()[0].find("non_fatal_error_description=presentListeningViewController(...) "
                                                        "returned QuilloVoiceSearchErrorCode.notReady."),
                      std::string::npos);
        }
        if (!c.alert) continue;
        EXPECT_EQ(alerts->sizes.back().width, 300);
        // The alert is still up after 1.4 s and gone after 1.6 s, without a tap from the user.
        env_.advance(1.4);
        EXPECT_TRUE(alerts->dismissed.empty());
        env_.advance(0.2);
        // Compares the controllers themselves: the one dismissed must be the one shown.
        EXPECT_EQ(alerts->dismissed, alerts->shown);
    }
}

TEST_F(QuilloManagerTest, ConversationStateFollowsTheFirstResult) {
    const Dictionary state{{"turn", Value(1LL)}};
    struct Case {
        const char* answer;
        std::optional<Dictionary> after;
    };
    // The order matters, as the cases share one manager. The first sets the state. A list that is
    // empty, not a list at all, or headed by something other than a dictionary leaves it
    // unchanged. A first result that is a dictionary without a usable state clears it, as the
    // fifth case shows; the sixth sets it again so that the last has something to clear.
    const Case cases[] = {
        {R"({"QueryID":"q","AllResults":[{"ConversationState":{"turn":1}}]})", state},
        {R"({"AllResults":[]})", state},
        {R"({"AllResults":"none"})", state},
        {R"({"AllResults":[7]})", state},
        {R"({"AllResults":[{"ConversationState":"text"}]})", std::nullopt},
        {R"({"AllResults":[{"ConversationState":{"turn":1}}]})", state},
        {R"({"AllResults":[{}]})", std::nullopt},
    };
    auto manager = VQDQuilloManager::sharedInstance();
    // A document without a page, so no case pushes anything on the stack.
    const std::string none = "<corvane/>";
    for (const Case& c : cases) {
        const std::string text = c.answer;
        manager->handleAnswer("", std::nullopt, *JSONSerialization::JSONObjectWithData(Data(text.begin(), text.end())),
                              answerData(none));
        EXPECT_EQ(manager->latestConversationState(), c.after) << c.answer;
    }
}

TEST_F(QuilloManagerTest, TypedQueriesEachTakeAwayTheirOwnProgressRecord) {
    auto tasks = std::make_shared<VQUGlobalTaskViewController>(std::make_shared<ViewController>());
    VQUIAssistant::sharedInstance()->setGlobalTaskViewController(tasks);
    auto manager = VQDQuilloManager::sharedInstance();
    // Without a text no search is started, and no progress record may be left behind for one.
    manager->startTextSearchWithTextQuery(std::nullopt);
    EXPECT_TRUE(searches.empty());
    int finished = 0;
    manager->startTextSearchWithTextQuery("play jazz", [&](auto&, auto&) { ++finished; });
    manager->startTextSearchWithTextQuery("play blues");
    ASSERT_EQ(searches.size(), 2u);
    EXPECT_EQ(searches[0].query, "play jazz");
    EXPECT_EQ(searches[0].endPointURL, manager->quilloTextQueryEndPointURL());
    EXPECT_TRUE(searches[0].requestInfo->contains("StoredGlobalPagesToMatch"));
    // Both searches are still open, so each has a record under an identifier of its own.
    EXPECT_EQ(tasks->taskProgressGroup()->allTaskProgressIdentifiers().size(), 2u);

    // The second search ends first and with an error; just its own record may go, and the one for
    // the first query must stay.
    searches[1].completion(Error(QuilloVoiceSearchErrorDomain, 7), "play blues", std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(tasks->taskProgressGroup()->allTaskProgressIdentifiers().size(), 1u);
    const std::string home = R"(<corvane><page name="item_cards_page"/></corvane>)";
    searches[0].completion(std::nullopt, "play jazz", Data(home.begin(), home.end()), std::nullopt, std::nullopt);
    env_.drain();
    EXPECT_TRUE(tasks->taskProgressGroup()->allTaskProgressIdentifiers().empty());
    // The callback belongs to the first query alone. It ran once, and the second query's failure
    // did not call it.
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(manager->lastOpenedPage()->name, "item_cards_page");
}

// Audio that comes while the SDK is set up for the rate waits for it and then goes first, so a
// phrase spoken as the SDK starts is heard; a new rate holds audio again until its own setup.
TEST_F(QuilloManagerTest, FeederHoldsAudioUntilTheSDKIsSetUpForTheRate) {
    const std::uint8_t early[] = {1, 2}, late[] = {3, 4};
    // The same course with a setup that succeeds and one that fails. A failure is recorded in the
    // crash reporter, but the held audio is released all the same.
    for (bool fails : {false, true}) {
        CrashReporter::resetForTesting();
        written.clear();
        setups.clear();
        auto feeder = std::make_shared<VQDAudioQuilloDestination>();
        feeder->audioSourceSetInputSampleRate(nullptr, 16000);
        feeder->audioSourceAvailableBytes(nullptr, early, sizeof early);
        // The rate has been announced but its setup is still open, so the bytes are held.
        EXPECT_TRUE(written.empty());
        EXPECT_FALSE(feeder->allowedToWriteData());
        ASSERT_EQ(setups.size(), 1u);
        setups[0](fails ? std::optional(Error(QuilloVoiceSearchErrorDomain, 2)) : std::nullopt);
        EXPECT_EQ(CrashReporter::logLines().size(), fails ? 1u : 0u);
        feeder->audioSourceAvailableBytes(nullptr, late, sizeof late);
        // An empty delivery is passed on and not swallowed: it becomes the third write, with no
        // bytes in it.
        feeder->audioSourceAvailableBytes(nullptr, late, 0);
        ASSERT_EQ(written.size(), 3u);
        // The held bytes come before the later ones, so the SDK receives the audio in the order it
        // was spoken.
        EXPECT_EQ(written[0], (Data{1, 2}));
        EXPECT_EQ(written[1], (Data{3, 4}));
        EXPECT_TRUE(written[2].empty());
    }
    EXPECT_EQ(rates.back(), 16000.0);

    // Two rates in a row: the first setup's late completion releases nothing; at most
    // kMaximumHeldSeconds wait, the oldest dropped.
    written.clear();
    setups.clear();
    auto feeder = std::make_shared<VQDAudioQuilloDestination>();
    feeder->audioSourceSetInputSampleRate(nullptr, 16000);
    feeder->audioSourceSetInputSampleRate(nullptr, 8000);
    // One second of sound at the second rate: 8000 samples of two bytes, 16000 bytes in all.
    const std::vector<std::uint8_t> second(8000 * 2, 7);
    const std::size_t seconds = static_cast<std::size_t>(VQDAudioQuilloDestination::kMaximumHeldSeconds);
    feeder->audioSourceAvailableBytes(nullptr, early, sizeof early);
    // The two early bytes and this many full seconds are together two bytes over the limit, so the
    // early piece, being the oldest, is dropped.
    for (std::size_t i = 0; i < seconds; ++i) feeder->audioSourceAvailableBytes(nullptr, second.data(), second.size());
    ASSERT_EQ(setups.size(), 2u);
    // This answers the setup for 16000, which the rate of 8000 has replaced, so it must not
    // release audio meant for the new one.
    setups[0](std::nullopt);
    EXPECT_TRUE(written.empty());
    setups[1](std::nullopt);
    ASSERT_EQ(written.size(), seconds);
    // The first write is a full second, which shows that the two-byte piece is gone and that
    // pieces are dropped whole.
    EXPECT_EQ(written.front().size(), second.size());
}

TEST_F(QuilloManagerTest, VoiceStartIsRefusedWhileOffBusyOrWithoutTheMicrophone) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
    };
    // Each entry spoils one condition. The loop restores all of them first, so a refusal comes
    // from that entry and not from one left over.
    const Case cases[] = {
        {"switched off", [this] { defaults().setBool(false, VQDQuilloManager::kEnabledByServerKey); }},
        {"recording", [this] { searchState = 2; }},
        {"searching", [this] { searchState = 3; }},
        {"microphone denied", [] { AudioSession::sharedInstance().setRecordPermission(RecordPermission::Denied); }},
    };
    auto manager = VQDQuilloManager::sharedInstance();
    for (const Case& c : cases) {
        defaults().setBool(true, VQDQuilloManager::kEnabledByServerKey);
        AudioSession::sharedInstance().setRecordPermission(RecordPermission::Granted);
        searchState = 1;
        c.arrange();
        manager->startSearchFromView(nullptr, QuilloActivationType::button);
        env_.drain();
        EXPECT_TRUE(listenings.empty()) << c.what;
        // A refused start is not a use, so the date of last use stays unset.
        EXPECT_FALSE(defaults().objectForKey(VQDQuilloManager::kLastUsedKey).dateValue()) << c.what;
    }
}

TEST_F(QuilloManagerTest, VoiceStartPresentsOnTheScreenItBelongsTo) {
    auto manager = VQDQuilloManager::sharedInstance();
    manager->setHints(std::vector<std::string>{"t0", "t1", "t2"}, std::vector<std::string>{"s0", "s1"});
    struct Case {
        std::shared_ptr<ViewController> presented;
        double overlay;
    };
    // The overlay is lighter over the suggested content screen, 0.4 against 0.8. The last case
    // comes back to no presented screen, to show that the lighter value doesn't stick.
    const Case cases[] = {
        {nullptr, 0.8},
        {std::make_shared<NamedScreen>("VQUQuilloSuggestedContentViewController"), 0.4},
        {std::make_shared<NamedScreen>("VQUPlayerFullScreenViewController"), 0.8},
        {nullptr, 0.8},
    };
    // One hint is used up per start, so the hints line up with the cases, and the fourth start
    // wraps to the first hint.
    const std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> hints = {
        {"t0", "s0"}, {"t1", "s1"}, {"t2", std::nullopt}, {"t0", "s0"}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The previous screen is taken away first, since the presenter expected below is the
        // presented screen if there is one and else the top of the stack.
        if (navigation->presentedViewController()) navigation->dismissViewControllerAnimated(false);
        if (cases[i].presented) navigation->presentViewController(cases[i].presented, false);
        manager->startSearchFromView(nullptr, QuilloActivationType::button);
        env_.drain();
        ASSERT_EQ(listenings.size(), i + 1);
        const auto& shown = listenings.back();
        EXPECT_EQ(shown.presenter, cases[i].presented ? cases[i].presented : navigation->topViewController());
        EXPECT_DOUBLE_EQ(overlayAlpha(*shown.style), cases[i].overlay);
        const Rect bounds = shown.presenter->view()->bounds();
        EXPECT_EQ(shown.point.x, bounds.width() / 2);
        // The point lies 50 above the bottom edge in the middle: for bounds of 320 by 568 that is
        // (160, 518).
        EXPECT_EQ(shown.point.y, bounds.height() - 50);
        EXPECT_EQ(shown.style->hintTitleText(), hints[i].first);
        EXPECT_EQ(shown.style->hintSubtitleText(), hints[i].second);
        EXPECT_TRUE(shown.requestInfo->contains("WakeUpPattern"));
        // While listening the device must not lock itself; the lock comes back when the screen
        // closes.
        EXPECT_TRUE(ApplicationHost::isIdleTimerDisabled());
    }
    EXPECT_EQ(defaults().integerForKey(VQDQuilloManager::kNumberOfUsesKey), 4);
}

TEST_F(QuilloManagerTest, StartEventCarriesTheTriggerAndSilences) {
    // The text "1.5" is reported, but the number 2.0 stored for full queries is not read and gives
    // -1, the same as the partial setting that was never stored.
    defaults().setObject(Value("1.5"), VQDQuilloManager::vadMaxSilenceSeconds);
    defaults().setObject(Value(2.0), VQDQuilloManager::vadMaxSilenceSecondsAfterFullQuery);
    VQDQuilloManager::setQuillonetDeepLinkSourceForLogging("widget");
    const auto button = VQDQuilloManager::startEventParameters(QuilloActivationType::button);
    // The trigger and three silences. The link source is set above but left out for a button
    // start; a start from a link adds it as the fifth entry.
    EXPECT_EQ(button.size(), 4u);
    EXPECT_EQ(button.at("quillonetTrigger"), Value("quillonetButton"));
    EXPECT_DOUBLE_EQ(button.at("maxSilenceSeconds").doubleValue(), 1.5);
    EXPECT_DOUBLE_EQ(button.at("maxSilenceAfterPartialQuerySeconds").doubleValue(), -1.0);
    EXPECT_DOUBLE_EQ(button.at("maxSilenceAfterFullQuerySeconds").doubleValue(), -1.0);
    const auto link = VQDQuilloManager::startEventParameters(QuilloActivationType::deepLink);
    EXPECT_EQ(link.size(), 5u);
    EXPECT_EQ(link.at("quillonetDeepLinkSource"), Value("widget"));
    EXPECT_EQ(VQDQuilloManager::startEventParameters(QuilloActivationType::keyword).at("quillonetTrigger"),
              Value("quillonetKeyword"));
}

TEST_F(QuilloManagerTest, VoiceAnswersCloseTheScreenThenOpenTheirPage) {
    auto manager = VQDQuilloManager::sharedInstance();
    manager->startSearchFromView(nullptr, QuilloActivationType::keyword);
    env_.drain();
    ASSERT_EQ(listenings.size(), 1u);
    // A network time-out: the screen closes, the screen lock comes back, then the alert.
    listenings[0].handler(Error("NSPOSIXErrorDomain", 60), {}, std::nullopt, std::nullopt);
    env_.drain();
    EXPECT_EQ(dismissals, 1);
    EXPECT_FALSE(ApplicationHost::isIdleTimerDisabled());
    EXPECT_EQ(alerts->shown.size(), 1u);

    manager->startSearchFromView(nullptr, QuilloActivationType::keyword);
    env_.drain();
    const std::string page = R"(<corvane><page name="item_cards_page"/></corvane>)";
    QuilloVoiceSearchResponse response;
    // The page arrives inside the response, with no error beside it: the screen closes for the
    // second time and one page is pushed.
    response.data = Data(page.begin(), page.end());
    const std::size_t before = navigation->viewControllers().size();
    listenings[1].handler(std::nullopt, response, std::nullopt, std::nullopt);
    env_.drain();
    EXPECT_EQ(dismissals, 2);
    EXPECT_EQ(navigation->viewControllers().size(), before + 1);
}

TEST_F(QuilloManagerTest, OwnLinksStartVoiceAndTypedQueries) {
    AssistantInstaller::install();
    auto links = VQSession::sharedInstance()->linkRequestManager();
    auto typed = std::make_shared<VQDExternalLinkVarnelloLinkRequest>("varnello://x?page=quillonet_text&query=play%20jazz");
    links->submitRequest(typed);
    // A submitted link runs from a queue, so the test waits for the request to finish before it
    // looks for the search.
    ASSERT_TRUE(env_.runUntil([&] { return typed->isFinished(); }));
    ASSERT_EQ(searches.size(), 1u);
    // The query is decoded from the link, where its blank is written as %20.
    EXPECT_EQ(searches[0].query, "play jazz");

    auto voice = std::make_shared<VQDExternalLinkVarnelloLinkRequest>("varnello://x?page=quillonet&source=widget");
    links->submitRequest(voice);
    ASSERT_TRUE(env_.runUntil([&] { return voice->isFinished(); }));
    // The end of the link request is not yet the listening screen; that appears after a further
    // drain.
    env_.drain();
    EXPECT_EQ(listenings.size(), 1u);
    EXPECT_EQ(VQDQuilloManager::quillonetDeepLinkSourceForLogging(), "widget");
}

TEST_F(QuilloManagerTest, TheHotPhraseStartsAKeywordSearch) {
    (void)VQDQuilloManager::sharedInstance();
    // The manager was created just above because it is the one that answers this notification; a
    // post before that would find no observer.
    NotificationCenter::defaultCenter().post(QuilloVoiceSearchHotPhraseNotification);
    env_.drain();
    EXPECT_EQ(listenings.size(), 1u);
}

} // namespace
