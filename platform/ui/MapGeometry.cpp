/*
 * Converts between coordinates in degrees and points of the flat Mercator world, and does the
 * rectangle arithmetic the map needs. mapPointForCoordinate and coordinateForMapPoint are inverses
 * within the latitude limit, and the region conversions are built on them.
 */
#include "platform/ui/MapGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {
constexpr double kMapMetresPerDegreeLatitude = 111319.49079327357;
}

bool coordinateIsValid(LocationCoordinate2D c) {
    return std::isfinite(c.latitude) && std::isfinite(c.longitude) && std::fabs(c.latitude) <= 90 &&
           std::fabs(c.longitude) <= 180;
}

MapPoint mapPointForCoordinate(LocationCoordinate2D c) {
    // The clamp keeps the sine below 1 in size, so the logarithm stays finite at the poles.
    const double lat = std::clamp(c.latitude, -kMapMaxLatitude, kMapMaxLatitude) * std::numbers::pi / 180;
    const double s = std::sin(lat);
    // Longitude is not clamped: 0 gives 134217728, the middle, and 190 gives a point past the east
    // edge, which lets callers address repeated copies of the world.
    const double x = (c.longitude + 180) / 360 * kMapSizeWorld;
    const double y = (0.5 - std::log((1 + s) / (1 - s)) / (4 * std::numbers::pi)) * kMapSizeWorld;
    return {x, y};
}

LocationCoordinate2D coordinateForMapPoint(MapPoint p) {
    // Points outside the world are converted as well, so the result can lie beyond 180 degrees or
    // beyond the latitude limit.
    const double lon = p.x / kMapSizeWorld * 360 - 180;
    const double n = std::numbers::pi * (1 - 2 * p.y / kMapSizeWorld);
    const double lat = std::atan(std::sinh(n)) * 180 / std::numbers::pi;
    return {lat, lon};
}

MapRect mapRectUnion(const MapRect& a, const MapRect& b) {
    // An empty rectangle still counts as a point and can stretch the union.
    const double x0 = std::min(a.minX(), b.minX());
    const double y0 = std::min(a.minY(), b.minY());
    const double x1 = std::max(a.maxX(), b.maxX());
    const double y1 = std::max(a.maxY(), b.maxY());
    return {{x0, y0}, {x1 - x0, y1 - y0}};
}

MapRect mapRectInset(const MapRect& r, double dx, double dy) {
    return {{r.origin.x + dx, r.origin.y + dy}, {r.size.width - 2 * dx, r.size.height - 2 * dy}};
}

bool mapRectContainsPoint(const MapRect& r, MapPoint p) {
    // All four edges are inside, so a point on a shared edge belongs to both neighbours.
    return p.x >= r.minX() && p.x <= r.maxX() && p.y >= r.minY() && p.y <= r.maxY();
}

// Looks at both sides; a rectangle that ends exactly on an edge does not span it.
bool mapRectSpans180thMeridian(const MapRect& r) { return r.maxX() > kMapSizeWorld || r.minX() < 0; }

MapRect mapRectForCoordinateRegion(const CoordinateRegion& region) {
    // Centred on the centre's map point, as the map shows a region, and as high as twice the
    // centre's distance to the top edge, so that a region and its rectangle convert back and forth.
    const auto& c = region.center;
    const auto& s = region.span;
    const MapPoint centre = mapPointForCoordinate(c);
    const double top = mapPointForCoordinate({c.latitude + s.latitudeDelta / 2, c.longitude}).y;
    // A longitude span of 90 gives a quarter of the world's width at any latitude. The height
    // depends on the centre, because Mercator stretches towards the poles.
    const MapSize size{s.longitudeDelta / 360 * kMapSizeWorld, 2 * (centre.y - top)};
    return {{centre.x - size.width / 2, centre.y - size.height / 2}, size};
}

CoordinateRegion coordinateRegionForMapRect(const MapRect& r) {
    const LocationCoordinate2D centre = coordinateForMapPoint({r.midX(), r.midY()});
    // Only the distance from the centre to the north edge is measured and doubled, matching
    // mapRectForCoordinateRegion.
    const LocationCoordinate2D nw = coordinateForMapPoint(r.origin);
    return {centre, {2 * (nw.latitude - centre.latitude), r.size.width / kMapSizeWorld * 360}};
}

CoordinateRegion coordinateRegionMakeWithDistance(LocationCoordinate2D center, double latitudinalMeters,
                                                  double longitudinalMeters) {
    // Degrees of longitude shrink with the cosine: at latitude 60, 111319.49 metres each way give
    // 1 degree of latitude and 2 of longitude. The floor avoids a division by zero at the poles.
    const double cosLat = std::max(std::cos(center.latitude * std::numbers::pi / 180), 1e-6);
    return {center,
            {latitudinalMeters / kMapMetresPerDegreeLatitude, longitudinalMeters / (kMapMetresPerDegreeLatitude * cosLat)}};
}

} // namespace platform
