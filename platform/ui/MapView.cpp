/*
 * Draws a Mercator map with cairo, keeps annotation views on their coordinates and turns touches
 * into pans and taps. What is shown hangs on visible_, a rectangle in map points: the conversions
 * between coordinates and screen points, the drawing and the placing of views read it. Each
 * movement tells the delegate it will change, sets visible_, lays the views out and then reports
 * the end, at once or, for pans and zooms, after a delay through endMovementAfter. annotations_
 * keeps the annotations alive, views_ finds their views by address, and reusable_ holds removed
 * views by identifier.
 */
#include "platform/ui/MapView.h"

#include "platform/ui/Control.h"
#include "platform/ui/MapLand.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// The closest zoom: one map point per screen point.
constexpr double kMapMinPointsPerScreenPoint = 1.0;
// Screen points kept between a selected pin's callout and the view's edges.
constexpr double kMapRevealMargin = 8;

// A NaN or infinite span would otherwise pass into visible_; coordinateIsValid looks at the centre
// alone.
bool mapRegionIsFinite(const CoordinateRegion& r) {
    return std::isfinite(r.center.latitude) && std::isfinite(r.center.longitude) && std::isfinite(r.span.latitudeDelta) &&
           std::isfinite(r.span.longitudeDelta);
}
} // namespace

MapView::MapView(Rect frame) : View(frame) {
    setClipsToBounds(true);
    // The whole world's width to start with.
    visible_ = mapRectForCoordinateRegion(regionThatFits({{0, 0}, {170, 360}}));
}

// Hears the location service for the map, which it holds weakly.
class MapView::UserLocator : public LocationManagerDelegate {
public:
    // The map is a plain pointer, so detach must run before the map dies or drops the locator;
    // callbacks after that do nothing.
    explicit UserLocator(MapView* map) : map_(map) {}
    void detach() { map_ = nullptr; }
    void locationManagerDidUpdateLocations(LocationManager&, const std::vector<Location>& locations) override {
        // The last location of the batch is the one used; an empty batch is ignored.
        if (map_ && !locations.empty()) map_->userLocated(locations.back());
    }
    void locationManagerDidFailWithError(LocationManager&, LocationErrorCode) override {
        if (map_) map_->userLocationFailed();
    }
    void locationManagerDidChangeAuthorization(LocationManager& manager, LocationAuthorizationStatus status) override {
        if (!map_) return;
        // Once permission is given the fix is requested from here, which completes what
        // setShowsUserLocation began. While the user has not yet answered, nothing is reported.
        if (status == LocationAuthorizationStatus::AuthorizedAlways || status == LocationAuthorizationStatus::AuthorizedWhenInUse)
            manager.requestLocation();
        else if (status != LocationAuthorizationStatus::NotDetermined)
            map_->userLocationFailed();
    }

private:
    MapView* map_;
};

MapView::~MapView() {
    // Something may still hold the locator while it is being called, so its pointer is cleared
    // here.
    if (userLocator_) userLocator_->detach();
}

// Returns a region with the view's proportions around the same centre: it grows the smaller side,
// then caps both at the world's size.
CoordinateRegion MapView::regionThatFits(const CoordinateRegion& region) const {
    // A view without a size counts as 1 by 1, which keeps the aspect from dividing by zero.
    const Size view = bounds().size.width > 0 && bounds().size.height > 0 ? bounds().size : Size{1, 1};
    MapRect rect = mapRectForCoordinateRegion(
        {region.center, {std::fabs(region.span.latitudeDelta), std::fabs(region.span.longitudeDelta)}});
    const MapPoint centre = mapPointForCoordinate(region.center);
    // Also the zoom limit: a span of zero in a view 320 wide still shows 320 map points.
    double width = std::max(rect.size.width, view.width * kMapMinPointsPerScreenPoint);
    double height = std::max(rect.size.height, view.height * kMapMinPointsPerScreenPoint);
    const double aspect = view.width / view.height;
    // The side that is too short is lengthened, so the requested area stays in view: 3000 by 3000
    // in a view of 320 by 480 becomes 3000 by 4500.
    if (width / height < aspect)
        width = height * aspect;
    else
        height = width / aspect;
    // When a side is cut to the world, the other follows by the aspect. The width is tested after
    // the height, because the first cut may already have brought it inside.
    if (height > kMapSizeWorld) {
        height = kMapSizeWorld;
        width = height * aspect;
    }
    if (width > kMapSizeWorld) {
        width = kMapSizeWorld;
        height = width / aspect;
    }
    const MapRect fitted{{centre.x - width / 2, centre.y - height / 2}, {width, height}};
    CoordinateRegion out = coordinateRegionForMapRect(fitted);
    // The centre is put back as given, since the trip through map points would hold a latitude of
    // 89 at about 85.05.
    out.center = region.center;
    return out;
}

void MapView::setRegion(const CoordinateRegion& region, bool animated) {
    // A bad region leaves the map as it is, and the delegate hears nothing.
    if (!mapRegionIsFinite(region) || !coordinateIsValid(region.center)) return;
    willChange(animated);
    const CoordinateRegion fitted = regionThatFits(region);
    const MapRect rect = mapRectForCoordinateRegion(fitted);
    const MapPoint centre = mapPointForCoordinate(region.center);
    // Only the size is taken from the fitted rectangle; its position is set again from the
    // requested centre.
    visible_ = {{centre.x - rect.size.width / 2, centre.y - rect.size.height / 2}, rect.size};
    setNeedsLayout();
    // Run at once rather than waiting for the next layout pass, so the annotation views are
    // already in place when the delegate hears of the change.
    layoutSubviews();
    didChange(animated);
}

void MapView::setVisibleMapRect(const MapRect& rect, EdgeInsets padding, bool animated) {
    const Size view = bounds().size;
    const double innerWidth = view.width - padding.left - padding.right;
    const double innerHeight = view.height - padding.top - padding.bottom;
    // With padding that leaves no room, or before the view has a size, the rectangle is shown
    // without padding. The negated test catches NaN as well.
    if (!(innerWidth > 0 && innerHeight > 0)) {
        setRegion(coordinateRegionForMapRect(rect), animated);
        return;
    }
    // Map points per screen point: the rectangle fills the inner area in one direction.
    const double scale = std::max({rect.size.width / innerWidth, rect.size.height / innerHeight, kMapMinPointsPerScreenPoint});
    // Places the rectangle's middle on the middle of the inner area, which is off the view's
    // middle when the paddings differ.
    const MapRect shown{
        {rect.midX() - (padding.left + innerWidth / 2) * scale, rect.midY() - (padding.top + innerHeight / 2) * scale},
        {view.width * scale, view.height * scale}};
    if (shown.size.width > kMapSizeWorld) {
        setRegion(coordinateRegionForMapRect(rect), animated);
        return;
    }
    // Set as it is: a tall view may show sea beyond the poles, where a region would be cut to the
    // world's height and the padding lost at the sides.
    willChange(animated);
    visible_ = shown;
    setNeedsLayout();
    layoutSubviews();
    didChange(animated);
}

void MapView::setCenterCoordinate(LocationCoordinate2D centre, bool animated) { setRegion({centre, region().span}, animated); }

LocationCoordinate2D MapView::centerCoordinate() const { return coordinateForMapPoint({visible_.midX(), visible_.midY()}); }

Point MapView::convertCoordinateToPoint(LocationCoordinate2D coordinate) const {
    const MapPoint p = mapPointForCoordinate(coordinate);
    // Both axes are scaled from visible_, whose size must not be zero; the constructor and the
    // setters keep it at one map point or more.
    const double sx = bounds().width() / visible_.size.width;
    const double sy = bounds().height() / visible_.size.height;
    return {(p.x - visible_.minX()) * sx, (p.y - visible_.minY()) * sy};
}

LocationCoordinate2D MapView::convertPointToCoordinate(Point point) const {
    // The floor of 1 avoids dividing by zero while the view has no size.
    const double sx = visible_.size.width / std::max(bounds().width(), 1.0);
    const double sy = visible_.size.height / std::max(bounds().height(), 1.0);
    return coordinateForMapPoint({visible_.minX() + point.x * sx, visible_.minY() + point.y * sy});
}

void MapView::panBy(double dx, double dy, double seconds) {
    if (!scrollEnabled_) return;
    willChange(true);
    const double sx = visible_.size.width / std::max(bounds().width(), 1.0);
    const double sy = visible_.size.height / std::max(bounds().height(), 1.0);
    // x may run past the world's edges, where drawLand fills in the neighbouring copy. The deltas
    // are screen points, so they are first scaled to map points.
    visible_.origin.x += dx * sx;
    visible_.origin.y = std::clamp(visible_.origin.y + dy * sy, 0.0, kMapSizeWorld - visible_.size.height);
    layoutSubviews();
    endMovementAfter(seconds);
}

void MapView::zoomBy(double factor, double seconds) {
    // Refuses zero, negative, NaN and infinite factors, each of which would spoil the size of
    // visible_.
    if (!zoomEnabled_ || !(factor > 0) || !std::isfinite(factor)) return;
    willChange(true);
    const MapPoint centre{visible_.midX(), visible_.midY()};
    // A factor of 2 halves the visible width and height, 0.5 doubles them; regionThatFits then
    // applies the zoom limits.
    const CoordinateRegion zoomed = regionThatFits(
        coordinateRegionForMapRect({{centre.x - visible_.size.width / factor / 2, centre.y - visible_.size.height / factor / 2},
                                    {visible_.size.width / factor, visible_.size.height / factor}}));
    const MapRect rect = mapRectForCoordinateRegion(zoomed);
    // Rebuilt around the saved centre, so the middle of the map holds still while zooming.
    visible_ = {{centre.x - rect.size.width / 2, centre.y - rect.size.height / 2}, rect.size};
    layoutSubviews();
    endMovementAfter(seconds);
}

void MapView::endMovementAfter(double seconds) {
    // A new movement cancels the pending end of the last one, so a run of quick pans or wheel
    // steps reports a single end, after the last of them.
    if (movementEnd_) movementEnd_->cancel();
    if (seconds <= 0) {
        didChange(true);
        return;
    }
    // Held weakly, so a pending end does not keep a closed map alive.
    std::weak_ptr<View> weak = weak_from_this();
    movementEnd_ = RunLoop::main().schedule(seconds, [weak] {
        if (auto self = std::static_pointer_cast<MapView>(weak.lock())) self->didChange(true);
    });
}

void MapView::willChange(bool animated) {
    if (auto delegate = delegate_.lock()) delegate->regionWillChangeAnimated(*this, animated);
}

void MapView::didChange(bool animated) {
    if (auto delegate = delegate_.lock()) delegate->regionDidChangeAnimated(*this, animated);
}

void MapView::setDelegate(std::weak_ptr<MapViewDelegate> delegate) {
    delegate_ = std::move(delegate);
    auto current = delegate_.lock();
    if (!current) return;
    // Annotations added before the delegate was set get its views now. The delegate is called
    // inside the loop, so its viewForAnnotation must not add or remove annotations.
    for (const auto& annotation : annotations_) {
        auto view = current->viewForAnnotation(*this, annotation);
        if (!view) continue;
        auto& shown = views_[annotation.get()];
        // A delegate that gives none, or the view already shown, leaves the present one in place.
        if (shown == view) continue;
        if (shown) shown->removeFromSuperview();
        shown = view;
        placeView(*view);
        addSubview(view);
    }
}

std::shared_ptr<MapAnnotationView> MapView::addAnnotationView(const std::shared_ptr<MapAnnotation>& annotation) {
    // Null and repeated annotations are refused, also within one batch, because views_ is filled
    // as each is added.
    if (!annotation || views_.count(annotation.get())) return nullptr;
    annotations_.push_back(annotation);
    std::shared_ptr<MapAnnotationView> view;
    if (auto delegate = delegate_.lock()) view = delegate->viewForAnnotation(*this, annotation);
    // Without a delegate, or when it gives no view, a plain view without an image or reuse
    // identifier stands for the annotation.
    if (!view) view = std::make_shared<MapAnnotationView>(annotation, std::nullopt);
    views_[annotation.get()] = view;
    placeView(*view);
    addSubview(view);
    return view;
}

void MapView::addAnnotation(const std::shared_ptr<MapAnnotation>& annotation) { addAnnotations({annotation}); }

void MapView::addAnnotations(const std::vector<std::shared_ptr<MapAnnotation>>& annotations) {
    std::vector<std::shared_ptr<MapAnnotationView>> added;
    for (const auto& annotation : annotations)
        if (auto view = addAnnotationView(annotation)) added.push_back(view);
    // The delegate hears once for the whole batch, and not at all when nothing new was added.
    if (added.empty()) return;
    if (auto delegate = delegate_.lock()) delegate->didAddAnnotationViews(*this, added);
}

void MapView::removeAnnotation(const std::shared_ptr<MapAnnotation>& annotation) {
    auto it = std::find(annotations_.begin(), annotations_.end(), annotation);
    if (it == annotations_.end()) return;
    // Deselected while its view is still in views_, because deselectAnnotation looks the view up
    // there to close the callout and tell the delegate.
    if (selected_ == annotation) deselectAnnotation(annotation, false);
    annotations_.erase(it);
    auto found = views_.find(annotation.get());
    if (found == views_.end()) return;
    auto view = found->second;
    views_.erase(found);
    view->removeFromSuperview();
    // Only a view with an identifier is kept for reuse; others are released here unless someone
    // else holds them.
    if (view->reuseIdentifier()) reusable_[*view->reuseIdentifier()].push_back(view);
}

void MapView::removeAnnotations(const std::vector<std::shared_ptr<MapAnnotation>>& annotations) {
    for (const auto& annotation : annotations) removeAnnotation(annotation);
}

std::shared_ptr<MapAnnotationView> MapView::viewForAnnotation(const std::shared_ptr<MapAnnotation>& annotation) const {
    auto it = views_.find(annotation.get());
    return it == views_.end() ? nullptr : it->second;
}

std::shared_ptr<MapAnnotationView> MapView::dequeueReusableAnnotationViewWithIdentifier(const std::string& identifier) {
    auto it = reusable_.find(identifier);
    if (it == reusable_.end() || it->second.empty()) return nullptr;
    // The view leaves the pool and still carries its old annotation. Whoever takes it must set the
    // new one, because placeView goes by the view's own annotation.
    auto view = it->second.back();
    it->second.pop_back();
    return view;
}

void MapView::selectAnnotation(const std::shared_ptr<MapAnnotation>& annotation, bool animated) {
    auto view = viewForAnnotation(annotation);
    // An annotation that is not on the map, or is already selected, changes nothing and is not
    // reported.
    if (!view || selected_ == annotation) return;
    if (selected_) deselectAnnotation(selected_, animated);
    selected_ = annotation;
    // The callout must exist before revealSelected measures it, and the delegate is told last,
    // when the map has settled.
    view->setSelected(true);
    revealSelected(*view);
    if (auto delegate = delegate_.lock()) delegate->didSelectAnnotationView(*this, view);
}

void MapView::revealSelected(const MapAnnotationView& view) {
    Rect shown = view.frame();
    // The callout sticks out above the view, so its rectangle is converted to the map's
    // coordinates and joined to the pin's.
    if (const auto& callout = view.calloutView()) shown = shown.unionWith(callout->convertRectToView(callout->bounds(), this));
    // The least movement that brings the whole inside the margin (its left and top edges first
    // when it is wider or higher than the room).
    auto shift = [](double low, double high, double limit) {
        if (low < kMapRevealMargin) return low - kMapRevealMargin;
        // In a map 320 wide, a callout from 250 to 330 gives 18, the distance past 312. The min
        // stops the move once the left edge reaches the margin.
        if (high > limit - kMapRevealMargin) return std::min(high - (limit - kMapRevealMargin), low - kMapRevealMargin);
        return 0.0;
    };
    const double dx = shift(shown.minX(), shown.maxX(), bounds().width());
    const double dy = shift(shown.minY(), shown.maxY(), bounds().height());
    // When everything is already in view the delegate hears of no region change.
    if (dx == 0 && dy == 0) return;
    willChange(false);
    const double sx = visible_.size.width / std::max(bounds().width(), 1.0);
    const double sy = visible_.size.height / std::max(bounds().height(), 1.0);
    visible_.origin.x += dx * sx;
    visible_.origin.y += dy * sy;
    layoutSubviews();
    didChange(false);
}

void MapView::deselectAnnotation(const std::shared_ptr<MapAnnotation>& annotation, bool) {
    if (!annotation || selected_ != annotation) return;
    selected_.reset();
    auto view = viewForAnnotation(annotation);
    if (!view) return;
    view->setSelected(false);
    if (auto delegate = delegate_.lock()) delegate->didDeselectAnnotationView(*this, view);
}

std::vector<std::shared_ptr<MapAnnotation>> MapView::selectedAnnotations() const {
    if (!selected_) return {};
    return {selected_};
}

MapView::Hit MapView::hitTestAnnotation(Point point) const {
    // The open callout is tested before the pins because it may cover them, and its accessories
    // before the bubble they lie in.
    if (auto view = selected_ ? viewForAnnotation(selected_) : nullptr; view && view->calloutView()) {
        for (const auto& accessory : {view->leftCalloutAccessoryView(), view->rightCalloutAccessoryView()}) {
            // Only controls count as tappable; a tap on another accessory view falls through to
            // the bubble.
            if (!accessory || !std::dynamic_pointer_cast<Control>(accessory)) continue;
            if (accessory->bounds().contains(accessory->convertPointFromView(point, this))) return {view, accessory};
        }
        if (view->calloutView()->bounds().contains(view->calloutView()->convertPointFromView(point, this)))
            return {view, nullptr};
    }
    // Goes from the last subview back, so of overlapping pins the one drawn on top is hit.
    for (auto it = subviews().rbegin(); it != subviews().rend(); ++it) {
        auto view = std::dynamic_pointer_cast<MapAnnotationView>(*it);
        if (view && !view->isHidden() && view->frame().contains(point)) return {view, nullptr};
    }
    return {};
}

void MapView::tapAt(Point point) {
    Hit hit = hitTestAnnotation(point);
    if (hit.calloutControl) {
        // A tap on an accessory only reaches the delegate and leaves the selection as it is.
        if (auto delegate = delegate_.lock())
            delegate->annotationViewCalloutAccessoryControlTapped(*this, hit.view, hit.calloutControl);
        return;
    }
    if (hit.view) {
        if (hit.view->annotation()) selectAnnotation(hit.view->annotation(), true);
        return;
    }
    if (selected_) deselectAnnotation(selected_, true);
}

ViewPtr MapView::hitTest(Point point) {
    ViewPtr hit = View::hitTest(point);
    if (!hit) return nullptr;
    // A hit anywhere inside an annotation view is given to the map itself, so its touch methods
    // receive it and tapAt decides what was meant. Other subviews keep their own hits.
    for (ViewPtr v = hit; v && v.get() != this; v = v->superview())
        if (std::dynamic_pointer_cast<MapAnnotationView>(v)) return shared_from_this();
    return hit;
}

void MapView::touchesBegan(const std::vector<Touch>& touches) {
    if (touches.empty()) return;
    // Only the first touch is followed; touchStart_ also marks that a gesture is under way.
    touchStart_ = touchLast_ = touches.front().locationInView(*this);
    touchDragged_ = false;
}

void MapView::touchesMoved(const std::vector<Touch>& touches) {
    if (touches.empty() || !touchStart_) return;
    const Point at = touches.front().locationInView(*this);
    // Small movements within the slop still count as a tap. touchLast_ stays at the start until
    // then, so the first pan covers the whole distance.
    if (!touchDragged_ && std::hypot(at.x - touchStart_->x, at.y - touchStart_->y) <= kTapSlop) return;
    touchDragged_ = true;
    // The land follows the pointer; the delegate hears the end once the pointer rests.
    panBy(touchLast_.x - at.x, touchLast_.y - at.y, 0.3);
    touchLast_ = at;
}

void MapView::touchesEnded(const std::vector<Touch>& touches) {
    const bool tap = touchStart_ && !touchDragged_;
    // Cleared before tapAt, which may call the delegate.
    touchStart_.reset();
    if (tap && !touches.empty()) tapAt(touches.front().locationInView(*this));
}

void MapView::touchesCancelled(const std::vector<Touch>&) { touchStart_.reset(); }

bool MapView::zoomByWheel(double notches) {
    if (!zoomEnabled_ || notches == 0 || !std::isfinite(notches)) return false;
    // Four notches change the scale by two: 4 gives a factor of 0.5 and zooms out, -4 gives 2 and
    // zooms in.
    zoomBy(std::pow(2.0, -notches / 4), 0.3);
    return true;
}

void MapView::placeView(MapAnnotationView& view) const {
    if (!view.annotation()) return;
    const LocationCoordinate2D c = view.annotation()->coordinate();
    if (!coordinateIsValid(c)) {
        view.setHidden(true);
        return;
    }
    view.setCenter(convertCoordinateToPoint(c));
}

void MapView::layoutSubviews() {
    // Every movement comes through here, since the views must follow visible_.
    for (const auto& [annotation, view] : views_) placeView(*view);
}

void MapView::drawRect(cairo_t* cr, const Rect&) {
    // The sea, the land and a graticule at a step of about a fifth of the view's span.
    cairo_set_source_rgb(cr, 0.67, 0.80, 0.88);
    cairo_rectangle(cr, 0, 0, bounds().width(), bounds().height());
    cairo_fill(cr);
    drawLand(cr);
    const CoordinateRegion shown = region();
    const double span = std::max(shown.span.longitudeDelta, 1e-6);
    // The power of ten leaves 2 to 20 steps in the span, and above 10 the step grows fivefold: a
    // span of 30 gives 10, a span of 15 gives 1 and then 5.
    double step = std::pow(10.0, std::floor(std::log10(span / 2)));
    if (span / step > 10) step *= 5;
    cairo_set_source_rgba(cr, 0.4, 0.5, 0.6, 0.3);
    cairo_set_line_width(cr, 0.5);
    const LocationCoordinate2D nw = convertPointToCoordinate({0, 0});
    const LocationCoordinate2D se = convertPointToCoordinate({bounds().width(), bounds().height()});
    // Starts at the first multiple of the step inside the view, so lines stay on round degrees
    // while the map moves: from -73.4 with a step of 5 the first is -70.
    for (double lon = std::ceil(nw.longitude / step) * step; lon <= se.longitude && step > 0; lon += step) {
        const double x = convertCoordinateToPoint({shown.center.latitude, lon}).x;
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, bounds().height());
    }
    for (double lat = std::ceil(se.latitude / step) * step; lat <= nw.latitude && step > 0; lat += step) {
        const double y = convertCoordinateToPoint({lat, shown.center.longitude}).y;
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, bounds().width(), y);
    }
    cairo_stroke(cr);
}

void MapView::drawLand(cairo_t* cr) const {
    const auto land = MapLand::bundled();
    if (land->outlines().empty()) return;
    // Each outline once per copy of the world in view (the field repeats east and west); lakes
    // inside land come out as water by the even-odd rule.
    const LocationCoordinate2D west = convertPointToCoordinate({0, 0});
    const LocationCoordinate2D east = convertPointToCoordinate({bounds().width(), 0});
    // Turning a value that is not finite into an int is undefined, so this must come before the
    // casts.
    if (!std::isfinite(west.longitude) || !std::isfinite(east.longitude)) return;
    // At most the world and one copy on either side: a view never shows more.
    const int first = int(std::clamp(std::floor((west.longitude + 180) / 360), -1.0, 1.0));
    const int last = int(std::clamp(std::floor((east.longitude + 180) / 360), -1.0, 1.0));
    for (int copy = first; copy <= last; ++copy)
        for (const auto& outline : land->outlines()) {
            bool started = false;
            for (const auto& c : outline) {
                const Point p = convertCoordinateToPoint({std::clamp(c.latitude, -85.0, 85.0), c.longitude + 360.0 * copy});
                started ? cairo_line_to(cr, p.x, p.y) : cairo_move_to(cr, p.x, p.y);
                started = true;
            }
            cairo_close_path(cr);
        }
    // All outlines are in one path before the fill; filled one by one, a lake could not cut a hole
    // in the land around it.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgb(cr, 0.94, 0.92, 0.86);
    // The path is kept so that the same outlines can be stroked as the coast.
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.55, 0.62, 0.66, 0.8);
    cairo_set_line_width(cr, 0.5);
    cairo_stroke(cr);
    // The context goes on to other drawing, so the default fill rule is restored.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void MapView::setShowsUserLocation(bool shows) {
    if (shows == showsUserLocation_) return;
    showsUserLocation_ = shows;
    if (!shows) {
        // Detached first, so no late answer can put the pin back while the rest is taken down.
        if (userLocator_) userLocator_->detach();
        userLocator_.reset();
        locationManager_.reset();
        // Does nothing when no fix ever arrived, because the pin is added only by userLocated.
        removeAnnotation(userLocation_);
        userLocation_->location.reset();
        return;
    }
    userLocator_ = std::make_shared<UserLocator>(this);
    locationManager_ = std::make_shared<LocationManager>();
    locationManager_->setDelegate(userLocator_);
    // Without an answer on permission only that is asked for; the locator requests the fix when
    // the status changes.
    if (LocationManager::authorizationStatus() == LocationAuthorizationStatus::NotDetermined)
        locationManager_->requestWhenInUseAuthorization();
    else
        locationManager_->requestLocation();
}

void MapView::userLocated(const Location& location) {
    if (!showsUserLocation_) return;
    // Stored before the pin is added or moved, so whoever reads it during those steps sees the new
    // fix.
    userLocation_->location = location;
    // The first fix adds the pin through the usual path, so the delegate may supply its view;
    // later ones only move it.
    if (!views_.count(userLocation_.get()))
        addAnnotation(userLocation_);
    else if (auto view = viewForAnnotation(userLocation_))
        placeView(*view);
    if (auto delegate = delegate_.lock()) delegate->didUpdateUserLocation(*this, *userLocation_);
}

void MapView::userLocationFailed() {
    if (!showsUserLocation_) return;
    if (auto delegate = delegate_.lock()) delegate->didFailToLocateUser(*this);
}

std::string MapView::dumpState() const {
    const CoordinateRegion r = region();
    char text[160];
    std::snprintf(text, sizeof text, "centre=%.6f,%.6f span=%.6f,%.6f annotations=%zu", r.center.latitude, r.center.longitude,
                  r.span.latitudeDelta, r.span.longitudeDelta, annotations_.size());
    return text;
}

} // namespace platform
