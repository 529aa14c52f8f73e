#pragma once

#include "platform/ui/Color.h"

namespace platform {

// The application's look that the platform's own controls take where a view sets none: the
// tint of every view with no tint up its tree, in every window. Set once at launch, read
// while drawing; main thread.
class Appearance {
public:
    Appearance() = delete;

    static void setTintColor(ColorPtr color);
    // The application's tint; the system blue until one is set.
    static ColorPtr tintColor();
    static void resetForTesting();
};

} // namespace platform
