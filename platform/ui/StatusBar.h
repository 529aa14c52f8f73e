#pragma once

#include "platform/ui/Geometry.h"

namespace platform {

// The application's status bar frame: 20 points high across the screen until the system says
// otherwise (a call in progress makes it 40). A change posts the will-change notification with
// the new frame and the did-change one with the old, on the main thread, no object, the frame
// under UIApplicationStatusBarFrameUserInfoKey as an array of x, y, width and height (the
// keyboard's rectangle form). Main thread only.
class StatusBar {
public:
    static constexpr const char* kWillChangeFrameNotification = "UIApplicationWillChangeStatusBarFrameNotification";
    static constexpr const char* kDidChangeFrameNotification = "UIApplicationDidChangeStatusBarFrameNotification";
    static constexpr const char* kFrameUserInfoKey = "UIApplicationStatusBarFrameUserInfoKey";
    static constexpr double kDefaultHeight = 20;

    static Rect frame();
    // The same frame again posts nothing.
    static void setFrame(const Rect& frame);
    // The style the application set: 0 default (dark content), 1 light content.
    static constexpr int kStyleDefault = 0;
    static constexpr int kStyleLightContent = 1;
    static int style();
    static void setStyle(int style);
    // Hidden by a page that wants the whole screen (kept; the frame stays).
    static bool isHidden();
    static void setHidden(bool hidden);
    static void resetForTesting();

    // The interface's orientation (the platform's numbers): 1 portrait (the default), 2 upside
    // down, 3 and 4 landscape left and right. Set by whoever turns the interface, and by tests.
    enum Orientation : int { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4 };
    static Orientation orientation();
    static void setOrientation(Orientation orientation);
    static bool isPortrait() { return orientation() == Portrait || orientation() == PortraitUpsideDown; }
    static bool isLandscape() { return !isPortrait(); }
};

} // namespace platform
