#pragma once

#include "Classes/map/VQDClusteredMapAnnotation.h"

#include <memory>
#include <vector>

// Groups annotations whose coordinates lie within a radius, in degrees, of a cluster's running
// centroid. The first cluster an item belongs to takes it; nothing joins across the 180th
// meridian. Stateless.
class VQAMapMarkerClusteringAlgorithm {
public:
    using Annotations = std::vector<std::shared_ptr<platform::MapAnnotation>>;
    using Clusters = std::vector<std::shared_ptr<VQDClusteredMapAnnotation>>;

    // One plain pass, then flattening passes while clusters still merge.
    static Clusters clusterAnnotations(const Annotations& annotations, double initialClusterRadius);
    static Clusters clusterAnnotations(const Annotations& annotations, double initialClusterRadius, bool flattenSubClusters);
    static bool locationCoordinateBelongsToCluster(platform::LocationCoordinate2D coordinate,
                                                   const VQDClusteredMapAnnotation& cluster);
    // Flat degrees (latitude and longitude alike), the longitude difference brought within ±180.
    static double degreeDistanceBetweenLocationCoordinateA(platform::LocationCoordinate2D a, platform::LocationCoordinate2D b,
                                                           bool* coordinatesAreOppositeSideOf180Meridian = nullptr);
};
