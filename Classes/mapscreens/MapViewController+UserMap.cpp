// The user's own map: stored searches of the region and time window, clustered on the device.
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoMapMarker.h"
#include "Classes/map/VQAMapMarkerClusteringAlgorithm.h"
#include "Classes/map/VQDAsyncUserLocalMapDataSource.h"
#include "Classes/map/VQDClusteredMapAnnotation.h"
#include "Classes/map/VQUClusteredAnnotationView.h"
#include "Classes/mapscreens/MapViewController.h"
#include "Classes/mapscreens/VQUMapAnnotationListViewController.h"
#include "Classes/mapscreens/VQUMapLiveMarkers.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "Classes/ui/VQULocalizedString.h"
#include "Classes/ui/VQUPopoverBackgroundView.h"
#include "platform/system/Calendar.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"

#include <algorithm>

namespace {

// Fills the user's map from searches stored on the device: the data source is asked for the region
// and time window, the answer is clustered, and updateMapWithNewClusteredMapAnnotations swaps it
// for what was there. The clusters of the last answer are kept, so that new ones can slide out of
// them on zooming in, while old ones slide into the new on zooming out. Each cluster has a
// coordinator for its art, and late art is matched to its cluster by key and pointer. A tapped
// cluster opens a list, pushed on a phone and in a popover on a tablet.
const platform::Calendar& mapScreenCalendar() {
    static const platform::Calendar calendar;
    return calendar;
}

// "<answer number> <art URL>": a cluster and its art coordinator carry the same key.
std::string mapScreenClusterKey(std::uint64_t generation, const std::optional<std::string>& artURL) {
    // Answer 3 without art gives "3 ", which differs from "4 " of the next answer. Two clusters of
    // one answer can share a key, when they have the same art or none.
    return std::to_string(generation) + " " + artURL.value_or("");
}

} // namespace

// The window ends at now; no value means no limit in time.
std::optional<std::pair<platform::Date, platform::Date>> MapViewController::timeWindow(std::uint64_t filter, platform::Date now) {
    const auto daysBefore = [&](int days) {
        // Counts back in calendar days rather than in blocks of 86400 seconds, so the time of day
        // holds across a clock change. On the 3rd, seven days back gives day -4, and the calendar
        // has to resolve that into the month before.
        auto c = mapScreenCalendar().components(now);
        c.day -= days;
        // The components carry whole seconds, so the fraction of now is added back: at a reference
        // time of 100.25 it is 0.25.
        return mapScreenCalendar().date(c).addingTimeInterval(now.timeIntervalSinceReferenceDate() -
                                                              std::floor(now.timeIntervalSinceReferenceDate()));
    };
    switch (filter) {
    case VQUMapTimeFilterToday: {
        const auto c = mapScreenCalendar().components(now);
        // Takes off the time passed since midnight: at 14:30:05 that is 52205 seconds.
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
    // A map with no extent yet has nothing to ask for, and its cluster radius would be 0.
    if (shown.span.latitudeDelta == 0 || shown.span.longitudeDelta == 0) return;
    // Set after the early returns, since the state goes back to idle only when an answer comes.
    liveMarkers_->setMapLookupState(VQUMapLookupStateRequesting);
    // Without a valid region the answer decides what is shown: the map is then zoomed to the
    // clusters, once.
    adjustRegionToFitMarkers_ = !validRegion();
    const platform::CoordinateRegion fitted = map_->regionThatFits(shown);
    platform::Dictionary request{
        {VQDAsyncUserLocalMapDataSource::kCenterKey, VQDAsyncUserLocalMapDataSource::valueWithCoordinate(fitted.center)},
        {VQDAsyncUserLocalMapDataSource::kSpanKey, VQDAsyncUserLocalMapDataSource::valueWithSpan(fitted.span)}};
    // With no window both date keys are left out of the request, so it sets no limit in time.
    if (auto window = timeWindow(selectedTimeFilter_, platform::Date::now())) {
        request[VQDAsyncUserLocalMapDataSource::kStartDateKey] = platform::Value(window->first);
        request[VQDAsyncUserLocalMapDataSource::kEndDateKey] = platform::Value(window->second);
    }
    std::weak_ptr<MapViewController> weak = self();
    (void)userLocalMapDataSource_->requestMapDataWithRequestObject(request, [weak](bool, std::optional<platform::Error>) {
        auto screen = weak.lock();
        // The user may have changed to another map while the search ran; its annotations must not
        // be replaced by this answer.
        if (!screen || screen->selectedMapType_ != VQUMapTypeUser || !screen->map_) return;
        auto found = screen->userLocalMapDataSource_->mapData();
        if (found && !found->empty()) {
            const platform::CoordinateSpan span = screen->map_->region().span;
            VQAMapMarkerClusteringAlgorithm::Annotations markers(found->begin(), found->end());
            // The radius follows the smaller side of the span, so clusters cover about the same
            // part of the screen at each zoom: half the span gives half the radius. The span is
            // read now, as the map may have moved since the request.
            auto clusters = VQAMapMarkerClusteringAlgorithm::clusterAnnotations(
                markers, kClusterRadiusFactor * std::min(span.latitudeDelta, span.longitudeDelta));
            // Saved before the next call overwrites the array; didAddAnnotationViews looks here
            // for the place a new cluster came from.
            screen->oldMapClusteredAnnotationArray_ = screen->mapClusteredAnnotationsArray_;
            screen->updateMapWithNewClusteredMapAnnotations(std::move(clusters));
        } else {
            // An empty answer clears the map, or the pins of the last region or time step would
            // stay.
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
    // Equal spans count as zooming out, so a pan or a new time step that leaves the span alone
    // takes that path as well. If either side has shrunk, the answer is false.
    return now.latitudeDelta >= before.latitudeDelta && now.longitudeDelta >= before.longitudeDelta;
}

void MapViewController::updateMapWithNewClusteredMapAnnotations(Clusters clusters) {
    mapClusteredAnnotationsArray_ = std::move(clusters);
    // A new number for each answer, so the keys of earlier art no longer match the clusters held
    // now.
    ++clusterGeneration_;
    const platform::Rect artRect = isPad() ? platform::Rect{0, 0, 80, 80} : platform::Rect{0, 0, 40, 40};
    for (const auto& cluster : mapClusteredAnnotationsArray_) {
        if (cluster->mapAnnotations().empty()) continue;
        std::optional<std::string> art;
        // The first member with an image lends its art to the whole cluster. If none has one, the
        // coordinator is still made, without a URL.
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
        // Attached before the clusters go on the map, because clusterView reads the coordinator
        // when the map asks for a view.
        cluster->setUserInfoObject("coordinator", coordinator);
    }
    if (adjustRegionToFitMarkers_) {
        // Cleared before the zoom, so that anything the change of region sets off finds it false
        // and does not fit the map a second time.
        adjustRegionToFitMarkers_ = false;
        if (liveMarkers_)
            liveMarkers_->adjustMapZoomToContainAnnotations(
                {mapClusteredAnnotationsArray_.begin(), mapClusteredAnnotationsArray_.end()}, true);
        region_ = map_->region();
    }
    // Taken before the new annotations are added; afterwards old and new could not be told apart.
    const auto old = ourAnnotations();
    std::vector<std::shared_ptr<platform::MapAnnotation>> added;
    for (const auto& cluster : mapClusteredAnnotationsArray_) {
        // A single search shows as its own pin.
        if (cluster->mapAnnotations().size() == 1)
            added.push_back(cluster->mapAnnotations().front());
        else
            added.push_back(cluster);
    }
    // The new ones go on before the old ones come off, so the map is not empty in between.
    map_->addAnnotations(added);
    const bool zoomedOut = userLastActionWasZoomOut();
    for (const auto& annotation : old) {
        // What is already on the map stays where a new answer holds it again.
        if (std::find(added.begin(), added.end(), annotation) != added.end()) continue;
        removeOldAnnotation(annotation, zoomedOut);
    }
}

void MapViewController::removeOldAnnotation(const std::shared_ptr<platform::MapAnnotation>& annotation, bool zoomedOut) {
    // No view means either that the map was not zoomed out or that the annotation is not on
    // screen; both end in the plain removal below, with nothing to animate.
    auto view = zoomedOut ? map_->viewForAnnotation(annotation) : nullptr;
    auto cluster = std::dynamic_pointer_cast<VQDClusteredMapAnnotation>(annotation);
    // A cluster is placed by its centroid and a single search by its own coordinate, the same
    // points that the slide is measured from.
    const platform::LocationCoordinate2D from = cluster ? cluster->centroid() : annotation->coordinate();
    const auto into =
        std::find_if(mapClusteredAnnotationsArray_.begin(), mapClusteredAnnotationsArray_.end(), [&](const auto& c) {
            return VQAMapMarkerClusteringAlgorithm::locationCoordinateBelongsToCluster(from, *c);
        });
    if (!view || into == mapClusteredAnnotationsArray_.end()) return map_->removeAnnotation(annotation);
    // Zooming out, an old pin or cluster slides into the new cluster that holds it and fades.
    const auto start = map_->convertCoordinateToPoint(from);
    const auto end = map_->convertCoordinateToPoint((*into)->centroid());
    platform::Rect frame = view->frame();
    // Moves the frame by the distance between the two points instead of placing it on the target,
    // which keeps the view's offset from its coordinate. From 100, 200 to 130, 180 is a shift of
    // 30 and -20.
    frame.origin.x += end.x - start.x;
    frame.origin.y += end.y - start.y;
    std::weak_ptr<platform::MapView> weakMap = map_;
    // The annotation leaves the map only when the slide is over, as removing it earlier would take
    // the view away. The map is held weakly, so a running slide does not keep it alive.
    platform::View::animateWithDuration(
        kClusterSlideDuration, 0, 0,
        [view, frame] {
            view->setFrame(frame);
            view->setAlpha(0);
        },
        [weakMap, annotation](bool) {
            if (auto map = weakMap.lock()) map->removeAnnotation(annotation);
        });
}

void MapViewController::didAddAnnotationViews(platform::MapView& map,
                                              const std::vector<std::shared_ptr<platform::MapAnnotationView>>& views) {
    // The counterpart of removeOldAnnotation: on zooming out the old views move, so the new ones
    // appear in place.
    if (&map != map_.get() || userLastActionWasZoomOut()) return;
    for (const auto& view : views) {
        auto clusterView = std::dynamic_pointer_cast<VQUClusteredAnnotationView>(view);
        auto cluster = clusterView ? std::dynamic_pointer_cast<VQDClusteredMapAnnotation>(clusterView->annotation()) : nullptr;
        // Only clusters slide; single pins and other annotations appear where they belong.
        if (!cluster) continue;
        const auto from =
            std::find_if(oldMapClusteredAnnotationArray_.begin(), oldMapClusteredAnnotationArray_.end(), [&](const auto& old) {
                return VQAMapMarkerClusteringAlgorithm::locationCoordinateBelongsToCluster(cluster->centroid(), *old);
            });
        // No old cluster covered this spot, so there is nowhere to come from.
        if (from == oldMapClusteredAnnotationArray_.end()) continue;
        // Zooming in, a new cluster starts where the old one that held it was.
        const platform::Rect frame = view->frame();
        const auto start = map_->convertCoordinateToPoint((*from)->centroid());
        const auto end = map_->convertCoordinateToPoint(cluster->centroid());
        // The view already stands at its final frame, so it is set back and animated forward
        // again. With the old centroid at 50, 50 and the new one at 80, 90, it starts 30 to the
        // left and 40 higher.
        view->setFrame(frame.offsetBy(start.x - end.x, start.y - end.y));
        platform::View::animateWithDuration(kClusterSlideDuration, 0, 0, [view, frame] { view->setFrame(frame); });
    }
}

std::shared_ptr<platform::MapAnnotationView>
MapViewController::clusterView(const std::shared_ptr<VQDClusteredMapAnnotation>& cluster) {
    auto view = std::dynamic_pointer_cast<VQUClusteredAnnotationView>(
        map_->dequeueReusableAnnotationViewWithIdentifier(kClusterReuseIdentifier));
    if (view) {
        // A reused view still shows its last cluster, so the count, the art and the alpha are
        // written below for new and reused views alike.
        view->setAnnotation(cluster);
    } else {
        view = std::make_shared<VQUClusteredAnnotationView>(cluster, std::string(kClusterReuseIdentifier));
        view->setImage(platform::Image::imageNamed("ios7_map-cluster-art-border"));
        view->setClusterFrameImage(platform::Image::imageNamed("ios7_map-art-overlay"));
        view->setClusterFrameImageHidden(true);
    }
    view->setCounterValue(static_cast<long>(cluster->mapAnnotations().size()));
    // The stored object has no type of its own, so this cast relies on "coordinator" being set
    // just as updateMapWithNewClusteredMapAnnotations does it.
    auto coordinator = std::static_pointer_cast<VQDMapAnnotationAppearanceCoordinator>(cluster->userInfoObject("coordinator"));
    auto art = coordinator ? coordinator->fetchedImage() : nullptr;
    view->setClusterImage(art);
    // The overlay lies over the art and is hidden until there is some;
    // annotationAppearanceCoordinatorDidFetchImage fills in both when the image comes later.
    view->setClusterFrameImageHidden(!art);
    // removeOldAnnotation fades views to 0; reused as it is, such a view would stay invisible.
    view->setAlpha(1);
    return view;
}

void MapViewController::annotationAppearanceCoordinatorDidFetchImage(VQDMapAnnotationAppearanceCoordinator& coordinator) {
    if (!map_) return;
    // Only the art of the clusters on the map now: an older answer's art is dropped.
    for (const auto& cluster : mapClusteredAnnotationsArray_) {
        if (cluster->identifier().stringValue() != coordinator.identifier().stringValue()) continue;
        // The key alone is not enough, since clusters of one answer with the same art share it;
        // the pointer settles which one is meant.
        if (cluster->userInfoObject("coordinator").get() != static_cast<void*>(&coordinator)) continue;
        // There may be no cluster view now, as for a single search shown as its own pin. The art
        // is not lost: clusterView takes it from the coordinator when it next sets up a view.
        if (auto view = std::dynamic_pointer_cast<VQUClusteredAnnotationView>(map_->viewForAnnotation(cluster))) {
            auto art = coordinator.fetchedImage();
            view->setClusterImage(art);
            view->setClusterFrameImageHidden(!art);
        }
        return;
    }
}

// True means that the tap was on a cluster and has been dealt with, even if the cluster was empty
// and no list opened. False leaves the view to the caller.
bool MapViewController::didSelectCluster(const std::shared_ptr<platform::MapAnnotationView>& view) {
    auto clusterView = std::dynamic_pointer_cast<VQUClusteredAnnotationView>(view);
    if (!clusterView) return false;
    auto cluster = std::dynamic_pointer_cast<VQDClusteredMapAnnotation>(clusterView->annotation());
    if (!cluster) return false;
    // Deselected at once, so that the same cluster can be tapped again.
    map_->deselectAnnotation(cluster, false);
    // Remembered so that an open popover can follow the cluster; it is cleared when the user
    // dismisses the popover.
    currentSelectedGroupAnnotation_ = cluster;
    if (cluster->mapAnnotations().empty()) return true;
    presentListOfMarkersFromClusteredAnnotation(cluster, view);
    logAction("mapShowList", std::nullopt, std::nullopt, std::string("map_list"));
    return true;
}

bool MapViewController::presentListOfMarkersFromClusterAnnotation(const std::shared_ptr<VQDClusteredMapAnnotation>& cluster) {
    if (!cluster || !map_) return false;
    // A cluster that has no view on the map gives a null view, and the call returns false.
    return presentListOfMarkersFromClusteredAnnotation(cluster, map_->viewForAnnotation(cluster));
}

bool MapViewController::presentListOfMarkersFromClusteredAnnotation(const std::shared_ptr<VQDClusteredMapAnnotation>& cluster,
                                                                    const std::shared_ptr<platform::MapAnnotationView>& view) {
    sequence_.checkCalledOnValidSequence();
    if (!cluster || !view) return false;
    PeravoItemList::Items members;
    // Members of another type than PeravoMapMarker are left out of the list.
    for (const auto& annotation : cluster->mapAnnotations())
        if (auto marker = std::dynamic_pointer_cast<PeravoMapMarker>(annotation)) members.push_back(marker);
    presentListOfMarkers(PeravoItemList::initWithArray(std::move(members)), popoverRectForMapAnnotation(cluster, view),
                         this->view());
    return true;
}

// An empty rect means that the annotation has no view to point at;
// popoverControllerWillRepositionPopoverToRect tests for exactly that.
platform::Rect MapViewController::popoverRectForMapAnnotation(const std::shared_ptr<platform::MapAnnotation>& annotation) {
    auto view = map_ && annotation ? map_->viewForAnnotation(annotation) : nullptr;
    return view ? popoverRectForMapAnnotation(annotation, view) : platform::Rect{};
}

platform::Rect MapViewController::popoverRectForMapAnnotation(const std::shared_ptr<platform::MapAnnotation>& annotation,
                                                              const std::shared_ptr<platform::MapAnnotationView>& view) {
    if (!map_ || !annotation || !view) return {};
    // Goes from coordinate to a point on the map, then to a point in this screen's view, the space
    // in which the popover is presented. At 200, 300 with a view of 40 by 40, the rect is 180,
    // 280, 40, 40, centred on the coordinate.
    const auto onMap = map_->convertCoordinateToPoint(annotation->coordinate());
    const auto point = map_->convertPointToView(onMap, this->view().get());
    const auto size = view->frame().size;
    return {point.x - size.width / 2, point.y - size.height / 2, size.width, size.height};
}

void MapViewController::presentListOfMarkers(const std::shared_ptr<PeravoItemList>& list, platform::Rect rect,
                                             const platform::ViewPtr& inView) {
    sequence_.checkCalledOnValidSequence();
    auto screen = VQUMapAnnotationListViewController::initWithItemList(list, false, false);
    screen->setTitle(VQULocalizedString::mapListPageTitleStringKey());
    screen->setPageName(std::string("map_list"));
    ::setLogGAEventPageIdentity(*screen, std::string("mapMyMusicList"));
    // A phone pushes the list and has no use for the rect or the view it belongs to.
    if (!isPad()) {
        if (auto navigation = navigationController()) navigation->pushViewController(screen, true);
        return;
    }
    // The old popover is taken down while its pointer is still held; after the assignment below it
    // could no longer be reached from here.
    if (iPadItemListPopoverController_ && iPadItemListPopoverController_->isPopoverVisible()) dismissListPopover();
    auto holder = platform::NavigationController::withRootViewController(screen);
    holder->navigationBar()->setBarStyle(platform::BarStyle::Black);
    iPadItemListPopoverController_ = std::make_shared<platform::PopoverController>(holder);
    // The pointer shares ownership with self() but points at this object's delegate base.
    iPadItemListPopoverController_->setDelegate(std::shared_ptr<platform::PopoverControllerDelegate>(self(), this));
    iPadItemListPopoverController_->setBackgroundViewFactory([] { return VQUPopoverBackgroundView::initWithFrame({}); });
    iPadItemListPopoverController_->setPopoverContentSize({kListPopoverWidth, kListPopoverHeight});
    iPadItemListPopoverController_->presentPopoverFromRect(rect, inView, platform::PopoverArrowDirectionAny, true);
}

// Unlike the user's own dismissal, this leaves currentSelectedGroupAnnotation_ alone:
// didSelectCluster has just set it when a second list replaces the first.
void MapViewController::dismissListPopover() {
    if (!iPadItemListPopoverController_) return;
    if (iPadItemListPopoverController_->isPopoverVisible()) iPadItemListPopoverController_->dismissPopoverAnimated(false);
    iPadItemListPopoverController_->setDelegate({});
    iPadItemListPopoverController_.reset();
}

void MapViewController::popoverControllerDidDismissPopover(platform::PopoverController& popover) {
    // Word from a popover that has since been replaced must not clear the current one or its
    // cluster.
    if (&popover != iPadItemListPopoverController_.get()) return;
    popover.setDelegate({});
    iPadItemListPopoverController_.reset();
    currentSelectedGroupAnnotation_.reset();
}

void MapViewController::popoverControllerWillRepositionPopoverToRect(platform::PopoverController& popover, platform::Rect& rect,
                                                                     platform::ViewPtr&) {
    if (&popover != iPadItemListPopoverController_.get() || !currentSelectedGroupAnnotation_) return;
    const auto moved = popoverRectForMapAnnotation(currentSelectedGroupAnnotation_);
    // The rect is changed in place. If the cluster has no view at the moment, the popover keeps
    // the rect it was given.
    if (moved != platform::Rect{}) rect = moved;
}
