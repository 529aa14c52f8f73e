// The map screen's locate-me button and its questions for location access.
#include "Classes/app/PRVLocationManager.h"
#include "Classes/app/PeravoAppDelegate.h"
#include "Classes/app/VQDExternalLinkRequestManager.h"
#include "Classes/app/VQDExternalLinkVarnelloLinkRequest.h"
#include "Classes/app/VQSession.h"
#include "Classes/mapscreens/MapViewController.h"
#include "Classes/ui/UIAlertView+VQU.h"
#include "Classes/ui/VQUButtonItem.h"
#include "Classes/ui/VQUIAlertView.h"
#include "Classes/ui/VQULocalizedString.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/LocationManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

#include <cmath>

// Takes the locate-me button from a tap to a centred map and decides when to ask for location
// access. A tap leads, by authorization status, to a request, an alert or updateUserLocation,
// which centres on a position already in view or switches on the map's own location and waits for
// didUpdateUserLocation. During the wait locateMeButtonTapIgnored_ swallows further taps; a
// position, a failure or a timer ends it through acceptLocateMeTaps. The first-visit question and
// the reminder run apart from the button and keep their state in the user defaults.
void MapViewController::setLocateMeState(long tag) {
    if (!locateMeButton_) return;
    locateMeButton_->setTag(tag);
    if (tag == kLocateMeOff)
        locateMeButton_->setImage(platform::Image::imageNamed("ios7_mapnav_off"), platform::ControlStateNormal);
    if (tag == kLocateMeFollowing)
        locateMeButton_->setImage(platform::Image::imageNamed("ios7_mapnav_on"), platform::ControlStateNormal);
}

// The timer goes together with the flag; left running, it could end the wait of a later tap too
// early.
void MapViewController::acceptLocateMeTaps() {
    locateMeButtonTapIgnored_ = false;
    if (locateMeGiveUp_) locateMeGiveUp_->cancel();
    locateMeGiveUp_.reset();
}

void MapViewController::handleLocateMeButton() {
    sequence_.checkCalledOnValidSequence();
    logAction("mapMyLocation", std::nullopt, std::nullopt, std::nullopt);
    // Tested after the log call, so ignored taps are logged as well.
    if (locateMeButtonTapIgnored_) return;
    switch (PRVLocationManager::authorizationStatus()) {
    // The work is split for this status: the request goes out here, and
    // locationManagerRequestDidComplete carries on when the answer comes.
    case 0: {
        locationRequest_ = std::make_shared<PRVLocationManagerRequest>();
        locationRequest_->setDelegate(std::static_pointer_cast<PRVLocationManagerRequestDelegate>(self()));
        PRVLocationManager::sharedPRVLocationManager()->submitRequest(locationRequest_);
        break;
    }
    case 1:
    case 2:
        initWithTitle_vqu(VQULocalizedString::shareLocationAlertTitleStringKey(),
                          VQULocalizedString::shareLocationAlertMessageStringKey(),
                          VQUButtonItem::itemWithLabel(VQULocalizedString::generalOKButtonTitleStringKey()), {})
            ->show();
        break;
    default: updateUserLocation(); break;
    }
}

void MapViewController::locationManagerRequestDidComplete(PRVLocationManagerRequest& request) {
    // Without a location nothing has to be undone, as neither the button's state nor the tap flag
    // has been touched yet.
    if (request.location()) updateUserLocation();
}

void MapViewController::updateUserLocation() {
    if (!map_) return;
    // The position is already in view, so the map only moves; there is no wait, and neither flag
    // nor timer is needed.
    if (map_->isUserLocationVisible()) {
        setLocateMeState(kLocateMeLocating);
        map_->setCenterCoordinate(map_->userLocation()->coordinate(), true);
        return;
    }
    // Marks the next update that has a location as the answer to this tap. didUpdateUserLocation
    // clears it, so later updates do not pull the map back to the user.
    adjustScale_ = true;
    locateMeButtonTapIgnored_ = true;
    setLocateMeState(kLocateMeLocating);
    // A fix that never comes must not leave the button deaf.
    std::weak_ptr<MapViewController> weak = self();
    if (locateMeGiveUp_) locateMeGiveUp_->cancel();
    locateMeGiveUp_ = platform::RunLoop::main().schedule(kLocateMeGiveUp, [weak] {
        if (auto screen = weak.lock()) screen->acceptLocateMeTaps();
    });
    // Comes last, so that an update delivered at once already finds the flags and the timer set.
    map_->setShowsUserLocation(true);
}

void MapViewController::didUpdateUserLocation(platform::MapView& map, const platform::MapUserLocation& user) {
    acceptLocateMeTaps();
    // Taps are accepted again even when the update has no location, but adjustScale_ then stays
    // set, and the next update with one can still move the map.
    if (!user.location || !adjustScale_) return;
    adjustScale_ = false;
    const platform::LocationCoordinate2D centre = user.coordinate();
    platform::CoordinateRegion target = platform::coordinateRegionMakeWithDistance(centre, defaultSpan_, defaultSpan_);
    // With a target of 0.05 by 0.05 degrees and a map showing 0.02 by 0.02, the span stays 0.02
    // and only the centre changes. At 0.02 by 0.08 one side is larger, so the target span is used.
    const platform::CoordinateSpan current = map.region().span;
    // Never zoom out to reach the default span.
    if (current.latitudeDelta < target.span.latitudeDelta && current.longitudeDelta < target.span.longitudeDelta)
        target.span = current;
    std::weak_ptr<MapViewController> weak = self();
    if (zoomToUser_) zoomToUser_->cancel();
    zoomToUser_ = platform::RunLoop::main().schedule(kZoomToUserDelay, [weak, target] {
        // The map may have gone during the delay, so it is tested again here along with the
        // screen.
        if (auto screen = weak.lock(); screen && screen->map_) screen->map_->setRegion(target, true);
    });
}

void MapViewController::didFailToLocateUser(platform::MapView&) { acceptLocateMeTaps(); }

bool MapViewController::locationPermissionPromptDue() {
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    // All the conditions must hold, so one earlier visit or one earlier question is enough to rule
    // the prompt out.
    return defaults.integerForKey(PeravoAppDelegate::kCurrentRunTypeKey) != 1 && !defaults.boolForKey(kVisitedOnceKey) &&
           !defaults.boolForKey(kPermissionAskedOnceKey) &&
           platform::LocationManager::authorizationStatus() == platform::LocationAuthorizationStatus::NotDetermined;
}

void MapViewController::requestLocationPermissionOnFirstVisitIfNecessary() {
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    // Tested before kVisitedOnceKey is set below, which would make the answer false on the first
    // visit too.
    if (locationPermissionPromptDue()) {
        if (auto manager = VQSession::sharedInstance()->linkRequestManager())
            manager->submitRequest(std::make_shared<VQDExternalLinkVarnelloLinkRequest>(kLocationPermissionLink));
        defaults.setBool(true, kPermissionAskedOnceKey);
    }
    // Set whether or not the prompt was due, so only the first call that gets here can ask.
    defaults.setBool(true, kVisitedOnceKey);
    (void)defaults.synchronize();
}

void MapViewController::offerLocationReminderIfNecessary() {
    if (locationReminderOffered()) return;
    if (PRVLocationManager::authorizationStatus() != 2) return;
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    if (defaults.boolForKey(kStopRemindingKey)) return;
    // Set before the alert is shown, so another call while it is up adds no second one.
    setLocationReminderOffered();
    defaults.setBool(false, kStopRemindingKey);
    auto alert = VQUIAlertView::initWithTitle(VQULocalizedString::mapsMyMusicEnableLocationReminderAlertTitle(),
                                              VQULocalizedString::mapsMyMusicEnableLocationReminderAlertMessage(),
                                              std::static_pointer_cast<platform::AlertViewDelegate>(self()),
                                              VQULocalizedString::generalOKButtonTitleStringKey(),
                                              {VQULocalizedString::mapsMyMusicEnableLocationReminderAlertButtonStopAsking()});
    alert->setTag(kLocationReminderAlertTag);
    alert->show();
}

void MapViewController::alertViewDidDismissWithButtonIndex(platform::AlertView& alert, long index) {
    // The tag keeps out other alerts that use this delegate. Any button but cancel stores the
    // refusal that offerLocationReminderIfNecessary tests.
    if (alert.tag() == kLocationReminderAlertTag && index != alert.cancelButtonIndex())
        platform::UserDefaults::standardUserDefaults().setBool(true, kStopRemindingKey);
}
