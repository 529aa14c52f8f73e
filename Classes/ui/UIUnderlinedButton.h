#pragma once

#include "platform/ui/Button.h"

#include <memory>

// A plain button that draws a line under its title: a text link.
class UIUnderlinedButton : public platform::Button {
public:
    using Button::Button;
    static std::shared_ptr<UIUnderlinedButton> underlinedButton() { return std::make_shared<UIUnderlinedButton>(); }
    std::string className() const override { return "UIUnderlinedButton"; }

    // From the title's left to its right edge, 2 points below its baseline.
    void underlineSegment(platform::Point& from, platform::Point& to) const;
    void drawRect(cairo_t* cr, const platform::Rect& rect) override;
};
