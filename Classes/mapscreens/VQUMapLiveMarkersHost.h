#pragma once

#include "platform/ui/MapGeometry.h"

#include <optional>
#include <string>
#include <vector>

// What the live markers ask of the map screen that owns them.
class VQUMapLiveMarkersHost {
public:
    virtual ~VQUMapLiveMarkersHost() = default;
    // The map id the markers are requested for ("mymap" on the user's map); none: no loads.
    virtual std::optional<std::string> liveMapId() const = 0;
    // 0 the world map, 1 the user's map.
    virtual std::uint64_t mapType() const = 0;
    // The screen's region; both spans non-zero make it valid.
    virtual platform::CoordinateRegion region() const = 0;
    virtual void setRegion(platform::CoordinateRegion region) = 0;
    virtual std::optional<platform::LocationCoordinate2D> location() const = 0;
    virtual bool exact() const = 0;
    // The names of the chosen filters, in their set's order.
    virtual std::vector<std::string> visibleFilterNames() const = 0;
    virtual bool adjustRegionToFitMarkers() const = 0;
    virtual void setAdjustRegionToFitMarkers(bool adjust) = 0;
    virtual void logAction(const std::string& action, const std::optional<std::string>& trackId) = 0;
    // True the first time the screen sees the pair.
    virtual bool shouldLogEventDisplay(const std::string& event, const std::optional<std::string>& itemID) = 0;
    virtual std::string logGAEventPageIdentity() const { return "mapWorld"; }
    // A load on the user's map: the screen's own searches.
    virtual void populateMarkersForUserLocalHistory() {}
};
