/*
 * Builds a Cairo linear gradient from the stored colours on each draw, maps the unit start and end
 * points into the bounds and fills that rectangle with it.
 */
#include "platform/ui/GradientLayer.h"

#include <cairo.h>

namespace platform {

void GradientLayer::draw(cairo_t* cr, const Rect& bounds) const {
    if (colors_.empty() || bounds.isEmpty()) return;
    cairo_pattern_t* pattern =
        cairo_pattern_create_linear(bounds.x() + startPoint_.x * bounds.width(), bounds.y() + startPoint_.y * bounds.height(),
                                    bounds.x() + endPoint_.x * bounds.width(), bounds.y() + endPoint_.y * bounds.height());
    const std::size_t n = colors_.size();
    for (std::size_t i = 0; i < n; ++i) {
        double r = 0, g = 0, b = 0, a = 0;
        if (!colors_[i] || !colors_[i]->getRed(&r, &g, &b, &a)) continue;
        // Locations count only when there is one per colour; otherwise three colours fall at 0,
        // 0.5 and 1, and a lone colour goes to 0, which avoids dividing by zero.
        const double at = locations_.size() == n ? locations_[i]
                          : n == 1               ? 0
                                                 : static_cast<double>(i) / static_cast<double>(n - 1);
        cairo_pattern_add_color_stop_rgba(pattern, at, r, g, b, a);
    }
    cairo_save(cr);
    cairo_rectangle(cr, bounds.x(), bounds.y(), bounds.width(), bounds.height());
    cairo_set_source(cr, pattern);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(pattern);
}

} // namespace platform
