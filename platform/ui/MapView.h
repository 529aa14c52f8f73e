#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/system/LocationManager.h"
#include "platform/ui/MapAnnotation.h"
#include "platform/ui/MapAnnotationView.h"
#include "platform/ui/MapGeometry.h"
#include "platform/ui/View.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class MapView;

// The user's place on a map: an annotation without a location until the first fix.
class MapUserLocation : public MapAnnotation {
public:
    LocationCoordinate2D coordinate() const override {
        return location ? LocationCoordinate2D{location->latitude, location->longitude} : LocationCoordinate2D{};
    }
    std::optional<Location> location;
};

class MapViewDelegate {
public:
    virtual ~MapViewDelegate() = default;
    virtual void regionWillChangeAnimated(MapView&, bool animated) {}
    virtual void regionDidChangeAnimated(MapView&, bool animated) {}
    // None: the map makes a plain view without image.
    virtual std::shared_ptr<MapAnnotationView> viewForAnnotation(MapView&, const std::shared_ptr<MapAnnotation>&) {
        return nullptr;
    }
    virtual void didSelectAnnotationView(MapView&, const std::shared_ptr<MapAnnotationView>&) {}
    virtual void didDeselectAnnotationView(MapView&, const std::shared_ptr<MapAnnotationView>&) {}
    // The views of annotations just added, placed and in the view tree; once per add call.
    virtual void didAddAnnotationViews(MapView&, const std::vector<std::shared_ptr<MapAnnotationView>>&) {}
    virtual void annotationViewCalloutAccessoryControlTapped(MapView&, const std::shared_ptr<MapAnnotationView>&,
                                                             const ViewPtr& control) {}
    virtual void didUpdateUserLocation(MapView&, const MapUserLocation&) {}
    virtual void didFailToLocateUser(MapView&) {}
};

// A headless map: a Mercator field showing a region fitted to the view's aspect, the
// annotations' views at their points (made by the delegate, reused by identifier), selection
// with callouts, and movements that tell the delegate when they start and end. It draws the
// sea, the bundle's land and a graticule beneath the views. Main thread.
class MapView : public View {
public:
    explicit MapView(Rect frame = {});
    ~MapView() override;
    std::string className() const override { return "MKMapView"; }

    // A delegate set after annotations were added is asked for their views (as the platform asks
    // when they come on screen).
    void setDelegate(std::weak_ptr<MapViewDelegate> delegate);

    // The region on screen (the visible rectangle's region).
    CoordinateRegion region() const { return coordinateRegionForMapRect(visible_); }
    // Ignores a region that is not finite or whose centre is not a valid coordinate.
    void setRegion(const CoordinateRegion& region, bool animated);
    void setCenterCoordinate(LocationCoordinate2D centre, bool animated);
    // Shows the rectangle whole inside the view less the padding (in screen points), centred in
    // what is left, beyond the world's height if need be; without room left, or when that needs
    // more than the world's width, it is shown as setRegion shows its region.
    void setVisibleMapRect(const MapRect& rect, EdgeInsets padding, bool animated);
    // The region grown to the view's aspect, its spans kept within the closest zoom and the world.
    CoordinateRegion regionThatFits(const CoordinateRegion& region) const;
    LocationCoordinate2D centerCoordinate() const;
    const MapRect& visibleMapRect() const { return visible_; }
    Point convertCoordinateToPoint(LocationCoordinate2D coordinate) const;
    LocationCoordinate2D convertPointToCoordinate(Point point) const;

    // Movement drivers: the delegate hears the start now and the end after the seconds given
    // (on the main run loop's clock; 0 ends at once).
    // The user's gestures; ignored while scrolling or zooming is switched off.
    void panBy(double dx, double dy, double seconds = 0);
    void zoomBy(double factor, double seconds = 0);
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool value) { scrollEnabled_ = value; }
    bool isZoomEnabled() const { return zoomEnabled_; }
    void setZoomEnabled(bool value) { zoomEnabled_ = value; }

    const std::vector<std::shared_ptr<MapAnnotation>>& annotations() const { return annotations_; }
    void addAnnotation(const std::shared_ptr<MapAnnotation>& annotation);
    void addAnnotations(const std::vector<std::shared_ptr<MapAnnotation>>& annotations);
    void removeAnnotation(const std::shared_ptr<MapAnnotation>& annotation);
    void removeAnnotations(const std::vector<std::shared_ptr<MapAnnotation>>& annotations);
    std::shared_ptr<MapAnnotationView> viewForAnnotation(const std::shared_ptr<MapAnnotation>& annotation) const;
    std::shared_ptr<MapAnnotationView> dequeueReusableAnnotationViewWithIdentifier(const std::string& identifier);

    // Shows the view's callout, moving the map when the view or its callout would be cut off.
    void selectAnnotation(const std::shared_ptr<MapAnnotation>& annotation, bool animated);
    void deselectAnnotation(const std::shared_ptr<MapAnnotation>& annotation, bool animated);
    std::vector<std::shared_ptr<MapAnnotation>> selectedAnnotations() const;

    // What a tap at a point of the map lands on: a control of the selected callout, else the
    // topmost annotation view.
    struct Hit {
        std::shared_ptr<MapAnnotationView> view;
        ViewPtr calloutControl;
    };
    Hit hitTestAnnotation(Point point) const;
    // A control: the delegate's callout call; a view: selects it; nothing: deselects.
    void tapAt(Point point);

    // Showing the user: the location service is asked for a fix, which places the user's
    // annotation (among the annotations) and is told to the delegate; a failure is told too.
    bool showsUserLocation() const { return showsUserLocation_; }
    void setShowsUserLocation(bool shows);
    const std::shared_ptr<MapUserLocation>& userLocation() const { return userLocation_; }
    // Shown and located.
    bool isUserLocationVisible() const { return showsUserLocation_ && userLocation_->location.has_value(); }

    // Touches: the map takes those on its land and its annotations (their callouts' controls
    // included, which tapAt serves): a drag moves the land with the pointer, a touch that ends
    // where it began is a tap. Other subviews keep their own.
    static constexpr double kTapSlop = 10;
    ViewPtr hitTest(Point point) override;
    void touchesBegan(const std::vector<Touch>& touches) override;
    void touchesMoved(const std::vector<Touch>& touches) override;
    void touchesEnded(const std::vector<Touch>& touches) override;
    void touchesCancelled(const std::vector<Touch>& touches) override;
    // The wheel's notches (positive: towards the user) zoom out about the centre, as a pinch
    // closing would; false when zooming is off.
    bool zoomByWheel(double notches);

    void layoutSubviews() override;
    void drawRect(cairo_t* cr, const Rect& rect) override;
    std::string dumpState() const override;

private:
    void drawLand(cairo_t* cr) const;
    std::shared_ptr<MapAnnotationView> addAnnotationView(const std::shared_ptr<MapAnnotation>& annotation);
    class UserLocator;
    void userLocated(const Location& location);
    void userLocationFailed();

    void willChange(bool animated);
    void didChange(bool animated);
    // A driven movement ends (the delegate hears it) after the seconds given.
    void endMovementAfter(double seconds);
    void placeView(MapAnnotationView& view) const;
    // A selected pin and its callout are moved wholly into view, as the platform's map does.
    void revealSelected(const MapAnnotationView& view);

    std::weak_ptr<MapViewDelegate> delegate_;
    MapRect visible_;
    std::vector<std::shared_ptr<MapAnnotation>> annotations_;
    std::map<const MapAnnotation*, std::shared_ptr<MapAnnotationView>> views_;
    std::map<std::string, std::vector<std::shared_ptr<MapAnnotationView>>> reusable_;
    std::shared_ptr<MapAnnotation> selected_;
    std::shared_ptr<Timer> movementEnd_;
    bool showsUserLocation_ = false;
    bool scrollEnabled_ = true;
    bool zoomEnabled_ = true;
    std::optional<Point> touchStart_; // the touch on the map, while one is down
    Point touchLast_;
    bool touchDragged_ = false;
    std::shared_ptr<MapUserLocation> userLocation_ = std::make_shared<MapUserLocation>();
    std::shared_ptr<LocationManager> locationManager_;
    std::shared_ptr<UserLocator> userLocator_;
};

} // namespace platform
