/*
 * Puts navigation controllers into visible windows and checks how they work with the shared player
 * UI: the first to appear takes in the floating player, and a tap on compact controls presents the
 * full-screen player from the navigation controller. Showing and tapping are each followed by a
 * drain, because the views are only checked once queued work has run.
 */
#include "Classes/app/PeravoNavigationController.h"

#include "Classes/playerscreens/controls/VQDPlayerUIGenericControlsView.h"
#include "Classes/playerscreens/fullscreen/VQUPlayerFullScreenViewController.h"
#include "Classes/playerscreens/mini/VQDPlayerUI.h"
#include "Classes/ui/VQViewController.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

namespace {

// The caller holds the returned window for as long as it checks the views inside it.
std::shared_ptr<platform::Window> showNavigationInWindow(const std::shared_ptr<PeravoNavigationController>& navigation) {
    auto window = std::make_shared<platform::Window>(platform::Rect{0, 0, 375, 667});
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    return window;
}

} // namespace

TEST(PeravoNavigationFloatyTest, TheFirstAppearanceInstallsTheFloatingPlayerOnceAtItsRestingPlace) {
    platform::TestEnvironment env;
    auto navigation = PeravoNavigationController::initWithRootViewController(std::make_shared<VQViewController>());
    auto window = showNavigationInWindow(navigation);
    env.drain();
    const auto& floaty = VQDPlayerUI::sharedInstance()->floatyPlayer();
    EXPECT_EQ(floaty->superview(), navigation->view());
    const auto frame = VQDPlayerUIFloatyPlayer::defaultFrame(*navigation);
    EXPECT_NEAR(floaty->frame().x(), frame.x(), 1e-9);
    EXPECT_NEAR(floaty->frame().y(), frame.y(), 1e-9);
    // The width is 0.55 of the 375-wide window. With the right edge at 375, the player rests
    // against the window's side and its left edge lies at 168.75.
    EXPECT_NEAR(floaty->frame().width(), 206.25, 1e-9);
    EXPECT_NEAR(frame.maxX(), 375, 1e-9);
    EXPECT_EQ(floaty->vcForFullScreenPlayerVCPresentation(), navigation);

    // Another navigation controller (a modal page's) leaves it where it is.
    auto other = PeravoNavigationController::initWithRootViewController(std::make_shared<VQViewController>());
    auto otherWindow = showNavigationInWindow(other);
    env.drain();
    EXPECT_EQ(floaty->superview(), navigation->view());
}

TEST(PeravoNavigationFloatyTest, ATapOnTheCompactControlsOpensTheFullScreenPlayerFromTheNavigation) {
    platform::TestEnvironment env;
    auto navigation = PeravoNavigationController::initWithRootViewController(std::make_shared<VQViewController>());
    auto window = showNavigationInWindow(navigation);
    env.drain();
    // The presented state is asked of the class, not of an instance, so a player already showing
    // would let the last check pass without the tap.
    EXPECT_FALSE(VQUPlayerFullScreenViewController::isFullScreenPlayerPresented());
    // These controls are in no window or superview, so the presenting controller cannot be found
    // by walking up from them.
    auto controls = std::make_shared<VQDPlayerUIGenericControlsView>(platform::Rect{0, 0, 200, 112});
    controls->viewTapped();
    env.drain();
    EXPECT_TRUE(std::dynamic_pointer_cast<VQUPlayerFullScreenViewController>(navigation->presentedViewController()));
    EXPECT_TRUE(VQUPlayerFullScreenViewController::isFullScreenPlayerPresented());
}
