/*
 * Follows the device's orientation while the controller is on screen and turns its view to match.
 * Appearing registers the observer and starts the shared tracker, disappearing undoes both, and
 * each orientation notification leads to updateViewForRotation.
 */
#include "Classes/ui/VQULandscapeNC.h"

#include "library/VQFoundation/UIDevice+VQF.h"
#include "library/VQFoundation/VQFDeviceOrientationTracker.h"
#include "platform/system/DeviceOrientation.h"

#include <cmath>

using namespace platform;

std::shared_ptr<VQULandscapeNC> VQULandscapeNC::initWithRootViewController(const ViewControllerPtr& root) {
    auto controller = std::make_shared<VQULandscapeNC>();
    if (root) controller->setViewControllers({root}, false);
    controller->orientationForPresentation_ = 4;
    return controller;
}

// The observer's closure holds a raw this, so it has to go even when viewWillDisappear has not
// run.
VQULandscapeNC::~VQULandscapeNC() { removeOrientationObservers(); }

void VQULandscapeNC::setOrientationForPresentation_vq(long orientation) {
    orientationForPresentation_ = orientation;
    // Nothing in this class clears the flag again.
    if (userInterfaceIdiomIPhoneIPod()) statusBarHidden_ = true;
}

void VQULandscapeNC::viewWillAppear(bool animated) {
    NavigationController::viewWillAppear(animated);
    addOrientationObservers();
}

void VQULandscapeNC::viewWillDisappear(bool animated) {
    NavigationController::viewWillDisappear(animated);
    removeOrientationObservers();
}

void VQULandscapeNC::addOrientationObservers() {
    // Guards against a second beginTrackingOrientation, so that each begin is matched by one end
    // on the shared tracker.
    if (observingOrientationChanges_) return;
    NotificationCenter& center = NotificationCenter::defaultCenter();
    observer_ = ScopedObserver(center, center.addObserver(kVQFDeviceOrientationTrackerOrientationChanged, nullptr,
                                                          [this](const Notification&) { updateViewForRotation(); }));
    VQFDeviceOrientationTracker::sharedVQFDeviceOrientationTracker()->beginTrackingOrientation();
    observingOrientationChanges_ = true;
}

void VQULandscapeNC::removeOrientationObservers() {
    // Makes a second call harmless, as when the destructor follows viewWillDisappear.
    if (!observingOrientationChanges_) return;
    observingOrientationChanges_ = false;
    VQFDeviceOrientationTracker::sharedVQFDeviceOrientationTracker()->endTrackingOrientation();
    observer_.reset();
}

void VQULandscapeNC::updateViewForRotation() {
    if (!userInterfaceIdiomIPhoneIPod()) return;
    const DeviceOrientation orientation = OrientationSensor::orientation();
    // Portrait, flat and unknown positions leave the last transform in place.
    if (orientation != DeviceOrientation::LandscapeLeft && orientation != DeviceOrientation::LandscapeRight) return;
    // Both angles end in the same half turn; they differ in sign.
    const double turn = orientation == DeviceOrientation::LandscapeLeft ? M_PI : -M_PI;
    ViewPtr shown = view();
    View::animateWithDuration(0.4, [&] { shown->setTransform(AffineTransform::rotation(turn)); });
}
