#pragma once

#include "platform/foundation/Value.h"
#include "platform/ui/MapAnnotation.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// A group of annotations the map shows as one, at the plain mean of its members' coordinates
// (no wrap at the 180th meridian). Main thread.
class VQDClusteredMapAnnotation : public platform::MapAnnotation {
public:
    using Annotations = std::vector<std::shared_ptr<platform::MapAnnotation>>;

    VQDClusteredMapAnnotation() { subMapMarkers_.reserve(100); }

    // The spelling is the established one.
    void addMapAnnotaionToCluster(const std::shared_ptr<platform::MapAnnotation>& annotation) {
        addMapAnnotationsToCluster({annotation});
    }
    // Adds each in order, then moves the centroid once.
    void addMapAnnotationsToCluster(const Annotations& annotations);

    platform::LocationCoordinate2D coordinate() const override { return centroid_; }
    platform::LocationCoordinate2D centroid() const { return centroid_; }
    const Annotations& subMapMarkers() const { return subMapMarkers_; }
    const Annotations& mapAnnotations() const { return subMapMarkers_; }
    double clusterRadius() const { return clusterRadius_; }
    void setClusterRadius(double degrees) { clusterRadius_ = degrees; }
    const platform::Value& identifier() const { return identifier_; }
    void setIdentifier(platform::Value identifier) { identifier_ = std::move(identifier); }
    // The owner's extra objects by key (the map screen keeps the art coordinator here).
    std::shared_ptr<void> userInfoObject(const std::string& key) const;
    void setUserInfoObject(const std::string& key, std::shared_ptr<void> object);

private:
    Annotations subMapMarkers_;
    double latitudeSum_ = 0;
    double longitudeSum_ = 0;
    platform::LocationCoordinate2D centroid_;
    double clusterRadius_ = 0;
    platform::Value identifier_;
    std::map<std::string, std::shared_ptr<void>> userInfo_;
};
