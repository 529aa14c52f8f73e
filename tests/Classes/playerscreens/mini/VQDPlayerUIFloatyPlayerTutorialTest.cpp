/*
 * Checks the two coach marks of the mini player: the introduction, offered when a controls view is
 * installed, and the dismissal hint, brought by repeated right swipes. A stored flag for each
 * keeps it from coming back, and a delegate can decline the introduction. The tests install views
 * with queueOf or play, swipe with switchTo, and move the clock to pass through delays and fades.
 * They then look at the overlays on the presenter's view, their layout and the stored flags.
 */
#include "Classes/playerscreens/mini/VQDPlayerUIFloatyPlayer.h"

#include "Classes/app/VQUWindowAlertPresenterAdapter.h"
#include "Classes/app/VQUWindowViewController.h"
#include "Classes/playerscreens/mini/FloatyPlayerFixture.h"
#include "Classes/ui/VQUIAssistant.h"
#include "Classes/ui/VQULocalizedString.h"
#include "Classes/ui/VQUTutorialCalloutRectangle.h"
#include "platform/ui/ImageView.h"

namespace {

// Answers the player's questions and counts how often it was asked about the introduction. The
// count shows whether the player got as far as asking or had already decided against it. No
// configuration is supplied unless a test sets one.
class TutorialDelegate : public VQDPlayerUIFloatyPlayerConfigurationDelegate {
public:
    VQUFloatyPlayerTutorialConfigurationPtr tutorialConfiguration(VQDPlayerUIFloatyPlayer&) override { return config; }
    VQDPlayerUIFloatyPlayerUIConfigurationPtr uiConfiguration(VQDPlayerUIFloatyPlayer&) override { return nullptr; }
    bool shouldShowCalloutTutorial() override {
        ++asked;
        return answer;
    }
    VQUFloatyPlayerTutorialConfigurationPtr config;
    int asked = 0;
    bool answer = true;
};

// The mini player over three tracks in a host, with a delegate that lets the introduction show.
class FloatyTutorialTest : public FloatyPlayerHostTest {
protected:
    void SetUp() override {
        // The base fixture already plays a track before the delegate is set. That first view
        // therefore asks nobody, and the tests can count questions from 0.
        FloatyPlayerHostTest::SetUp();
        floaty->setFloatyPlayerConfigurationDelegate(delegate);
    }
    static bool shownOnce(const char* key) { return defaults().boolForKey(key); }
    // A switch to the neighbour, completed: right brings the previous entry, left the next.
    void switchTo(PanDirection direction) {
        const double x = floaty->center().x;
        pan(direction == PanDirection::right ? platform::Point{375 - 20 - x, 0} : platform::Point{375.0 / 2 - x, 0});
    }
    void switches(PanDirection direction, int count) {
        for (int i = 0; i < count; ++i) switchTo(direction);
    }
    // Searches depth first and returns the first label whose text matches exactly, or null. The
    // starting view itself is not considered.
    static std::shared_ptr<platform::Label> labelWithText(const platform::View& in, const std::string& text) {
        for (const auto& view : in.subviews()) {
            if (auto label = std::dynamic_pointer_cast<platform::Label>(view); label && label->text() == text) return label;
            if (auto inner = labelWithText(*view, text)) return inner;
        }
        return nullptr;
    }

    std::shared_ptr<TutorialDelegate> delegate = std::make_shared<TutorialDelegate>();
};

} // namespace

TEST_F(FloatyTutorialTest, TheIntroductionShowsOnceAroundThePlayerAndSpreadsItsContentAboveIt) {
    // Another coach mark of the window gives way.
    auto windowController = VQUWindowViewController::initWithRootViewController(std::make_shared<platform::ViewController>());
    VQUIAssistant::sharedInstance()->setAppWideWindowViewController(
        VQUWindowAlertPresenterAdapter::adapterForWindowViewController(windowController));
    // An overlay has to be showing beforehand, or its absence after the introduction appears would
    // prove nothing.
    windowController->presentOverlay(std::make_shared<platform::ViewController>(), false, std::nullopt, nullptr);
    ASSERT_TRUE(windowController->topOverlay());
    delegate->config = std::make_shared<VQUFloatyPlayerTutorialConfiguration>();
    delegate->config->strokeColor = platform::Color::redColor();
    auto extra = std::make_shared<VQUTutorialCalloutRectangle>(platform::Rect{0, 0, 10, 10});
    delegate->config->additionalCallouts = {extra};

    queueOf(3);
    auto overlay = floaty->calloutTutorial();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(delegate->asked, 1);
    EXPECT_TRUE(shownOnce(VQDPlayerUIFloatyPlayer::kTutorialShownOnceDefaultsKey));
    EXPECT_TRUE(VQUCalloutTutorial::playerTutorialShowing());
    EXPECT_FALSE(windowController->topOverlay());
    EXPECT_EQ(overlay->superview(), presenter->view());
    EXPECT_EQ(overlay->frame(), presenter->view()->frame());
    // The player's own outline comes first and the configured extra callout second. The red stroke
    // shows that the delegate's configuration reached the outline.
    ASSERT_EQ(overlay->callouts().size(), 2u);
    auto around = std::dynamic_pointer_cast<VQUTutorialCalloutRectangle>(overlay->callouts()[0]);
    ASSERT_TRUE(around);
    for (auto [got, want] :
         {std::pair{around->rect().origin.x, floaty->frame().x()}, std::pair{around->rect().origin.y, floaty->frame().y()},
          std::pair{around->rect().width(), floaty->frame().width()},
          std::pair{around->rect().height(), floaty->frame().height()}})
        EXPECT_NEAR(got, want, 1e-9);
    EXPECT_EQ(around->strokeColor(), delegate->config->strokeColor);
    EXPECT_EQ(overlay->callouts()[1], extra);
    // The list is present but empty, which is different from having no list at all.
    ASSERT_TRUE(overlay->nonPassthroughSubviews());
    EXPECT_TRUE(overlay->nonPassthroughSubviews()->empty());

    // The texts and the gesture picture: hidden at first, then faded in, the free height above
    // the player split in three equal gaps.
    auto cta = labelWithText(*overlay, VQULocalizedString::playerTutorialButtonTitle());
    auto collapse = labelWithText(*overlay, VQULocalizedString::playerTutorialCollapseTitle());
    ASSERT_TRUE(cta && collapse);
    // The labels are reached by their text and their containers through superview, since the
    // containers are what fades and gets placed.
    auto texts = cta->superview(), picture = collapse->superview();
    EXPECT_EQ(texts->alpha(), 0.0);
    EXPECT_EQ(picture->alpha(), 0.0);
    // At 1.4 seconds the content is still hidden, and by 1.8 it is fully shown, so the fade waits
    // for a delay first.
    env.advance(1.4);
    EXPECT_EQ(texts->alpha(), 0.0);
    env.advance(0.4);
    EXPECT_EQ(texts->alpha(), 1.0);
    EXPECT_EQ(picture->alpha(), 1.0);
    // The bottoms of the two labels, in their containers' coordinates, give the content heights.
    // With heights of 100 and 250 over a player at y = 500, the gap would be 50: texts from 50 to
    // 150, picture content from 200 to 450, and 50 left above the player.
    const double gap = (floaty->frame().y() - cta->frame().maxY() - collapse->frame().maxY()) / 3;
    EXPECT_DOUBLE_EQ(texts->frame().y(), gap);
    EXPECT_DOUBLE_EQ(picture->frame().y(), 2 * gap + cta->frame().maxY());
    EXPECT_DOUBLE_EQ(picture->frame().width(), picture->frame().height());
    // The side labels flank the picture 16 points out.
    auto next = labelWithText(*picture, VQULocalizedString::playerTutorialNextSongTitle());
    auto previous = labelWithText(*picture, VQULocalizedString::playerTutorialPreviousSongTitle());
    ASSERT_TRUE(next && previous);
    std::shared_ptr<platform::ImageView> gestures;
    for (const auto& view : picture->subviews())
        if (auto image = std::dynamic_pointer_cast<platform::ImageView>(view)) gestures = image;
    ASSERT_TRUE(gestures && gestures->image());
    // The next-song label stands on the left because a left swipe brings the next entry; the
    // previous one is on the right for the same reason.
    EXPECT_DOUBLE_EQ(next->frame().maxX(), gestures->frame().minX() - 16);
    EXPECT_DOUBLE_EQ(previous->frame().x(), gestures->frame().maxX() + 16);
    EXPECT_EQ(next->frame().y(), gestures->frame().y());
    EXPECT_DOUBLE_EQ(collapse->frame().y(), gestures->frame().maxY() + 16);

    // Shown once: a later view asks nobody.
    play(1);
    EXPECT_EQ(floaty->calloutTutorial(), overlay);
    EXPECT_EQ(delegate->asked, 1);
}

TEST_F(FloatyTutorialTest, ADeclinedOrHostlessIntroductionIsConsideredAgainAtTheNextView) {
    delegate->answer = false;
    queueOf(3);
    EXPECT_EQ(delegate->asked, 1);
    EXPECT_FALSE(floaty->calloutTutorial());
    // Declining leaves the flag unset, which is what allows the question to be asked again at the
    // next view.
    EXPECT_FALSE(shownOnce(VQDPlayerUIFloatyPlayer::kTutorialShownOnceDefaultsKey));
    // Without a host nothing shows and nothing is recorded.
    delegate->answer = true;
    floaty->setVcForFullScreenPlayerVCPresentation({});
    play(1);
    // The delegate is asked before the missing host is noticed, so the count rises although
    // nothing can be shown.
    EXPECT_EQ(delegate->asked, 2);
    EXPECT_FALSE(floaty->calloutTutorial());
    EXPECT_FALSE(shownOnce(VQDPlayerUIFloatyPlayer::kTutorialShownOnceDefaultsKey));
    // A view that leads to the full-screen player shows no coach mark.
    floaty->setVcForFullScreenPlayerVCPresentation(presenter);
    floaty->setFullscreenPlayerViewControllerClass([] { return std::make_shared<platform::ViewController>(); });
    floaty->setPlayerShouldGoFullScreen(true);
    play(2);
    // The pending full-screen request is checked before the delegate, so the count stays at 2 even
    // though the answer would be yes.
    EXPECT_EQ(delegate->asked, 2);
    EXPECT_FALSE(floaty->calloutTutorial());
    // Recorded as shown: the delegate is never asked.
    defaults().setBool(true, VQDPlayerUIFloatyPlayer::kTutorialShownOnceDefaultsKey);
    // The view installed by play(2) used up the full-screen request, so the stored flag is the
    // only thing holding the introduction back here.
    play(0);
    EXPECT_EQ(delegate->asked, 2);
}

TEST_F(FloatyTutorialTest, DismissingTheIntroductionFadesItOutThenClearsItAndCallsBackOnce) {
    // With animations on the clock, the state halfway through the fade can be observed.
    platform::View::setAnimationsRunOnClock(true);
    int called = 0;
    // No introduction exists yet, so this block is dropped and not kept for later. The final count
    // of 1 depends on that.
    floaty->dismissTutorialWithCompletionBlock([&called] { ++called; });
    queueOf(3);
    auto overlay = floaty->calloutTutorial();
    ASSERT_TRUE(overlay);
    // Two seconds are enough for the delayed content to appear before the dismissal starts.
    env.advance(2);
    floaty->dismissTutorialWithCompletionBlock([&called] { ++called; });
    // The showing flag drops at once, while the overlay stays in its superview until the fade is
    // over. It is still there after 0.2 seconds and gone by 0.4, when the block runs.
    EXPECT_FALSE(VQUCalloutTutorial::playerTutorialShowing());
    env.advance(0.2);
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(overlay->superview());
    env.advance(0.2);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(overlay->superview());
    EXPECT_FALSE(floaty->calloutTutorial());
    floaty->dismissTutorialWithCompletionBlock([&called] { ++called; });
    env.advance(1);
    EXPECT_EQ(called, 1);
}

TEST_F(FloatyTutorialTest, TheDismissalHintComesAtTheFourthRightSwitchInARowHoweverSlow) {
    // Marking the introduction as shown keeps it out of the way, so the only overlay that can
    // appear is the hint.
    defaults().setBool(true, VQDPlayerUIFloatyPlayer::kTutorialShownOnceDefaultsKey);
    // Looping lets the right swipes go on past the first of only three entries.
    coordinator->setLoopMode(VQDPlayerCoordinator::LoopModeAll);
    switches(PanDirection::right, 3);
    // One switch to the left sets the count back to 0, so the three right ones before it no longer
    // matter.
    switchTo(PanDirection::left);
    EXPECT_EQ(floaty->dismissalTryCount(), 0);
    switches(PanDirection::right, 2);
    // Ten minutes pass between the second and third switch without resetting the count: only the
    // order of the switches matters.
    env.advance(600);
    switchTo(PanDirection::right);
    EXPECT_FALSE(floaty->calloutDismissTutorial());
    switchTo(PanDirection::right);
    auto hint = floaty->calloutDismissTutorial();
    ASSERT_TRUE(hint);
    EXPECT_EQ(floaty->dismissalTryCount(), 4);
    EXPECT_TRUE(shownOnce(VQDPlayerUIFloatyPlayer::kDismissTutorialShownOnceDefaultsKey));
    EXPECT_EQ(hint->superview(), presenter->view());

    // Its title over the player's top at the left edge, the description level with it, the arrow
    // centred left of the player with its foot on the player's bottom.
    const auto player = floaty->frame();
    auto title = labelWithText(*hint, VQULocalizedString::playerTutorialDismissTitle());
    auto description = labelWithText(*hint, VQULocalizedString::playerTutorialDismissDescription());
    ASSERT_TRUE(title && description);
    EXPECT_EQ(title->frame().origin, (platform::Point{8, player.y() - 16 - title->frame().height()}));
    EXPECT_EQ(description->frame().origin, (platform::Point{8, player.y()}));
    // The delegate gives no configuration in this test, yet the player still has one to take the
    // colour from.
    EXPECT_EQ(description->textColor(), floaty->tutorialConfiguation()->newFeatureColor);
    std::shared_ptr<platform::ImageView> arrow;
    for (const auto& view : hint->subviews())
        if (auto image = std::dynamic_pointer_cast<platform::ImageView>(view)) arrow = image;
    ASSERT_TRUE(arrow && arrow->image());
    EXPECT_DOUBLE_EQ(arrow->frame().maxY(), player.maxY());
    // The free strip left of the player is 375 - 206.25 = 168.75 wide. An arrow 48.75 wide would
    // start at x = 60, with 60 points free on either side.
    EXPECT_DOUBLE_EQ(arrow->frame().x(), (375 - player.width() - arrow->frame().width()) / 2);

    // It is no introduction: dismissing one does nothing.
    int called = 0;
    floaty->dismissTutorialWithCompletionBlock([&called] { ++called; });
    env.advance(1);
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(hint->superview());

    // Allowed again, the count goes on from 4: only a left switch and four right ones bring it.
    floaty->resetDismissTutorialShownOnce();
    EXPECT_FALSE(shownOnce(VQDPlayerUIFloatyPlayer::kDismissTutorialShownOnceDefaultsKey));
    // The hint comes when the count reaches exactly 4. These switches take it from 5 to 8, so the
    // old hint object stays in place.
    switches(PanDirection::right, 4);
    EXPECT_EQ(floaty->calloutDismissTutorial(), hint);
    switchTo(PanDirection::left);
    switches(PanDirection::right, 4);
    EXPECT_NE(floaty->calloutDismissTutorial(), hint);
    EXPECT_TRUE(floaty->calloutDismissTutorial());

    // Once a hint was made, any later overlay of the player carries the hint's content.
    defaults().setBool(false, VQDPlayerUIFloatyPlayer::kTutorialShownOnceDefaultsKey);
    // Moving on by one, wrapped at three, always names a different entry, so a new view is
    // installed and the introduction is considered again.
    play((coordinator->nowPlayingIndex() + 1) % 3);
    ASSERT_TRUE(floaty->calloutTutorial());
    EXPECT_TRUE(labelWithText(*floaty->calloutTutorial(), VQULocalizedString::playerTutorialDismissTitle()));
}

// A song that could not be played leaves nothing in the player: its coach marks go with it instead
// of pointing at an empty space, and the introduction counts as shown.
TEST_F(FloatyTutorialTest, TheCoachMarksGoWhenThePlayerIsLeftEmpty) {
    queueOf(1);
    auto introduction = floaty->calloutTutorial();
    ASSERT_TRUE(introduction && introduction->superview());
    // The only entry ends with nothing to follow it, so the player is left without a view. The
    // work is finished later, which is why the next line runs the environment until the overlay is
    // gone.
    coordinator->audioPlayerDidFinishPlaying(std::nullopt, coordinator->activePlayer()->type(), true);
    ASSERT_TRUE(env.runUntil([&] { return !floaty->calloutTutorial(); }));
    EXPECT_FALSE(introduction->superview());
    EXPECT_FALSE(floaty->currentControlsView());
    EXPECT_EQ(floaty->alpha(), 0.0);
    EXPECT_TRUE(shownOnce(VQDPlayerUIFloatyPlayer::kTutorialShownOnceDefaultsKey));

    // The dismissal hint goes the same way when playback stops under it.
    queueOf(3);
    coordinator->setLoopMode(VQDPlayerCoordinator::LoopModeAll);
    // The introduction is already recorded as shown, so these four right switches from a count of
    // 0 bring up the hint alone.
    switches(PanDirection::right, 4);
    auto hint = floaty->calloutDismissTutorial();
    ASSERT_TRUE(hint && hint->superview());
    coordinator->stopWithCompletionBlock(nullptr);
    // The wait watches the hint's superview, since its removal from the screen is what matters
    // here.
    ASSERT_TRUE(env.runUntil([&] { return !hint->superview(); }));
    EXPECT_EQ(floaty->alpha(), 0.0);
}
