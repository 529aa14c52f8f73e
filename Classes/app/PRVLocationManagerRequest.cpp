/*
 * Drives one location request from the authorisation check to a single completion. run either ends
 * at once, asks for authorisation or asks for a fix; the system's callbacks then carry it on. Each
 * ending goes through complete, whose complete_ flag turns later callbacks, the timer and cancel
 * into no-ops. The callbacks to the outside run afterwards, from a block on the main queue.
 */
#include "Classes/app/PRVLocationManagerRequest.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"

using platform::LocationAuthorizationStatus;

namespace {

bool authorized(LocationAuthorizationStatus status) {
    return status == LocationAuthorizationStatus::AuthorizedAlways || status == LocationAuthorizationStatus::AuthorizedWhenInUse;
}

// An undetermined status is recorded as "No" first; the user's answer overwrites it through the
// authorisation callback.
void recordLocationEnabled(LocationAuthorizationStatus status) {
    platform::UserDefaults::standardUserDefaults().setObject(platform::Value(authorized(status) ? "Yes" : "No"),
                                                             PRVLocationManagerRequest::kLocationEnabledKey);
}

} // namespace

void PRVLocationManagerRequest::run(std::function<void(PRVLocationManagerRequest&)> done) {
    // A second run returns without keeping or calling its own done.
    if (started_ || complete_) return;
    started_ = true;
    done_ = std::move(done);
    auto status = platform::LocationManager::authorizationStatus();
    recordLocationEnabled(status);
    // A cancel before the run only sets cancelled_, so the request completes here, once done_ is
    // in place to be told.
    if (cancelled_ || status == LocationAuthorizationStatus::Restricted || status == LocationAuthorizationStatus::Denied)
        return complete(std::nullopt);
    system_ = std::make_shared<platform::LocationManager>();
    system_->setDelegate(weak_from_this());
    if (status == LocationAuthorizationStatus::NotDetermined)
        system_->requestWhenInUseAuthorization();
    else
        system_->requestLocation();
}

void PRVLocationManagerRequest::locationManagerDidChangeAuthorization(platform::LocationManager& manager,
                                                                      LocationAuthorizationStatus status) {
    // Not determined means there is no answer yet, so the request goes on waiting.
    if (complete_ || status == LocationAuthorizationStatus::NotDetermined) return;
    recordLocationEnabled(status);
    if (authorized(status))
        manager.requestLocation();
    else
        complete(std::nullopt);
}

void PRVLocationManagerRequest::locationManagerDidUpdateLocations(platform::LocationManager&,
                                                                  const std::vector<platform::Location>& locations) {
    if (complete_ || locations.empty()) return;
    // Only the last entry counts. With kFreshness at 20, a fix 25 s old is dropped and the request
    // stays open, while one exactly 20 s old is taken.
    const platform::Location& fix = locations.back();
    // An old fix the system kept from earlier is not where the device is now.
    if (platform::Clock::current()->now().timeIntervalSince(fix.timestamp) > kFreshness) return;
    complete(fix);
}

void PRVLocationManagerRequest::locationManagerDidFailWithError(platform::LocationManager&, platform::LocationErrorCode error) {
    if (complete_) return;
    if (error != platform::LocationErrorCode::LocationUnknown) return complete(std::nullopt);
    // A repeated error does not extend the wait: with errors at 0 s and 3 s the request still
    // gives up at 5 s, unless a fresh fix completes it first.
    if (graceTimer_) return;
    std::weak_ptr<PRVLocationManagerRequest> weak = weak_from_this();
    graceTimer_ = platform::DispatchQueue::main()->after(kUnknownLocationGrace, [weak] {
        if (auto self = weak.lock()) self->complete(std::nullopt);
    });
}

void PRVLocationManagerRequest::cancel() {
    cancelled_ = true;
    if (started_) complete(std::nullopt);
}

// The location comes by value, so the caller's copy may go away when system_ is released below.
void PRVLocationManagerRequest::complete(std::optional<platform::Location> location) {
    if (complete_) return;
    complete_ = true;
    location_ = std::move(location);
    if (graceTimer_) graceTimer_->cancel();
    graceTimer_.reset();
    if (system_) system_->setDelegate({});
    system_.reset();
    // The delegate hears on the main queue, then the manager lets the request go.
    auto self = shared_from_this();
    // The block's strong reference keeps the request alive until the last callback returns, even
    // if its owner drops it meanwhile. The handlers are moved into locals, so each runs once and
    // its captures go after the call.
    platform::DispatchQueue::main()->async([self] {
        if (auto d = self->delegate_.lock()) d->locationManagerRequestDidComplete(*self);
        if (auto handler = std::move(self->completionHandler_)) handler(*self);
        if (auto done = std::move(self->done_)) done(*self);
    });
}
