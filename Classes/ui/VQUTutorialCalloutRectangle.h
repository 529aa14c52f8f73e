#pragma once

#include "Classes/ui/VQUTutorialCalloutShape.h"

#include <optional>

// A rectangular spot: the full rectangle is the hole and the hit area.
class VQUTutorialCalloutRectangle : public VQUTutorialCalloutShape {
public:
    explicit VQUTutorialCalloutRectangle(platform::Rect rect) : rect_(rect) {}

    const platform::Rect& rect() const { return rect_; }
    const platform::BezierPath& path() const override;
    platform::Point arrowStartPoint() const override;

private:
    const platform::Rect rect_;
    mutable std::optional<platform::BezierPath> path_;
};
