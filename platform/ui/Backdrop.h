#pragma once

#include "platform/ui/Color.h"

namespace platform {

class View;

// What a control that draws its own text stands on, so its ink contrasts with it: a dark
// application gets light text from the same control. Main thread (reads the view tree).
class Backdrop {
public:
    Backdrop() = delete;

    // Whether the colour reads as dark (luminance below a half); a clear colour does not.
    static bool isDark(const Color& color);
    // The nearest background up the tree that is mostly opaque; none counts as light.
    static bool isDarkBehind(const View& view);
    // Grey ink of the given lightness on a light backdrop, mirrored on a dark one.
    static double inkWhite(bool darkBackdrop, double onLight) { return darkBackdrop ? 1 - onLight : onLight; }
    // The ratio of the two colours' relative luminances (opaque parts), from 1 to 21: text
    // reads easily from 4.5.
    static double contrastRatio(const Color& a, const Color& b);
};

} // namespace platform
