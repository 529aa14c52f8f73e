#pragma once

#include "Classes/ui/VQUAdTracker.h"

#include <memory>
#include <set>
#include <string>

class VQFAdTracking;

namespace platform {
class OperationQueue;
}

// Fires the tracking pixels of ad records: each record's impression URLs the first time the
// record is shown through this manager, its click URLs on every tap. Requests run on one queue
// shared by every manager, three at a time; only http and https URLs are requested, and only the
// maker's own hosts get the application's User-Agent.
class VQAdTrackingManager : public VQUAdTracker {
public:
    static constexpr int kMaxConcurrentRequests = 3;

    void trackAdForDisplay(const std::shared_ptr<VQFAdTracking>& ad) override;
    void trackAdForTap(const std::shared_ptr<VQFAdTracking>& ad) override;

    static std::shared_ptr<platform::OperationQueue> trackingQueue();
    static bool isTrackableURL(const std::string& url);
    // One tracking fetch on the shared queue; nothing for an untrackable URL.
    static void request(const std::string& url);

private:
    // Records already reported as shown; kept so a record's address is never reused for another.
    std::set<std::shared_ptr<VQFAdTracking>> displayed_;
};
