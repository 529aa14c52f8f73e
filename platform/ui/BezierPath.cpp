/*
 * Records a path as a list of elements and replays it into cairo for drawing and hit tests. The
 * builder methods append elements while keeping the current point and the start of the subpath up
 * to date; ovals and arcs are reduced to cubic curves as they are added, so the rest of the code
 * meets only five element types. The last used slot of an element's points is its end point, with
 * the control points before it.
 */
#include "platform/ui/BezierPath.h"

#include <cairo.h>

#include <cmath>
#include <limits>

namespace platform {

namespace {
const double kPi = 3.14159265358979323846;
} // namespace

// Compares only the slots the element type uses: none for a close, two for a quadratic curve,
// three for a cubic, one otherwise.
bool BezierPath::Element::operator==(const Element& other) const {
    if (type != other.type) return false;
    int count = type == ElementType::Close ? 0 : type == ElementType::QuadCurveTo ? 2 : type == ElementType::CurveTo ? 3 : 1;
    for (int i = 0; i < count; ++i)
        if (!(points[i] == other.points[i])) return false;
    return true;
}

BezierPath BezierPath::pathWithRect(const Rect& rect) {
    BezierPath path;
    path.moveTo(rect.origin);
    path.addLineTo({rect.maxX(), rect.minY()});
    path.addLineTo({rect.maxX(), rect.maxY()});
    path.addLineTo({rect.minX(), rect.maxY()});
    // The close draws the fourth edge, from the bottom left back to the origin.
    path.closePath();
    return path;
}

BezierPath BezierPath::pathWithOvalInRect(const Rect& rect) {
    BezierPath path;
    // The usual four-curve circle: control points 0.5523 of the radius from the ends.
    const double k = 0.5522847498;
    const double rx = rect.width() / 2, ry = rect.height() / 2, cx = rect.midX(), cy = rect.midY();
    // Starts at the rightmost point and goes through the bottom, left and top, which is clockwise
    // on screen as y grows downwards.
    path.moveTo({cx + rx, cy});
    path.addCurveTo({cx, cy + ry}, {cx + rx, cy + ry * k}, {cx + rx * k, cy + ry});
    path.addCurveTo({cx - rx, cy}, {cx - rx * k, cy + ry}, {cx - rx, cy + ry * k});
    path.addCurveTo({cx, cy - ry}, {cx - rx, cy - ry * k}, {cx - rx * k, cy - ry});
    path.addCurveTo({cx + rx, cy}, {cx + rx * k, cy - ry}, {cx + rx, cy - ry * k});
    path.closePath();
    return path;
}

void BezierPath::moveTo(Point point) {
    elements_.push_back({ElementType::MoveTo, {point}});
    // Both points move together, since closePath later returns the current point to where this
    // subpath began.
    current_ = subpathStart_ = point;
}

void BezierPath::addLineTo(Point point) {
    elements_.push_back({ElementType::LineTo, {point}});
    current_ = point;
}

void BezierPath::addQuadCurveTo(Point end, Point control) {
    elements_.push_back({ElementType::QuadCurveTo, {control, end}});
    current_ = end;
}

void BezierPath::addCurveTo(Point end, Point control1, Point control2) {
    elements_.push_back({ElementType::CurveTo, {control1, control2, end}});
    current_ = end;
}

// Turns the arc into cubic pieces. The sweep is first brought to the sign the direction asks for:
// from 0 to kPi / 2 anticlockwise, the sweep of kPi / 2 becomes -3 * kPi / 2 and is drawn as three
// pieces. A sweep that already has the right sign is kept as it is, even beyond a full turn.
void BezierPath::addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise) {
    Point start{center.x + radius * std::cos(startAngle), center.y + radius * std::sin(startAngle)};
    // An empty path has no current point to join from, so the arc opens the first subpath itself.
    if (elements_.empty())
        moveTo(start);
    else
        addLineTo(start);
    double sweep = endAngle - startAngle;
    if (clockwise && sweep < 0) sweep = std::fmod(sweep, 2 * kPi) + 2 * kPi;
    if (!clockwise && sweep > 0) sweep = std::fmod(sweep, 2 * kPi) - 2 * kPi;
    // Cubic pieces of at most a quarter turn each.
    int pieces = std::max(1, int(std::ceil(std::fabs(sweep) / (kPi / 2) - 1e-9)));
    double step = sweep / pieces;
    // The length of the control arms relative to the radius. For a quarter turn it is 4/3 *
    // tan(22.5°), about 0.5523, the same factor as in the oval; a negative step makes it negative,
    // which turns the arms to the other direction.
    double k = 4.0 / 3.0 * std::tan(step / 4);
    double a = startAngle;
    for (int i = 0; i < pieces; ++i) {
        double b = a + step;
        Point p0{center.x + radius * std::cos(a), center.y + radius * std::sin(a)};
        Point p3{center.x + radius * std::cos(b), center.y + radius * std::sin(b)};
        // The control points lie on the tangents at the two ends, which makes neighbouring pieces
        // join smoothly.
        Point c1{p0.x - k * radius * std::sin(a), p0.y + k * radius * std::cos(a)};
        Point c2{p3.x + k * radius * std::sin(b), p3.y - k * radius * std::cos(b)};
        addCurveTo(p3, c1, c2);
        a = b;
    }
}

void BezierPath::closePath() {
    elements_.push_back({ElementType::Close, {}});
    // A segment added after the close starts from the subpath's first point, as it does in cairo.
    current_ = subpathStart_;
}

void BezierPath::appendPath(const BezierPath& other) {
    elements_.insert(elements_.end(), other.elements_.begin(), other.elements_.end());
    current_ = other.current_;
    subpathStart_ = other.subpathStart_;
}

Rect BezierPath::bounds() const {
    // Starting from an inverted, infinite box lets the first point set all four sides.
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    for (const Element& e : elements_) {
        int count = e.type == ElementType::Close         ? 0
                    : e.type == ElementType::QuadCurveTo ? 2
                    : e.type == ElementType::CurveTo     ? 3
                                                         : 1;
        for (int i = 0; i < count; ++i) {
            x0 = std::min(x0, e.points[i].x);
            y0 = std::min(y0, e.points[i].y);
            x1 = std::max(x1, e.points[i].x);
            y1 = std::max(y1, e.points[i].y);
        }
    }
    // Still inverted means no element had a point, so an empty path gives an empty rectangle
    // rather than infinite values.
    if (x0 > x1) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

void BezierPath::addToCairo(cairo_t* cr) const {
    // Tracked here because cairo has no quadratic curve, and the conversion to a cubic needs the
    // point where the curve starts.
    Point current;
    for (const Element& e : elements_) {
        switch (e.type) {
        case ElementType::MoveTo:
            cairo_move_to(cr, e.points[0].x, e.points[0].y);
            current = e.points[0];
            break;
        case ElementType::LineTo:
            cairo_line_to(cr, e.points[0].x, e.points[0].y);
            current = e.points[0];
            break;
        case ElementType::QuadCurveTo: {
            // A quadratic curve is the cubic with control points two thirds towards the control.
            Point c = e.points[0], end = e.points[1];
            cairo_curve_to(cr, current.x + 2.0 / 3 * (c.x - current.x), current.y + 2.0 / 3 * (c.y - current.y),
                           end.x + 2.0 / 3 * (c.x - end.x), end.y + 2.0 / 3 * (c.y - end.y), end.x, end.y);
            current = end;
            break;
        }
        case ElementType::CurveTo:
            cairo_curve_to(cr, e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y, e.points[2].x, e.points[2].y);
            current = e.points[2];
            break;
        case ElementType::Close:
            cairo_close_path(cr);
            double x, y;
            // Closing moves cairo's point back to the start of the subpath, so it is read back for
            // a quadratic curve that may follow.
            cairo_get_current_point(cr, &x, &y);
            current = {x, y};
            break;
        }
    }
}

// Cairo's fill test ignores the size of the surface, so a single pixel is enough to carry the
// context for a path of any extent.
bool BezierPath::containsPoint(Point point, bool evenOdd) const {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    cairo_set_fill_rule(cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    addToCairo(cr);
    bool inside = cairo_in_fill(cr, point.x, point.y);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return inside;
}

} // namespace platform
