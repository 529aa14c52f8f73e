/*
 * Turns shown and tapped ad records into pixel operations on one queue. Both track methods send
 * their URLs through request(), which drops untrackable ones before anything is queued.
 */
#include "Classes/cards/VQAdTrackingManager.h"

#include "Classes/Model/VQFAdTracking.h"
#include "Classes/cards/VQAdPixelOperation.h"
#include "platform/foundation/OperationQueue.h"

std::shared_ptr<platform::OperationQueue> VQAdTrackingManager::trackingQueue() {
    // Built once, on first use, with its limit set before a caller can see it.
    static const std::shared_ptr<platform::OperationQueue> queue = [] {
        auto q = platform::OperationQueue::create("com.varnello.ad_tracking");
        q->setMaxConcurrentOperationCount(kMaxConcurrentRequests);
        return q;
    }();
    return queue;
}

bool VQAdTrackingManager::isTrackableURL(const std::string& url) { return VQAdPixelOperation::webHost(url).has_value(); }

void VQAdTrackingManager::request(const std::string& url) {
    if (!isTrackableURL(url)) return;
    trackingQueue()->addOperation(std::make_shared<VQAdPixelOperation>(url));
}

void VQAdTrackingManager::trackAdForDisplay(const std::shared_ptr<VQFAdTracking>& ad) {
    // The set compares pointers, so an equal record held in another object counts as not yet
    // shown.
    if (!ad || !displayed_.insert(ad).second) return;
    for (const std::string& url : ad->impressionURLStrings()) request(url);
}

void VQAdTrackingManager::trackAdForTap(const std::shared_ptr<VQFAdTracking>& ad) {
    if (!ad) return;
    for (const std::string& url : ad->clickURLStrings()) request(url);
}
