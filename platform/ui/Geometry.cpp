/*
 * Formats numbers and rectangles as text, and finds the bounding box of a transformed rectangle.
 */
#include "platform/ui/Geometry.h"

#include <cstdio>

namespace platform {

std::string formatNumber(double value) {
    // Negative zero also compares equal to 0.
    if (value == 0) return "0"; // no "-0"
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6g", value);
    return buffer;
}

std::string Rect::description() const {
    return "{{" + formatNumber(origin.x) + ", " + formatNumber(origin.y) + "}, {" + formatNumber(size.width) + ", " +
           formatNumber(size.height) + "}}";
}

Rect AffineTransform::applyToRect(const Rect& r) const {
    // A rotation can make any corner the extreme one, so all four are mapped: a 10 by 20 rectangle
    // turned 90 degrees becomes 20 by 10.
    Point p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}), apply({r.minX(), r.maxY()}),
                  apply({r.maxX(), r.maxY()})};
    double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Point& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace platform
