#pragma once

#include "platform/ui/Control.h"

namespace platform {

// An on/off switch, 51 × 31 points whatever frame it is given: a tap flips it and sends
// value-changed; a disabled switch ignores taps. Main thread only.
class Switch : public Control {
public:
    static constexpr double kWidth = 51;
    static constexpr double kHeight = 31;

    explicit Switch(Rect frame = {});
    std::string className() const override { return "UISwitch"; }

    bool isOn() const { return on_; }
    // Sends nothing: only the user's tap is reported.
    void setOn(bool on, bool animated = false);
    const ColorPtr& onTintColor() const { return onTintColor_; }
    void setOnTintColor(ColorPtr color) {
        onTintColor_ = std::move(color);
        setNeedsDisplay();
    }
    const ColorPtr& thumbTintColor() const { return thumbTintColor_; }
    void setThumbTintColor(ColorPtr color) {
        thumbTintColor_ = std::move(color);
        setNeedsDisplay();
    }

    void setFrame(const Rect& frame) override;
    Size sizeThatFits(Size) const override { return {kWidth, kHeight}; }
    // A user's tap: flips an enabled switch and sends value-changed; answers whether it flipped.
    bool tap();
    void touchesEnded(const std::vector<Touch>& touches) override;
    void drawRect(cairo_t* cr, const Rect& rect) override;
    std::string dumpState() const override;

private:
    bool on_ = false;
    ColorPtr onTintColor_;
    ColorPtr thumbTintColor_;
};

} // namespace platform
