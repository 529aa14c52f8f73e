#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/ScreenRefresh.h"

#include <vector>

typedef struct _cairo cairo_t;

namespace platform {

// A layer that fills its bounds with a linear gradient: colours at locations (0 to 1; empty:
// evenly spread) along the line from the start to the end point, both in unit coordinates of
// the bounds. Main thread only.
class GradientLayer {
public:
    const std::vector<ColorPtr>& colors() const { return colors_; }
    void setColors(std::vector<ColorPtr> colors) {
        colors_ = std::move(colors);
        ScreenRefresh::request();
    }
    const std::vector<double>& locations() const { return locations_; }
    void setLocations(std::vector<double> locations) {
        locations_ = std::move(locations);
        ScreenRefresh::request();
    }
    Point startPoint() const { return startPoint_; }
    void setStartPoint(Point point) {
        startPoint_ = point;
        ScreenRefresh::request();
    }
    Point endPoint() const { return endPoint_; }
    void setEndPoint(Point point) {
        endPoint_ = point;
        ScreenRefresh::request();
    }

    void draw(cairo_t* cr, const Rect& bounds) const;

private:
    std::vector<ColorPtr> colors_;
    std::vector<double> locations_;
    Point startPoint_{0.5, 0};
    Point endPoint_{0.5, 1};
};

} // namespace platform
