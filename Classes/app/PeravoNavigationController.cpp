/*
 * Runs a navigation stack that tells screens when they enter and leave it, and hosts the floating
 * player. A push calls the screen's setUp, hands over to the platform controller and then runs the
 * did-show hook; a pop calls setDown on what left and runs the same hook. The hook, the
 * full-screen player maker and the installed flag are shared by the whole process and cleared
 * through the reset registry. The maker has to be set before the first controller appears, because
 * the player is configured only then.
 */
#include "Classes/app/PeravoNavigationController.h"

#include "Classes/playerscreens/controls/VQDPlayerUIGenericControlsView.h"
#include "Classes/playerscreens/fullscreen/VQUPlayerFullScreenViewController.h"
#include "Classes/playerscreens/mini/VQDPlayerUI.h"
#include "Classes/ui/VQBaseVC.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/ui/View.h"

using platform::ViewControllerPtr;

namespace {

// A function-local static is built on first use, so callers in other files can set the hook during
// static initialization without depending on its order.
PeravoNavigationController::DidShowHook& didShowHook() {
    static PeravoNavigationController::DidShowHook hook;
    return hook;
}

// The constant exists for its initializer, which registers the reset at start-up; nothing reads
// its value.
[[maybe_unused]] const bool kDidShowHookResetRegistered =
    platform::ResetRegistry::add([] { PeravoNavigationController::setDidShowViewControllerHook(nullptr); });

VQDPlayerUIFloatyPlayer::FullScreenMaker& fullScreenPlayerMaker() {
    static VQDPlayerUIFloatyPlayer::FullScreenMaker maker;
    return maker;
}

[[maybe_unused]] const bool kFullScreenMakerResetRegistered =
    platform::ResetRegistry::add([] { fullScreenPlayerMaker() = nullptr; });

bool& floatyPlayerInstalledOnce() {
    static bool installed = false;
    return installed;
}

[[maybe_unused]] const bool kFloatyInstalledResetRegistered =
    platform::ResetRegistry::add([] { floatyPlayerInstalledOnce() = false; });

// A controller that is both a PeravoNavigationSetUp and a VQBaseVC gets one setDown, through the
// first, matching the choice made on push. One that is neither is skipped.
void sendSetDown(const std::vector<ViewControllerPtr>& popped) {
    for (const auto& controller : popped)
        if (auto member = std::dynamic_pointer_cast<PeravoNavigationSetUp>(controller))
            member->setDown();
        else if (auto screen = std::dynamic_pointer_cast<VQBaseVC>(controller))
            (void)screen->setDown();
}

} // namespace

// The flag is process-wide, so the first controller to appear takes the player and later ones
// return early.
void PeravoNavigationController::viewDidAppear(bool animated) {
    platform::NavigationController::viewDidAppear(animated);
    if (floatyPlayerInstalledOnce()) return;
    floatyPlayerInstalledOnce() = true;
    const auto& floaty = VQDPlayerUI::sharedInstance()->floatyPlayer();
    floaty->setFrame(VQDPlayerUIFloatyPlayer::defaultFrame(*this));
    if (fullScreenPlayerMaker()) floaty->setFullscreenPlayerViewControllerClass(fullScreenPlayerMaker());
    // shared_from_this needs this controller to be owned by a shared_ptr already, as
    // initWithRootViewController arranges.
    auto self = std::static_pointer_cast<PeravoNavigationController>(shared_from_this());
    floaty->setVcForFullScreenPlayerVCPresentation(self);
    floaty->setFloatyPlayerConfigurationDelegate(self);
    floaty->setAutoresizingMask(platform::AutoresizingFlexibleLeftMargin | platform::AutoresizingFlexibleTopMargin);
    view()->addSubview(floaty);
    // A tap on the compact controls opens the full-screen player through the floating player.
    VQDPlayerUIGenericControlsView::setHooks({nullptr,
                                              [] { VQDPlayerUI::sharedInstance()->floatyPlayer()->presentFullScreenPlayer(); },
                                              &VQUPlayerFullScreenViewController::isFullScreenPlayerPresented});
}

// A maker set after the player is installed is stored but not handed to it.
void PeravoNavigationController::setFullScreenPlayerMaker(VQDPlayerUIFloatyPlayer::FullScreenMaker maker) {
    fullScreenPlayerMaker() = std::move(maker);
}

VQUFloatyPlayerTutorialConfigurationPtr PeravoNavigationController::tutorialConfiguration(VQDPlayerUIFloatyPlayer&) {
    return VQDPlayerUI::makeFloatyPlayerTutorialConfiguration();
}

VQDPlayerUIFloatyPlayerUIConfigurationPtr PeravoNavigationController::uiConfiguration(VQDPlayerUIFloatyPlayer&) {
    return VQDPlayerUI::makeFloatyPlayerUIConfiguration();
}

std::shared_ptr<PeravoNavigationController>
PeravoNavigationController::initWithRootViewController(const ViewControllerPtr& root) {
    auto navigation = std::make_shared<PeravoNavigationController>();
    if (root) navigation->setViewControllers({root}, false);
    return navigation;
}

// setUp comes before the platform push, so the screen is prepared before it joins the stack. The
// hook comes last because it reads the top controller.
void PeravoNavigationController::pushViewController(const ViewControllerPtr& controller, bool animated) {
    if (auto member = std::dynamic_pointer_cast<PeravoNavigationSetUp>(controller))
        member->setUp();
    else if (auto screen = std::dynamic_pointer_cast<VQBaseVC>(controller))
        (void)screen->setUp();
    NavigationController::pushViewController(controller, animated);
    didShow();
}

void PeravoNavigationController::setDidShowViewControllerHook(DidShowHook hook) { didShowHook() = std::move(hook); }

// The hook is copied first, so it may replace or clear itself while running. An empty stack runs
// no hook.
void PeravoNavigationController::didShow() {
    auto hook = didShowHook();
    if (auto shown = topViewController(); hook && shown) hook(*this, shown);
}

std::shared_ptr<platform::ViewControllerAnimatedTransitioning>
PeravoNavigationController::animationControllerForPop(const ViewControllerPtr& from, const ViewControllerPtr&) {
    auto own = std::dynamic_pointer_cast<PeravoNavigationPopAnimated>(from);
    return own ? own->popAnimationController() : nullptr;
}

// Popping three screens at once gives three setDown calls but one hook call, for the screen now on
// top.
void PeravoNavigationController::didPopViewControllers(const std::vector<ViewControllerPtr>& popped) {
    if (popped.empty()) return;
    sendSetDown(popped);
    didShow();
}

// Blocking is a switch, not a count: after two calls with true, one false unblocks. Without the
// early return, a second true would overwrite the pointer to the first overlay and leave it in the
// view with no way to remove it.
void PeravoNavigationController::setBlockUI(bool block) {
    if (block == isBlockingUI()) return;
    if (!block) {
        blockingView_->removeFromSuperview();
        blockingView_.reset();
        return;
    }
    blockingView_ = std::make_shared<platform::View>(view()->bounds());
    blockingView_->setAutoresizingMask(18); // flexible width and height
    blockingView_->setUserInteractionEnabled(true);
    view()->addSubview(blockingView_);
}
