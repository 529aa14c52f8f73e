/*
 * Clusters map annotations greedily in input order, then repeats the pass over the resulting
 * clusters until their number settles. Each pass measures an item against the clusters built so
 * far, and the distance check also reports pairs that lie across the 180th meridian.
 */
#include "Classes/map/VQAMapMarkerClusteringAlgorithm.h"

#include <cmath>

double VQAMapMarkerClusteringAlgorithm::degreeDistanceBetweenLocationCoordinateA(platform::LocationCoordinate2D a,
                                                                                 platform::LocationCoordinate2D b,
                                                                                 bool* opposite) {
    const double dLat = b.latitude - a.latitude;
    double dLon = b.longitude - a.longitude;
    const bool across = std::fabs(dLon) > 180;
    // From longitude 179 to -179 the difference is -358, which becomes 2; a difference of exactly
    // 180 is left alone.
    if (across) dLon += dLon > 0 ? -360 : 360;
    if (opposite) *opposite = across;
    return std::sqrt(dLat * dLat + dLon * dLon);
}

bool VQAMapMarkerClusteringAlgorithm::locationCoordinateBelongsToCluster(platform::LocationCoordinate2D coordinate,
                                                                         const VQDClusteredMapAnnotation& cluster) {
    bool across = false;
    const double distance = degreeDistanceBetweenLocationCoordinateA(cluster.centroid(), coordinate, &across);
    // The cluster's own radius decides, edge included: an offset of 3 and 4 degrees is a distance
    // of 5 and joins at radius 5.
    return !across && distance <= cluster.clusterRadius();
}

VQAMapMarkerClusteringAlgorithm::Clusters VQAMapMarkerClusteringAlgorithm::clusterAnnotations(const Annotations& annotations,
                                                                                              double radius, bool flatten) {
    Clusters result;
    for (const auto& item : annotations) {
        if (!item) continue;
        const auto coordinate = item->coordinate();
        auto asCluster = std::dynamic_pointer_cast<VQDClusteredMapAnnotation>(item);
        std::shared_ptr<VQDClusteredMapAnnotation> found;
        for (const auto& cluster : result)
            if (locationCoordinateBelongsToCluster(coordinate, *cluster)) {
                found = cluster;
                break;
            }
        if (found) {
            if (flatten && asCluster)
                found->addMapAnnotationsToCluster(asCluster->subMapMarkers());
            else
                found->addMapAnnotaionToCluster(item);
        } else if (asCluster) {
            // The same object is passed on, not a copy, so later items in this pass are added to
            // the caller's cluster, which keeps its own radius.
            result.push_back(asCluster);
        } else {
            auto cluster = std::make_shared<VQDClusteredMapAnnotation>();
            // Must be set before the next item is tested against this cluster.
            cluster->setClusterRadius(radius);
            cluster->addMapAnnotaionToCluster(item);
            result.push_back(cluster);
        }
    }
    return result;
}

VQAMapMarkerClusteringAlgorithm::Clusters VQAMapMarkerClusteringAlgorithm::clusterAnnotations(const Annotations& annotations,
                                                                                              double radius) {
    Clusters result = clusterAnnotations(annotations, radius, false);
    for (;;) {
        Clusters next = clusterAnnotations(Annotations(result.begin(), result.end()), radius, true);
        // A pass never adds clusters, so the loop ends: counts of 10, 7, 6 and 6 stop at the
        // second 6. Repeating matters because merging moves centroids, which can bring other
        // clusters into reach.
        if (next.size() == result.size()) return next;
        result = std::move(next);
    }
}
