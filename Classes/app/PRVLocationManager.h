#pragma once

#include "Classes/app/PRVLocationManagerRequest.h"
#include "platform/foundation/SequenceChecker.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The application's location service: runs location requests one by one as they come and keeps
// the last fix, archived under "last_location_data" so a new run starts from it. Main thread.
class PRVLocationManager : public std::enable_shared_from_this<PRVLocationManager> {
public:
    static constexpr const char* kLastLocationDataKey = "last_location_data";
    // 0 not determined, 1 restricted, 2 denied, 3 authorised (either kind).
    enum AuthorizationStatus { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };
    using Completion = std::function<void(std::optional<platform::Location>)>;

    static std::shared_ptr<PRVLocationManager> sharedPRVLocationManager();
    static void resetForTesting();

    static int authorizationStatus();
    // The last fix of this or an earlier run (coordinate and horizontal accuracy), or none.
    std::optional<platform::Location> lastKnownLocation() const { return lastKnownLocation_; }
    // Reads the archived fix; the launch calls it.
    void restoreLastKnownLocation();

    // Queues the request on the main queue and runs it.
    void submitRequest(const std::shared_ptr<PRVLocationManagerRequest>& request);
    std::size_t pendingRequestCount() const { return requests_.size(); }
    // One request; the block runs when it completes.
    void requestLocationWithCompletionHandler(Completion completion);
    // Asks only when the user allowed location always; otherwise the block runs at once, on the
    // calling thread, with none.
    void currentLocationIfAuthorizedWithCompletionHandler(Completion completion);

private:
    void requestCompleted(PRVLocationManagerRequest& request);

    std::vector<std::shared_ptr<PRVLocationManagerRequest>> requests_;
    std::optional<platform::Location> lastKnownLocation_;
    platform::SequenceChecker sequence_; // main thread
};
