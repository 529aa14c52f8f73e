#include "platform/system/LocationManager.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/ResetRegistry.h"

#include <cstdlib>
#include <mutex>
#include <sstream>

namespace platform {

namespace {

struct State {
    std::mutex mutex;
    bool configured = false;
    std::optional<Location> fixed;
    bool stamp = true;
    std::optional<LocationErrorCode> failure;
    LocationAuthorizationStatus status = LocationAuthorizationStatus::NotDetermined;
    std::optional<LocationAuthorizationStatus> promptAnswer;
    int prompts = 0;
    int requests = 0;
};

State& state() {
    static auto* s = new State;
    return *s;
}

// "latitude,longitude[,accuracy]"
std::optional<Location> locationFromEnvironment() {
    const char* text = std::getenv("VARNELLO_LOCATION");
    if (!text) return std::nullopt;
    std::istringstream in(text);
    Location location;
    char comma = 0;
    if (!(in >> location.latitude >> comma >> location.longitude) || comma != ',') return std::nullopt;
    if (in >> comma >> location.horizontalAccuracy) {}
    else location.horizontalAccuracy = 65;
    return location;
}

// The environment is read on first use, after a reset again.
void configureLocked(State& s) {
    if (s.configured) return;
    s.configured = true;
    s.fixed = locationFromEnvironment();
}

[[maybe_unused]] const bool registered = ResetRegistry::add(&LocationManager::resetForTesting);

} // namespace

LocationAuthorizationStatus LocationManager::authorizationStatus() {
    std::lock_guard lock(state().mutex);
    return state().status;
}

void LocationManager::requestWhenInUseAuthorization() {
    LocationAuthorizationStatus status;
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        configureLocked(s);
        if (s.status != LocationAuthorizationStatus::NotDetermined) return;
        ++s.prompts;
        s.status = s.promptAnswer.value_or(s.fixed ? LocationAuthorizationStatus::AuthorizedWhenInUse
                                                   : LocationAuthorizationStatus::Denied);
        status = s.status;
    }
    std::weak_ptr<LocationManager> weak = weak_from_this();
    DispatchQueue::main()->async([weak, status] {
        auto self = weak.lock();
        if (!self) return;
        if (auto d = self->delegate_.lock()) d->locationManagerDidChangeAuthorization(*self, status);
    });
}

void LocationManager::requestLocation() {
    std::optional<Location> fix;
    std::optional<LocationErrorCode> failure;
    bool stamp = true;
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        configureLocked(s);
        ++s.requests;
        bool allowed = s.status == LocationAuthorizationStatus::AuthorizedAlways ||
                       s.status == LocationAuthorizationStatus::AuthorizedWhenInUse;
        if (!allowed) failure = LocationErrorCode::Denied;
        else if (s.failure) failure = s.failure;
        else if (s.fixed) fix = s.fixed;
        else failure = LocationErrorCode::LocationUnknown;
        stamp = s.stamp;
    }
    std::weak_ptr<LocationManager> weak = weak_from_this();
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
    std::lock_guard lock(state().mutex);
    state().configured = true;
    state().fixed = location;
    state().stamp = stampWhenDelivered;
}

void LocationManager::setFailure(std::optional<LocationErrorCode> error) {
    std::lock_guard lock(state().mutex);
    state().failure = error;
}

void LocationManager::setAuthorizationStatus(LocationAuthorizationStatus status) {
    std::lock_guard lock(state().mutex);
    state().status = status;
}

void LocationManager::setPromptAnswer(std::optional<LocationAuthorizationStatus> answer) {
    std::lock_guard lock(state().mutex);
    state().promptAnswer = answer;
}

int LocationManager::promptCount() {
    std::lock_guard lock(state().mutex);
    return state().prompts;
}

int LocationManager::locationRequestCount() {
    std::lock_guard lock(state().mutex);
    return state().requests;
}

void LocationManager::resetForTesting() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.configured = false;
    s.fixed.reset();
    s.stamp = true;
    s.failure.reset();
    s.status = LocationAuthorizationStatus::NotDetermined;
    s.promptAnswer.reset();
    s.prompts = 0;
    s.requests = 0;
}

} // namespace platform
