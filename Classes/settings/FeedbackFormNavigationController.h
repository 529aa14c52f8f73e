#pragma once

#include "platform/ui/NavigationController.h"

// The contact form's own navigation controller: a dark opaque bar with a light title, portrait only.
class FeedbackFormNavigationController : public platform::NavigationController {
public:
    static std::shared_ptr<FeedbackFormNavigationController> initWithRootViewController(const platform::ViewControllerPtr& root);
    std::string className() const override { return "FeedbackFormNavigationController"; }
    unsigned supportedInterfaceOrientations() const override { return 2; } // portrait
    int preferredStatusBarStyle() const { return 1; }                      // light content
};
