#pragma once

#include "platform/foundation/Date.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct Location {
    double latitude = 0;
    double longitude = 0;
    double horizontalAccuracy = 0; // metres
    Date timestamp{};
    bool operator==(const Location&) const = default;
};

enum class LocationAuthorizationStatus {
    NotDetermined = 0,
    Restricted = 1,
    Denied = 2,
    AuthorizedAlways = 3,
    AuthorizedWhenInUse = 4
};

enum class LocationErrorCode { LocationUnknown = 0, Denied = 1, Network = 2 };

class LocationManager;

class LocationManagerDelegate {
public:
    virtual ~LocationManagerDelegate() = default;
    virtual void locationManagerDidUpdateLocations(LocationManager& manager, const std::vector<Location>& locations) {}
    virtual void locationManagerDidFailWithError(LocationManager& manager, LocationErrorCode error) {}
    virtual void locationManagerDidChangeAuthorization(LocationManager& manager, LocationAuthorizationStatus status) {}
};

// The system's location service. This machine has no positioning hardware: the fix comes from
// a fixed location (VARNELLO_LOCATION="latitude,longitude[,accuracy]", or set by a test), and
// the user's answer to the authorisation prompt is "when in use" while a fix is configured,
// "denied" otherwise, or what a test set. Delegate calls come on the main queue. Main thread.
class LocationManager : public std::enable_shared_from_this<LocationManager> {
public:
    static LocationAuthorizationStatus authorizationStatus();

    void setDelegate(std::weak_ptr<LocationManagerDelegate> delegate) { delegate_ = std::move(delegate); }
    // Prompts once while the status is not determined; the delegate hears the new status.
    void requestWhenInUseAuthorization();
    // One fix, or a failure.
    void requestLocation();

    // For tests and the command line. A fix without a timestamp is stamped when delivered.
    static void setFixedLocation(std::optional<Location> location, bool stampWhenDelivered = true);
    static void setFailure(std::optional<LocationErrorCode> error);
    static void setAuthorizationStatus(LocationAuthorizationStatus status);
    static void setPromptAnswer(std::optional<LocationAuthorizationStatus> answer);
    // How many prompts and fix requests the system saw.
    static int promptCount();
    static int locationRequestCount();
    static void resetForTesting();

private:
    std::weak_ptr<LocationManagerDelegate> delegate_;
};

} // namespace platform
