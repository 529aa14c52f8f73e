/*
 * Simulates a location service from one shared LocationState, which the static setters fill and
 * the requests read. Each request decides its outcome under the state's mutex, then queues the
 * delegate call on the main queue, so the delegate is not called from inside the request. A
 * LocationManager itself holds just its delegate; permission, fix, failure and counters are common
 * to all managers.
 */
#include "platform/system/LocationManager.h"

#include "platform/system/ApplicationHost.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/SharedInstance.h"

#include <cstdlib>
#include <mutex>
#include <sstream>

namespace platform {

namespace {

struct LocationState {
    std::mutex mutex;
    // True once the environment was read or setFixedLocation() was called; either way the
    // environment is not consulted again for this state.
    bool configured = false;
    std::optional<Location> fixed;
    // Whether a delivered fix gets the time of delivery in place of its own timestamp.
    bool stamp = true;
    // Takes precedence over a fixed location, but is reported only when access is authorised.
    std::optional<LocationErrorCode> failure;
    LocationAuthorizationStatus status = LocationAuthorizationStatus::NotDetermined;
    // When empty, the answer to the prompt follows from whether a fix is configured.
    std::optional<LocationAuthorizationStatus> promptAnswer;
    int prompts = 0;
    int requests = 0;
};

std::shared_ptr<LocationState> locationState() { return SharedInstance<LocationState>::get(); }

// "latitude,longitude[,accuracy]"
std::optional<Location> locationFromEnvironment() {
    const char* text = std::getenv("VARNELLO_LOCATION");
    if (!text) return std::nullopt;
    std::istringstream in(text);
    Location location;
    char comma = 0;
    // "48.5,2.25" passes and "48.5;2.25" is refused, since the separator is read as any character
    // and checked afterwards.
    if (!(in >> location.latitude >> comma >> location.longitude) || comma != ',') return std::nullopt;
    if (in >> comma >> location.horizontalAccuracy) {
    } else
        location.horizontalAccuracy = 65;
    return location;
}

// The environment is read on first use, after a reset again.
void configureLocked(LocationState& s) {
    if (s.configured) return;
    // Set before the result is known, so a missing or malformed variable is not parsed again on
    // each request.
    s.configured = true;
    s.fixed = locationFromEnvironment();
}

[[maybe_unused]] const bool registered = ResetRegistry::add(&LocationManager::resetForTesting);

} // namespace

LocationAuthorizationStatus LocationManager::authorizationStatus() {
    auto s = locationState();
    std::lock_guard lock(s->mutex);
    return s->status;
}

void LocationManager::requestWhenInUseAuthorization() {
    LocationAuthorizationStatus status;
    {
        // The pointer is declared before the lock and so outlives it: the state, and the mutex in
        // it, stay alive until the unlock even if a reset drops the shared instance meanwhile.
        auto held = locationState();
        LocationState& s = *held;
        std::lock_guard lock(s.mutex);
        configureLocked(s);
        if (s.status != LocationAuthorizationStatus::NotDetermined) return;
        ++s.prompts;
        // The new status is visible through authorizationStatus() at once, before the delegate
        // hears of it. With a fix and no set answer it becomes AuthorizedWhenInUse, and a second
        // request then returns early without counting a prompt.
        s.status = s.promptAnswer.value_or(s.fixed ? LocationAuthorizationStatus::AuthorizedWhenInUse
                                                   : LocationAuthorizationStatus::Denied);
        status = s.status;
    }
    // A weak reference lets the manager go away while the block waits. The manager must be owned
    // by a shared_ptr, or this is empty and the delegate hears nothing.
    std::weak_ptr<LocationManager> weak = weak_from_this();
    // The question is a system alert: the application resigns while it shows and comes back after.
    DispatchQueue::main()->async([weak, status] {
        ApplicationHost::systemAlertWillShow();
        auto self = weak.lock();
        if (self)
            if (auto d = self->delegate_.lock()) d->locationManagerDidChangeAuthorization(*self, status);
        // Runs even when the manager or delegate is gone, so that each alert shown is also ended.
        ApplicationHost::systemAlertDidEnd();
    });
}

void LocationManager::requestLocation() {
    std::optional<Location> fix;
    std::optional<LocationErrorCode> failure;
    bool stamp = true;
    {
        auto held = locationState();
        LocationState& s = *held;
        std::lock_guard lock(s.mutex);
        configureLocked(s);
        ++s.requests;
        // The order of the cases matters: without permission the answer is Denied whatever else is
        // set, then comes a set failure, then the fix. An undetermined status counts as not
        // allowed, and no prompt is raised from here.
        bool allowed = s.status == LocationAuthorizationStatus::AuthorizedAlways ||
                       s.status == LocationAuthorizationStatus::AuthorizedWhenInUse;
        if (!allowed)
            failure = LocationErrorCode::Denied;
        else if (s.failure)
            failure = s.failure;
        else if (s.fixed)
            fix = s.fixed;
        else
            failure = LocationErrorCode::LocationUnknown;
        stamp = s.stamp;
    }
    std::weak_ptr<LocationManager> weak = weak_from_this();
    // The outcome travels by value, so a setter called before delivery does not change it. The
    // lambda is mutable because it stamps its own copy of the fix.
    DispatchQueue::main()->async([weak, fix, failure, stamp]() mutable {
        auto self = weak.lock();
        if (!self) return;
        auto d = self->delegate_.lock();
        if (!d) return;
        if (fix) {
            if (stamp) fix->timestamp = Clock::current()->now();
            d->locationManagerDidUpdateLocations(*self, {*fix});
        } else {
            d->locationManagerDidFailWithError(*self, failure.value_or(LocationErrorCode::LocationUnknown));
        }
    });
}

void LocationManager::setFixedLocation(std::optional<Location> location, bool stampWhenDelivered) {
    auto s = locationState();
    std::lock_guard lock(s->mutex);
    // Keeps a later request from replacing this choice with the environment's, also when the
    // location is set to none.
    s->configured = true;
    s->fixed = location;
    s->stamp = stampWhenDelivered;
}

void LocationManager::setFailure(std::optional<LocationErrorCode> error) {
    auto s = locationState();
    std::lock_guard lock(s->mutex);
    s->failure = error;
}

void LocationManager::setAuthorizationStatus(LocationAuthorizationStatus status) {
    auto s = locationState();
    std::lock_guard lock(s->mutex);
    // Changes the status without telling any delegate. Setting NotDetermined makes the next
    // authorisation request prompt again.
    s->status = status;
}

void LocationManager::setPromptAnswer(std::optional<LocationAuthorizationStatus> answer) {
    auto s = locationState();
    std::lock_guard lock(s->mutex);
    s->promptAnswer = answer;
}

int LocationManager::promptCount() {
    auto s = locationState();
    std::lock_guard lock(s->mutex);
    return s->prompts;
}

int LocationManager::locationRequestCount() {
    auto s = locationState();
    std::lock_guard lock(s->mutex);
    return s->requests;
}

// Discards the counters, answers and the configured flag together with the fix.
void LocationManager::resetForTesting() { SharedInstance<LocationState>::reset(); }

} // namespace platform
