#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/IndexPath.h"

namespace platform {

// Where one item of a collection sits and how it shows: its untransformed frame, a uniform scale
// about its centre and its alpha. A plain value: a layout that changes one works on a copy.
struct CollectionViewLayoutAttributes {
    IndexPath indexPath;
    Rect frame;
    double scale = 1;
    double alpha = 1;

    Point center() const { return {frame.midX(), frame.midY()}; }
    bool operator==(const CollectionViewLayoutAttributes&) const = default;
};

} // namespace platform
