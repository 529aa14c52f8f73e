/*
 * Supplies a circle's outline and the point on its rim where the arrow starts.
 */
#include "Classes/ui/VQUTutorialCalloutCircle.h"

#include <numbers>

using Position = VQUTutorialCalloutShape::VQUCalloutArrowPosition;

const platform::BezierPath& VQUTutorialCalloutCircle::path() const {
    // Built once and kept; centre and radius are const, so the cached path cannot go stale.
    if (!path_) {
        path_.emplace();
        path_->addArc(center_, radius_, 0, 2 * std::numbers::pi, true);
    }
    return *path_;
}

platform::Point VQUTutorialCalloutCircle::arrowStartPoint() const {
    switch (arrowPositionRelativeToShapeCallout()) {
    // Y grows downwards: centre 100, 100 with radius 30 gives 100, 130.
    case Position::bottom: return {center_.x, center_.y + radius_};
    case Position::top: return {center_.x, center_.y - radius_};
    case Position::left: return {center_.x - radius_, center_.y};
    case Position::right: return {center_.x + radius_, center_.y};
    }
    return center_;
}
