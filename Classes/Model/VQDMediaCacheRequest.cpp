/*
 * Drives a library search from start to finish: run() either skips a cancelled request or calls
 * the subclass's doRequest(), then reports back to the cache. Subclasses end their search with
 * notifyDelegate(), or with setDidComplete() when cancelled meanwhile.
 */
#include "Classes/Model/VQDMediaCacheRequest.h"

#include "Classes/Model/VQDMediaCache.h"
#include "library/VQFoundation/VQFSubclassResponsibility.h"

#include <cstdio>

void VQDMediaCacheRequest::run() {
    if (wasCancelled_)
        didComplete_ = true;
    else
        doRequest();
    // Reached on both paths, so the cache also hears of requests cancelled before they ran.
    if (auto owner = cache()) owner->requestDidFinish(shared_from_this());
}

void VQDMediaCacheRequest::doRequest() { raiseSubclassResponsibility(*this, __func__); }

void VQDMediaCacheRequest::notifyDelegate() {
    // Set before the call, so the delegate already sees a completed request.
    didComplete_ = true;
    if (auto listener = delegate()) listener->mediaCacheRequestDidComplete(shared_from_this());
}

std::string VQDMediaCacheRequest::baseDescription(const char* className) const {
    char head[96];
    std::snprintf(head, sizeof head, "<%s: %p>", className, static_cast<const void*>(this));
    char cacheAddress[32];
    std::snprintf(cacheAddress, sizeof cacheAddress, "%p", static_cast<const void*>(cache().get()));
    return std::string(head) + "\n\tcache: " + cacheAddress + "\n\tdidComplete: " + (didComplete_ ? "YES" : "NO") +
           "\n\twasCancelled: " + (wasCancelled_ ? "YES" : "NO");
}

std::string VQDMediaCacheRequest::description() const { return baseDescription("VQDMediaCacheRequest"); }
