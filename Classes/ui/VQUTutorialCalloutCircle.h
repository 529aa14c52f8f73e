#pragma once

#include "Classes/ui/VQUTutorialCalloutShape.h"

#include <optional>

// A round spot: the full disc is the hole and the hit area.
class VQUTutorialCalloutCircle : public VQUTutorialCalloutShape {
public:
    VQUTutorialCalloutCircle(platform::Point center, double radius) : center_(center), radius_(radius) {}

    platform::Point center() const { return center_; }
    double radius() const { return radius_; }
    const platform::BezierPath& path() const override;
    platform::Point arrowStartPoint() const override;

private:
    const platform::Point center_;
    const double radius_;
    mutable std::optional<platform::BezierPath> path_;
};
