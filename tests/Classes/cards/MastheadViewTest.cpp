/*
 * Lays out a masthead view 320 points wide and checks its activity indicator and its tap
 * reporting. The indicator starts hidden; showing it also starts the animation and brings it to
 * the front, and hiding it undoes the first two. Taps are simulated by sending the control event
 * to the view's button, and a counting delegate records them.
 */
#include "Classes/cards/VQUMastheadView.h"
#include "Classes/ui/VQUActivityIndicatorView.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"

#include <gtest/gtest.h>

namespace {
struct TapCounter : VQUMastheadViewDelegate {
    int taps = 0;
    void mastHeadViewDidTap(VQUMastheadView&) override { ++taps; }
};
} // namespace

TEST(MastheadView, CentresItsHiddenIndicatorAndReportsTapsOnTheBanner) {
    platform::TestEnvironment env;
    auto view = VQUMastheadView::initWithFrame({0, 0, 320, VQUMastheadView::requiredHeight()});
    ASSERT_TRUE(view->activityIndicator());
    const auto indicator = view->activityIndicator()->frame();
    EXPECT_EQ(indicator.midX(), 160);
    // The tolerance of one point allows a centre that does not fall exactly on 90.
    EXPECT_NEAR(indicator.midY(), 90, 1);
    EXPECT_TRUE(view->activityIndicator()->isHidden());
    EXPECT_EQ(view->imageView()->frame().width(), 320);

    view->showActivityIndicator();
    EXPECT_FALSE(view->activityIndicator()->isHidden());
    EXPECT_TRUE(view->activityIndicator()->isAnimating());
    EXPECT_EQ(view->subviews().back(), view->activityIndicator()) << "in front of the banner";
    view->hideActivityIndicator();
    EXPECT_TRUE(view->activityIndicator()->isHidden());
    EXPECT_FALSE(view->activityIndicator()->isAnimating());

    auto counter = std::make_shared<TapCounter>();
    view->setDelegate(counter);
    view->button()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_EQ(counter->taps, 1);
    // Drops the test's own reference, so no count can be read afterwards; the last tap passes by
    // simply returning.
    counter.reset();
    view->button()->sendActionsForControlEvents(platform::ControlEventTouchUpInside); // a gone delegate hears nothing
}
