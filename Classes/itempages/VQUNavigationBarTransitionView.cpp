/*
 * Layers a clear navigation bar over a coloured background and fades the background alone, so that
 * the bar's own content keeps its full strength at any portion.
 */
#include "Classes/itempages/VQUNavigationBarTransitionView.h"

#include "platform/ui/Screen.h"

#include <algorithm>

VQUNavigationBarTransitionView::VQUNavigationBarTransitionView(platform::Rect frame)
    : View(frame), navigationBar_(std::make_shared<platform::NavigationBar>()),
      backgroundView_(std::make_shared<platform::View>(bounds())) {
    backgroundView_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    // Agrees with the initial transitionPortion_ of 0.
    backgroundView_->setAlpha(0);
    addSubview(backgroundView_);
    // A clear bar: the background view behind it gives the colour.
    navigationBar_->setBarTintColor(platform::Color::clearColor());
    navigationBar_->setTranslucent(false);
    navigationBar_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleTopMargin);
    addSubview(navigationBar_);
    setNeedsLayout();
}

void VQUNavigationBarTransitionView::transitionToPortion(double portion, double duration, bool animated) {
    // A portion of 1.3 is stored as 1 and -0.2 as 0. It is stored before the fade starts, so
    // transitionPortion() gives the target while the animation still runs.
    transitionPortion_ = std::clamp(portion, 0.0, 1.0);
    auto apply = [this] { backgroundView_->setAlpha(transitionPortion_); };
    if (animated)
        View::animateWithDuration(duration, apply);
    else
        apply();
}

void VQUNavigationBarTransitionView::layoutSubviews() {
    View::layoutSubviews();
    const double statusBar = platform::Screen::statusBarHeight();
    // A height of 64 under a 20 high status bar leaves 44 for the bar; max keeps the height from
    // going negative while the view has no size.
    navigationBar_->setFrame({0, statusBar, bounds().width(), std::max(0.0, bounds().height() - statusBar)});
    backgroundView_->setFrame(bounds());
}
