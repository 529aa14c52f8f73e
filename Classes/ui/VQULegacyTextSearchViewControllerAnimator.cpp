/*
 * Each transition is a chain of animations in which one step starts from the completion of the
 * step before. The completion blocks run after the starting call has returned, so they hold the
 * context and the screen by shared pointer. Every path through the code ends in a single
 * completeTransition, and a step added to a chain has to keep it that way.
 */
#include "Classes/ui/VQULegacyTextSearchViewControllerAnimator.h"

#include "Classes/ui/VQULegacyTextSearchViewController.h"
#include "platform/ui/AnimationTransaction.h"
#include "platform/ui/NavigationController.h"

namespace {

// The screen inside the navigation controller that wraps it.
std::shared_ptr<VQULegacyTextSearchViewController> textSearchScreenIn(const platform::ViewControllerPtr& wrapper) {
    auto navigation = std::dynamic_pointer_cast<platform::NavigationController>(wrapper);
    // A wrapper that is no navigation controller is tried as the screen itself. If neither cast
    // fits the answer is null, and both animations then only fade the wrapper.
    return std::dynamic_pointer_cast<VQULegacyTextSearchViewController>(navigation ? navigation->topViewController() : wrapper);
}

} // namespace

void VQULegacyTextSearchViewControllerAnimator::animateTransition(platform::ViewControllerContextTransitioning& context) {
    const auto& to = context.toViewController();
    if (to && to->isBeingPresented())
        animatePresentation(context);
    else
        animateDismissal(context);
}

void VQULegacyTextSearchViewControllerAnimator::animatePresentation(platform::ViewControllerContextTransitioning& context) {
    auto wrapper = context.toViewController();
    auto screen = textSearchScreenIn(wrapper);
    auto done = context.shared_from_this();
    // Transparent before it joins the container, so the view cannot show at full strength ahead of
    // the fade.
    wrapper->view()->setAlpha(0);
    context.containerView()->addSubview(wrapper->view());
    wrapper->view()->setFrame(context.finalFrameForPresentedViewController());
    platform::View::animateWithDuration(
        kDuration, 0, 0, [&] { wrapper->view()->setAlpha(1); },
        [done, screen](bool) {
            if (!screen) return done->completeTransition(true);
            // The constraint changes outside the animation block and the layout runs inside it;
            // that pair is what makes the field glide for 0.2 s instead of jumping.
            screen->setTextFieldSuperViewTopConstraint(0);
            platform::View::animateWithDuration(
                kSlideDuration, 0, 0, [&] { screen->view()->layoutIfNeeded(); },
                [done, screen](bool) {
                    screen->setPresentationAnimationCompleted(true);
                    if (!screen->voiceEnabled()) return done->completeTransition(true);
                    platform::AnimationTransaction::begin();
                    // Set before the insert, so the transition is reported complete only when the
                    // row's animation has ended.
                    platform::AnimationTransaction::setCompletionBlock([done] { done->completeTransition(true); });
                    (void)screen->tableView()->insertRowsAtIndexPaths({{0, 0}}, platform::TableViewRowAnimation::Top);
                    platform::AnimationTransaction::commit();
                });
        });
}

void VQULegacyTextSearchViewControllerAnimator::animateDismissal(platform::ViewControllerContextTransitioning& context) {
    auto wrapper = context.fromViewController();
    auto screen = textSearchScreenIn(wrapper);
    auto done = context.shared_from_this();
    // The presenter's view stays where it is under a custom presentation: only the leaving view
    // goes on top in the container.
    context.containerView()->addSubview(wrapper->view());
    // Takes a bool so that it can be the slide's completion; the value is ignored, and the fade's
    // own result is what the context gets.
    auto fadeOut = [done, wrapper](bool) {
        platform::View::animateWithDuration(
            kDuration, 0, 0, [&] { wrapper->view()->setAlpha(0); },
            [done](bool finished) { done->completeTransition(finished); });
    };
    if (!screen) return fadeOut(true);
    screen->view()->endEditing(true);
    auto slideUp = [screen, fadeOut] {
        screen->setTextFieldSuperViewTopConstraint(kHiddenTextFieldTop);
        platform::View::animateWithDuration(
            kSlideDuration, 0, 0, [&] { screen->view()->layoutIfNeeded(); }, fadeOut);
    };
    const long rows = screen->tableView()->numberOfRowsInSection(0);
    // With no rows there is no row animation to wait for, so the slide starts at once.
    if (rows == 0) return slideUp();
    screen->setPresentationAnimationCompleted(false);
    platform::AnimationTransaction::begin();
    platform::AnimationTransaction::setCompletionBlock(slideUp);
    screen->tableView()->beginUpdates();
    // Row numbers in one batch of updates refer to the table as it was before the batch, so three
    // rows go as 0, 1 and 2 with no shifting.
    for (long row = 0; row < rows; ++row)
        (void)screen->tableView()->deleteRowsAtIndexPaths({{0, row}}, platform::TableViewRowAnimation::Top);
    (void)screen->tableView()->endUpdates();
    platform::AnimationTransaction::commit();
}
