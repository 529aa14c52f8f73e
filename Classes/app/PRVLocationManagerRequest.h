#pragma once

#include "platform/system/LocationManager.h"

#include <functional>
#include <memory>
#include <optional>

class PRVLocationManager;
class PRVLocationManagerRequest;
namespace platform {
class Timer;
}

class PRVLocationManagerRequestDelegate {
public:
    virtual ~PRVLocationManagerRequestDelegate() = default;
    virtual void locationManagerRequestDidComplete(PRVLocationManagerRequest& request) {}
};

// One request for the device's location: asks for authorisation when it was never asked, then
// for one fix. It completes exactly once, with a fix no older than 20 s or with none.
// Run by PRVLocationManager on the main thread.
class PRVLocationManagerRequest : public platform::LocationManagerDelegate,
                                  public std::enable_shared_from_this<PRVLocationManagerRequest> {
public:
    static constexpr double kFreshness = 20;
    // After "location not yet known" the request waits this long for a fix before giving up.
    static constexpr double kUnknownLocationGrace = 5;
    static constexpr const char* kLocationEnabledKey = "Location Enabled";

    PRVLocationManagerRequest() = default;

    void setDelegate(std::weak_ptr<PRVLocationManagerRequestDelegate> delegate) { delegate_ = std::move(delegate); }
    // Runs on completion, after the delegate.
    void setCompletionHandler(std::function<void(PRVLocationManagerRequest&)> handler) {
        completionHandler_ = std::move(handler);
    }
    const std::optional<platform::Location>& location() const { return location_; }
    bool isComplete() const { return complete_; }
    bool isCancelled() const { return cancelled_; }
    // Completes at once with none.
    void cancel();

    // The manager's side: `done` runs after the delegate heard of the completion.
    void run(std::function<void(PRVLocationManagerRequest&)> done);

    void locationManagerDidUpdateLocations(platform::LocationManager& manager,
                                           const std::vector<platform::Location>& locations) override;
    void locationManagerDidFailWithError(platform::LocationManager& manager, platform::LocationErrorCode error) override;
    void locationManagerDidChangeAuthorization(platform::LocationManager& manager,
                                               platform::LocationAuthorizationStatus status) override;

private:
    void complete(std::optional<platform::Location> location);

    std::weak_ptr<PRVLocationManagerRequestDelegate> delegate_;
    std::function<void(PRVLocationManagerRequest&)> completionHandler_;
    std::function<void(PRVLocationManagerRequest&)> done_;
    std::shared_ptr<platform::LocationManager> system_;
    std::shared_ptr<platform::Timer> graceTimer_;
    std::optional<platform::Location> location_;
    bool started_ = false;
    bool complete_ = false;
    bool cancelled_ = false;
};
