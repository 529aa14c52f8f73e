/*
 * Stores a gradient in its layer and asks for a redraw, which paints the layer over the full
 * bounds whatever rectangle is passed.
 */
#include "platform/ui/GradientView.h"

namespace platform {

void GradientView::setGradient(std::vector<ColorPtr> colors, std::vector<double> locations, Point start, Point end) {
    layer_.setColors(std::move(colors));
    layer_.setLocations(std::move(locations));
    layer_.setStartPoint(start);
    layer_.setEndPoint(end);
    setNeedsDisplay();
}

void GradientView::drawRect(cairo_t* cr, const Rect&) { layer_.draw(cr, bounds()); }

} // namespace platform
