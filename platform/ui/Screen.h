#pragma once

#include "platform/ui/Geometry.h"

#include <optional>

namespace platform {

// The main screen: its size in points follows the device idiom (a 4.7-inch phone or a 9.7-inch pad).
class Screen {
public:
    static Rect bounds();
    // Another device's screen (none: the idiom's again); reset with the test environment.
    static void setBoundsForTesting(std::optional<Rect> bounds);
    static double scale() { return 2.0; }
    // The status bar's current height (StatusBar).
    static double statusBarHeight();
};

} // namespace platform
