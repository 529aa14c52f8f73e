#pragma once

#include "platform/ui/GradientLayer.h"
#include "platform/ui/View.h"

namespace platform {

// A view that shows a gradient layer filling its bounds, behind its subviews: a shade over an
// image or a strip. Main thread only.
class GradientView : public View {
public:
    explicit GradientView(const Rect& frame) : View(frame) {}
    std::string className() const override { return "CAGradientLayer"; }

    GradientLayer& gradientLayer() { return layer_; }
    const GradientLayer& gradientLayer() const { return layer_; }
    // Colours, their locations and the line, in one go; the view is drawn again.
    void setGradient(std::vector<ColorPtr> colors, std::vector<double> locations, Point start, Point end);

    void drawRect(cairo_t* cr, const Rect& rect) override;

private:
    GradientLayer layer_;
};

} // namespace platform
