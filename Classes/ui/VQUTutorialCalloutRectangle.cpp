/*
 * Supplies a rectangle's outline and the midpoint of the side facing the arrow.
 */
#include "Classes/ui/VQUTutorialCalloutRectangle.h"

using Position = VQUTutorialCalloutShape::VQUCalloutArrowPosition;

const platform::BezierPath& VQUTutorialCalloutRectangle::path() const {
    // Cached on first use, which is sound because the rectangle is const.
    if (!path_) path_ = platform::BezierPath::pathWithRect(rect_);
    return *path_;
}

platform::Point VQUTutorialCalloutRectangle::arrowStartPoint() const {
    const platform::Rect& r = rect_;
    switch (arrowPositionRelativeToShapeCallout()) {
    // A rectangle at 10, 20 sized 100 by 40 gives 60, 60 here and 110, 40 for right.
    case Position::bottom: return {r.origin.x + r.width() / 2, r.origin.y + r.height()};
    case Position::top: return {r.origin.x + r.width() / 2, r.origin.y};
    case Position::left: return {r.origin.x, r.origin.y + r.height() / 2};
    case Position::right: return {r.origin.x + r.width(), r.origin.y + r.height() / 2};
    }
    return r.origin;
}
