/*
 * Exercises the Apple Music connection and the adding of songs to its playlist, with the account
 * service answering on a local port and the platform's permission and capability answers set by
 * the tests. The fixtures build on one another: plain connections first, then prompts over a
 * window, then the system's subscription sheet, while the playlist fixture branches off the first.
 * Calls to the service end in a callback that fills a shared optional, and the helpers run the
 * environment until it is filled. Permission and capabilities have to be set before a connection
 * or an add starts. After a relaunch they, the window controller and the event recorder have to be
 * set up again.
 */
#include "Classes/streaming/VQUAppleMusicStreamingService.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/account/AccountServiceFixture.h"
#include "Classes/app/VQSession.h"
#include "Classes/app/VQUWindowViewController.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/streaming/VQUSelectFullSongPlaybackPlayerViewController.h"
#include "Classes/streaming/VQUStreamingServiceManager.h"
#include "Classes/ui/VQUStreamingServiceConnectViewController.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/MediaLibrary.h"
#include "platform/system/CloudServiceController.h"
#include "platform/system/URLHandlers.h"
#include "platform/ui/Button.h"
#include "platform/ui/CloudServiceSetupViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "support/LoggedEvents.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using CloudService = platform::CloudServiceController;
using Service = VQUAppleMusicStreamingService;

// The subscription service's connection against the local service, with a signed-in account.
class AppleMusicConnectTest : public AccountServiceTest {
protected:
    // The base fixture goes first, because the address below is built from its port_.
    void SetUp() override {
        AccountServiceTest::SetUp();
        platform::UserDefaults::standardUserDefaults().setObject(platform::Value("http://127.0.0.1:" + std::to_string(port_)),
                                                                 "api_base_url");
    }
    // The callback shares ownership of the result, so one that arrives after this method has
    // returned still writes to live memory. An empty optional means that the callback did not run,
    // which is why the tests compare with std::optional<bool>(false) and not just with a false
    // value.
    std::optional<bool> connect(const platform::Dictionary& options) {
        auto result = std::make_shared<std::optional<bool>>();
        Service::sharedInstance()->connectWithOptions(options, [result](bool ok) { *result = ok; });
        (void)testsupport::runUntilAdvancing(
            env_, [&] { return result->has_value(); }, 0.1);
        // Work still queued when the callback fires gets its turn here, before the caller looks at
        // the manager, the defaults or the account service.
        env_.drain();
        return *result;
    }
    // With both screens skipped a paying, signed-in user needs no tap, so connect() can run to its
    // end by itself.
    static platform::Dictionary skipBoth() {
        return {{Service::skipAddToPlaylistScreenConnectOptionKey, platform::Value(true)},
                {Service::skipPostConnectPopupConnectOptionKey, platform::Value(true)}};
    }
};

// Skipping the service's own prompts does not skip the system's permission request, hence the
// count of one. No option mentions automatic adding, so the true checked below is what a
// connection sets by default.
TEST_F(AppleMusicConnectTest, AGrantedPayingSignedInUserConnectsWithoutAPrompt) {
    ASSERT_TRUE(signIn());
    CloudService::setAuthorizationRequestAnswer(true);
    CloudService::setCapabilities(CloudService::CapabilityMusicCatalogPlayback | CloudService::CapabilityAddToCloudMusicLibrary);
    EXPECT_EQ(connect(skipBoth()), std::optional<bool>(true));
    EXPECT_EQ(CloudService::authorizationRequestCount(), 1);
    EXPECT_EQ(VQUStreamingServiceManager::sharedInstance()->activeServiceType(), VQUStreamingServiceType::appleMusic);
    EXPECT_EQ(VQDPlayerCoordinator::sharedInstance()->defaultPlayer(), VQDPlayerServiceTypeAppleMusic);
    // Comparing the whole list also catches a service reported twice in one connection.
    EXPECT_EQ(service_->streaming().streamingServicesSet(), std::vector<std::string>{"applemusic"});
    EXPECT_TRUE(VQUStreamingServiceManager::sharedInstance()->autoAddToPlaylist());
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().stringForKey(Service::kMemberDefaultsKey),
              std::optional<std::string>("Yes"));
}

TEST_F(AppleMusicConnectTest, EveryRefusalEndsTheConnectionWithFalse) {
    const auto playing = CloudService::CapabilityMusicCatalogPlayback | CloudService::CapabilityAddToCloudMusicLibrary;
    // The order matters: the signed-out case has to stay first, since nothing signs the account
    // out again once a later case has signed it in.
    const struct {
        const char* name;
        bool signedIn, grant;
        std::uint64_t capabilities;
        platform::Dictionary options;
        // Whether the user pays is judged apart from whether the connection succeeds. Catalogue
        // playback with permission is enough for true, so the signed-out case and the one without
        // the cloud library fail and still count as paying. A refused permission gives false
        // although the capabilities include playback.
        bool paid;
    } cases[] = {
        {"signed out", false, true, playing, skipBoth(), true},
        {"permission refused", true, false, playing, skipBoth(), false},
        {"no catalogue playback", true, true, CloudService::CapabilityMusicCatalogSubscriptionEligible, skipBoth(), false},
        {"no cloud library", true, true, CloudService::CapabilityMusicCatalogPlayback, skipBoth(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A relaunch gives each case a new start of the application, so a player or a paying state
        // left by the case before cannot pass for this one's.
        relaunch();
        // The account stays signed in across the runs.
        if (c.signedIn && !controller_->isLoggedIn()) {
            ASSERT_TRUE(signIn());
        }
        // The system keeps the user's answer across runs: each case asks afresh.
        CloudService::setAuthorizationStatus(CloudService::AuthorizationStatus::NotDetermined);
        CloudService::setAuthorizationRequestAnswer(c.grant);
        CloudService::setCapabilities(c.capabilities);
        EXPECT_EQ(connect(c.options), std::optional<bool>(false));
        EXPECT_EQ(Service::sharedInstance()->isPaidUser(), c.paid);
        EXPECT_EQ(VQUStreamingServiceManager::sharedInstance()->activeServiceType(), VQUStreamingServiceType::none);
    }
    // The account service keeps its list across the cases, so one check after the loop covers all
    // four refusals.
    EXPECT_TRUE(service_->streaming().streamingServicesSet().empty());
}

// A later check that finds no catalogue playback says so.
TEST_F(AppleMusicConnectTest, EachCheckSetsWhetherTheUserPays) {
    // Permission is already granted and nobody signs in. The connection therefore cannot succeed,
    // but the capability check runs before that matters, so the results of connect() are dropped
    // and only the paying state is read.
    CloudService::setAuthorizationStatus(CloudService::AuthorizationStatus::Authorized);
    CloudService::setCapabilities(CloudService::CapabilityMusicCatalogPlayback);
    (void)connect(skipBoth());
    EXPECT_TRUE(Service::sharedInstance()->isPaidUser());
    // The same service instance is used again without a relaunch, so a paying state that was only
    // ever raised would stay true here.
    CloudService::setCapabilities(0);
    (void)connect(skipBoth());
    EXPECT_FALSE(Service::sharedInstance()->isPaidUser());
    // The stored answer is overwritten with "No", not removed, so a user found not to pay differs
    // from one who was not checked.
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().stringForKey(Service::kMemberDefaultsKey),
              std::optional<std::string>("No"));
}

// Neither paying nor eligible: the store's page opens, its tokens encoded, and the connection fails.
TEST_F(AppleMusicConnectTest, TheSubscribePageCarriesTheTokensEncoded) {
    // The tokens hold characters with a meaning in a query. In "a b&c" the space becomes + and the
    // ampersand %26, and in "f=1" the equals sign becomes %3D. Left as it is, the ampersand would
    // end the value of at after "a b" and begin another parameter.
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setObject(platform::Value("a b&c"), Service::kAffiliateTokenDefaultsKey);
    defaults.setObject(platform::Value("f=1"), Service::kFigaroTokenDefaultsKey);
    defaults.setObject(platform::Value("camp"), Service::kCampaignTokenDefaultsKey);
    // No capabilities are set in this test, so it relies on a starting state with neither playback
    // nor eligibility.
    CloudService::setAuthorizationStatus(CloudService::AuthorizationStatus::Authorized);
    EXPECT_EQ(connect(skipBoth()), std::optional<bool>(false));
    ASSERT_EQ(platform::URLHandlers::requestedURLs().size(), 1u);
    EXPECT_EQ(platform::URLHandlers::requestedURLs()[0],
              std::string(Service::kSubscribePage) + "?app=music&at=a+b%26c&wiqyb=f%3D1&ct=camp");
    // Without the figaro token its entry is missing; asked not to offer, nothing opens.
    defaults.removeObjectForKey(Service::kFigaroTokenDefaultsKey);
    // The address is built from the defaults at the moment of the call, so the removed token is
    // gone without a new connection.
    EXPECT_EQ(Service::subscribePageURL(), std::string(Service::kSubscribePage) + "?app=music&at=a+b%26c&ct=camp");
    auto options = skipBoth();
    options[Service::dontShowSignupConnectOptionKey] = platform::Value(true);
    EXPECT_EQ(connect(options), std::optional<bool>(false));
    // The list of requested addresses keeps growing, so a size still at one shows that the second
    // connection opened nothing.
    EXPECT_EQ(platform::URLHandlers::requestedURLs().size(), 1u);
}

// The connection's prompts, over the application-wide window.
class AppleMusicPromptsTest : public AppleMusicConnectTest {
protected:
    using Which = const Service::Prompt& (Service::*)() const;
    // The window and the answers are set up in prepare() and not here, so that a test that
    // relaunches in a loop can repeat that part alone.
    void SetUp() override {
        AppleMusicConnectTest::SetUp();
        prepare();
    }
    // The application-wide window controller is static state. Cleared here, it does not carry over
    // into the next test.
    void TearDown() override {
        VQUWindowViewController::setAppWideWindowViewController(nullptr);
        AppleMusicConnectTest::TearDown();
    }
    // After a relaunch too, which forgets the window controller, the system's answers and the
    // event logger: a paying user who grants the access, and a window.
    void prepare() {
        CloudService::setAuthorizationRequestAnswer(true);
        CloudService::setCapabilities(CloudService::CapabilityMusicCatalogPlayback |
                                      CloudService::CapabilityAddToCloudMusicLibrary);
        // emplace destroys the previous recorder before it builds the new one, so two recorders do
        // not exist at the same time.
        events_.emplace();
        window_ = std::make_shared<platform::Window>(platform::Rect(0, 0, 375, 667));
        windowController_ = VQUWindowViewController::initWithRootViewController(std::make_shared<platform::ViewController>());
        VQUWindowViewController::setAppWideWindowViewController(windowController_);
        window_->setRootViewController(windowController_);
        window_->makeKeyAndVisible();
    }
    // Unlike connect() this returns at once, because a prompt has to be answered before the
    // callback can come. A new optional is made for each start, and the callback holds its own
    // reference to it, so a late answer to an earlier connection cannot fill the current result.
    void start(const platform::Dictionary& options) {
        result_ = std::make_shared<std::optional<bool>>();
        Service::sharedInstance()->connectWithOptions(options, [result = result_](bool ok) { *result = ok; });
    }
    // The prompt once it is the window's top alert and has logged its display (its presentation
    // has ended).
    Service::Prompt awaitPrompt(Which which) {
        auto service = Service::sharedInstance();
        (void)testsupport::runUntilAdvancing(
            env_,
            [&] {
                // which points to one of the service's getters for its prompts. The outer
                // parentheses are needed because a call binds tighter than the .* operator.
                const auto& prompt = (*service.*which)();
                // A prompt may exist while it still waits behind another alert, so being the top
                // one is checked as well.
                if (!prompt || windowController_->topAlertViewController() != prompt) return false;
                const auto logged = events(prompt->logGAEventPageIdentity());
                return !logged.empty() && logged.back().starts_with("popup/display/");
            },
            0.1);
        // The getter is read again after the wait. If the condition was not met, this is null or a
        // prompt that is not on top yet, so callers assert on it before they use it.
        return (*service.*which)();
    }
    // A failed assertion here leaves only this helper and not the test that called it. The test
    // then goes on and fails at its next wait or check.
    static void tap(const Service::Prompt& prompt, int tag) {
        auto button = std::dynamic_pointer_cast<platform::Button>(prompt->configuration().buttonAreaView->viewWithTag(tag));
        ASSERT_TRUE(button);
        button->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    }
    // The answer may come before the alert has finished closing, so both are waited for. Otherwise
    // the next check or relaunch could meet a prompt on its way out.
    std::optional<bool> result() {
        (void)testsupport::runUntilAdvancing(
            env_, [&] { return result_->has_value() && !windowController_->topAlertViewController(); }, 0.1);
        env_.drain();
        return *result_;
    }
    // Gives the page's events in the order they were logged, as element/impression/parameters. An
    // event without parameters keeps its last slash, as in "dismiss/tap/".
    std::vector<std::string> events(const std::string& page) const {
        std::vector<std::string> out;
        for (const auto& e : events_->named("uiEvent"))
            if (e["pageName"] == page) out.push_back(e["uiElement"] + "/" + e["impression"] + "/" + e["extraParams"]);
        return out;
    }

    // Optional because the recorder is built in prepare(), which may run more than once in a test.
    std::optional<testsupport::LoggedEvents> events_;
    std::shared_ptr<platform::Window> window_;
    std::shared_ptr<VQUWindowViewController> windowController_;
    // Filled by the callback of the last start(), and empty while that connection is still
    // running.
    std::shared_ptr<std::optional<bool>> result_;
};

TEST_F(AppleMusicPromptsTest, ASignedInUserConnectsThroughTheConnectAndTheConnectedPrompt) {
    ASSERT_TRUE(signIn());
    start({});
    auto offer = awaitPrompt(&Service::preconnectViewController);
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->configuration().title, "Play full songs in Apple Music");
    EXPECT_EQ(CloudService::authorizationRequestCount(), 0); // the system asks only after Connect
    tap(offer, Service::kFirstButtonTag);
    auto connected = awaitPrompt(&Service::successfulConnectionViewController);
    ASSERT_TRUE(connected);
    // The service lets go of a prompt once it is answered, so only the connected one is left here.
    EXPECT_FALSE(Service::sharedInstance()->preconnectViewController());
    EXPECT_EQ(CloudService::authorizationRequestCount(), 1);
    EXPECT_EQ(connected->configuration().title, "You're connected");
    tap(connected, Service::kFirstButtonTag);
    EXPECT_EQ(result(), std::optional<bool>(true));
    EXPECT_FALSE(Service::sharedInstance()->successfulConnectionViewController());
    EXPECT_EQ(VQUStreamingServiceManager::sharedInstance()->activeServiceType(), VQUStreamingServiceType::appleMusic);
    EXPECT_EQ(service_->streaming().streamingServicesSet(), std::vector<std::string>{"applemusic"});
    // The offer is shown before the system has been asked, so its subscription type is empty. The
    // connected prompt follows the check and says paid.
    EXPECT_EQ(events("connectPopup"), (std::vector<std::string>{"popup/display/streamingService:applemusic,subscriptionType:",
                                                                "select/tap/streamingService:applemusic,subscriptionType:"}));
    EXPECT_EQ(events("connectedPopup"),
              (std::vector<std::string>{"popup/display/streamingService:applemusic,subscriptionType:paid",
                                        "select/tap/streamingService:applemusic,subscriptionType:paid"}));
}

// Every way out of a prompt ends the connection once: the connected prompt with true however it
// is closed, the others with false; a signed-out user is asked to sign in.
TEST_F(AppleMusicPromptsTest, EachWayOutOfAPromptEndsTheConnectionAsThePromptSays) {
    enum class Way { close, outside, signIn };
    // Leaves out only the first offer. A signed-out user then meets the sign-in prompt straight
    // away, and a signed-in one goes on to the connected prompt. Cases with no such option stop at
    // the offer.
    const platform::Dictionary skipOffer{{Service::skipAddToPlaylistScreenConnectOptionKey, platform::Value(true)}};
    // Complete for the offer and the sign-in prompt, whose subscription type is empty. The
    // connected prompt's display needs "paid" added, while its dismissal is expected with an empty
    // type.
    const std::string shown = "popup/display/streamingService:applemusic,subscriptionType:";
    const std::string closed = "dismiss/tap/streamingService:applemusic,subscriptionType:";
    // Signed-out cases come first here too, because the account stays signed in from the first
    // case that needs it.
    const struct {
        const char* name;
        bool signedIn;
        platform::Dictionary options;
        // The getter serves twice: to wait for the prompt, and afterwards to check that the
        // service has let go of it.
        Which prompt;
        Way way;
        bool connected;
        const char* page;
        std::string lastEvent; // a tap outside logs nothing of its own
    } cases[] = {
        {"sign-in prompt closed", false, skipOffer, &Service::linkToVarnelloViewController, Way::close, false, "VQAccountNeeded",
         "dismiss/tap/"},
        {"sign-in prompt tapped outside", false, skipOffer, &Service::linkToVarnelloViewController, Way::outside, false,
         "VQAccountNeeded", shown},
        // Without the application's screens the sign-in flow ends at once, not signed in.
        {"sign-in not done", false, skipOffer, &Service::linkToVarnelloViewController, Way::signIn, false, "VQAccountNeeded",
         shown},
        {"offer closed", true, {}, &Service::preconnectViewController, Way::close, false, "connectPopup", closed},
        {"offer tapped outside", true, {}, &Service::preconnectViewController, Way::outside, false, "connectPopup", shown},
        {"a string among the options: the offer",
         true,
         {{"x", platform::Value("y")}},
         &Service::preconnectViewController,
         Way::outside,
         false,
         "connectPopup",
         shown},
        {"connected closed", true, skipOffer, &Service::successfulConnectionViewController, Way::close, true, "connectedPopup",
         closed},
        {"connected tapped outside", true, skipOffer, &Service::successfulConnectionViewController, Way::outside, true,
         "connectedPopup", shown + "paid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        relaunch();
        prepare();
        if (c.signedIn && !controller_->isLoggedIn()) {
            ASSERT_TRUE(signIn());
        }
        start(c.options);
        auto prompt = awaitPrompt(c.prompt);
        ASSERT_TRUE(prompt);
        switch (c.way) {
        case Way::close: prompt->dismissButtonTapped(); break;
        // Goes through the window controller and not the prompt, so the connection has to learn of
        // the closing from the alert's cancellation.
        case Way::outside: windowController_->handleTapOutsideAlert(); break;
        case Way::signIn: tap(prompt, Service::kSecondButtonTag); break;
        }
        EXPECT_EQ(result(), std::optional<bool>(c.connected));
        EXPECT_FALSE((*Service::sharedInstance().*c.prompt)());
        EXPECT_EQ(VQUStreamingServiceManager::sharedInstance()->activeServiceType() == VQUStreamingServiceType::appleMusic,
                  c.connected);
        // Has to be fatal, since back() on an empty vector is undefined.
        ASSERT_FALSE(events(c.page).empty());
        EXPECT_EQ(events(c.page).back(), c.lastEvent);
        // Puts the active service back to none, so that the next case that expects a connection
        // has to make it itself and cannot pass on what this one left.
        if (c.connected) VQUStreamingServiceManager::sharedInstance()->setActiveServiceType(VQUStreamingServiceType::none);
    }
}

// Chosen in the full-song chooser, the connection's sign-in prompt shows at once, the chooser
// stepping back for it instead of hiding it; declined, the chooser is back with Continue on.
TEST_F(AppleMusicPromptsTest, TheChoosersConnectionShowsItsPromptAndTheChooserComesBack) {
    // Set before the chooser is made. The assertion below makes sure that Apple Music is the
    // selected player, without which the Connect button would start something else.
    platform::UserDefaults::standardUserDefaults().setBool(true, "AppleMusicEnabled");
    auto chooser = std::make_shared<VQUSelectFullSongPlaybackPlayerViewController>();
    windowController_->presentAlertViewController(chooser, {VQUSelectFullSongPlaybackPlayerViewController::kWidth, 421}, {},
                                                  false, nullptr, VQUWindowViewController::CancellationPolicyTapOutside);
    env_.drain();
    ASSERT_EQ(chooser->selectedPlayer(), VQDPlayerServiceTypeAppleMusic);
    // Nobody has signed in and permission is granted, so the connection gets as far as the sign-in
    // prompt.
    chooser->btnConnectTapped();
    auto prompt = awaitPrompt(&Service::linkToVarnelloViewController);
    ASSERT_TRUE(prompt);
    EXPECT_EQ(windowController_->topAlertViewController(), prompt) << "the prompt waits behind the chooser";
    EXPECT_TRUE(windowController_->isAlertViewControllerPresent(chooser));

    // The prompt is on top, so the tap closes it and not the chooser, which was presented with the
    // same way of cancelling.
    windowController_->handleTapOutsideAlert();
    (void)testsupport::runUntilAdvancing(
        env_, [&] { return windowController_->topAlertViewController() == chooser; }, 0.1);
    EXPECT_EQ(windowController_->topAlertViewController(), chooser);
    EXPECT_TRUE(chooser->btnConnect()->isEnabled());
    // The declined connection has not made Apple Music the default player.
    EXPECT_EQ(VQDPlayerCoordinator::sharedInstance()->defaultPlayer(), VQDPlayerServiceTypePreview);
}

// The system's subscription sheet, for an account that may subscribe.
class AppleMusicSubscriptionSheetTest : public AppleMusicPromptsTest {
protected:
    // Runs after prepare() and replaces its paying user with one who is only eligible, which is
    // what leads to the sheet. The figaro token is left unset, so a test that wants it in the
    // sheet's options adds it.
    void SetUp() override {
        AppleMusicPromptsTest::SetUp();
        // The central navigation on a screen of its own, for the sheet presented over it.
        auto navigation = platform::NavigationController::withRootViewController(std::make_shared<platform::ViewController>());
        VQSession::sharedInstance()->vqController()->setNavigationController(navigation);
        centralWindow_->setRootViewController(navigation);
        // Made key after the prompts' window, so this is the key window in which awaitSheet()
        // looks.
        centralWindow_->makeKeyAndVisible();
        ASSERT_TRUE(signIn());
        CloudService::setCapabilities(CloudService::CapabilityMusicCatalogSubscriptionEligible);
        auto& defaults = platform::UserDefaults::standardUserDefaults();
        defaults.setObject(platform::Value("aff"), Service::kAffiliateTokenDefaultsKey);
        defaults.setObject(platform::Value("camp"), Service::kCampaignTokenDefaultsKey);
    }
    // Waits until the sheet's view is in a window and its presentation has ended, so that a test
    // does not answer it halfway through. Gives null if no sheet is shown.
    std::shared_ptr<platform::CloudServiceSetupViewController> awaitSheet() {
        (void)testsupport::runUntilAdvancing(
            env_,
            [] {
                auto sheet = platform::CloudServiceSetupViewController::shownInKeyWindow();
                return sheet && sheet->isViewLoaded() && sheet->view()->window() && !sheet->isBeingPresented();
            },
            0.1);
        return platform::CloudServiceSetupViewController::shownInKeyWindow();
    }
    std::shared_ptr<platform::Window> centralWindow_ = std::make_shared<platform::Window>(platform::Rect(0, 0, 375, 667));
    // Turning automatic adding off makes the two runs distinguishable: the second one sets it on
    // by default, so a final false shows that the first call's options were applied last.
    static platform::Dictionary skipBothNoAutoAdd() {
        auto options = skipBoth();
        options[Service::autoAddToPlaylistAfterSuccessfulConnectionOptionKey] = platform::Value(false);
        return options;
    }
};

// Subscribing runs the connection again without offers: its own connected prompt, which the
// first call skipped, then the success steps twice, the first call's options last.
TEST_F(AppleMusicSubscriptionSheetTest, SubscribingConnectsThroughASecondRun) {
    platform::UserDefaults::standardUserDefaults().setObject(platform::Value("fig"), Service::kFigaroTokenDefaultsKey);
    start(skipBothNoAutoAdd());
    auto sheet = awaitSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->options(), (platform::Dictionary{{"action", platform::Value("subscribe")},
                                                      {"at", platform::Value("aff")},
                                                      {"wiqyb", platform::Value("fig")},
                                                      {"ct", platform::Value("camp")}}));
    EXPECT_EQ(events("appleMusicTrialPopup"), std::vector<std::string>{"popup/display/streamingService:applemusic"});
    // An eligible account gets the sheet in place of the store's page, so no address is opened.
    EXPECT_TRUE(platform::URLHandlers::requestedURLs().empty());
    sheet->subscribe();
    auto connected = awaitPrompt(&Service::successfulConnectionViewController);
    ASSERT_TRUE(connected);
    // The second run's prompt is open while the first call is still waiting, so its callback must
    // not have run yet.
    EXPECT_FALSE(result_->has_value());
    tap(connected, Service::kFirstButtonTag);
    EXPECT_EQ(result(), std::optional<bool>(true));
    EXPECT_TRUE(Service::sharedInstance()->isPaidUser());
    // One entry comes from the second run and one from the first call finishing after it.
    EXPECT_EQ(service_->streaming().streamingServicesSet(), (std::vector<std::string>{"applemusic", "applemusic"}));
    EXPECT_FALSE(VQUStreamingServiceManager::sharedInstance()->autoAddToPlaylist());
    EXPECT_EQ(VQUStreamingServiceManager::sharedInstance()->activeServiceType(), VQUStreamingServiceType::appleMusic);
    EXPECT_EQ(events("appleMusicTrialPopup").size(), 1u);
}

// Not subscribing: the second run offers nothing more and the connection fails once.
TEST_F(AppleMusicSubscriptionSheetTest, NotSubscribingFailsTheConnectionWithoutASecondOffer) {
    // The optional alone would hide a second callback, which would just overwrite the first. The
    // calls are therefore counted, and result_ is filled by hand, without start(), so that
    // result() still works.
    auto calls = std::make_shared<int>(0);
    result_ = std::make_shared<std::optional<bool>>();
    Service::sharedInstance()->connectWithOptions(skipBoth(), [calls, result = result_](bool ok) {
        ++*calls;
        *result = ok;
    });
    auto sheet = awaitSheet();
    ASSERT_TRUE(sheet);
    // Without a figaro token the sheet is not given its key.
    EXPECT_EQ(sheet->options().count("wiqyb"), 0u);
    sheet->notNow();
    EXPECT_EQ(result(), std::optional<bool>(false));
    EXPECT_EQ(*calls, 1);
    EXPECT_FALSE(platform::CloudServiceSetupViewController::shownInKeyWindow());
    EXPECT_EQ(events("appleMusicTrialPopup").size(), 1u);
    // The account may still be offered a subscription, so the single display logged above comes
    // from the second run holding back and not from an eligibility that has ended.
    EXPECT_TRUE(CloudService::isSubscriptionOffered());
    EXPECT_EQ(VQUStreamingServiceManager::sharedInstance()->activeServiceType(), VQUStreamingServiceType::none);
    EXPECT_TRUE(service_->streaming().streamingServicesSet().empty());
}

// Adding to the application's playlist in the music library.
class AppleMusicAddToPlaylistTest : public AppleMusicConnectTest {
protected:
    // Permission is granted in advance, because an add does not ask for it.
    void SetUp() override {
        AppleMusicConnectTest::SetUp();
        CloudService::setAuthorizationStatus(CloudService::AuthorizationStatus::Authorized);
        CloudService::setCapabilities(CloudService::CapabilityMusicCatalogPlayback |
                                      CloudService::CapabilityAddToCloudMusicLibrary);
    }
    std::filesystem::path music() const { return platform::MediaLibrary::defaultMediaLibrary()->folder(); }
    // Takes either a track or a bare catalogue identifier, since both convert to the item type.
    // The options stay empty and the result is empty if the callback did not run.
    std::optional<bool> add(const VQDPlayerItem& item) {
        auto result = std::make_shared<std::optional<bool>>();
        Service::sharedInstance()->addToPlaylistWithId(item, {}, [result](bool ok) { *result = ok; });
        (void)testsupport::runUntilAdvancing(
            env_, [&] { return result->has_value(); }, 0.1);
        return *result;
    }
    // The catalogue songs of each playlist file, by file name.
    std::map<std::string, std::vector<std::string>> playlists() const {
        // Two playlists of exactly the same name would fall together here, so the cases below use
        // names that differ at least in their letters' case.
        std::map<std::string, std::vector<std::string>> out;
        for (const auto& playlist : platform::MediaLibrary::defaultMediaLibrary()->playlists())
            out[playlist->name] = playlist->productIDs;
        return out;
    }
    static VQDPlayerItem track(std::optional<std::string> catalogueID) {
        auto track = PeravoTrack::initWithTrackId("300", std::string("Golden Hour"), std::string("The Lanterns"), std::nullopt,
                                                  std::nullopt, std::nullopt, std::nullopt);
        // Without an identifier the track gets no service entry at all, which is the case of a
        // song that the service cannot find.
        if (catalogueID)
            track->setIds(
                PeravoTrack::ServiceIds{{{"type", platform::Value("applemusic")}, {"id", platform::Value(*catalogueID)}}});
        return VQDPlayerItem(std::static_pointer_cast<PeravoItem>(track));
    }
    static void write(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before the library reads it.
        std::ofstream(file) << text;
    }
};

TEST_F(AppleMusicAddToPlaylistTest, TheFirstAddMakesThePlaylistAndLaterOnesFindIt) {
    // The first add passes a track, whose applemusic entry supplies the identifier, and the second
    // passes the identifier itself. Both land in one playlist in the order they were added.
    EXPECT_EQ(add(track("1440857781")), std::optional<bool>(true));
    EXPECT_EQ(add(std::string("200001")), std::optional<bool>(true));
    EXPECT_EQ(playlists(), (std::map<std::string, std::vector<std::string>>{{"My Varnello Songs", {"1440857781", "200001"}}}));
    const auto made = platform::MediaLibrary::defaultMediaLibrary()->playlists().at(0);
    EXPECT_EQ(made->uuid, std::optional<std::string>(Service::kPlaylistUUID));
    EXPECT_EQ(made->authorDisplayName, "Varnello");
    EXPECT_EQ(made->descriptionText, "Songs you found with Varnello.");
}

// The playlist is found by name ignoring case (the first in the library's order), else by the
// UUID whatever it is called now; no second one is made.
TEST_F(AppleMusicAddToPlaylistTest, ThePlaylistIsFoundByNameThenByUUID) {
    const std::string uuidLine = std::string("#X-PLAYLIST-UUID:") + Service::kPlaylistUUID + "\n";
    // In the first case three playlists could match: a/ comes before b/ in the library's order, so
    // it gets the song, and the one with the UUID is passed over because a name match wins. In the
    // second only the UUID matches. In the third neither does, so a new playlist is made, and
    // "Other" shows no songs because song.wav is not a catalogue entry.
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        std::map<std::string, std::vector<std::string>> after;
    } cases[] = {
        {"a user's playlist of the name in other letters",
         {{"a/my varnello songs.m3u", "#EXTM3U\n"}, {"b/MY VARNELLO SONGS.m3u", ""}, {"Renamed.m3u8", uuidLine}},
         {{"my varnello songs", {"1"}}, {"MY VARNELLO SONGS", {}}, {"Renamed", {}}}},
        {"the application's playlist renamed", {{"Renamed.m3u8", uuidLine}}, {{"Renamed", {"1"}}}},
        {"an unrelated playlist", {{"Other.m3u", "song.wav\n"}}, {{"Other", {}}, {"My Varnello Songs", {"1"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the folder, since a playlist made or filled by one case would be found by the
        // next.
        std::filesystem::remove_all(music());
        for (const auto& [file, text] : c.files) write(music() / file, text);
        EXPECT_EQ(add(std::string("1")), std::optional<bool>(true));
        EXPECT_EQ(playlists(), c.after);
    }
}

// Whatever stops an add ends it with false and leaves the library as it was.
TEST_F(AppleMusicAddToPlaylistTest, AnAddThatCannotBeMadeEndsWithFalse) {
    const struct {
        const char* name;
        CloudService::AuthorizationStatus status;
        std::uint64_t capabilities;
        // The last item holds a line break. Written into the line-based playlist file as it is,
        // "1\ncatalogue:2" would become two entries, so it has to be refused whole.
        VQDPlayerItem item;
    } cases[] = {
        {"permission not asked yet", CloudService::AuthorizationStatus::NotDetermined,
         CloudService::CapabilityMusicCatalogPlayback | CloudService::CapabilityAddToCloudMusicLibrary, std::string("1")},
        {"no catalogue playback, no offer", CloudService::AuthorizationStatus::Authorized, 0, std::string("1")},
        {"a track without the service's id", CloudService::AuthorizationStatus::Authorized,
         CloudService::CapabilityMusicCatalogPlayback | CloudService::CapabilityAddToCloudMusicLibrary, track(std::nullopt)},
        {"an empty identifier", CloudService::AuthorizationStatus::Authorized,
         CloudService::CapabilityMusicCatalogPlayback | CloudService::CapabilityAddToCloudMusicLibrary, std::string()},
        {"an identifier that would add a line", CloudService::AuthorizationStatus::Authorized,
         CloudService::CapabilityMusicCatalogPlayback | CloudService::CapabilityAddToCloudMusicLibrary,
         std::string("1\ncatalogue:2")},
    };
    // The playlist exists beforehand, so a refused add cannot be put down to a missing one, and a
    // song written by mistake would show up in its empty list.
    write(music() / "My Varnello Songs.m3u8", "#EXTM3U\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CloudService::setAuthorizationStatus(c.status);
        CloudService::setCapabilities(c.capabilities);
        EXPECT_EQ(add(c.item), std::optional<bool>(false));
        EXPECT_EQ(playlists(), (std::map<std::string, std::vector<std::string>>{{"My Varnello Songs", {}}}));
    }
    // Even the case with permission still undecided did not ask the user, which sets an add apart
    // from a connection.
    EXPECT_EQ(CloudService::authorizationRequestCount(), 0);
}

} // namespace
