#pragma once

#include "platform/ui/Geometry.h"

#include <vector>

typedef struct _cairo cairo_t;

namespace platform {

// A path of lines and curves in points, as shape layers and clipping use it.
class BezierPath {
public:
    enum class ElementType { MoveTo, LineTo, QuadCurveTo, CurveTo, Close };
    struct Element {
        ElementType type;
        Point points[3];
        bool operator==(const Element& other) const;
    };

    static BezierPath pathWithRect(const Rect& rect);
    // The ellipse inscribed in rect, drawn with four cubic curves.
    static BezierPath pathWithOvalInRect(const Rect& rect);

    void moveTo(Point point);
    void addLineTo(Point point);
    void addQuadCurveTo(Point end, Point control);
    void addCurveTo(Point end, Point control1, Point control2);
    // An arc about centre from one angle to another (radians; y grows downwards, so clockwise
    // on screen is the direction of growing angles). Joins the current point with a line.
    void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise);
    void closePath();
    void appendPath(const BezierPath& other);

    const std::vector<Element>& elements() const { return elements_; }
    bool isEmpty() const { return elements_.empty(); }
    Point currentPoint() const { return current_; }
    // The smallest rectangle holding every point, control points included.
    Rect bounds() const;

    // Adds the path to cairo's current path.
    void addToCairo(cairo_t* cr) const;
    // Whether the point lies in the area the path fills.
    bool containsPoint(Point point, bool evenOdd = false) const;

    bool operator==(const BezierPath& other) const { return elements_ == other.elements_; }

private:
    std::vector<Element> elements_;
    Point current_;
    Point subpathStart_;
};

} // namespace platform
