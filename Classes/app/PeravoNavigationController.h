#pragma once

#include "Classes/playerscreens/mini/VQDPlayerUIFloatyPlayer.h"
#include "platform/ui/NavigationController.h"

#include <functional>
#include <memory>

namespace platform {
class View;
}

// A controller that wants to hear when the root navigation pushes it (setUp) and pops it
// (setDown).
class PeravoNavigationSetUp {
public:
    virtual ~PeravoNavigationSetUp() = default;
    virtual void setUp() {}
    virtual void setDown() {}
};

// A controller that pops with a transition of its own: the root navigation runs its animator
// for an animated pop from it (the animator may follow a gesture while it runs).
class PeravoNavigationPopAnimated {
public:
    virtual ~PeravoNavigationPopAnimated() = default;
    virtual std::shared_ptr<platform::ViewControllerAnimatedTransitioning> popAnimationController() = 0;
};

// The root navigation controller (it also wraps modal pages): tells pushed and popped
// controllers, and can block the whole screen while the application works. Main thread.
class PeravoNavigationController : public platform::NavigationController, public VQDPlayerUIFloatyPlayerConfigurationDelegate {
public:
    static std::shared_ptr<PeravoNavigationController> initWithRootViewController(const platform::ViewControllerPtr& root);

    std::string className() const override { return "PeravoNavigationController"; }

    // Runs after any of these navigation controllers has shown a controller (the consent dialog
    // is offered there); the screens above install it at launch.
    using DidShowHook = std::function<void(PeravoNavigationController& navigation, const platform::ViewControllerPtr& shown)>;
    static void setDidShowViewControllerHook(DidShowHook hook);
    // The application's own full-screen player, made for the floating player once it is
    // installed; the player screens install it at launch (none: the library's own).
    static void setFullScreenPlayerMaker(VQDPlayerUIFloatyPlayer::FullScreenMaker maker);

    void pushViewController(const platform::ViewControllerPtr& controller, bool animated) override;

    // YES shows one full-screen view that takes every touch (a second YES changes nothing); NO
    // removes it.
    void setBlockUI(bool block);
    bool isBlockingUI() const { return blockingView_ != nullptr; }

    platform::ViewControllerPtr vq_topViewController() const { return topViewController(); }

    // The first appearance in the process installs the floating player in this view.
    void viewDidAppear(bool animated) override;
    VQUFloatyPlayerTutorialConfigurationPtr tutorialConfiguration(VQDPlayerUIFloatyPlayer&) override;
    VQDPlayerUIFloatyPlayerUIConfigurationPtr uiConfiguration(VQDPlayerUIFloatyPlayer&) override;
    bool shouldShowCalloutTutorial() override { return true; }
    platform::ViewControllerPtr vq_visibleViewController() const { return visibleViewController(); }

protected:
    std::shared_ptr<platform::ViewControllerAnimatedTransitioning>
    animationControllerForPop(const platform::ViewControllerPtr& from, const platform::ViewControllerPtr& to) override;
    void didPopViewControllers(const std::vector<platform::ViewControllerPtr>& popped) override;

private:
    void didShow();

    std::shared_ptr<platform::View> blockingView_;
};
