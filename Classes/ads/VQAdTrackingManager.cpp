/*
 * Sends an ad's impression and click addresses as operations on one shared queue, which caps how
 * many run at once. Both kinds pass through the same check, which drops addresses that are not
 * http or https.
 */
#include "Classes/ads/VQAdTrackingManager.h"

#include "Classes/cards/VQFAdTracking.h"
#include "Classes/net/VQDGrabberOperation.h"
#include "platform/foundation/OperationQueue.h"

#include <algorithm>
#include <cctype>

std::shared_ptr<platform::OperationQueue> VQAdTrackingManager::trackingQueue() {
    static const std::shared_ptr<platform::OperationQueue> queue = [] {
        auto q = platform::OperationQueue::create("com.varnello.ad_tracking");
        q->setMaxConcurrentOperationCount(kMaxConcurrentRequests);
        return q;
    }();
    return queue;
}

bool VQAdTrackingManager::isTrackableURL(const std::string& url) {
    std::string scheme = url.substr(0, url.find(':'));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return url.find("://") == scheme.size() && (scheme == "http" || scheme == "https") && url.size() > scheme.size() + 3;
}

void VQAdTrackingManager::request(const std::string& url) {
    if (!isTrackableURL(url)) return;
    trackingQueue()->addOperation(VQDGrabberOperation::initWithURL(url));
}

void VQAdTrackingManager::trackAdForDisplay(const std::shared_ptr<VQFAdTracking>& ad) {
    // The insert both tests and marks, so an ad's impressions are requested once however often it
    // is displayed; taps have no such limit.
    if (!ad || !displayed_.insert(ad).second) return;
    for (const std::string& url : ad->impressionURLStrings()) request(url);
}

void VQAdTrackingManager::trackAdForTap(const std::shared_ptr<VQFAdTracking>& ad) {
    if (!ad) return;
    for (const std::string& url : ad->clickURLStrings()) request(url);
}
