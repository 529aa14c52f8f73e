// The user's own map: stored searches of the region and time window, clustered on the device.
#include "Classes/map/PeravoMapMarker.h"
#include "Classes/map/VQAMapMarkerClusteringAlgorithm.h"
#include "Classes/map/VQDAsyncUserLocalMapDataSource.h"
#include "Classes/map/VQDClusteredMapAnnotation.h"
#include "Classes/map/VQUClusteredAnnotationView.h"
#include "Classes/mapscreens/MapViewController.h"
#include "Classes/mapscreens/VQUMapLiveMarkers.h"
#include "platform/system/Calendar.h"
#include "platform/ui/Image.h"

#include <algorithm>

namespace {

const platform::Calendar& mapScreenCalendar() {
    static const platform::Calendar calendar;
    return calendar;
}

// "<answer number> <art URL>": a cluster and its art coordinator carry the same key.
std::string mapScreenClusterKey(std::uint64_t generation, const std::optional<std::string>& artURL) {
    return std::to_string(generation) + " " + artURL.value_or("");
}

} // namespace

std::optional<std::pair<platform::Date, platform::Date>> MapViewController::timeWindow(std::uint64_t filter, platform::Date now) {
    const auto daysBefore = [&](int days) {
        auto c = mapScreenCalendar().components(now);
        c.day -= days;
        return mapScreenCalendar().date(c).addingTimeInterval(now.timeIntervalSinceReferenceDate() -
                                                              std::floor(now.timeIntervalSinceReferenceDate()));
    };
    switch (filter) {
    case VQUMapTimeFilterToday: {
        const auto c = mapScreenCalendar().components(now);
        return std::make_pair(now.addingTimeInterval(-(c.hour * 3600.0 + c.minute * 60.0 + c.second)), now);
    }
    case VQUMapTimeFilterThisWeek: return std::make_pair(daysBefore(7), now);
    case VQUMapTimeFilterThisMonth: return std::make_pair(daysBefore(30), now);
    default: return std::nullopt;
    }
}

void MapViewController::populateMarkersForUserLocalHistory() {
    if (!map_ || !liveMarkers_) return;
    if (!userLocalMapDataSource_) userLocalMapDataSource_ = std::make_shared<VQDAsyncUserLocalMapDataSource>();
    const platform::CoordinateRegion shown = map_->region();
    if (shown.span.latitudeDelta == 0 || shown.span.longitudeDelta == 0) return;
    liveMarkers_->setMapLookupState(VQUMapLookupStateRequesting);
    adjustRegionToFitMarkers_ = !validRegion();
    const platform::CoordinateRegion fitted = map_->regionThatFits(shown);
    platform::Dictionary request{
        {VQDAsyncUserLocalMapDataSource::kCenterKey, VQDAsyncUserLocalMapDataSource::valueWithCoordinate(fitted.center)},
        {VQDAsyncUserLocalMapDataSource::kSpanKey, VQDAsyncUserLocalMapDataSource::valueWithSpan(fitted.span)}};
    if (auto window = timeWindow(selectedTimeFilter_, platform::Date::now())) {
        request[VQDAsyncUserLocalMapDataSource::kStartDateKey] = platform::Value(window->first);
        request[VQDAsyncUserLocalMapDataSource::kEndDateKey] = platform::Value(window->second);
    }
    std::weak_ptr<MapViewController> weak = self();
    (void)userLocalMapDataSource_->requestMapDataWithRequestObject(request, [weak](bool, std::optional<platform::Error>) {
        auto screen = weak.lock();
        if (!screen || screen->selectedMapType_ != VQUMapTypeUser || !screen->map_) return;
        auto found = screen->userLocalMapDataSource_->mapData();
        if (found && !found->empty()) {
            const platform::CoordinateSpan span = screen->map_->region().span;
            VQAMapMarkerClusteringAlgorithm::Annotations markers(found->begin(), found->end());
            auto clusters = VQAMapMarkerClusteringAlgorithm::clusterAnnotations(
                markers, kClusterRadiusFactor * std::min(span.latitudeDelta, span.longitudeDelta));
            screen->oldMapClusteredAnnotationArray_ = screen->mapClusteredAnnotationsArray_;
            screen->updateMapWithNewClusteredMapAnnotations(std::move(clusters));
        } else {
            screen->removeAllAnnotations();
        }
        if (screen->liveMarkers_) screen->liveMarkers_->setMapLookupState(VQUMapLookupStateIdle);
        screen->userMapAnswered_ = true;
    });
}

bool MapViewController::userLastActionWasZoomOut() const {
    if (!map_ || !liveMarkers_) return false;
    const platform::CoordinateSpan now = map_->region().span;
    const platform::CoordinateSpan before = liveMarkers_->previousSpan();
    return now.latitudeDelta >= before.latitudeDelta && now.longitudeDelta >= before.longitudeDelta;
}

void MapViewController::updateMapWithNewClusteredMapAnnotations(Clusters clusters) {
    mapClusteredAnnotationsArray_ = std::move(clusters);
    ++clusterGeneration_;
    const platform::Rect artRect = isPad() ? platform::Rect{0, 0, 80, 80} : platform::Rect{0, 0, 40, 40};
    for (const auto& cluster : mapClusteredAnnotationsArray_) {
        if (cluster->mapAnnotations().empty()) continue;
        std::optional<std::string> art;
        for (const auto& member : cluster->mapAnnotations())
            if (auto marker = std::dynamic_pointer_cast<PeravoMapMarker>(member); marker && marker->imageUrlStr()) {
                art = marker->imageUrlStr();
                break;
            }
        auto coordinator = std::make_shared<VQDMapAnnotationAppearanceCoordinator>(nullptr, art, artRect);
        const std::string key = mapScreenClusterKey(clusterGeneration_, art);
        coordinator->setIdentifier(platform::Value(key));
        coordinator->setDelegate(std::static_pointer_cast<VQDMapAnnotationAppearanceCoordinatorDelegate>(self()));
        cluster->setIdentifier(platform::Value(key));
        cluster->setUserInfoObject("coordinator", coordinator);
    }
    if (adjustRegionToFitMarkers_) {
        adjustRegionToFitMarkers_ = false;
        if (liveMarkers_)
            liveMarkers_->adjustMapZoomToContainAnnotations(
                {mapClusteredAnnotationsArray_.begin(), mapClusteredAnnotationsArray_.end()}, true);
        region_ = map_->region();
    }
    const auto old = ourAnnotations();
    for (const auto& cluster : mapClusteredAnnotationsArray_) {
        // A single search shows as its own pin.
        if (cluster->mapAnnotations().size() == 1)
            map_->addAnnotation(cluster->mapAnnotations().front());
        else
            map_->addAnnotation(cluster);
    }
    // What is already on the map stays where a new answer holds it again.
    std::vector<std::shared_ptr<platform::MapAnnotation>> leaving;
    for (const auto& annotation : old) {
        const bool kept =
            std::any_of(mapClusteredAnnotationsArray_.begin(), mapClusteredAnnotationsArray_.end(), [&](const auto& c) {
                return c == annotation || (c->mapAnnotations().size() == 1 && c->mapAnnotations().front() == annotation);
            });
        if (!kept) leaving.push_back(annotation);
    }
    map_->removeAnnotations(leaving);
}

std::shared_ptr<platform::MapAnnotationView>
MapViewController::clusterView(const std::shared_ptr<VQDClusteredMapAnnotation>& cluster) {
    auto view = std::dynamic_pointer_cast<VQUClusteredAnnotationView>(
        map_->dequeueReusableAnnotationViewWithIdentifier(kClusterReuseIdentifier));
    if (view) {
        view->setAnnotation(cluster);
    } else {
        view = std::make_shared<VQUClusteredAnnotationView>(cluster, std::string(kClusterReuseIdentifier));
        view->setImage(platform::Image::imageNamed("ios7_map-cluster-art-border"));
        view->setClusterFrameImage(platform::Image::imageNamed("ios7_map-art-overlay"));
        view->setClusterFrameImageHidden(true);
    }
    view->setCounterValue(static_cast<long>(cluster->mapAnnotations().size()));
    auto coordinator = std::static_pointer_cast<VQDMapAnnotationAppearanceCoordinator>(cluster->userInfoObject("coordinator"));
    auto art = coordinator ? coordinator->fetchedImage() : nullptr;
    view->setClusterImage(art);
    view->setClusterFrameImageHidden(!art);
    view->setAlpha(1);
    return view;
}

void MapViewController::annotationAppearanceCoordinatorDidFetchImage(VQDMapAnnotationAppearanceCoordinator& coordinator) {
    if (!map_) return;
    // Only the art of the clusters on the map now: an older answer's art is dropped.
    for (const auto& cluster : mapClusteredAnnotationsArray_) {
        if (cluster->identifier().stringValue() != coordinator.identifier().stringValue()) continue;
        if (cluster->userInfoObject("coordinator").get() != static_cast<void*>(&coordinator)) continue;
        if (auto view = std::dynamic_pointer_cast<VQUClusteredAnnotationView>(map_->viewForAnnotation(cluster))) {
            auto art = coordinator.fetchedImage();
            view->setClusterImage(art);
            view->setClusterFrameImageHidden(!art);
        }
        return;
    }
}

bool MapViewController::didSelectCluster(const std::shared_ptr<platform::MapAnnotationView>& view) {
    auto clusterView = std::dynamic_pointer_cast<VQUClusteredAnnotationView>(view);
    if (!clusterView) return false;
    auto cluster = std::dynamic_pointer_cast<VQDClusteredMapAnnotation>(clusterView->annotation());
    if (!cluster) return false;
    // Deselected at once, so that the same cluster can be tapped again.
    map_->deselectAnnotation(cluster, false);
    currentSelectedGroupAnnotation_ = cluster;
    if (!cluster->mapAnnotations().empty()) logAction("mapShowList", std::nullopt, std::nullopt, std::string("map_list"));
    return true;
}
