#include "Classes/app/PeravoNavigationController.h"

#include "platform/ui/View.h"

using platform::ViewControllerPtr;

namespace {

void sendSetDown(const std::vector<ViewControllerPtr>& popped) {
    for (const auto& controller : popped)
        if (auto member = std::dynamic_pointer_cast<PeravoNavigationSetUp>(controller)) member->setDown();
}

} // namespace

std::shared_ptr<PeravoNavigationController>
PeravoNavigationController::initWithRootViewController(const ViewControllerPtr& root) {
    auto navigation = std::make_shared<PeravoNavigationController>();
    if (root) navigation->setViewControllers({root}, false);
    return navigation;
}

void PeravoNavigationController::pushViewController(const ViewControllerPtr& controller, bool animated) {
    if (auto member = std::dynamic_pointer_cast<PeravoNavigationSetUp>(controller)) member->setUp();
    NavigationController::pushViewController(controller, animated);
}

ViewControllerPtr PeravoNavigationController::popViewControllerAnimated(bool animated) {
    auto popped = NavigationController::popViewControllerAnimated(animated);
    if (popped) sendSetDown({popped});
    return popped;
}

std::vector<ViewControllerPtr> PeravoNavigationController::popToViewController(const ViewControllerPtr& controller,
                                                                               bool animated) {
    auto popped = NavigationController::popToViewController(controller, animated);
    sendSetDown(popped);
    return popped;
}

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
