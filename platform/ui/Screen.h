#pragma once

#include "platform/ui/Geometry.h"

namespace platform {

// The main screen: its size in points follows the device idiom (a 4.7-inch phone or a 9.7-inch pad).
class Screen {
public:
    static Rect bounds();
    static double scale() { return 2.0; }
    // The status bar's current height (StatusBar).
    static double statusBarHeight();
};

} // namespace platform
