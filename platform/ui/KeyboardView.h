#pragma once

#include "platform/ui/View.h"

#include <string>

namespace platform {

// The on-screen keyboard's panel as the window shows it while a field takes keys: a dark
// keyboard of letter keys, shift, delete, numbers, space and return, an input accessory (if
// any) at its top. With a hardware keyboard as the input (a desktop window), no keys show: the
// panel is the accessory alone. Drawing only: keys reach the field through the window. Main
// thread.
class KeyboardView : public View {
public:
    explicit KeyboardView(Rect frame, double accessoryHeight = 0);
    static void setHardwareKeyboardAttached(bool attached);
    static bool isHardwareKeyboardAttached();
    // The height of the keys above the screen's bottom edge: none with a hardware keyboard.
    static double keysHeight(double onScreenHeight) { return isHardwareKeyboardAttached() ? 0 : onScreenHeight; }

    std::string className() const override { return "UIKeyboard"; }
    void drawRect(cairo_t* cr, const Rect& rect) override;

private:
    double accessoryHeight_;
};

} // namespace platform
