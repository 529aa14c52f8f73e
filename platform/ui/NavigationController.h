#pragma once

#include "platform/ui/NavigationBar.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewControllerTransitioning.h"

#include <memory>
#include <vector>

namespace platform {

class NavigationController;

class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void willShowViewController(NavigationController& navigation, const ViewControllerPtr& controller, bool animated) {}
    virtual void didShowViewController(NavigationController& navigation, const ViewControllerPtr& controller, bool animated) {}
};

// A stack of controllers, the top one shown under a navigation bar. The stack is the list of
// child controllers, bottom first; only the top controller's view is in the view tree, but for
// the length of a custom pop (animationControllerForPop), which shows both, keeps the popped
// controllers on the stack until it completes, and leaves everything as it was when cancelled.
// Any other change of the stack meanwhile first completes that pop at once.
class NavigationController : public ViewController {
public:
    NavigationController() = default;
    static std::shared_ptr<NavigationController> withRootViewController(const ViewControllerPtr& root);

    std::string className() const override { return "UINavigationController"; }

    const std::vector<ViewControllerPtr>& viewControllers() const { return childViewControllers(); }
    // Subclasses may add to the stack changes; they call these for the change itself.
    virtual void setViewControllers(const std::vector<ViewControllerPtr>& controllers, bool animated);
    virtual void pushViewController(const ViewControllerPtr& controller, bool animated);
    virtual ViewControllerPtr popViewControllerAnimated(bool animated);
    virtual std::vector<ViewControllerPtr> popToViewController(const ViewControllerPtr& controller, bool animated);
    std::vector<ViewControllerPtr> popToRootViewControllerAnimated(bool animated);

    ViewControllerPtr topViewController() const;
    // What is presented over the navigation controller, else the top controller.
    ViewControllerPtr visibleViewController() const;

    std::shared_ptr<NavigationBar> navigationBar();
    bool isNavigationBarHidden() const { return navigationBarHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated);

    void setDelegate(std::weak_ptr<NavigationControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<NavigationControllerDelegate> delegate() const { return delegate_.lock(); }

    // Shows the current titles and items of the stack in the bar.
    void refreshNavigationBar();

    // A custom pop under way.
    bool isPopTransitionRunning() const { return popTransition_ != nullptr; }

    void loadView() override;
    void viewWillLayoutSubviews() override;

protected:
    // The animator of an animated pop from `from` down to `to`; none: the plain pop.
    virtual std::shared_ptr<ViewControllerAnimatedTransitioning> animationControllerForPop(const ViewControllerPtr& from,
                                                                                           const ViewControllerPtr& to) {
        return nullptr;
    }
    // The popped controllers have left the stack (at once, or when a custom pop completes).
    virtual void didPopViewControllers(const std::vector<ViewControllerPtr>& popped) {}

private:
    void runCustomPop(const ViewControllerPtr& from, const ViewControllerPtr& to, std::vector<ViewControllerPtr> popped,
                      std::shared_ptr<ViewControllerAnimatedTransitioning> animator);
    void finishPop(const std::vector<ViewControllerPtr>& popped);
    void settlePopTransition();

    // Puts `shown` in place of `hidden` in the view tree, with appearance calls.
    void replaceTopView(const ViewControllerPtr& hidden, const ViewControllerPtr& shown, bool animated);
    Rect contentFrame() const;

    std::shared_ptr<NavigationBar> navigationBar_;
    bool navigationBarHidden_ = false;
    std::weak_ptr<NavigationControllerDelegate> delegate_;
    std::shared_ptr<ViewControllerContextTransitioning> popTransition_;
};

} // namespace platform
