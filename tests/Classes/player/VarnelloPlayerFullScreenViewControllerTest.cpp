/*
 * Drives the full-screen player through the offer to make video the default source, and checks
 * when the offer appears, what each answer does and what is logged. The pending flag set in SetUp
 * becomes a toast when the screen appears; show() puts the screen in a window, tap() answers the
 * toast by button title, and results are read from the coordinator's default player, the
 * confirmation toast and the logged events. Toasts, animations and answers move on with
 * env.drain() and env.advance(), so checks come after one of these.
 */
#include "Classes/player/VarnelloPlayerFullScreenViewController.h"
#include "Classes/PlayerSDK/PlayerCoordinatorFixture.h"
#include "Classes/app/PeravoNavigationController.h"
#include "Classes/player/PlayersInstaller.h"
#include "Classes/playerscreens/mini/VQDPlayerUI.h"
#include "Classes/ui/NotificationToastView.h"
#include "Classes/ui/VQViewController.h"
#include "PlayerSDK/PendingYouTubeDefaultPlayerOffer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "support/LoggedEvents.h"
#include "support/LoopbackServer.h"
#include "support/RunUntilAdvancing.h"
#include "tools/service/PlayerMethodsHandler.h"

namespace {

using Screen = VarnelloPlayerFullScreenViewController;

// The application's full-screen player in a 375 × 667 window over one playing track, after the
// user started a video from the track page (the offer is pending).
class VideoDefaultOfferTest : public PlayerCoordinatorTest {
protected:
    void SetUp() override {
        PlayerCoordinatorTest::SetUp();
        platform::Screen::setBoundsForTesting(platform::Rect{0, 0, 375, 667});
        // Registered values are used when nothing is stored under the key, so a test can still
        // bring the coach mark back by storing false.
        defaults().registerDefaults({{VQUPlayerFullScreenViewController::kPlayerTutorialKey, platform::Value(true)}});
        load({VQDPlaylistItem::initWithItemType(VQDPlayerServiceTypePreview, testsupport::makeTrack("1"))});
        play(0);
        setPendingYouTubeDefaultPlayerOffer(true);
    }
    void TearDown() override {
        // The bounds are static state that outlives the fixture, so they are given back before the
        // next test.
        platform::Screen::setBoundsForTesting(std::nullopt);
        PlayerCoordinatorTest::TearDown();
    }
    void show() {
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        env.drain();
    }
    // Taps the toast's button of the given title (shown upper-cased).
    static void tap(NotificationToastView& toast, const std::string& title) {
        // Matches the exact title and stops at the first hit. A title that is not there records a
        // failure, but the test runs on.
        for (const auto& button : toast.actionButtons())
            if (button->titleForState(platform::ControlStateNormal) == title)
                return button->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
        ADD_FAILURE() << "no button " << title;
    }
    // Flattens an event to page, element and impression, for example
    // "player_page:youTubeOptIn:tap", so that a whole sequence compares in one check.
    std::vector<std::string> uiEvents() const {
        std::vector<std::string> out;
        for (const auto& e : logged.named("uiEvent2"))
            out.push_back(e["pageName"] + ":" + e["uiElement2"] + ":" + e["impression"]);
        return out;
    }
    // Signs in against a test server that answers as the local service does, or refuses.
    void signIn(const std::string& url) {
        // The hooks are a copy: the other hooks are kept, and the change takes effect through
        // setHooks().
        auto hooks = coordinator->hooks();
        hooks.isLoggedIn = [] { return true; };
        coordinator->setHooks(hooks);
        defaults().setObject(platform::Value(url), "api_base_url");
    }

    // Window and screen are made before SetUp runs but joined in show(), so a test can still
    // change defaults or the service address before the screen appears.
    std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>(platform::Rect{0, 0, 375, 667});
    std::shared_ptr<Screen> screen = Screen::initWithNibName();
    testsupport::LoggedEvents logged;
};

TEST_F(VideoDefaultOfferTest, TheOfferShowsOnceAndOKMakesVideoTheDefaultWithAConfirmation) {
    show();
    auto offer = screen->offerToast();
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->superview(), screen->view());
    // Showing the offer uses it up: the flag is cleared and the shown-once key stored before any
    // button is tapped.
    EXPECT_FALSE(pendingYouTubeDefaultPlayerOffer());
    EXPECT_TRUE(defaults().boolForKey(Screen::kOfferShownOnceKey));
    EXPECT_EQ(uiEvents(),
              (std::vector<std::string>{"player_page:youTubeOptIn:display", "player_page:youTubeOptInDismiss:display"}));
    ASSERT_EQ(offer->actionButtons().size(), 2u);

    tap(*offer, "OK");
    env.drain();
    EXPECT_EQ(uiEvents().back(), "player_page:youTubeOptIn:tap");
    EXPECT_EQ(coordinator->defaultPlayer(), VQDPlayerServiceTypeYouTube);
    auto confirmation = screen->confirmationToast();
    ASSERT_TRUE(confirmation);
    EXPECT_EQ(confirmation->superview(), screen->view());
    // At 1.99 s the offer has gone and the confirmation still stands; the next step reaches 2.00 s
    // and adds the time of the slide.
    env.advance(1.99);
    EXPECT_FALSE(offer->superview());
    EXPECT_EQ(confirmation->superview(), screen->view());
    env.advance(0.01 + NotificationToastView::kSlideUpDuration); // slides up 2 s after it came
    EXPECT_FALSE(confirmation->superview());

    // Appearing again offers nothing more.
    offer.reset();
    // Drops the earlier display and tap events, so that an empty list below speaks for the second
    // appearance alone.
    logged.clear();
    screen->viewDidAppear(false);
    env.drain();
    EXPECT_TRUE(uiEvents().empty());
    EXPECT_EQ(screen->offerToast(), nullptr);
}

TEST_F(VideoDefaultOfferTest, UnderTheCoachMarkTheOfferWaitsAndDeclineKeepsTheDefault) {
    defaults().setBool(false, VQUPlayerFullScreenViewController::kPlayerTutorialKey);
    show();
    ASSERT_TRUE(screen->calloutTutorial());
    EXPECT_FALSE(screen->offerToast());
    // An offer held back by the coach mark keeps its flag, which the next appearance needs.
    EXPECT_TRUE(pendingYouTubeDefaultPlayerOffer());
    EXPECT_TRUE(uiEvents().empty());

    screen->dismissTutorial(nullptr);
    // Gives the dismissal time to finish before the screen appears again.
    env.advance(1);
    ASSERT_FALSE(screen->calloutTutorial());
    screen->viewDidAppear(false);
    env.drain();
    auto offer = screen->offerToast();
    ASSERT_TRUE(offer);
    tap(*offer, "NO THANKS");
    env.advance(1);
    EXPECT_FALSE(offer->superview());
    EXPECT_EQ(uiEvents().back(), "player_page:youTubeOptInDismiss:tap");
    EXPECT_EQ(coordinator->defaultPlayer(), VQDPlayerServiceTypePreview);
    EXPECT_FALSE(screen->confirmationToast());
}

TEST_F(VideoDefaultOfferTest, SignedInTheChoiceIsReportedToTheServiceAndConfirmed) {
    testsupport::LoopbackServer service;
    service.respond("/v2/", 200, service::PlayerMethodsHandler::preferredMusicSourceReply("youtube"), "text/xml");
    signIn(service.url(""));
    show();
    tap(*screen->offerToast(), "OK");
    // The answer comes over a real connection, so the test waits for the toast instead of draining
    // once.
    ASSERT_TRUE(testsupport::runUntilAdvancing(
        env, [&] { return screen->confirmationToast() != nullptr; }, 0.01));
    const auto reported = service.requests();
    // One tap makes exactly one request, and its query names the chosen source.
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].query.find("interface=youtube"), std::string::npos) << reported[0].query;
    EXPECT_EQ(coordinator->defaultPlayer(), VQDPlayerServiceTypeYouTube);
}

TEST_F(VideoDefaultOfferTest, AStoppedServiceOrAScreenGoneBeforeTheAnswerShowsNothing) {
    testsupport::RefusingPort stopped;
    signIn("http://127.0.0.1:" + std::to_string(stopped.port()));
    show();
    tap(*screen->offerToast(), "OK");
    env.advance(5);
    env.drain();
    EXPECT_FALSE(screen->confirmationToast());
    // Signed in, the default changes after the service has accepted it, so a refused connection
    // leaves the preview player.
    EXPECT_EQ(coordinator->defaultPlayer(), VQDPlayerServiceTypePreview);
    EXPECT_FALSE(pendingYouTubeDefaultPlayerOffer()); // not offered again

    // The change succeeds only after the screen went: no toast on a screen no longer shown.
    testsupport::LoopbackServer service;
    service.respond("/v2/", 200, service::PlayerMethodsHandler::preferredMusicSourceReply("youtube"), "text/xml");
    signIn(service.url(""));
    // The first offer cleared the flag, so it is set again; the new offer is expected even though
    // one was shown before.
    setPendingYouTubeDefaultPlayerOffer(true);
    screen->viewDidAppear(false);
    env.drain();
    tap(*screen->offerToast(), "OK");
    // The screen leaves the window while the request is still under way.
    window->setRootViewController(std::make_shared<platform::ViewController>());
    ASSERT_TRUE(testsupport::runUntilAdvancing(
        env, [&] { return coordinator->defaultPlayer() == VQDPlayerServiceTypeYouTube; }, 0.01));
    // Gives a late confirmation the chance to appear, so that its absence means something.
    env.drain();
    EXPECT_FALSE(screen->confirmationToast());
}

// The launch installs the application's screen: the floating player opens it from the navigation.
TEST_F(VideoDefaultOfferTest, TheFloatingPlayerOpensTheApplicationsFullScreenPlayer) {
    PlayersInstaller::install();
    auto navigation = PeravoNavigationController::initWithRootViewController(std::make_shared<VQViewController>());
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    env.drain();
    VQDPlayerUI::sharedInstance()->floatyPlayer()->presentFullScreenPlayer();
    env.drain();
    // The cast gives null if another class of screen was presented, which the next check catches.
    auto shown = std::dynamic_pointer_cast<Screen>(navigation->presentedViewController());
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->offerToast());
}

} // namespace
