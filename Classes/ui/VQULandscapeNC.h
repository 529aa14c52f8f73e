#pragma once

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/NavigationController.h"

#include <memory>

// The navigation controller in which landscape-only screens are presented. On phones it turns
// its view a half turn when the device is held in either landscape orientation. Main thread.
class VQULandscapeNC : public platform::NavigationController {
public:
    // Landscape left (4) until told otherwise.
    static std::shared_ptr<VQULandscapeNC> initWithRootViewController(const platform::ViewControllerPtr& root);
    ~VQULandscapeNC() override;
    std::string className() const override { return "VQULandscapeNC"; }

    long orientationForPresentation_vq() const { return orientationForPresentation_; }
    // On phones this also hides the status bar.
    void setOrientationForPresentation_vq(long orientation);
    bool isObservingOrientationChanges() const { return observingOrientationChanges_; }
    bool prefersStatusBarHidden() const override { return statusBarHidden_; }

    bool shouldAutorotate() const { return false; }
    unsigned supportedInterfaceOrientations() const override { return 24; } // landscape left and right
    long preferredInterfaceOrientationForPresentation() const { return orientationForPresentation_; }

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void addOrientationObservers();
    void removeOrientationObservers();
    void updateViewForRotation();

private:
    long orientationForPresentation_ = 4;
    bool observingOrientationChanges_ = false;
    bool statusBarHidden_ = false;
    platform::ScopedObserver observer_;
};
