#pragma once

#include "platform/ui/ViewControllerTransitioning.h"

// The text-search screen's own presentation: the navigation controller around it fades in, then
// the text field slides down and the voice row drops in; dismissal runs the same backwards. A new
// one for every transition; it keeps no state. Main thread.
class VQULegacyTextSearchViewControllerAnimator : public platform::ViewControllerAnimatedTransitioning {
public:
    static constexpr double kDuration = 0.4;
    static constexpr double kSlideDuration = 0.2;
    static constexpr double kHiddenTextFieldTop = -100;

    double transitionDuration(const platform::ViewControllerContextTransitioning*) const override { return kDuration; }
    void animateTransition(platform::ViewControllerContextTransitioning& context) override;

private:
    static void animatePresentation(platform::ViewControllerContextTransitioning& context);
    static void animateDismissal(platform::ViewControllerContextTransitioning& context);
};
