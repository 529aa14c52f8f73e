/*
 * Checks the animated transition between the mini player's controls view and the full-screen
 * player, and above all who owns the wave view at each stage. Presenting moves the waves from the
 * controls view into the full-screen player, and dismissing moves them back under the mini
 * player's artwork. The fixture builds the whole chain of window, presenter, floaty player and
 * controls view, and catches the full-screen player when the floaty creates it. Draining env
 * normally finishes a transition at once; one test puts animations on the clock to act in the
 * middle of one.
 */
#include "Classes/playerscreens/controls/VQDPlayerUIGenericControlsViewAnimator.h"

#include "Classes/PlayerSDK/PlayerCoordinatorFixture.h"
#include "Classes/cards/VQUPartialItemsCollectionView.h"
#include "Classes/playerscreens/controls/VQDPlayerUIGenericControlsView.h"
#include "Classes/playerscreens/fullscreen/VQUPlayerFullScreenViewController.h"
#include "Classes/playerscreens/mini/VQDPlayerUIFloatyPlayer.h"
#include "platform/ui/KeyframeAnimation.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/Window.h"

namespace {

// The mini player over a presenter in a 375 × 667 window, its controls view showing waves, and
// the full-screen player it opens.
class ControlsViewAnimatorTest : public PlayerCoordinatorTest {
protected:
    void SetUp() override {
        PlayerCoordinatorTest::SetUp();
        // The expected frames are worked out from this size, so it must match the window's 375 by
        // 667.
        platform::Screen::setBoundsForTesting(platform::Rect{0, 0, 375, 667});
        // Lets the service make controls views of this class, which the cast further down relies
        // on.
        VQDPlayerUIGenericControlsView::installMaker();
        auto entry = VQDPlaylistItem::initWithItemType(VQDPlayerServiceTypePreview, testsupport::makeTrack("1"));
        entry->setNowPlayingInfo(VQDNowPlayingDictionary{{VQDNowPlayingPropertyTitle, std::string("Title")}});
        load({entry});
        play(0);
        window->setRootViewController(presenter);
        window->makeKeyAndVisible();
        floaty = VQDPlayerUIFloatyPlayer::initWithFrame({10, 500, 206, 116});
        presenter->view()->addSubview(floaty);
        floaty->setVcForFullScreenPlayerVCPresentation(presenter);
        // The floaty calls this when it presents. Storing the result in the fixture is how the
        // tests reach the full-screen player, so player is null until then.
        floaty->setFullscreenPlayerViewControllerClass([this]() -> platform::ViewControllerPtr {
            player = VQUPlayerFullScreenViewController::initWithNibName();
            return player;
        });
        // Called by hand because the floaty was created after play(0) and has not seen the index
        // change. Its controls view is there to fetch afterwards.
        floaty->nowPlayingIndexChanged();
        controls = std::dynamic_pointer_cast<VQDPlayerUIGenericControlsView>(floaty->currentControlsView());
        ASSERT_TRUE(controls);
        controls->layoutIfNeeded();
        // Waves are made directly, from a known colour, so the tests do not depend on colours
        // taken from an artwork.
        controls->rebuildVisualizer({platform::Color::colorWithRed(0, 1, 0, 1)}, true);
        env.drain();
    }
    void TearDown() override {
        // The screen bounds are set through a static call, so they must be given back or they
        // would carry over into later tests.
        platform::Screen::setBoundsForTesting(std::nullopt);
        PlayerCoordinatorTest::TearDown();
    }
    // Compares each layer's path with the path its wave has at amplitude 0. A view without layers
    // counts as not flat, so an empty one cannot pass for waves at rest.
    bool wavesFlat(const VQPlayerWaveView& waves) const {
        for (std::size_t i = 0; i < waves.layers().size(); ++i)
            if (waves.layers()[i]->path() != waves.waveWithAmplitude(0, *waves.waves()[i])) return false;
        return !waves.layers().empty();
    }

    std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>(platform::Rect{0, 0, 375, 667});
    std::shared_ptr<platform::ViewController> presenter = std::make_shared<platform::ViewController>();
    std::shared_ptr<VQDPlayerUIFloatyPlayer> floaty;
    std::shared_ptr<VQDPlayerUIGenericControlsView> controls;
    std::shared_ptr<VQUPlayerFullScreenViewController> player;
};

} // namespace

TEST_F(ControlsViewAnimatorTest, PresentingHandsTheWavesToTheFullScreenPlayerAsABandOnItsVisualizerLine) {
    auto waves = controls->visualizerWrapper();
    ASSERT_TRUE(waves);
    // Kept to check that the transition leaves the mini player's controls where they were.
    const auto controlsFrame = controls->frame();
    floaty->presentFullScreenPlayer();
    env.drain();
    ASSERT_TRUE(player);
    EXPECT_EQ(presenter->presentedViewController(), player);
    EXPECT_TRUE(std::dynamic_pointer_cast<VQDPlayerUIGenericControlsViewAnimator>(controls->transitionAnimator()));
    const auto& timeline = platform::KeyframeAnimation::lastAnimation();
    ASSERT_TRUE(timeline);
    EXPECT_EQ(timeline->duration, 0.7);
    ASSERT_EQ(timeline->keyframes.size(), 3u);
    // The third keyframe starts halfway, 0.35 s into the 0.7 s.
    EXPECT_EQ(timeline->keyframes[2].relativeStartTime, 0.5);

    // The waves now belong to the full-screen player, under its carousel, a full-width 16:9 band
    // whose lower edge is the visualizer line at 0.6 of the height.
    EXPECT_EQ(player->visualizerWrapper(), waves);
    // The controls view must give up its reference, so that the two views never both count as
    // owner once the transition has ended.
    EXPECT_FALSE(controls->visualizerWrapper());
    EXPECT_EQ(waves->superview(), player->playerView());
    const auto& siblings = player->playerView()->subviews();
    // A lower index lies further back. A view that is not among the subviews gets the index past
    // the end, so absent waves would fail the check below.
    const auto at = [&](const platform::ViewPtr& v) { return std::find(siblings.begin(), siblings.end(), v) - siblings.begin(); };
    EXPECT_LT(at(waves), at(player->collectionView()));
    ASSERT_EQ(player->collectionViewBottomPercentToView(), 0.6);
    EXPECT_NEAR(waves->frame().width(), 375, 1e-9);
    // 375 × 9 / 16 gives 210.9375 for the height, and 667 × 0.6 gives 400.2 for the lower edge.
    EXPECT_NEAR(waves->frame().height(), 210.9375, 1e-9);
    EXPECT_NEAR(waves->frame().maxY(), 400.2, 1e-9);
    EXPECT_NEAR(waves->frame().minX(), 0, 1e-9);
    // In the mini player the waves are cut to the artwork's circle. Here the mask must be gone, or
    // the band would not show in full.
    EXPECT_FALSE(waves->maskLayer());
    EXPECT_EQ(player->mode(), VQUPlayerFullScreenViewController::OperatingMode::visualizerPortrait);
    EXPECT_EQ(player->view()->alpha(), 1.0);
    EXPECT_EQ(controls->frame(), controlsFrame);
    EXPECT_EQ(controls->alpha(), 1.0);
}

TEST_F(ControlsViewAnimatorTest, DismissingReturnsTheWavesToTheMiniPlayerMaskedToTheArtworkAndKeepsThePresenterShown) {
    auto waves = controls->visualizerWrapper();
    floaty->presentFullScreenPlayer();
    env.drain();
    // Asserted first, so that a return is not reported when the waves never left the controls
    // view.
    ASSERT_EQ(player->visualizerWrapper(), waves);
    player->dismissViewControllerAnimated(true, nullptr);
    env.drain();
    EXPECT_FALSE(presenter->presentedViewController());
    EXPECT_EQ(controls->visualizerWrapper(), waves);
    EXPECT_FALSE(player->visualizerWrapper());
    EXPECT_EQ(waves->superview(), controls);
    const auto& siblings = controls->subviews();
    const auto at = [&](const platform::ViewPtr& v) { return std::find(siblings.begin(), siblings.end(), v) - siblings.begin(); };
    EXPECT_LT(at(waves), at(controls->artworkImgView()));
    // The waves fill the whole controls view again, and it is the mask that limits what can be
    // seen of them.
    EXPECT_EQ(waves->frame(), controls->bounds());
    // The iris closes onto the artwork's circle and stays there.
    ASSERT_TRUE(waves->maskLayer());
    const auto* iris = waves->maskLayer()->animationForKey("path");
    ASSERT_TRUE(iris && iris->toPath);
    const auto artwork = controls->artworkImgView()->frame();
    EXPECT_NEAR(iris->toPath->bounds().width(), artwork.width(), 1e-6);
    EXPECT_NEAR(iris->toPath->bounds().midX(), artwork.midX(), 1e-6);
    // The final path is held by the animation itself, so without this the mask would fall back to
    // its earlier shape when the animation ends.
    EXPECT_TRUE(iris->fillForwards);
    EXPECT_EQ(controls->alpha(), 1.0);
    // The presenter's view is not carried away with the transition's container.
    EXPECT_EQ(presenter->view()->window(), window.get());
    EXPECT_EQ(floaty->superview(), presenter->view());
}

TEST_F(ControlsViewAnimatorTest, ReturningWavesReplaceOnesTheMiniPlayerMadeMeanwhile) {
    auto waves = controls->visualizerWrapper();
    floaty->presentFullScreenPlayer();
    env.drain();
    ASSERT_EQ(player->visualizerWrapper(), waves);
    // Stands for a controls view that made new waves while its own were in the full-screen player.
    // It is both added as a subview and set as the wrapper, so both links have to be replaced.
    auto meanwhile = VQPlayerWaveViewWrapperView::initWithConfigurations(
        VQPlayerWaveConfiguration::defaultConfigurationsForBaselinePeriod(1.25), controls->bounds(),
        platform::Color::clearColor());
    controls->addSubview(meanwhile);
    controls->setVisualizerWrapper(meanwhile);
    player->dismissViewControllerAnimated(true, nullptr);
    env.drain();
    EXPECT_EQ(controls->visualizerWrapper(), waves);
    EXPECT_FALSE(meanwhile->superview()) << "one set of waves under the artwork";
}

TEST_F(ControlsViewAnimatorTest, APausedPlayersWavesRestAQuarterSecondAfterEitherTransition) {
    auto waves = controls->visualizerWrapper();
    // Only the state is set and nothing is reported, so the waves are still moving when the
    // transition starts.
    fakes.player(VQDPlayerServiceTypePreview)->setState(VQDAudioPlayerStatePaused);
    floaty->presentFullScreenPlayer();
    env.drain();
    // Draining ends the transition but does not move the clock, so the delayed rest has not come
    // yet.
    EXPECT_FALSE(wavesFlat(*waves->visualizer()));
    env.advance(0.25);
    EXPECT_TRUE(wavesFlat(*waves->visualizer()));

    // The waves are flat from the first half of the test. They must move again, or the next check
    // for movement would fail and the rest after dismissing would prove nothing.
    waves->visualizer()->resumeAnimating();
    player->dismissViewControllerAnimated(true, nullptr);
    env.drain();
    ASSERT_EQ(controls->visualizerWrapper(), waves);
    EXPECT_FALSE(wavesFlat(*waves->visualizer()));
    env.advance(0.25);
    EXPECT_TRUE(wavesFlat(*waves->visualizer()));
}

// The mini player may let go of its controls view while the 0.7 s presentation runs: the waves
// it had lifted still end under the full-screen player's carousel, not above the player.
TEST_F(ControlsViewAnimatorTest, WavesOfAControlsViewReleasedDuringThePresentationStillGoToThePlayer) {
    // Animations now follow env's clock, so advancing by less than 0.7 s stops inside the
    // transition.
    platform::View::setAnimationsRunOnClock(true);
    // A controls view of the test's own, not the floaty's, because the test must be able to drop
    // every strong reference to it.
    auto own = VQDPlayerUIGenericControlsView::initWithPlaylistIndex(VQDPlayerServiceTypePreview, 0, {0, 0, 206, 116});
    own->layoutIfNeeded();
    own->rebuildVisualizer({platform::Color::colorWithRed(0, 1, 0, 1)}, true);
    presenter->view()->addSubview(own);
    // Held weakly so that the test does not keep the waves alive itself. If the transition let
    // them go, lock() would return null.
    std::weak_ptr<VQPlayerWaveViewWrapperView> waves = own->visualizerWrapper();
    ASSERT_TRUE(waves.lock());
    // Presented in the custom style with this animator.
    struct Animators : platform::ViewControllerTransitioningDelegate {
        std::shared_ptr<VQDPlayerUIGenericControlsViewAnimator> animator;
        std::shared_ptr<platform::ViewControllerAnimatedTransitioning>
        animationControllerForPresentedController(platform::ViewController&, platform::ViewController&,
                                                  platform::ViewController&) override {
            return animator;
        }
    };
    auto animators = std::make_shared<Animators>();
    animators->animator = std::make_shared<VQDPlayerUIGenericControlsViewAnimator>(own);
    const auto& animator = animators->animator;
    auto fullScreen = VQUPlayerFullScreenViewController::initWithNibName();
    fullScreen->setModalPresentationStyle(platform::ModalPresentationStyle::Custom);
    fullScreen->setTransitioningDelegate(animators);
    bool completed = false;
    presenter->presentViewController(fullScreen, true, [&] { completed = true; });
    // 0.3 of 0.7 s is about 0.43 of the way, before the keyframe at 0.5. The waves are lifted by
    // now but not yet in the player's view, as the assertions confirm.
    env.advance(0.3);
    ASSERT_FALSE(completed);
    ASSERT_NE(waves.lock()->superview(), fullScreen->playerView());
    // The superview and the local pointer both own the view, so both must let go. The next
    // assertion shows that the animator does not keep it alive either.
    own->removeFromSuperview();
    own.reset();
    ASSERT_FALSE(animator->controlsView());
    // This brings the total to 0.8 s, past the end of the transition.
    env.advance(0.5);
    // Switched back before the checks, since the setting is static and a failing assertion leaves
    // the test at once.
    platform::View::setAnimationsRunOnClock(false);
    EXPECT_TRUE(completed);
    ASSERT_TRUE(waves.lock());
    EXPECT_EQ(waves.lock()->superview(), fullScreen->playerView());
    EXPECT_EQ(fullScreen->visualizerWrapper(), waves.lock());
    // Let go before the iris had opened, they still open whole rather than stay cut to its circle.
    EXPECT_FALSE(waves.lock()->maskLayer());
}

TEST_F(ControlsViewAnimatorTest, WithoutWavesOrControlsViewTheFullScreenPlayerStillFadesInAndOut) {
    // Removed from the subviews and from the property alike, so the animator finds no waves by
    // either route.
    controls->visualizerWrapper()->removeFromSuperview();
    controls->setVisualizerWrapper(nullptr);
    floaty->presentFullScreenPlayer();
    env.drain();
    ASSERT_EQ(presenter->presentedViewController(), player);
    EXPECT_FALSE(player->visualizerWrapper());
    EXPECT_EQ(player->view()->alpha(), 1.0);
    player->dismissViewControllerAnimated(true, nullptr);
    env.drain();
    EXPECT_FALSE(presenter->presentedViewController());

    // An animator whose controls view is gone moves nothing and still completes.
    auto lone = std::make_shared<VQDPlayerUIGenericControlsViewAnimator>(
        VQDPlayerUIGenericControlsView::initWithPlaylistIndex(1, 0, {0, 0, 50, 50}));
    // The view passed to the animator was a temporary that nothing else owned, so it was destroyed
    // when that statement ended.
    EXPECT_FALSE(lone->controlsView());
    auto fullScreen = VQUPlayerFullScreenViewController::initWithNibName();
    bool completed = false;
    // Called for its effect and not its result: the view is there before the context is built
    // around the controller.
    fullScreen->view();
    auto container = std::make_shared<platform::View>(window->bounds());
    // A context built by hand, with no presentation running. Its last argument receives the
    // outcome, so the final check also fails if the animator reports that it did not finish.
    auto context = std::make_shared<platform::ViewControllerContextTransitioning>(
        container, fullScreen, presenter, window->bounds(), true, [&](bool done) { completed = done; });
    lone->animateTransition(*context);
    env.drain();
    EXPECT_TRUE(completed);
    EXPECT_EQ(lone->irisOpenAnimationRelativeDuration(), 0.5);
}
