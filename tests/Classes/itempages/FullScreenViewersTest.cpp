/*
 * Exercises the full-screen video page and the full-screen lyrics page on a test clock. The video
 * tests call the view lifecycle by hand, drain so that the player becomes ready, and then report
 * player states or post the stop notification. They read the effects from a recording delegate,
 * the scripts run in the web view and the logged events. The lyrics tests present the page inside
 * a landscape navigation controller and check what dismisses it and when its bar hides.
 */
#include "Classes/itempages/FullScreenLyricsController.h"
#include "Classes/itempages/VQFullVideoViewController.h"

#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDMediaContainer.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/ui/VQUCalloutTutorial.h"
#include "Classes/ui/VQULandscapeNC.h"

#include "library/VQFoundation/VQFDeviceOrientationTracker.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "support/LoggedEvents.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform;

namespace {

// Counts instead of flags, so a repeated start or cancel would be noticed.
struct RecordingVideoDelegate : VQFullVideoViewControllerDelegate {
    int started = 0, cancelled = 0;
    void fullVideoViewControllerDidStartPlaying(VQFullVideoViewController&) override { ++started; }
    void fullVideoViewControllerDidCancelPlaying(VQFullVideoViewController&) override { ++cancelled; }
};

// Counts the scripts that equal the play command exactly; a script that merely contains it is not
// counted.
long playCalls(const VQFullVideoViewController& page) {
    const auto& scripts = page.playerView()->webView()->evaluatedScripts();
    return std::count(scripts.begin(), scripts.end(), "player.playVideo();");
}

} // namespace

TEST(VQFullVideoViewControllerTest, LoadsAndLogsItsEntryOnceAndPlaysWhenReady) {
    TestEnvironment env;
    testsupport::LoggedEvents logged;
    auto delegate = std::make_shared<RecordingVideoDelegate>();
    auto page = VQFullVideoViewController::initWithVideoIdAndProvider("v1", "videoSite");
    page->setDelegate(delegate);
    page->view();
    page->viewWillAppear(false);
    page->viewDidAppear(false);
    // Taken after the first appearance, as the state that a second appearance must leave alone.
    const auto html = page->playerView()->webView()->html();
    const auto eventsAfterEntry = logged.all().size();
    page->viewWillDisappear(false);
    page->viewWillAppear(false);
    page->viewDidAppear(false);
    EXPECT_EQ(page->playerView()->webView()->html(), html);
    // Coming back to the page adds no event of any name, not only no second entry event.
    EXPECT_EQ(logged.all().size(), eventsAfterEntry);
    EXPECT_EQ(page->playerView()->playerVars().at("controls").integerValue(), 0);

    // The player becomes ready during the drain, and playing starts from there without a tap.
    ASSERT_TRUE(env.drain());
    EXPECT_EQ(page->playerView()->playerState(), EmbeddedVideoPlayerState::Playing);
    EXPECT_EQ(delegate->started, 1);
    const auto started = logged.named("uiEvent");
    // One uiEvent so far, the start. The entry is logged under another name, or it would be
    // counted here.
    ASSERT_EQ(started.size(), 1u);
    EXPECT_NE(started[0]["extraParams"].find("videoStarted"), std::string::npos);

    // The end, outside a navigation controller: logged, and the page stays.
    page->playerView()->reportState(EmbeddedVideoPlayerState::Ended);
    page->playerView()->reportState(EmbeddedVideoPlayerState::Playing);
    page->playerView()->reportState(EmbeddedVideoPlayerState::Ended);
    // One start and one end make two: the replay and the second end reported above add nothing.
    EXPECT_EQ(logged.named("uiEvent").size(), 2u);
}

TEST(VQFullVideoViewControllerTest, AfterTheStopNotificationAReadyPlayerStaysStill) {
    TestEnvironment env;
    auto delegate = std::make_shared<RecordingVideoDelegate>();
    auto page = VQFullVideoViewController::initWithVideoIdAndProvider("v2", "videoSite");
    page->setDelegate(delegate);
    page->view();
    page->viewWillAppear(false);
    // Posted before the drain, so the stop arrives while the player is not ready yet.
    NotificationCenter::defaultCenter().post(VQUVideoShouldStopNotification);
    EXPECT_TRUE(page->didStopVideo());
    EXPECT_EQ(delegate->cancelled, 1);
    ASSERT_TRUE(env.drain());
    // Readiness is checked along with the missing play call; a player that never became ready
    // would also stay silent.
    EXPECT_TRUE(page->playerView()->isReady());
    EXPECT_EQ(playCalls(*page), 0);
}

TEST(VQFullVideoViewControllerTest, EndInsideANavigationControllerPopsThePage) {
    TestEnvironment env;
    auto navigation = std::make_shared<NavigationController>();
    // The stack needs a page below the video, because popping has to leave one controller: two
    // become one.
    navigation->setViewControllers({std::make_shared<ViewController>()}, false);
    auto page = VQFullVideoViewController::initWithVideoIdAndProvider("v3", "videoSite");
    navigation->pushViewController(page, false);
    page->view();
    page->viewWillAppear(false);
    ASSERT_TRUE(env.drain());
    // The same state that leaves a lone page in place pops it here, because it sits in a
    // navigation controller.
    page->playerView()->reportState(EmbeddedVideoPlayerState::Ended);
    ASSERT_TRUE(env.drain());
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

// With no page to see: the video's view hides, tiny and clear, in the page on top of the root
// stack, which keeps the controller alive; it plays even after a stop, and the page stays on top.
TEST(VQFullVideoViewControllerTest, PresentedSilentlyItPlaysInsideThePageOnTopEvenAfterAStop) {
    TestEnvironment env;
    testsupport::LoggedEvents logged;
    EXPECT_FALSE(VQFullVideoViewController::initWithVideoIdAndProvider("v0", "videoSite")->presentSilently())
        << "no root stack, no page to go into";
    auto window = std::make_shared<Window>(Rect{0, 0, 320, 568});
    auto top = std::make_shared<ViewController>();
    auto navigation = NavigationController::withRootViewController(top);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    // The silent way finds the page on top through this shared controller, so it has to be set
    // before presentSilently.
    VarnelloController::sharedInstance()->setNavigationController(navigation);
    std::weak_ptr<VQFullVideoViewController> weak;
    {
        auto page = VQFullVideoViewController::initWithVideoIdAndProvider("v4", "videoSite");
        // Stops the page first, so that the checks below show presentSilently clearing the stop.
        NotificationCenter::defaultCenter().post(VQUVideoShouldStopNotification);
        ASSERT_TRUE(page->didStopVideo());
        ASSERT_TRUE(page->presentSilently());
        EXPECT_FALSE(page->didStopVideo());
        weak = page;
    }
    // The block above held the one strong reference in this test, so a successful lock means that
    // something else now owns the page.
    auto page = weak.lock();
    ASSERT_TRUE(page) << "the page on top keeps it";
    EXPECT_EQ(page->view()->superview(), top->view());
    // Centred in the 320 by 568 window: 320 / 2 - 1 = 159 and 568 / 2 - 1 = 283, with a side of 2.
    EXPECT_EQ(page->view()->frame(), (Rect{159, 283, 2, 2}));
    EXPECT_EQ(page->view()->alpha(), 0);
    EXPECT_EQ(navigation->topViewController(), top);
    ASSERT_TRUE(env.drain());
    EXPECT_EQ(page->playerView()->playerState(), EmbeddedVideoPlayerState::Playing);
    EXPECT_EQ(logged.named("uiEvent").size(), 1u) << "its start is logged once";
    // The instance is shared by the whole process, so the navigation controller is taken out again
    // for the tests that follow.
    VarnelloController::sharedInstance()->setNavigationController(nullptr);
}

TEST(FullScreenLyricsControllerTest, ArtistLine) {
    struct Case {
        std::optional<std::string> artist, album;
        std::string line;
    };
    // The separator appears only between two parts, and an empty artist counts like a missing one:
    // "" with "Album" gives "Album" and not " - Album".
    for (const auto& c : std::vector<Case>{{"Artist", "Album", "Artist - Album"},
                                           {"Artist", std::nullopt, "Artist"},
                                           {"", "Album", "Album"},
                                           {std::nullopt, std::nullopt, ""}})
        EXPECT_EQ(FullScreenLyricsController::artistLine(c.artist, c.album), c.line);
}

// Root and the lyrics page are made by their initialisers, before SetUp runs; SetUp makes the
// window and ties them together.
class FullScreenLyricsTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_shared<Window>(Rect(0, 0, 667, 375));
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        // The track has no album, so the artist line is the singer alone.
        auto track = PeravoTrack::initWithTrackId("t1", "Song", "Singer", std::nullopt, std::nullopt, std::nullopt, std::nullopt);
        // Set before presenting, so the labels have their track when the view loads.
        lyrics->setContainer(VQDMediaContainer::initWithItem(track));
        root->presentViewController(VQULandscapeNC::initWithRootViewController(lyrics), false);
        env.drain();
        // Called by hand once the presentation has settled; the bar test measures its three
        // seconds from here.
        lyrics->viewDidAppear(false);
    }
    // Root presents the wrapping navigation controller, so a null here means that the whole page
    // has been dismissed.
    bool shown() { return root->presentedViewController() != nullptr; }
    // Hands the page a notification directly, without the tracker. The orientation travels as a
    // 64-bit integer under the tracker's key, and the drain lets a dismissal finish.
    void turn(long orientation) {
        lyrics->handleDeviceOrientationChanged(
            Notification{"orientation", nullptr,
                         Dictionary{{kVQFDeviceOrientationTrackerToOrientationKey, Value(std::int64_t(orientation))}}});
        env.drain();
    }

    TestEnvironment env;
    std::shared_ptr<Window> window;
    std::shared_ptr<ViewController> root = std::make_shared<ViewController>();
    std::shared_ptr<FullScreenLyricsController> lyrics = FullScreenLyricsController::init();
};

TEST_F(FullScreenLyricsTest, TitlesAndTurningBetweenLandscapeSidesKeepsThePage) {
    EXPECT_EQ(lyrics->titleLabel()->text(), "Song");
    EXPECT_EQ(lyrics->artistLabel()->text(), "Singer");
    // Values 3 and 4 are the two landscape sides and keep the page; 1 is upright and closes it.
    turn(3);
    turn(4);
    EXPECT_TRUE(shown());
    turn(1);
    EXPECT_FALSE(shown());
}

TEST_F(FullScreenLyricsTest, TheBarHidesAfterThreeSecondsUnlessTapped) {
    // The controller that wraps the page in SetUp; the bar belongs to it and not to the lyrics
    // page.
    auto navigation = lyrics->navigationController();
    ASSERT_TRUE(navigation);
    env.advance(2.9);
    EXPECT_FALSE(navigation->isNavigationBarHidden());
    // 2.9 and 0.1 add up to the full three seconds, so the bar hides at the limit and not before
    // it.
    env.advance(0.1);
    EXPECT_TRUE(navigation->isNavigationBarHidden());

    // Appearing again starts a new round before the tap.
    lyrics->viewDidAppear(false);
    lyrics->lyricsScroller()->tapRecognizer()->setState(GestureState::Ended); // shows the bar, no auto-hide
    EXPECT_FALSE(navigation->isNavigationBarHidden());
    // Five seconds is well past the three, so a countdown left running from the appearance would
    // have hidden the bar by now.
    env.advance(5);
    EXPECT_FALSE(navigation->isNavigationBarHidden());
}

TEST_F(FullScreenLyricsTest, TheListeningScreenDismissesThePage) {
    // Posted through the default centre and not passed to the page, so this also shows that the
    // page listens while it is presented.
    NotificationCenter::defaultCenter().post(kQuilloListeningScreenShownNotification);
    env.drain();
    EXPECT_FALSE(shown());
}
