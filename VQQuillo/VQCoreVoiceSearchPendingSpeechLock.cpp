/*
 * Starts the expiry together with the lock and lets an atomic exchange decide which release,
 * unlock or expiry, runs the callback.
 */
#include "VQQuillo/VQCoreVoiceSearchPendingSpeechLock.h"

std::shared_ptr<VQCoreVoiceSearchPendingSpeechLock> VQCoreVoiceSearchPendingSpeechLock::init(std::function<void()> released) {
    // Plain new, because make_shared cannot reach the private constructor.
    std::shared_ptr<VQCoreVoiceSearchPendingSpeechLock> lock(new VQCoreVoiceSearchPendingSpeechLock(std::move(released)));
    // The expiry holds the lock until it has run.
    lock->deferredAction_ = VQCVSMDeferredAction::initWithDelay(kExpirySeconds, [lock] { lock->unlock(); });
    return lock;
}

void VQCoreVoiceSearchPendingSpeechLock::unlock() {
    if (locked_.exchange(false) && released_) released_();
}
