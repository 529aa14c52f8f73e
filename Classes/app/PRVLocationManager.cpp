/*
 * Runs location requests through the main queue and remembers the latest fix across runs in the
 * user defaults. A submitted request stays in requests_ from its queued block until its done
 * callback reaches requestCompleted, which stores a fix and drops the request. The calls that take
 * a completion build a request and feed it through the same submitRequest.
 * restoreLastKnownLocation reads back what requestCompleted archived, so the two must agree on the
 * dictionary's keys.
 */
#include "Classes/app/PRVLocationManager.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/foundation/UserDefaults.h"

#include <algorithm>

using platform::LocationAuthorizationStatus;
using platform::Value;

std::shared_ptr<PRVLocationManager> PRVLocationManager::sharedPRVLocationManager() {
    return platform::SharedInstance<PRVLocationManager>::get();
}

void PRVLocationManager::resetForTesting() { platform::SharedInstance<PRVLocationManager>::reset(); }

// Both authorised kinds give 3, so a caller cannot tell when-in-use from always by this value.
int PRVLocationManager::authorizationStatus() {
    switch (platform::LocationManager::authorizationStatus()) {
    case LocationAuthorizationStatus::NotDetermined: return NotDetermined;
    case LocationAuthorizationStatus::Restricted: return Restricted;
    case LocationAuthorizationStatus::Denied: return Denied;
    case LocationAuthorizationStatus::AuthorizedAlways:
    case LocationAuthorizationStatus::AuthorizedWhenInUse: return Authorized;
    }
    return NotDetermined;
}

void PRVLocationManager::restoreLastKnownLocation() {
    auto data = platform::UserDefaults::standardUserDefaults().dataForKey(kLastLocationDataKey);
    if (!data) return;
    auto archived = platform::KeyedUnarchiver::unarchiveValue(*data);
    // A damaged archive is no location.
    if (!archived || !archived->isDictionary() || !(*archived)["latitude"].isNumber() || !(*archived)["longitude"].isNumber())
        return;
    // The archive holds no timestamp, so a restored location does not tell how old it is.
    platform::Location location;
    location.latitude = (*archived)["latitude"].doubleValue();
    location.longitude = (*archived)["longitude"].doubleValue();
    location.horizontalAccuracy = (*archived)["horizontalAccuracy"].doubleValue();
    lastKnownLocation_ = location;
}

void PRVLocationManager::submitRequest(const std::shared_ptr<PRVLocationManagerRequest>& request) {
    sequence_.checkCalledOnValidSequence();
    if (!request) return;
    std::weak_ptr<PRVLocationManager> weak = weak_from_this();
    platform::DispatchQueue::main()->async([weak, request] {
        auto self = weak.lock();
        if (!self) return;
        // This entry keeps the request alive while it waits, since the system's delegate link and
        // the grace timer hold it weakly. pendingRequestCount() rises here, not at the call to
        // submitRequest.
        self->requests_.push_back(request);
        request->run([weak](PRVLocationManagerRequest& done) {
            if (auto manager = weak.lock()) manager->requestCompleted(done);
        });
    });
}

void PRVLocationManager::requestCompleted(PRVLocationManagerRequest& request) {
    sequence_.checkCalledOnValidSequence();
    // A request that ended with none leaves the earlier fix and its archive untouched.
    if (auto fix = request.location()) {
        lastKnownLocation_ = platform::Location{fix->latitude, fix->longitude, fix->horizontalAccuracy, {}};
        platform::Dictionary archived{{"latitude", Value(fix->latitude)},
                                      {"longitude", Value(fix->longitude)},
                                      {"horizontalAccuracy", Value(fix->horizontalAccuracy)}};
        auto& defaults = platform::UserDefaults::standardUserDefaults();
        defaults.setObject(Value(platform::KeyedArchiver::archivedData(platform::ArchiveNode(Value(archived)))),
                           kLastLocationDataKey);
    }
    // The entries are shared pointers, so one to this request is needed to find its own.
    auto keep = request.shared_from_this();
    requests_.erase(std::remove(requests_.begin(), requests_.end(), keep), requests_.end());
}

void PRVLocationManager::requestLocationWithCompletionHandler(Completion completion) {
    auto request = std::make_shared<PRVLocationManagerRequest>();
    // The request calls this handler before done, so lastKnownLocation() still gives the earlier
    // fix while the completion runs.
    request->setCompletionHandler([completion = std::move(completion)](PRVLocationManagerRequest& done) {
        if (completion) completion(done.location());
    });
    submitRequest(request);
}

void PRVLocationManager::currentLocationIfAuthorizedWithCompletionHandler(Completion completion) {
    // Tests the platform's status because authorizationStatus() merges both kinds; with
    // when-in-use the completion gets none.
    if (platform::LocationManager::authorizationStatus() != LocationAuthorizationStatus::AuthorizedAlways) {
        if (completion) completion(std::nullopt);
        return;
    }
    requestLocationWithCompletionHandler(std::move(completion));
}
