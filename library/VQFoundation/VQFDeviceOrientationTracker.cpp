#include "library/VQFoundation/VQFDeviceOrientationTracker.h"

#include "library/VQFoundation/UIDevice+VQF.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/ui/Window.h"

#include <cassert>

std::shared_ptr<VQFDeviceOrientationTracker> VQFDeviceOrientationTracker::sharedVQFDeviceOrientationTracker() {
    return platform::SharedInstance<VQFDeviceOrientationTracker>::get();
}

void VQFDeviceOrientationTracker::resetForTesting() {
    auto old = platform::SharedInstance<VQFDeviceOrientationTracker>::current();
    platform::SharedInstance<VQFDeviceOrientationTracker>::reset();
    while (old && old->clientCount() > 0) old->endTrackingOrientation();
}

VQFDeviceOrientationTracker::VQFDeviceOrientationTracker()
    : currentOrientation_(effectiveOrientationFromDeviceOrientation(platform::OrientationSensor::orientation())),
      mainWindow_(platform::Window::keyWindow()) {}

VQFDeviceOrientationTracker::~VQFDeviceOrientationTracker() {
    if (clientCount_ > 0) platform::OrientationSensor::endGeneratingDeviceOrientationNotifications();
}

void VQFDeviceOrientationTracker::beginTrackingOrientation() {
    assert(platform::RunLoop::isMainThread());
    if (clientCount_++ > 0) return;
    auto& center = platform::NotificationCenter::defaultCenter();
    observer_ = platform::ScopedObserver(
        center, center.addObserver(platform::kDeviceOrientationDidChangeNotification, nullptr,
                                   [this](const platform::Notification& n) { handleDeviceOrientationDidChange(n); }));
    platform::OrientationSensor::beginGeneratingDeviceOrientationNotifications();
}

void VQFDeviceOrientationTracker::endTrackingOrientation() {
    assert(platform::RunLoop::isMainThread());
    if (clientCount_ == 1) {
        platform::OrientationSensor::endGeneratingDeviceOrientationNotifications();
        observer_.reset();
    }
    if (clientCount_ > 0) --clientCount_;
}

VQFDeviceOrientationTracker::Orientation
VQFDeviceOrientationTracker::effectiveOrientationFromDeviceOrientation(Orientation orientation) {
    switch (orientation) {
    case Orientation::Portrait:
    case Orientation::LandscapeLeft:
    case Orientation::LandscapeRight: return orientation;
    case Orientation::PortraitUpsideDown: return userInterfaceIdiomPad() ? orientation : Orientation::Unknown;
    default: return Orientation::Unknown;
    }
}

void VQFDeviceOrientationTracker::handleDeviceOrientationDidChange(const platform::Notification&) {
    Orientation orientation = effectiveOrientationFromDeviceOrientation(platform::OrientationSensor::orientation());
    if (orientation == Orientation::Unknown || orientation == currentOrientation_) return;
    Orientation old = currentOrientation_;
    currentOrientation_ = orientation;
    if (!mainWindow_ || mainWindow_ != platform::Window::keyWindow()) return;
    platform::NotificationCenter::defaultCenter().post(
        kVQFDeviceOrientationTrackerOrientationChanged, this,
        platform::Dictionary{
            {kVQFDeviceOrientationTrackerFromOrientationKey, platform::Value(static_cast<std::int64_t>(old))},
            {kVQFDeviceOrientationTrackerToOrientationKey, platform::Value(static_cast<std::int64_t>(orientation))}});
}
