/*
 * Runs the lookup cycle that subclasses fill in: refresh queues doItemLookup, which either submits
 * cache requests or calls scheduleFinish, and finishItemLookup closes the cycle. The bookkeeper
 * tracks the requests still open.
 */
#include "Classes/Model/MediaRepresentative.h"

#include "Classes/Model/VQDMediaCache.h"
#include "Classes/Model/VQDMediaCacheRequest.h"
#include "platform/foundation/DispatchQueue.h"

MediaRepresentative::MediaRepresentative(std::shared_ptr<PeravoItem> item, std::shared_ptr<VQDMediaCache> cache)
    : item_(std::move(item)), cache_(std::move(cache)), mediaBookkeeper_(cache_) {}

MediaRepresentative::~MediaRepresentative() { mediaBookkeeper_.cancelAll(); }

void MediaRepresentative::refresh() {
    mainSequence_.checkCalledOnValidSequence();
    if (state_ == kStateLookingUp) return;
    // The captured shared_ptr keeps the object alive until the block runs, so the object must
    // already be owned by a shared_ptr.
    platform::DispatchQueue::main()->async([self = shared_from_this()] { self->doItemLookup(); });
}

void MediaRepresentative::cancel() {
    mainSequence_.checkCalledOnValidSequence();
    mediaBookkeeper_.cancelAll();
}

void MediaRepresentative::setState(std::uint64_t state) {
    // Setting the same state again does not notify the delegate.
    if (state == state_) return;
    state_ = state;
    if (auto listener = delegate()) listener->mediaRepresentativeStateDidChangeTo(*this, state);
}

void MediaRepresentative::submit(const std::shared_ptr<VQDMediaCacheRequest>& request) {
    request->setDelegate(std::static_pointer_cast<VQDMediaCacheRequestDelegate>(shared_from_this()));
    mediaBookkeeper_.submitRequest(request);
}

void MediaRepresentative::scheduleFinish() {
    platform::DispatchQueue::main()->async([self = shared_from_this()] { self->finishItemLookup(); });
}

void MediaRepresentative::mediaCacheRequestDidComplete(const std::shared_ptr<VQDMediaCacheRequest>& request) {
    mainSequence_.checkCalledOnValidSequence();
    // Marked before counting, so the last of several requests, not the first, triggers the finish.
    mediaBookkeeper_.markAsFinished(request);
    if (mediaBookkeeper_.numRequests() == 0) finishItemLookup();
}
