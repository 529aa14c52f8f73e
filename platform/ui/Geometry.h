/*
 * Supplies the plain value types for layout, hit testing and drawing, with y growing downward. A
 * Rect keeps its origin and size as given, even when a size is negative, and its edge accessors
 * sort the two ends so that comparisons still work. AffineTransform maps points and composes with
 * others, and its box of a mapped Rect is worked out from the four corners.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <string>

namespace platform {

// Points, sizes and rectangles in points (one point is one pixel at scale 1), origin top left.
struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
};

struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    bool operator==(const EdgeInsets&) const = default;
};

struct Rect {
    Point origin;
    Size size;

    Rect() = default;
    Rect(Point origin, Size size) : origin(origin), size(size) {}
    Rect(double x, double y, double width, double height) : origin{x, y}, size{width, height} {}

    double x() const { return origin.x; }
    double y() const { return origin.y; }
    double width() const { return size.width; }
    double height() const { return size.height; }
    // With x 10 and width -4 the left edge is 6 and the right edge is 10.
    double minX() const { return std::min(origin.x, origin.x + size.width); }
    double minY() const { return std::min(origin.y, origin.y + size.height); }
    double maxX() const { return std::max(origin.x, origin.x + size.width); }
    double maxY() const { return std::max(origin.y, origin.y + size.height); }
    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }
    bool isEmpty() const { return size.width <= 0 || size.height <= 0; }

    // Half-open on the far edges, as hit testing expects.
    bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
    // Rectangles that only share an edge do not intersect, and an empty one intersects nothing.
    bool intersects(const Rect& o) const {
        return !isEmpty() && !o.isEmpty() && minX() < o.maxX() && o.minX() < maxX() && minY() < o.maxY() && o.minY() < maxY();
    }
    // Negative amounts grow the rectangle. Too large an inset is not clamped: a width of 10 inset
    // by 6 becomes -2, which isEmpty reports.
    Rect insetBy(double dx, double dy) const { return {origin.x + dx, origin.y + dy, size.width - 2 * dx, size.height - 2 * dy}; }
    Rect insetBy(const EdgeInsets& e) const {
        return {origin.x + e.left, origin.y + e.top, size.width - e.left - e.right, size.height - e.top - e.bottom};
    }
    Rect offsetBy(double dx, double dy) const { return {origin.x + dx, origin.y + dy, size.width, size.height}; }
    // Empty rectangles count too: a default Rect joined with {10, 10, 5, 5} gives {0, 0, 15, 15}.
    Rect unionWith(const Rect& o) const {
        double x0 = std::min(minX(), o.minX()), y0 = std::min(minY(), o.minY());
        return {x0, y0, std::max(maxX(), o.maxX()) - x0, std::max(maxY(), o.maxY()) - y0};
    }
    Rect intersection(const Rect& o) const {
        double x0 = std::max(minX(), o.minX()), y0 = std::max(minY(), o.minY());
        double x1 = std::min(maxX(), o.maxX()), y1 = std::min(maxY(), o.maxY());
        // Apart, they give the default Rect at the origin; touching, they give a rectangle of zero
        // width or height at the shared edge.
        if (x1 < x0 || y1 < y0) return {};
        return {x0, y0, x1 - x0, y1 - y0};
    }
    bool operator==(const Rect&) const = default;

    // "{{x, y}, {w, h}}" with short numbers, as the text dumps show frames.
    std::string description() const;
};

// A 2-D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    static AffineTransform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // As y points down, a positive angle turns clockwise on screen: at 90 degrees (1, 0) goes to
    // (0, 1).
    static AffineTransform rotation(double radians) {
        double c = std::cos(radians), s = std::sin(radians);
        return {c, s, -s, c, 0, 0};
    }

    bool isIdentity() const { return *this == AffineTransform{}; }
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // This transform followed by other.
    AffineTransform concat(const AffineTransform& o) const {
        // Order matters: scaling by 2 and then moving by 10 takes x = 1 to 12, while moving first
        // takes it to 22.
        return {a * o.a + b * o.c, a * o.b + b * o.d,          c * o.a + d * o.c,
                c * o.b + d * o.d, tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
    }
    AffineTransform inverted() const {
        double det = a * d - b * c;
        // A transform that flattens the plane has no inverse and is returned unchanged, so callers
        // that need a true inverse must check for this.
        if (det == 0) return *this;
        return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
    }
    // The bounding box of rect after the transform.
    Rect applyToRect(const Rect& r) const;
    bool operator==(const AffineTransform&) const = default;
};

// Keeps six significant digits, so 1234567 becomes "1.23457e+06".
std::string formatNumber(double value); // shortest form: "12", "0.5"

} // namespace platform
