/*
 * Turns map movements into marker requests and the answers into pins. A settled movement sets a
 * timer, the timer leads to startApiHit(), and a request goes out through a grabber whose answer
 * returns in grabberFinished() and is merged into the annotations on the map. The map then asks
 * for views, and taps on their callouts lead to the marker's link. mapLookupState_ ties the
 * movement callbacks together, and grabber_ identifies the one request whose answer still counts.
 * The host is held weakly, so the methods that need it lock it first and do without it once it is
 * gone.
 */
#include "Classes/mapscreens/VQUMapLiveMarkers.h"

#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoMapMarker.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDPeravoData.h"
#include "Classes/analytics/LOG_GAEvent_UiEvent.h"
#include "Classes/cards/VQUGenericMessageAlertViewController.h"
#include "Classes/mapscreens/VQUMapMarkerTableCell.h"
#include "Classes/net/PeravoGrabber.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQUIAssistant.h"
#include "Classes/ui/VQULocalizedString.h"
#include "PlayerSDK/VQDPlayerPlayPauseButtonInterface.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/system/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_set>

namespace {

using RecognizerList = std::vector<std::shared_ptr<platform::GestureRecognizer>>;

// "%f" gives fixed notation with six decimals and no exponent, so 51.5 becomes "51.500000". A
// degree value needs only a fraction of the 64 characters.
std::string liveMarkersSixDecimals(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

// The size of an annotation's pin: its view's, or for a marker not on the map yet the largest its
// view may take.
platform::Size liveMarkersPinSize(const platform::MapView& map, const std::shared_ptr<platform::MapAnnotation>& annotation) {
    // A real view wins over the marker's estimate. An annotation that has no view and is not a
    // marker counts as zero, so it adds nothing to the margin of a fit.
    if (auto view = map.viewForAnnotation(annotation)) return view->bounds().size;
    auto marker = std::dynamic_pointer_cast<PeravoMapMarker>(annotation);
    return marker ? marker->largestAnnotationImageSize() : platform::Size{};
}

} // namespace

VQUMapLiveMarkers::VQUMapLiveMarkers(std::shared_ptr<platform::MapView> map, std::weak_ptr<VQUMapLiveMarkersHost> host)
    : map_(std::move(map)), host_(std::move(host)) {}

// The grabber and the markers can outlive this object, as others may share them, so both lose
// their delegate here. The grabber's goes before cancel(), so that nothing cancel() reports can
// reach an object being destroyed.
VQUMapLiveMarkers::~VQUMapLiveMarkers() {
    cancelScheduledLoad();
    if (grabber_) {
        grabber_->setDelegate(nullptr);
        grabber_->cancel();
    }
    if (!map_) return;
    for (const auto& annotation : map_->annotations())
        if (auto marker = std::dynamic_pointer_cast<PeravoMapMarker>(annotation)) marker->setDelegate({});
}

// The test is against exact zero: a span with either side still zero means no region has been set
// yet. A host that is gone counts as not valid too.
bool VQUMapLiveMarkers::validRegion() const {
    auto host = host_.lock();
    if (!host) return false;
    const auto span = host->region().span;
    return span.latitudeDelta != 0 && span.longitudeDelta != 0;
}

// Dropping the pointer after the cancel makes a second call do nothing, so callers need not check
// whether a load is waiting.
void VQUMapLiveMarkers::cancelScheduledLoad() {
    if (scheduledLoad_) scheduledLoad_->cancel();
    scheduledLoad_.reset();
}

void VQUMapLiveMarkers::setDown() {
    sequence_.checkCalledOnValidSequence();
    cancelScheduledLoad();
    // The local copy keeps the grabber alive until cancel() returns, even if a callback during the
    // call clears grabber_.
    if (auto grabber = grabber_) grabber->cancel();
}

void VQUMapLiveMarkers::regionWillChangeAnimated(platform::MapView& map, bool) {
    sequence_.checkCalledOnValidSequence();
    previousSpan_ = map.region().span;
    auto host = host_.lock();
    // A new movement begins before the waiting load has fired. The state becomes Cancelled rather
    // than Idle so that regionDidChangeAnimated() schedules again even when this second movement
    // is tiny; otherwise the load owed to the first one would be lost.
    if (host && host->liveMapId() && mapLookupState_ == VQUMapLookupStateScheduled) {
        cancelScheduledLoad();
        mapLookupState_ = VQUMapLookupStateCancelled;
    }
}

void VQUMapLiveMarkers::regionDidChangeAnimated(platform::MapView& map, bool) {
    sequence_.checkCalledOnValidSequence();
    auto host = host_.lock();
    if (!host || !host->liveMapId()) return;
    const platform::LocationCoordinate2D centre = map.centerCoordinate();
    // Both centres are converted with the map's present region, so the distance is measured on the
    // screen: the same 100 points stand for fewer degrees the closer the zoom.
    const platform::Point c = map.convertCoordinateToPoint(centre);
    const platform::Point f = map.convertCoordinateToPoint(lastCenterLocation_);
    const double x = map.region().span.longitudeDelta;
    // Points to a millionth: the map's arithmetic leaves noise far below a screen point.
    auto moved = [](double a, double b) { return std::round(std::fabs(a - b) * 1e6) / 1e6 > kMovementPoints; };
    // Each axis is tested alone, and exactly 100 points is not enough: a move of 90 by 90 loads
    // nothing, one of 101 by 0 does. A change of zoom counts however small, down to the 1e-10
    // allowed for rounding. As lastSpan_ starts at 0, the first settled region normally schedules
    // a load.
    if (moved(c.x, f.x) || moved(c.y, f.y) || std::fabs(x - lastSpan_) > 1e-10 || mapLookupState_ == VQUMapLookupStateCancelled) {
        cancelScheduledLoad();
        std::weak_ptr<VQUMapLiveMarkers> weak = weak_from_this();
        // The timer holds only a weak pointer, so a waiting load does not keep this object alive.
        scheduledLoad_ = platform::RunLoop::main().schedule(kLoadDelay, [weak] {
            if (auto self = weak.lock()) self->startApiHit();
        });
        // The reference centre and span move only when a load is scheduled, so small pans add up:
        // three pans of 40 points in one direction measure 40, 80 and then 120, and the third one
        // schedules.
        lastCenterLocation_ = centre;
        lastSpan_ = x;
        mapLookupState_ = VQUMapLookupStateScheduled;
    }
}

void VQUMapLiveMarkers::startApiHit() {
    // The timer that led here has done its work, so only the pointer is dropped. A map type other
    // than 0 or 1 loads nothing.
    scheduledLoad_.reset();
    auto host = host_.lock();
    if (!host) return;
    if (host->mapType() == 0)
        requestMarkersForSelectedFilters();
    else if (host->mapType() == 1)
        host->populateMarkersForUserLocalHistory();
}

std::string VQUMapLiveMarkers::markersRequestURL() {
    auto host = host_.lock();
    if (!host) return {};
    // Every outside text is encoded: a live map id from a deep link or a filter name steers nothing.
    std::string query = "getMapMarkers&type=" + urlFullEncode(host->liveMapId().value_or(""));
    // The host's region decides whether an area is sent, but the numbers come from the map's own
    // region after regionThatFits(), which matches it to the shape of the view.
    if (validRegion()) {
        const platform::CoordinateRegion fitted = map_->regionThatFits(map_->region());
        query += "&lat=" + liveMarkersSixDecimals(fitted.center.latitude) +
                 "&lon=" + liveMarkersSixDecimals(fitted.center.longitude) +
                 "&lat_span=" + liveMarkersSixDecimals(fitted.span.latitudeDelta) +
                 "&lon_span=" + liveMarkersSixDecimals(fitted.span.longitudeDelta);
    } else if (host->location()) {
        // The host's location is only tested for presence; what is sent is the map's centre. With
        // no spans in the query the area is left open, so the fit flag lets the answer choose the
        // zoom.
        const platform::LocationCoordinate2D centre = map_->centerCoordinate();
        query += "&lat=" + liveMarkersSixDecimals(centre.latitude) + "&lon=" + liveMarkersSixDecimals(centre.longitude);
        host->setAdjustRegionToFitMarkers(true);
    } else {
        host->setAdjustRegionToFitMarkers(true);
    }
    std::string filters;
    // Names are encoded one by one and joined with plain commas: "x" and "y" give "&filter=x,y".
    // With no filter chosen the parameter is still sent, with nothing after the equals sign.
    for (const auto& name : host->visibleFilterNames()) filters += (filters.empty() ? "" : ",") + urlFullEncode(name);
    return VQServerHosts::apiMethodURL(query + "&filter=" + filters);
}

void VQUMapLiveMarkers::requestMarkersForSelectedFilters() {
    sequence_.checkCalledOnValidSequence();
    if (auto running = grabber_) running->cancel();
    // The URL is empty only when the host is gone, and then no grabber is made. Passing
    // shared_from_this() requires this object to be owned by a shared_ptr already.
    const std::string url = markersRequestURL();
    grabber_ = url.empty() ? nullptr : PeravoGrabber::initWithUrl(url, shared_from_this());
    // A URL the platform refuses leaves nothing running: back to idle rather than waiting forever.
    mapLookupState_ = grabber_ ? VQUMapLookupStateRequesting : VQUMapLookupStateIdle;
}

void VQUMapLiveMarkers::grabberFinished(const std::shared_ptr<PeravoGrabber>& grabber) {
    sequence_.checkCalledOnValidSequence();
    auto host = host_.lock();
    // Comparing with grabber_ drops the late answer of a request that a newer one has replaced. An
    // answer for the world map is also dropped once the screen shows the user's map.
    if (!grabber || grabber != grabber_ || !host || host->mapType() != 0) return;
    lastAnswerFailed_ = false;
    // Data is looked at first, so an error is reported only when no bytes came. An empty answer
    // without an error leaves the map as it is.
    if (grabber->result() && !grabber->result()->empty()) {
        updateMapWithNewMapMarkers(VQDPeravoData::peravoListFromXmlData(grabber->result()));
    } else if (grabber->error()) {
        lastAnswerFailed_ = true;
        showDefaultNetworkErrorAlert();
    }
    grabber_.reset();
    mapLookupState_ = VQUMapLookupStateIdle;
}

void VQUMapLiveMarkers::updateMapWithNewMapMarkers(const std::shared_ptr<PeravoItemList>& list) {
    sequence_.checkCalledOnValidSequence();
    mapItemList_ = list;
    auto host = host_.lock();
    if (list && host && host->adjustRegionToFitMarkers()) {
        // The flag is used up by one answer, so later loads do not pull the map away from where
        // the user has moved it. Handing the map's region to the host afterwards lets
        // validRegion() hold, and the next request can carry spans.
        host->setAdjustRegionToFitMarkers(false);
        adjustMapZoomToContainMarkers(list, true);
        host->setRegion(map_->region());
    }
    // Collected before anything is added, so the clean-up at the end looks only at markers that
    // were on the map before this answer.
    std::vector<std::shared_ptr<PeravoMapMarker>> existing;
    // The item ids shown, looked up once per marker of the answer (absent ids compare equal).
    std::unordered_set<std::string> shownIds;
    bool shownWithoutId = false;
    for (const auto& annotation : map_->annotations())
        if (auto marker = std::dynamic_pointer_cast<PeravoMapMarker>(annotation)) {
            existing.push_back(marker);
            if (auto id = marker->itemId())
                shownIds.insert(*id);
            else
                shownWithoutId = true;
        }
    if (list) {
        for (std::size_t i = 0; i < list->count(); ++i) {
            auto marker = std::dynamic_pointer_cast<PeravoMapMarker>(list->objectAtIndex(i));
            // A place that is not a place on Earth never reaches the map.
            if (!marker || !platform::coordinateIsValid(marker->coordinate())) continue;
            const auto& id = marker->markerId();
            // When the id is already shown, the marker object on the map stays and the new one is
            // skipped. Its pin and any open callout are therefore not disturbed.
            if (id ? shownIds.count(*id) != 0 : shownWithoutId) continue;
            map_->addAnnotation(marker);
        }
    }
    const platform::MapRect visible = map_->visibleMapRect();
    // Negative insets enlarge the rectangle by its own size on each side, to three times the width
    // and height. With x from 1000 to 1400, markers from 600 to 1800 stay, so a short pan back
    // finds its pins still there. Pruning also happens when the list is null.
    const platform::MapRect keep = platform::mapRectInset(visible, -visible.size.width, -visible.size.height);
    for (const auto& e : existing)
        if (!platform::mapRectContainsPoint(keep, platform::mapPointForCoordinate(e->coordinate()))) {
            map_->removeAnnotation(e);
            e->setDelegate({});
        }
}

void VQUMapLiveMarkers::adjustMapZoomToContainMarkers(const std::shared_ptr<PeravoItemList>& list, bool animated) {
    // Uses the same tests as the merge into the map, so an entry that cannot be shown does not
    // stretch the zoom. A null list leaves the map where it is.
    std::vector<std::shared_ptr<platform::MapAnnotation>> annotations;
    if (list)
        for (std::size_t i = 0; i < list->count(); ++i)
            if (auto marker = std::dynamic_pointer_cast<PeravoMapMarker>(list->objectAtIndex(i));
                marker && platform::coordinateIsValid(marker->coordinate()))
                annotations.push_back(marker);
    adjustMapZoomToContainAnnotations(annotations, animated);
}

void VQUMapLiveMarkers::adjustMapZoomToContainAnnotations(
    const std::vector<std::shared_ptr<platform::MapAnnotation>>& annotations, bool animated) {
    if (annotations.empty()) return;
    // A single point has no extent to fit, so a square of defaultSpan_ metres is used around it. A
    // closer zoom is kept and only the centre moves: near the equator 50000 m is about 0.45
    // degrees, so a current span of 0.1 stays while one of 2 shrinks to 0.45.
    if (annotations.size() == 1) {
        platform::CoordinateRegion r =
            platform::coordinateRegionMakeWithDistance(annotations[0]->coordinate(), defaultSpan_, defaultSpan_);
        const platform::CoordinateSpan current = map_->region().span;
        if (current.latitudeDelta < r.span.latitudeDelta && current.longitudeDelta < r.span.longitudeDelta) r.span = current;
        map_->setRegion(r, animated);
        return;
    }
    auto pointRect = [](const platform::MapAnnotation& a) {
        return platform::MapRect{platform::mapPointForCoordinate(a.coordinate()), {0, 0}};
    };
    // The first two annotations seed the union, which is possible because the empty and single
    // cases have already returned.
    platform::MapRect all = platform::mapRectUnion(pointRect(*annotations[0]), pointRect(*annotations[1]));
    for (std::size_t i = 2; i < annotations.size(); ++i) all = platform::mapRectUnion(all, pointRect(*annotations[i]));
    if (platform::mapRectSpans180thMeridian(all)) return;
    // A pin is centred on its point: the union alone would leave the outermost pins half cut off
    // at the edges, so the view keeps half the largest pin and a margin free on every side.
    platform::Size pin;
    for (const auto& annotation : annotations) {
        const platform::Size size = liveMarkersPinSize(*map_, annotation);
        pin = {std::max(pin.width, size.width), std::max(pin.height, size.height)};
    }
    // Width and height are the largest found separately and may come from different pins. A
    // largest size of 40 by 50 gives 20 + 8 = 28 points at the sides and 25 + 8 = 33 at top and
    // bottom.
    const double across = pin.width / 2 + kFitMargin, down = pin.height / 2 + kFitMargin;
    map_->setVisibleMapRect(all, {down, across, down, across}, animated);
}

void VQUMapLiveMarkers::showDefaultNetworkErrorAlert() {
    auto presenter = VQUIAssistant::sharedInstance()->appWideWindowViewController();
    if (!presenter) return;
    auto alert = std::make_shared<VQUGenericMessageAlertViewController>();
    alert->titleLabel()->setText(VQULocalizedString::accountErrorNetworkErrorTitleStringKey());
    alert->setIcon(platform::Image::imageNamed("ios7_ic-loading-error"));
    // Measured after the title and icon are set, so that the height allows for them.
    const double height = alert->requiredAlertHeightWithWidth(300);
    std::weak_ptr<VQUWindowAlertPresenter> weakPresenter = presenter;
    std::weak_ptr<VQUGenericMessageAlertViewController> weakAlert = alert;
    presenter->presentAlertViewController(
        alert, {300, height}, {}, true,
        [weakPresenter, weakAlert] {
            // The delayed dismissal holds both objects weakly: if either is gone after 0.8 s,
            // nothing is left to dismiss.
            platform::DispatchQueue::main()->after(kAlertDismissDelay, [weakPresenter, weakAlert] {
                auto presenter = weakPresenter.lock();
                auto alert = weakAlert.lock();
                if (presenter && alert) presenter->dismissAlertViewController(alert, true, nullptr);
            });
        },
        false);
}

std::shared_ptr<platform::MapAnnotationView>
VQUMapLiveMarkers::viewForAnnotation(platform::MapView& map, const std::shared_ptr<platform::MapAnnotation>& annotation) {
    sequence_.checkCalledOnValidSequence();
    auto marker = std::dynamic_pointer_cast<PeravoMapMarker>(annotation);
    auto host = host_.lock();
    if (!marker || !host) return nullptr;
    const bool live = host->liveMapId().has_value();
    // On the live map each marker decides its own exactness; elsewhere the host's single setting
    // applies to all. It is set before the reuse identifier and the image are asked for.
    marker->setShowExact(live ? marker->isExact() : host->exact());
    const std::string reuse = marker->annotationReuseIdentifier();
    if (auto reused = map.dequeueReusableAnnotationViewWithIdentifier(reuse)) {
        reused->setAnnotation(marker);
        reused->setAlpha(1);
        return reused;
    }
    auto view = std::make_shared<platform::MapAnnotationView>(marker, reuse);
    view->setTintColor(VQUIAppearanceFactory::globalTintColor());
    // The marker reports a changed image through this delegate, and
    // peravoMapMarkerUpdatedAnnotationImage() then refreshes the view.
    marker->setDelegate(std::static_pointer_cast<PeravoMapMarkerDelegate>(shared_from_this()));
    view->setImage(marker->annotationImage());
    if (!live) return view;
    view->setCanShowCallout(true);
    auto drill = platform::Image::imageNamed("ic_btn_drill_down");
    // On a pad the button is 15 points larger each way than its picture, for an easier tap: 22
    // becomes 37. The 22 by 22 size also stands in when the picture cannot be loaded.
    const double grow = platform::Device::userInterfaceIdiom() == platform::UserInterfaceIdiom::Pad ? 15 : 0;
    const platform::Size size = drill ? drill->size() : platform::Size{22, 22};
    auto button = std::make_shared<platform::Button>(platform::Rect{0, 0, size.width + grow, size.height + grow});
    button->setImage(drill, 0);
    button->setAutoresizingMask(platform::AutoresizingFlexibleTopMargin | platform::AutoresizingFlexibleBottomMargin);
    view->setRightCalloutAccessoryView(button);
    if (marker->audioPreviewUrlStr()) {
        auto art = std::make_shared<platform::ImageView>(platform::Rect{0, 0, 53, 53});
        art->setImage(marker->annotationImage());
        art->setUserInteractionEnabled(true);
        if (auto play = VQDPlayerPlayPauseButtonInterface::makeWithStyle(2)) {
            auto playView = play->view();
            // Centres the 38-point button in the 53-point picture, with 7.5 points free on each
            // side.
            playView->setFrame({(53 - 38) / 2.0, (53 - 38) / 2.0, 38, 38});
            play->setShowBackgroundWhilePlaying(true);
            auto preview = PeravoTrack::initWithTrackId(marker->trackId(), std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                                        std::nullopt, std::nullopt);
            preview->setPreviewUrl(marker->audioPreviewUrlStr());
            play->setItem(preview, std::nullopt, std::nullopt);
            // The picture keeps the button's controller; the button, which the controller owns,
            // only carries a mark (owning its controller would keep both alive for ever).
            art->setAttachedObject("VQUMapLiveMarkers.playButtonController", play);
            playView->setAttachedObject(kPlayButtonKey, std::make_shared<bool>(true));
            art->addSubview(playView);
        }
        view->setLeftCalloutAccessoryView(art);
    }
    return view;
}

std::vector<std::shared_ptr<platform::GestureRecognizer>> VQUMapLiveMarkers::calloutTapRecognizers(const platform::View& view) {
    // The attached object carries no type, so the cast relies on didSelectAnnotationView() being
    // the one place here that stores under this key, always as a RecognizerList.
    auto list = std::static_pointer_cast<RecognizerList>(view.attachedObject(kCalloutTapsKey));
    return list ? *list : RecognizerList{};
}

void VQUMapLiveMarkers::didSelectAnnotationView(platform::MapView&, const std::shared_ptr<platform::MapAnnotationView>& view) {
    sequence_.checkCalledOnValidSequence();
    auto marker = view ? std::dynamic_pointer_cast<PeravoMapMarker>(view->annotation()) : nullptr;
    auto host = host_.lock();
    if (!marker || !host) return;
    auto tap = std::make_shared<platform::GestureRecognizer>(platform::GestureKind::Tap, view);
    std::weak_ptr<VQUMapLiveMarkers> weak = weak_from_this();
    // The view keeps the recogniser through the attached list, so a strong pointer in the action
    // would tie this object's life to the view's.
    tap->setAction([weak](platform::GestureRecognizer& r) {
        if (auto self = weak.lock()) self->calloutTapped(r);
    });
    auto list = std::static_pointer_cast<RecognizerList>(view->attachedObject(kCalloutTapsKey));
    if (!list) list = std::make_shared<RecognizerList>();
    list->push_back(tap);
    view->setAttachedObject(kCalloutTapsKey, list);

    host->logAction("mapShowTrackInfo", marker->markerId());
    // The preview URL is tested first, so a marker without a preview does not use up the host's
    // one-time answer for its id.
    if (marker->audioPreviewUrlStr() && host->shouldLogEventDisplay("LOG_GAEvent_Preview", marker->markerId())) {
        const platform::Dictionary extra{{"previewType", "preview"}};
        LOG_GAEvent_UiEvent::logPageName(host->logGAEventPageIdentity(), "preview", "display", "track",
                                         marker->markerId().value_or(""), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, &extra);
    }
}

void VQUMapLiveMarkers::calloutTapped(platform::GestureRecognizer& recognizer) {
    // A tap above the pin landed on the bubble.
    if (recognizer.locationInView().y >= 0) return;
    auto view = std::dynamic_pointer_cast<platform::MapAnnotationView>(recognizer.view());
    if (view) calloutAccessoryControlTapped(nullptr, view);
}

void VQUMapLiveMarkers::annotationViewCalloutAccessoryControlTapped(platform::MapView&,
                                                                    const std::shared_ptr<platform::MapAnnotationView>& view,
                                                                    const platform::ViewPtr& control) {
    calloutAccessoryControlTapped(control, view);
}

void VQUMapLiveMarkers::calloutAccessoryControlTapped(const platform::ViewPtr& control,
                                                      const std::shared_ptr<platform::MapAnnotationView>& view) {
    sequence_.checkCalledOnValidSequence();
    // The play button carries this mark because its own controller handles the tap; without the
    // check, starting a preview would also open the marker. A null control comes from a tap on the
    // bubble and goes on.
    if (control && control->attachedObject(kPlayButtonKey)) return;
    auto marker = view ? std::dynamic_pointer_cast<PeravoMapMarker>(view->annotation()) : nullptr;
    if (!marker) return;
    // Only the logging depends on the host; the link opens without it.
    if (auto host = host_.lock()) host->logAction("mapSelectTrack", marker->markerId());
    VQUMapMarkerTableCell::openLinkOfMarker(*marker);
}

void VQUMapLiveMarkers::peravoMapMarkerUpdatedAnnotationImage(PeravoMapMarker& marker) {
    auto self = std::static_pointer_cast<PeravoMapMarker>(marker.shared_from_this());
    auto view = map_->viewForAnnotation(self);
    // A marker without a view needs nothing now, as viewForAnnotation() asks for the current image
    // when it builds one.
    if (!view) return;
    view->setImage(marker.annotationImage());
    // Only callouts built with a preview have a picture on the left; for the others the cast gives
    // null and the step is skipped.
    if (auto art = std::dynamic_pointer_cast<platform::ImageView>(view->leftCalloutAccessoryView()))
        art->setImage(marker.annotationImageNoBorder());
}
