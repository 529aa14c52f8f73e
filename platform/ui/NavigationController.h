#pragma once

#include "platform/ui/NavigationBar.h"
#include "platform/ui/ViewController.h"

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
// child controllers, bottom first; only the top controller's view is in the view tree.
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

    void loadView() override;
    void viewWillLayoutSubviews() override;

private:
    // Puts `shown` in place of `hidden` in the view tree, with appearance calls.
    void replaceTopView(const ViewControllerPtr& hidden, const ViewControllerPtr& shown, bool animated);
    Rect contentFrame() const;

    std::shared_ptr<NavigationBar> navigationBar_;
    bool navigationBarHidden_ = false;
    std::weak_ptr<NavigationControllerDelegate> delegate_;
};

} // namespace platform
