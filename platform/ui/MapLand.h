#pragma once

#include "platform/ui/MapGeometry.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace platform {

// The world's land as outlines of coordinates, read from a coastline file (longitude and
// latitude in degrees, one point a line, a blank line between outlines). Immutable once read,
// so any thread may read one; the map draws its land from the bundle's.
class MapLand {
public:
    using Outline = std::vector<LocationCoordinate2D>;

    // The outlines of the file; none when it cannot be read. Lines that are no two numbers
    // are skipped; an outline of fewer than three points is dropped.
    static MapLand read(const std::filesystem::path& file);
    // The main bundle's "world.dat", read once per resource folder.
    static std::shared_ptr<const MapLand> bundled();

    const std::vector<Outline>& outlines() const { return outlines_; }

private:
    std::vector<Outline> outlines_;
};

} // namespace platform
