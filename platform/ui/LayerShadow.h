#pragma once

#include "platform/ui/BezierPath.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

#include <optional>

namespace platform {

// The shadow and rasterisation settings of a view's layer (kept, not drawn by the renderer).
struct LayerShadow {
    std::optional<BezierPath> shadowPath;
    ColorPtr shadowColor;
    double shadowRadius = 3;
    Size shadowOffset{0, -3};
    double shadowOpacity = 0;
    bool shouldRasterize = false;
    double rasterizationScale = 1;
};

} // namespace platform
