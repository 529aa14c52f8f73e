/*
 * Parses a coastline text file into outlines and shares one parsed copy per resource folder.
 */
#include "platform/ui/MapLand.h"

#include "platform/system/Bundle.h"

#include <cmath>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>

namespace platform {

MapLand MapLand::read(const std::filesystem::path& file) {
    MapLand land;
    std::ifstream in(file);
    Outline outline;
    auto close = [&] {
        // The outline is moved out, then cleared, so it can be filled again.
        if (outline.size() >= 3) land.outlines_.push_back(std::move(outline));
        outline.clear();
    };
    for (std::string line; std::getline(in, line);) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            close();
            continue;
        }
        std::istringstream fields(line);
        double longitude = 0, latitude = 0;
        // The file gives longitude first, the struct latitude first. A skipped line does not end
        // the outline; the points around it are joined.
        if (fields >> longitude >> latitude && std::abs(longitude) <= 180 && std::abs(latitude) <= 90)
            outline.push_back({latitude, longitude});
    }
    // Ends the last outline when the file has no closing blank line.
    close();
    return land;
}

std::shared_ptr<const MapLand> MapLand::bundled() {
    static std::mutex mutex;
    static std::map<std::filesystem::path, std::shared_ptr<const MapLand>> read;
    const std::filesystem::path root = Bundle::mainBundle()->resourcePath();
    std::lock_guard lock(mutex);
    auto& land = read[root];
    // Read under the lock, so threads asking together share one read. An empty result is kept too
    // and not read again.
    if (!land) land = std::make_shared<const MapLand>(MapLand::read(root / "world.dat"));
    return land;
}

} // namespace platform
