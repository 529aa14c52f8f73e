#pragma once

#include "platform/ui/View.h"

// A small dot or triangle that marks the selected cell; its size follows from its style.
class VQUTableViewCellSelectionIndicatorView : public platform::View {
public:
    enum Style : unsigned { Dot = 0, TriangleUp = 1, TriangleDown = 2 };

    explicit VQUTableViewCellSelectionIndicatorView(unsigned style);
    std::string className() const override { return "VQUTableViewCellSelectionIndicatorView"; }

    unsigned style() const { return style_; }
    // This view's own tint, which its drawing uses.
    const platform::ColorPtr& indicatorTintColor() const { return tintColor_; }
    void setIndicatorTintColor(platform::ColorPtr color);

    // Keeps the origin; the size is the style's.
    void setFrame(const platform::Rect& frame) override;
    static platform::Size sizeForStyle(unsigned style);
    void drawRect(cairo_t* cr, const platform::Rect& rect) override;

private:
    unsigned style_;
    platform::ColorPtr tintColor_;
};
