#pragma once

#include "platform/ui/View.h"

namespace platform {

// Whether a view's tint shows as it is or dimmed, while something modal (an alert, another
// application holding a sign-in) has the user's attention; automatic takes the superview's mode.
// Kept in the view's attached objects. Main thread, as the view.
enum class TintAdjustmentMode { Automatic, Normal, Dimmed };

TintAdjustmentMode tintAdjustmentMode(const View& view);
void setTintAdjustmentMode(View& view, TintAdjustmentMode mode);
// The mode in effect: the first one set on the way up to the window, normal when none is.
TintAdjustmentMode effectiveTintAdjustmentMode(const View& view);

} // namespace platform
