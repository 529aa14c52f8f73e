#pragma once

#include "platform/ui/MapGeometry.h"

#include <optional>
#include <string>

namespace platform {

// Something the map places at a coordinate.
class MapAnnotation {
public:
    virtual ~MapAnnotation() = default;
    virtual LocationCoordinate2D coordinate() const = 0;
    virtual std::optional<std::string> title() const { return std::nullopt; }
    virtual std::optional<std::string> subtitle() const { return std::nullopt; }
};

} // namespace platform
