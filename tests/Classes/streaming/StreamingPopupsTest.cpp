/*
 * Drives the streaming popups as a user would and checks what they show, answer and log: the
 * playlist-service chooser, the subscription requirements screen and the Spotify connect flow. A
 * fixture puts up a real window with an app-wide window controller, where the manager and the
 * services present their popups, and records the logged events. Tests press buttons or tap
 * outside, then advance the test clock and drain it, since dismissals and completions arrive
 * later. Shared controllers set by the fixtures are cleared again in their destructors.
 */
#include "Classes/streaming/StreamingInstaller.h"
#include "Classes/streaming/VQUAppleMusicRequirementsViewController.h"
#include "Classes/streaming/VQUChoosePlaylistServiceTableViewCell.h"
#include "Classes/streaming/VQUChoosePlaylistServiceViewController.h"
#include "Classes/streaming/VQUSpotifyStreamingService.h"
#include "Classes/streaming/VQUStreamingServiceManager.h"

#include "Classes/app/VQUWindowViewController.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "Classes/ui/VQUGlobalTaskViewController.h"
#include "Classes/ui/VQUGlobalUITaskConnectToSpotify.h"
#include "Classes/ui/VQUIAssistant.h"
#include "Classes/ui/VQUStreamingServiceConnectViewController.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/URLHandlers.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "support/LoggedEvents.h"

#include <gtest/gtest.h>

namespace {

using platform::Value;

// The setup sits in the constructor, not in SetUp(), so the window and the installed hooks already
// exist when a derived fixture initialises its own members. env_ is declared first and is
// therefore destroyed last, after the window and its controllers.
class StreamingPopupsTest : public ::testing::Test {
protected:
    StreamingPopupsTest() {
        window_ = std::make_shared<platform::Window>(platform::Rect(0, 0, 375, 667));
        windowController_ = VQUWindowViewController::initWithRootViewController(std::make_shared<platform::ViewController>());
        VQUWindowViewController::setAppWideWindowViewController(windowController_);
        window_->setRootViewController(windowController_);
        window_->makeKeyAndVisible();
        StreamingInstaller::install();
    }
    // The app-wide controller is shared state; clearing it here keeps the next test from
    // presenting on this test's window.
    ~StreamingPopupsTest() override { VQUWindowViewController::setAppWideWindowViewController(nullptr); }
    static void offer(bool appleMusic, bool spotify) {
        defaults().setBool(appleMusic, "AppleMusicEnabled");
        defaults().setBool(spotify, "spotify_integration_enabled");
    }
    static platform::UserDefaults& defaults() { return platform::UserDefaults::standardUserDefaults(); }
    // Flattens the logged UI events of one page, in logging order, to
    // "element/impression/extraParams", for example "select/tap/streamingService:spotify". Events
    // of other pages are skipped, so screens made in the same test don't disturb each other's
    // lists.
    std::vector<std::string> elements(const std::string& page) const {
        std::vector<std::string> out;
        for (const auto& e : events_.named("uiEvent"))
            if (e["pageName"] == page) out.push_back(e["uiElement"] + "/" + e["impression"] + "/" + e["extraParams"]);
        return out;
    }

    platform::TestEnvironment env_;
    testsupport::LoggedEvents events_;
    std::shared_ptr<platform::Window> window_;
    std::shared_ptr<VQUWindowViewController> windowController_;
};

// --- the playlist-service chooser

std::shared_ptr<VQUChoosePlaylistServiceTableViewCell> chooserCell(VQUChoosePlaylistServiceViewController& chooser, long row) {
    // Gives null when the row has no cell or one of another class; the callers dereference the
    // result unchecked, so they pass rows the table has.
    return std::dynamic_pointer_cast<VQUChoosePlaylistServiceTableViewCell>(
        chooser.tblViewSelectStreamingService()->cellForRowAtIndexPath({0, row}));
}

// Each case fixes the offer, loads a fresh chooser and confirms. A row is 87 high, so two rows
// give 174. With both services offered and no tap the first row, Apple Music, is chosen; a tap on
// row 1 chooses Spotify. With nothing offered two unnamed rows remain and confirming yields
// Spotify.
TEST_F(StreamingPopupsTest, ChooserRowsFollowTheOfferedServicesAndTheMarkedRowIsConfirmed) {
    const struct {
        bool appleMusic, spotify;
        std::vector<std::string> names;
        long tapRow; // -1: confirm without touching a row
        VQUStreamingServiceType chosen;
        double tableHeight;
    } cases[] = {
        {true, true, {"Apple Music", "Spotify"}, -1, VQUStreamingServiceType::appleMusic, 174},
        {true, true, {"Apple Music", "Spotify"}, 1, VQUStreamingServiceType::spotify, 174},
        {false, true, {"Spotify"}, -1, VQUStreamingServiceType::spotify, 87},
        {true, false, {"Apple Music"}, -1, VQUStreamingServiceType::appleMusic, 87},
        {false, false, {"", ""}, -1, VQUStreamingServiceType::spotify, 174},
    };
    for (const auto& c : cases) {
        offer(c.appleMusic, c.spotify);
        auto chooser = VQUChoosePlaylistServiceViewController::initWithTrackID(std::string("T9"));
        // The index stays -1 until the view loads; loading it marks row 0, which is why confirming
        // without a tap still has a choice.
        EXPECT_EQ(chooser->indexCurrentSelectedStreamingService(), -1);
        (void)chooser->view();
        EXPECT_EQ(chooser->tblViewSelectStreamingServiceHeight(), c.tableHeight);
        std::vector<std::string> names;
        for (long row = 0; row < chooser->numberOfRow(); ++row)
            names.push_back(chooserCell(*chooser, row)->lblAddToPlaylistServiceName()->text());
        EXPECT_EQ(names, c.names);
        EXPECT_TRUE(chooserCell(*chooser, 0)->btnSelect()->isSelected());
        if (c.tapRow >= 0) chooser->tblViewSelectStreamingService()->selectRowByUser({0, c.tapRow});
        // Marking or tapping a row only moves the mark. selectedService() changes on
        // btnConnectTapped(), so a dismissed chooser can be told from a confirmed one.
        EXPECT_EQ(chooser->selectedService(), VQUStreamingServiceType::none); // nothing confirmed yet
        chooser->btnConnectTapped();
        EXPECT_EQ(chooser->selectedService(), c.chosen);
        EXPECT_EQ(logGAEventPageIdentity(*chooser), std::optional<std::string>("selectStreamingServiceConnect"));
        EXPECT_EQ(logPageItemID(*chooser), std::optional<std::string>("T9"));
    }
    // events_ gathers over the whole loop, so back() is the event of the last case, the one with
    // nothing offered that confirms Spotify.
    EXPECT_EQ(elements("addToPlaylistPopup").back(), "select/tap/streamingService:spotify");
}

// Both rounds share one answers list, so {false} and then {false, true} show that each choosing
// answers exactly once.
TEST_F(StreamingPopupsTest, ChoosingThroughTheManagerConnectsTheChoiceOrAnswersWithIt) {
    offer(true, true);
    auto manager = VQUStreamingServiceManager::sharedInstance();
    std::vector<bool> answers;
    manager->choosePlaylistServiceWithTrackIDForLogging(std::nullopt, false, [&](bool chosen) { answers.push_back(chosen); });
    env_.drain();
    // The cast also checks that the alert on top is the chooser; it gives null for another
    // controller, and the ASSERT stops the test before the pointer is used.
    auto chooser = std::dynamic_pointer_cast<VQUChoosePlaylistServiceViewController>(windowController_->topAlertViewController());
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->view()->frame().size, VQUChoosePlaylistServiceViewController::popupSize(true));
    // A tap outside chooses nothing.
    windowController_->handleTapOutsideAlert();
    env_.advance(1);
    env_.drain();
    EXPECT_EQ(answers, std::vector<bool>{false});

    manager->choosePlaylistServiceWithTrackIDForLogging(std::nullopt, false, [&](bool chosen) { answers.push_back(chosen); });
    env_.drain();
    chooser = std::dynamic_pointer_cast<VQUChoosePlaylistServiceViewController>(windowController_->topAlertViewController());
    ASSERT_TRUE(chooser);
    chooser->btnConnectTapped();
    env_.advance(1);
    env_.drain();
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    EXPECT_FALSE(windowController_->topAlertViewController());
    // A positive answer reports a choice, not a connection: the active type is still none after
    // the chooser has answered true.
    EXPECT_EQ(manager->activeServiceType(), VQUStreamingServiceType::none); // the chooser writes no default
}

// --- the subscription service's requirements

TEST_F(StreamingPopupsTest, RequirementsTypesShowTheirRowsTextsAndPage) {
    using Type = VQUAppleMusicRequirementsViewControllerType;
    // The two types arrange different rows in the same screen: four for the access type, two for
    // the library type. The view is loaded first, because the rows are read from the loaded
    // screen.
    auto accessScreen = std::make_shared<VQUAppleMusicRequirementsViewController>(Type::appleMusicAccessRequired);
    (void)accessScreen->view();
    EXPECT_EQ(accessScreen->arrangedRows().size(), 4u);
    EXPECT_EQ(accessScreen->pageIdentity(), "appleMusicAccessPopup");
    EXPECT_EQ(accessScreen->supportedInterfaceOrientations(), 6u);

    auto cloud = std::make_shared<VQUAppleMusicRequirementsViewController>(Type::iCloudMusicLibraryCapabilityRequired);
    (void)cloud->view();
    // An ASSERT, as the next line indexes row 1. That row is lblStep3, yet its text starts with
    // "2." because it is the second of the two rows shown here.
    ASSERT_EQ(cloud->arrangedRows().size(), 2u);
    EXPECT_EQ(cloud->arrangedRows()[1], cloud->lblStep3());
    EXPECT_EQ(cloud->lblStep3()->text(), "2. Tap Music, then switch the iCloud Music Library on");
    EXPECT_EQ(cloud->lblTitle()->text(), "Turn on the iCloud Music Library");
    EXPECT_EQ(cloud->stackView()->subviews().size(), 2u);
    // One display event from loading the view, and no more: the access screen above logged under
    // its own page name.
    EXPECT_EQ(elements("appleMusiciCloudPopup"), std::vector<std::string>{"popup/display/streamingService:applemusic"});
    EXPECT_EQ(cloud->topMargin(), VQUAppleMusicRequirementsViewController::kTopMargin);
}

// On a 480-high screen the margin becomes 50 in place of kTopMargin, and the title's frame must
// follow it.
TEST_F(StreamingPopupsTest, RequirementsOnAShortScreenMoveUpTo50) {
    platform::Screen::setBoundsForTesting(platform::Rect{0, 0, 320, 480});
    auto screen = std::make_shared<VQUAppleMusicRequirementsViewController>();
    (void)screen->view();
    EXPECT_EQ(screen->topMargin(), 50);
    EXPECT_EQ(screen->lblTitle()->frame().origin.y, 50);
    // The bounds override is static and would shorten the screen for later tests. The checks above
    // are EXPECTs, which don't return on failure, so this reset is still reached.
    platform::Screen::setBoundsForTesting(std::nullopt);
}

// Writes down how many URLs had been requested at the moment of each call. That turns the order of
// two separate effects into text: "settings opened 0" means the delegate was told before the
// settings were opened.
struct RequirementsAnswers : VQUAppleMusicRequirementsViewControllerDelegate {
    std::vector<std::string> calls;
    void requirementsViewControllerDidDismiss() override {
        calls.push_back("dismiss, settings opened " + std::to_string(platform::URLHandlers::requestedURLs().size()));
    }
    void requirementsViewControllerDidOpenSettings() override {
        calls.push_back("settings, settings opened " + std::to_string(platform::URLHandlers::requestedURLs().size()));
    }
};

// The first pass dismisses, the second goes to the settings. Both delegate records say 0, so the
// dismissal opened nothing and the settings URL came after the second call. The single URL found
// at the end therefore belongs to the second pass.
TEST_F(StreamingPopupsTest, RequirementsButtonsTellTheDelegateFirstAndSettingsOpenAfterTheDismissal) {
    auto navigation = platform::NavigationController::withRootViewController(std::make_shared<platform::ViewController>());
    // Takes the place of the fixture's window controller as root, so that the screen is presented
    // from a controller that is in the window.
    window_->setRootViewController(navigation);
    auto answers = std::make_shared<RequirementsAnswers>();
    for (bool settings : {false, true}) {
        auto screen = std::make_shared<VQUAppleMusicRequirementsViewController>();
        screen->setDelegate(answers);
        ASSERT_TRUE(navigation->presentViewController(screen, false));
        env_.drain();
        settings ? screen->btnGoToSettingsTapped() : screen->btnDismissedTapped();
        // The dismissal has to finish before the presented controller is gone and the settings URL
        // is requested, so the clock moves on before the checks.
        env_.advance(1);
        env_.drain();
        EXPECT_FALSE(navigation->presentedViewController());
    }
    EXPECT_EQ(answers->calls, (std::vector<std::string>{"dismiss, settings opened 0", "settings, settings opened 0"}));
    EXPECT_EQ(platform::URLHandlers::requestedURLs(), std::vector<std::string>{"app-settings:"});
    // The list covers both passes: display and "dismiss", then display and "select".
    EXPECT_EQ(elements("appleMusicAccessPopup"),
              (std::vector<std::string>{"popup/display/streamingService:applemusic", "dismiss/tap/streamingService:applemusic",
                                        "popup/display/streamingService:applemusic", "select/tap/streamingService:applemusic"}));
}

// --- connecting the streaming account

class SpotifyConnectTest : public StreamingPopupsTest {
protected:
    // Adds a task controller for the shared assistant, so a connect task has somewhere to run. The
    // base constructor has already installed the hooks when the service member below is fetched.
    SpotifyConnectTest() {
        tasks_ = VQUGlobalTaskViewController::initWithLocalRootViewController(std::make_shared<platform::ViewController>());
        VQUIAssistant::sharedInstance()->setGlobalTaskViewController(tasks_);
    }
    // Runs before the base destructor, so the assistant lets go of the task controller while the
    // window still exists.
    ~SpotifyConnectTest() override { VQUIAssistant::sharedInstance()->setGlobalTaskViewController(nullptr); }
    std::shared_ptr<VQUStreamingServiceConnectViewController> popup() {
        return std::dynamic_pointer_cast<VQUStreamingServiceConnectViewController>(windowController_->topAlertViewController());
    }
    std::shared_ptr<VQUSpotifyStreamingService> service = VQUSpotifyStreamingService::sharedInstance();
    std::shared_ptr<VQUGlobalTaskViewController> tasks_;
};

// An option counts only as a boolean true: the string "1" for the skip key still gives the popup,
// and the string "yes" for the post-connect key still gives the task. The post-connect key has no
// effect alone; with the skip key it makes the sign-in silent.
TEST_F(SpotifyConnectTest, TheOptionsChooseBetweenPopupTaskAndSilentSignIn) {
    const auto yes = Value(true);
    const struct {
        platform::Dictionary options;
        const char* expected; // "popup", "task" or "silent"
    } cases[] = {
        {{}, "popup"},
        {{{"postConnectPopupConnectOptionKey", yes}}, "popup"},
        {{{"SkipAddToPlaylistScreenConnectOptionKey", Value("1")}}, "popup"},
        {{{"SkipAddToPlaylistScreenConnectOptionKey", yes}}, "task"},
        {{{"SkipAddToPlaylistScreenConnectOptionKey", yes}, {"postConnectPopupConnectOptionKey", Value("yes")}}, "task"},
        {{{"SkipAddToPlaylistScreenConnectOptionKey", yes}, {"postConnectPopupConnectOptionKey", yes}}, "silent"},
    };
    for (const auto& c : cases) {
        std::vector<bool> heard;
        service->connectWithOptions(c.options, [&](bool connected) { heard.push_back(connected); });
        env_.drain();
        // A popup on top is not enough: it must be the same controller the service keeps as its
        // connect popup.
        const bool popupShown = popup() && popup() == service->spotifyConnectViewController();
        const bool taskRunning = tasks_->isExecutingTaskOfClass<VQUGlobalUITaskConnectToSpotify>();
        EXPECT_EQ(popupShown, std::string(c.expected) == "popup") << c.expected;
        EXPECT_EQ(taskRunning, std::string(c.expected) == "task") << c.expected;
        // Silent sign-in without a credential: false, once.
        if (std::string(c.expected) == "silent") {
            EXPECT_EQ(heard, std::vector<bool>{false});
        }
        // Ends whatever this case started. The completion holds a reference to this pass's list,
        // so it has to answer before the loop body is left, and the next case needs an empty
        // screen and no running task.
        if (popupShown) windowController_->handleTapOutsideAlert();
        if (taskRunning) tasks_->cancelAllGlobalUITasksOnlyNonpersistent(false);
        env_.advance(1);
        env_.drain();
        if (std::string(c.expected) != "silent") {
            // A tap outside the popup and a cancelled task both end in one false answer, never in
            // silence.
            EXPECT_EQ(heard, std::vector<bool>{false}) << c.expected;
        }
    }
}

// Both calls are made before the queue is drained, so the second meets a first that is still in
// progress. Its completion replaces the first one, and the final list holds "second no" alone.
TEST_F(SpotifyConnectTest, PopupEventsAndOnlyTheSecondConnectCompletes) {
    std::vector<std::string> heard;
    service->connectWithOptions({}, [&](bool ok) { heard.push_back(std::string("first ") + (ok ? "yes" : "no")); });
    service->connectWithOptions({}, [&](bool ok) { heard.push_back(std::string("second ") + (ok ? "yes" : "no")); });
    env_.advance(1);
    env_.drain();
    auto shown = popup();
    ASSERT_TRUE(shown);
    EXPECT_EQ(logGAEventPageIdentity(*shown), std::optional<std::string>("connectPopup"));
    // The connect button is found by its tag in the popup's configured button area and pressed
    // through its control event, so the real target wiring is exercised.
    auto button = std::dynamic_pointer_cast<platform::Button>(shown->configuration().buttonAreaView->viewWithTag(1));
    ASSERT_TRUE(button);
    button->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    env_.advance(1);
    env_.drain();
    // The connect task runs now; its end reports the account's state.
    ASSERT_TRUE(service->connectToSpotifyTask());
    tasks_->cancelAllGlobalUITasksOnlyNonpersistent(false);
    env_.advance(1);
    env_.drain();
    // The first popup's dismissal, by a tap outside, answers the kept (second) completion.
    if (popup()) windowController_->handleTapOutsideAlert();
    env_.advance(1);
    env_.drain();
    EXPECT_EQ(heard, std::vector<std::string>{"second no"});
    // The subscription type is logged with an empty value here. The display event must come first,
    // but the tap is searched for, as other events may lie between them.
    const std::string extra = "streamingService:spotify,subscriptionType:";
    auto events = elements("connectPopup");
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], "popup/display/" + extra);
    EXPECT_NE(std::find(events.begin(), events.end(), "select/tap/" + extra), events.end());
}

// The list is checked straight after the call with no drain, so without a link the completion has
// to run before the call returns.
TEST_F(SpotifyConnectTest, DisconnectReportsYesWithoutALink) {
    std::vector<bool> heard;
    service->disconnectWithCompletionHandler([&](bool ok) { heard.push_back(ok); });
    EXPECT_EQ(heard, std::vector<bool>{true});
}

} // namespace
