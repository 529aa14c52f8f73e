#pragma once

#include "platform/foundation/NotificationCenter.h"
#include "platform/system/DeviceOrientation.h"

#include <memory>

namespace platform {
class Window;
}

// Posted with the tracker as object when the supported orientation changes.
inline constexpr const char* kVQFDeviceOrientationTrackerOrientationChanged = "kVQFDeviceOrientationTrackerOrientationChanged";
inline constexpr const char* kVQFDeviceOrientationTrackerFromOrientationKey = "kVQFDeviceOrientationTrackerFromOrientationKey";
inline constexpr const char* kVQFDeviceOrientationTrackerToOrientationKey = "kVQFDeviceOrientationTrackerToOrientationKey";

// Turns the device's raw orientation changes into the orientations the interface supports and
// announces them while the window that was key when the tracker was made is still key.
// Clients bracket their interest with begin/end; the sensor runs while any client tracks.
// Main thread.
class VQFDeviceOrientationTracker {
public:
    using Orientation = platform::DeviceOrientation;

    static std::shared_ptr<VQFDeviceOrientationTracker> sharedVQFDeviceOrientationTracker();
    static void resetForTesting(); // ends the shared tracker's tracking and forgets it

    VQFDeviceOrientationTracker();
    ~VQFDeviceOrientationTracker();

    void beginTrackingOrientation();
    void endTrackingOrientation();

    Orientation currentDeviceOrientation() const { return effectiveOrientationFromDeviceOrientation(currentOrientation_); }
    // Portrait and both landscapes as they are, upside down only on a pad; Unknown otherwise.
    static Orientation effectiveOrientationFromDeviceOrientation(Orientation orientation);
    void handleDeviceOrientationDidChange(const platform::Notification& notification);

    Orientation currentOrientation() const { return currentOrientation_; }
    void setCurrentOrientation(Orientation orientation) { currentOrientation_ = orientation; }
    unsigned clientCount() const { return clientCount_; }
    void setClientCount(unsigned count) { clientCount_ = count; }
    std::shared_ptr<platform::Window> mainWindow() const { return mainWindow_; }
    void setMainWindow(std::shared_ptr<platform::Window> window) { mainWindow_ = std::move(window); }

private:
    Orientation currentOrientation_ = Orientation::Unknown;
    unsigned clientCount_ = 0;
    std::shared_ptr<platform::Window> mainWindow_;
    platform::ScopedObserver observer_;
};
