#pragma once

namespace platform {

// The device's physical orientation, as the platform numbers it.
enum class DeviceOrientation : int {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    FaceUp = 5,
    FaceDown = 6,
};

// Posted (no object) when the orientation changes while notifications are being generated.
inline constexpr const char* kDeviceOrientationDidChangeNotification = "UIDeviceOrientationDidChangeNotification";

// The orientation sensor stand-in. A desktop has no sensor: it reports portrait and changes
// only when told (setOrientation, from tests or a driver). Generating notifications nests:
// each begin needs its end. Main thread.
class OrientationSensor {
public:
    static DeviceOrientation orientation();
    static void beginGeneratingDeviceOrientationNotifications();
    static void endGeneratingDeviceOrientationNotifications();
    static bool isGeneratingDeviceOrientationNotifications();

    // Takes the new orientation; posts the change while notifications are being generated.
    static void setOrientation(DeviceOrientation orientation);

    static void resetForTesting(); // portrait, not generating
};

} // namespace platform
