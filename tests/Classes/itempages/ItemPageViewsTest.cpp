/*
 * Checks the views and the animator behind an item page's transitions without building a page: the
 * secondary content view's two steps, the bar and header that follow a portion from 0 to 1, and
 * the pop driven by an edge pan. Recording delegates answer the views' questions and count the
 * callbacks, which is how a test sees that a gesture was accepted. Gestures are played by setting
 * a recognizer's offset, translation or velocity first and its state last.
 */
#include "Classes/itempages/VQUItemPageContentTriggerButton.h"
#include "Classes/itempages/VQUItemPageHeaderTransitionView.h"
#include "Classes/itempages/VQUItemPagePopAnimator.h"
#include "Classes/itempages/VQUItemPageSecondaryContentView.h"
#include "Classes/itempages/VQUNavigationBarTransitionView.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Plays the page's part. A test flips gallery and canReturn to change the answers the view gets,
// and returns counts how often the view asked to go back to the cards.
class RecordingSecondaryDelegate : public VQUItemPageSecondaryContentViewDelegate {
public:
    void secondaryContentViewUserTriggeredMoveToAlbumArtOffer(VQUItemPageSecondaryContentView&) override { ++returns; }
    bool secondaryContentViewHasGallery(VQUItemPageSecondaryContentView&) override { return gallery; }
    bool secondaryContentViewCanTriggerMoveToAlbumArtOffer(VQUItemPageSecondaryContentView&) override { return canReturn; }
    bool gallery = false;
    bool canReturn = true;
    int returns = 0;
};

// Compares coordinate by coordinate, so a failure names the one that is off.
void expectRect(const Rect& r, double x, double y, double w, double h) {
    EXPECT_EQ(r.x(), x);
    EXPECT_EQ(r.y(), y);
    EXPECT_EQ(r.width(), w);
    EXPECT_EQ(r.height(), h);
}

class PopDelegate : public VQUTransitionControllerDelegate {
public:
    void transitionControllerInteractionDidStart(VQUItemPagePopAnimator&) override { ++starts; }
    int starts = 0;
};

} // namespace

TEST(ItemPageViewsTest, SecondaryContentViewGeometryOfBothSteps) {
    TestEnvironment env;
    auto view = VQUItemPageSecondaryContentView::initWithFrame({0, 0, 375, 667});
    // The page size differs from the initial 375 x 667 frame on purpose: the numbers below must
    // follow the page size.
    view->setPageSize({320, 568});
    // The picture is a square as wide as the page. In the offer step its top and the scroll offset
    // are both 126; the take-over step brings the offset to 0 and the content height down to the
    // page's 568.
    expectRect(view->albumArtTransitionView()->frame(), 0, 126, 320, 320);
    EXPECT_EQ(view->scrollView()->contentOffset().y, 126);
    EXPECT_EQ(view->scrollView()->contentSize().width, 320);
    EXPECT_EQ(view->scrollView()->contentSize().height, 724);
    EXPECT_EQ(view->contentState(), 0);

    auto delegate = std::make_shared<RecordingSecondaryDelegate>();
    view->setDelegate(delegate);
    bool done = false;
    view->moveToAlbumArtTakeOverStepAnimated(false, [&done] { done = true; });
    // Without animation the completion has run before the call returns; nothing here moves the
    // clock.
    EXPECT_TRUE(done);
    EXPECT_EQ(view->contentState(), 1);
    EXPECT_EQ(view->scrollView()->contentOffset().y, 0);
    EXPECT_EQ(view->scrollView()->contentSize().height, 568);
    EXPECT_FALSE(view->scrollView()->isScrollEnabled()) << "no gallery: nothing to scroll";
    EXPECT_FALSE(view->downTriggerButton()->isHidden());

    view->setPageSize({320, 480}); // a new size keeps the step
    EXPECT_EQ(view->contentState(), 1);
    EXPECT_EQ(view->scrollView()->contentSize().height, 480);
    // A null completion is accepted, and the step already counts as changed right after an
    // animated call.
    view->moveToAlbumArtOfferStepAnimated(true, nullptr);
    EXPECT_EQ(view->contentState(), 0);
    EXPECT_TRUE(view->downTriggerButton()->isHidden());
}

TEST(ItemPageViewsTest, ReturningFromTheTakeOverBySwipeOrByDraggingTheGallery) {
    TestEnvironment env;
    auto view = VQUItemPageSecondaryContentView::initWithFrame({0, 0, 320, 568});
    auto delegate = std::make_shared<RecordingSecondaryDelegate>();
    view->setDelegate(delegate);

    // Without a gallery a swipe up returns; a drag cannot scroll.
    view->moveToAlbumArtTakeOverStepAnimated(false, nullptr);
    view->swipeUpRecognizer().setState(GestureState::Ended);
    EXPECT_EQ(delegate->returns, 1);

    // With one the swipe does nothing and a drag of 50 points returns, when the page allows it.
    delegate->gallery = true;
    // Back to Possible, so that the next Ended is a fresh recognition. The step is then entered
    // again after the delegate's answer changed, and both hasGallery() and scrolling must follow
    // the new answer.
    view->swipeUpRecognizer().setState(GestureState::Possible);
    view->moveToAlbumArtTakeOverStepAnimated(false, nullptr);
    EXPECT_TRUE(view->hasGallery());
    EXPECT_TRUE(view->scrollView()->isScrollEnabled());
    view->swipeUpRecognizer().setState(GestureState::Ended);
    EXPECT_EQ(delegate->returns, 1);
    // Content taller than the 568-point view gives the drag room to move.
    view->scrollView()->setContentSize({320, 900});
    delegate->canReturn = false;
    view->scrollView()->setContentOffset({0, 60});
    EXPECT_EQ(delegate->returns, 1) << "the page is still entering: the drag bounces back";
    delegate->canReturn = true;
    // 49 points are not enough and 50 are. Once the return is triggered scrolling is switched off,
    // so the same drag cannot carry on.
    view->scrollView()->setContentOffset({0, 49});
    EXPECT_EQ(delegate->returns, 1);
    view->scrollView()->setContentOffset({0, 50});
    EXPECT_EQ(delegate->returns, 2);
    EXPECT_FALSE(view->scrollView()->isScrollEnabled());
}

TEST(ItemPageViewsTest, PortionsOfTheBarAndTheHeader) {
    TestEnvironment env;
    VQUNavigationBarTransitionView bar({0, 0, 320, 64});
    // Portions outside 0 to 1 are clamped, 1.4 to 1 and -0.3 to 0. The alpha is read straight
    // after an animated call, because it takes its final value when the animation is set up.
    bar.transitionToPortion(1.4, 0, false);
    EXPECT_EQ(bar.transitionPortion(), 1);
    EXPECT_EQ(bar.backgroundView()->alpha(), 1);
    bar.transitionToPortion(-0.3, 0.1, true);
    EXPECT_EQ(bar.transitionPortion(), 0);
    EXPECT_EQ(bar.backgroundView()->alpha(), 0);
    bar.layoutIfNeeded();
    EXPECT_EQ(bar.navigationBar()->frame().y(), 20) << "the bar sits under the status bar";

    VQUItemPageHeaderTransitionView header({0, 0, 320, 370});
    header.transitionToPortion(0, 0, false);
    EXPECT_EQ(header.bottomShaderOverlay()->alpha(), 1) << "portion 0: full shading";
    header.transitionToPortion(1, 0.3, true);
    EXPECT_EQ(header.bottomShaderOverlay()->alpha(), 0);
    header.layoutIfNeeded();
    // The shading covers the lower half of the header: 370 / 2 = 185 points, starting at 185.
    expectRect(header.bottomShaderOverlay()->frame(), 0, 185, 320, 185);
}

TEST(ItemPageViewsTest, PopPanReleasedShortCancelsPastFortyPercentOrFlickedFinishes) {
    TestEnvironment env;
    struct Case {
        double translation, velocity;
        bool completes;
    };
    // On a 300-point page the limit of 40 % lies at 120 points, so 117 (0.39) goes back and 120
    // finishes. The last row gets only 10 % of the way, and its speed of 501 finishes it.
    for (const Case& c : {Case{117, 0, false}, Case{120, 0, true}, Case{30, 501, true}}) {
        auto animator = VQUItemPagePopAnimator::init();
        auto delegate = std::make_shared<PopDelegate>();
        animator->setDelegate(delegate);
        auto pageView = std::make_shared<View>(Rect{0, 0, 300, 500});
        animator->popGesture().setView(pageView);
        EXPECT_EQ(animator->popGesture().edges(), RectEdgeLeft);

        // The navigation controller runs the pop through the animator once the pan begins.
        auto container = std::make_shared<View>(Rect{0, 0, 300, 500});
        auto below = std::make_shared<ViewController>();
        auto popped = std::make_shared<ViewController>();
        container->addSubview(popped->view());
        // An optional tells a transition that has not ended from one that ended cancelled.
        std::optional<bool> outcome;
        auto context = std::make_shared<ViewControllerContextTransitioning>(container, popped, below, container->bounds(), true,
                                                                            [&outcome](bool done) { outcome = done; });
        // The order matters: Began makes the animator interactive, so the transition started next
        // waits for the pan instead of running by itself. Changed then sets the progress and Ended
        // decides, which is why the velocity is set before it.
        animator->popGesture().setState(GestureState::Began);
        EXPECT_TRUE(animator->isInteractive());
        EXPECT_EQ(delegate->starts, 1);
        animator->animateTransition(*context);
        EXPECT_EQ(below->view()->frame().x(), -200) << "the page below starts 200 points to the left";
        animator->popGesture().setTranslation({c.translation, 0});
        animator->popGesture().setState(GestureState::Changed);
        EXPECT_DOUBLE_EQ(animator->percentComplete(), c.translation / 300);
        animator->popGesture().setVelocity({c.velocity, 0});
        animator->popGesture().setState(GestureState::Ended);
        // Runs the work still queued after the release, so that the context's completion has
        // reported its outcome.
        env.drain();
        EXPECT_FALSE(animator->isInteractive());
        ASSERT_TRUE(outcome) << c.translation;
        EXPECT_EQ(*outcome, c.completes) << c.translation << " at " << c.velocity;
        EXPECT_EQ(animator->transitionDuration(context.get()), 0.35);
        if (c.completes) {
            EXPECT_EQ(below->view()->frame().x(), 0);
            // The page's left edge is at 300, so its centre is at 300 + 150 = 450.
            EXPECT_EQ(popped->view()->center().x, 450) << "the page leaves off the right edge";
        } else {
            EXPECT_EQ(popped->view()->frame().x(), 0);
        }
    }
}
