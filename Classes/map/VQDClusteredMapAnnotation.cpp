/*
 * Keeps running latitude and longitude sums beside the member list, so new annotations move the
 * centroid without a second pass over earlier members.
 */
#include "Classes/map/VQDClusteredMapAnnotation.h"

void VQDClusteredMapAnnotation::addMapAnnotationsToCluster(const Annotations& annotations) {
    for (const auto& annotation : annotations) {
        if (!annotation) continue;
        const auto c = annotation->coordinate();
        if (subMapMarkers_.empty()) {
            latitudeSum_ = c.latitude;
            longitudeSum_ = c.longitude;
        } else {
            latitudeSum_ += c.latitude;
            longitudeSum_ += c.longitude;
        }
        subMapMarkers_.push_back(annotation);
    }
    // Still empty when nothing but null pointers came in: returning here avoids a division by
    // zero. Latitudes 10 and 20 give 30 / 2 = 15.
    if (subMapMarkers_.empty()) return;
    const auto count = static_cast<double>(subMapMarkers_.size());
    centroid_ = {latitudeSum_ / count, longitudeSum_ / count};
}

std::shared_ptr<void> VQDClusteredMapAnnotation::userInfoObject(const std::string& key) const {
    auto it = userInfo_.find(key);
    return it == userInfo_.end() ? nullptr : it->second;
}

// Null removes the key, so a null lookup means absent.
void VQDClusteredMapAnnotation::setUserInfoObject(const std::string& key, std::shared_ptr<void> object) {
    if (object)
        userInfo_[key] = std::move(object);
    else
        userInfo_.erase(key);
}
