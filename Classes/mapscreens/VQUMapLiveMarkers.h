#pragma once

#include "Classes/Model/PeravoMapMarkerDelegate.h"
#include "Classes/mapscreens/VQUMapLiveMarkersHost.h"
#include "Classes/net/PeravoGrabberDelegate.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/MapView.h"

#include <cstdint>
#include <memory>
#include <vector>

class PeravoItemList;
class PeravoMapMarker;
namespace platform {
class GestureRecognizer;
class Timer;
} // namespace platform

enum VQUMapLookupState : std::uint64_t {
    VQUMapLookupStateIdle = 0,
    VQUMapLookupStateScheduled = 1,
    VQUMapLookupStateCancelled = 2,
    VQUMapLookupStateRequesting = 3,
};

// The markers of the live (world) map on a map view: a load 0.5 s after a movement that moved
// far enough, the request for the region, live map id and filters, the answer joined to the map
// without blinking, the zoom to fit, the pins with their callouts, opening a marker and the
// network alert. The map screen owns it and forwards its map delegate calls. Main thread.
class VQUMapLiveMarkers : public platform::MapViewDelegate,
                          public PeravoGrabberDelegate,
                          public PeravoMapMarkerDelegate,
                          public std::enable_shared_from_this<VQUMapLiveMarkers> {
public:
    static constexpr double kLoadDelay = 0.5;
    static constexpr double kMovementPoints = 100;
    static constexpr double kAlertDismissDelay = 0.8;
    static constexpr double kDefaultSpanMetres = 50000;
    // Screen points kept free between the outermost pins of a fit and the view's edges.
    static constexpr double kFitMargin = 8;
    static constexpr const char* kCalloutTapsKey = "VQUMapLiveMarkers.calloutTaps";
    static constexpr const char* kPlayButtonKey = "VQUMapLiveMarkers.playButton";

    VQUMapLiveMarkers(std::shared_ptr<platform::MapView> map, std::weak_ptr<VQUMapLiveMarkersHost> host);
    ~VQUMapLiveMarkers() override;

    const std::shared_ptr<platform::MapView>& map() const { return map_; }
    std::uint64_t mapLookupState() const { return mapLookupState_; }
    void setMapLookupState(std::uint64_t state) { mapLookupState_ = state; }
    const std::shared_ptr<PeravoItemList>& mapItemList() const { return mapItemList_; }
    const std::shared_ptr<PeravoGrabber>& grabber() const { return grabber_; }
    // The last answer was a network failure (the alert was shown).
    bool lastAnswerFailed() const { return lastAnswerFailed_; }
    platform::CoordinateSpan previousSpan() const { return previousSpan_; }
    double defaultSpan() const { return defaultSpan_; }
    void setDefaultSpan(double metres) { defaultSpan_ = metres; }

    // Loads now: the world map asks the server, the user's map asks its screen.
    void startApiHit();
    // Cancels the running request and starts a new one.
    void requestMarkersForSelectedFilters();
    // The URL the next request asks (sets the fit flag as the request does when the region is not valid).
    std::string markersRequestURL();
    // Leaving the screen: the scheduled load and the request go.
    void setDown();
    // A load that waits for a movement to settle is dropped.
    void cancelScheduledLoad();

    void grabberFinished(const std::shared_ptr<PeravoGrabber>& grabber) override;
    bool grabberErrorShowsUI(const std::shared_ptr<PeravoGrabber>&) override { return true; }
    void updateMapWithNewMapMarkers(const std::shared_ptr<PeravoItemList>& list);
    void adjustMapZoomToContainMarkers(const std::shared_ptr<PeravoItemList>& list, bool animated);
    void adjustMapZoomToContainAnnotations(const std::vector<std::shared_ptr<platform::MapAnnotation>>& annotations,
                                           bool animated);
    void showDefaultNetworkErrorAlert();

    void regionWillChangeAnimated(platform::MapView& map, bool animated) override;
    void regionDidChangeAnimated(platform::MapView& map, bool animated) override;
    std::shared_ptr<platform::MapAnnotationView>
    viewForAnnotation(platform::MapView& map, const std::shared_ptr<platform::MapAnnotation>& annotation) override;
    void didSelectAnnotationView(platform::MapView& map, const std::shared_ptr<platform::MapAnnotationView>& view) override;
    void annotationViewCalloutAccessoryControlTapped(platform::MapView& map,
                                                     const std::shared_ptr<platform::MapAnnotationView>& view,
                                                     const platform::ViewPtr& control) override;
    void calloutTapped(platform::GestureRecognizer& recognizer);
    void calloutAccessoryControlTapped(const platform::ViewPtr& control,
                                       const std::shared_ptr<platform::MapAnnotationView>& view);
    void peravoMapMarkerUpdatedAnnotationImage(PeravoMapMarker& marker) override;

    // The tap recognisers selections added to a view (a new one each time).
    static std::vector<std::shared_ptr<platform::GestureRecognizer>> calloutTapRecognizers(const platform::View& view);

private:
    bool validRegion() const;

    std::shared_ptr<platform::MapView> map_;
    std::weak_ptr<VQUMapLiveMarkersHost> host_;
    std::uint64_t mapLookupState_ = VQUMapLookupStateIdle;
    std::shared_ptr<PeravoGrabber> grabber_;
    std::shared_ptr<PeravoItemList> mapItemList_;
    platform::LocationCoordinate2D lastCenterLocation_;
    double lastSpan_ = 0;
    platform::CoordinateSpan previousSpan_;
    double defaultSpan_ = kDefaultSpanMetres;
    std::shared_ptr<platform::Timer> scheduledLoad_;
    bool lastAnswerFailed_ = false;
    platform::SequenceChecker sequence_;
};
