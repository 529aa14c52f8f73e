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
    // The interface orientation the bar is laid out for: 1 portrait, 2 upside down, 3 and 4
    // landscape (the platform's numbers); portrait until a rotation says otherwise.
    static long orientation();
    static void setOrientation(long orientation);
    static bool isLandscape() { return orientation() == 3 || orientation() == 4; }
    // Hidden by a page that wants the whole screen (kept; the frame stays).
    static bool isHidden();
    static void setHidden(bool hidden);
    static void resetForTesting();
};

} // namespace platform
