#pragma once

namespace platform {

// Degrees of latitude and longitude.
struct LocationCoordinate2D {
    double latitude = 0;
    double longitude = 0;
    bool operator==(const LocationCoordinate2D&) const = default;
};

struct CoordinateSpan {
    double latitudeDelta = 0;
    double longitudeDelta = 0;
    bool operator==(const CoordinateSpan&) const = default;
};

struct CoordinateRegion {
    LocationCoordinate2D center;
    CoordinateSpan span;
    bool operator==(const CoordinateRegion&) const = default;
};

// Points of the flat (Mercator) world map, 2^28 points wide and high, origin at the top left
// (north-west at the 180th meridian).
struct MapPoint {
    double x = 0;
    double y = 0;
    bool operator==(const MapPoint&) const = default;
};

struct MapSize {
    double width = 0;
    double height = 0;
    bool operator==(const MapSize&) const = default;
};

struct MapRect {
    MapPoint origin;
    MapSize size;
    bool operator==(const MapRect&) const = default;
    double minX() const { return origin.x; }
    double minY() const { return origin.y; }
    double maxX() const { return origin.x + size.width; }
    double maxY() const { return origin.y + size.height; }
    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }
};

inline constexpr double kMapSizeWorld = 268435456.0;
// Mercator cannot reach the poles: latitudes are held inside this.
inline constexpr double kMapMaxLatitude = 85.05112878;

// Latitude within ±90 and longitude within ±180, both finite.
bool coordinateIsValid(LocationCoordinate2D coordinate);
MapPoint mapPointForCoordinate(LocationCoordinate2D coordinate);
LocationCoordinate2D coordinateForMapPoint(MapPoint point);
MapRect mapRectUnion(const MapRect& a, const MapRect& b);
// Positive insets shrink, negative grow.
MapRect mapRectInset(const MapRect& rect, double dx, double dy);
bool mapRectContainsPoint(const MapRect& rect, MapPoint point);
// The rectangle reaches past the east edge of the world (it wraps over the 180th meridian).
bool mapRectSpans180thMeridian(const MapRect& rect);
MapRect mapRectForCoordinateRegion(const CoordinateRegion& region);
CoordinateRegion coordinateRegionForMapRect(const MapRect& rect);
// A region latitudinalMeters high and longitudinalMeters wide around the centre.
CoordinateRegion coordinateRegionMakeWithDistance(LocationCoordinate2D center, double latitudinalMeters,
                                                  double longitudinalMeters);

} // namespace platform
