/*
 * Keeps one flag for the whole process behind a getter and a setter, both asserting the main
 * thread because the flag has no lock. Reading it does not clear it.
 */
#include "PlayerSDK/PendingYouTubeDefaultPlayerOffer.h"

#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/RunLoop.h"

#include <cassert>

namespace {

bool& pendingOffer() {
    static bool pending = false;
    return pending;
}

[[maybe_unused]] const bool kPendingOfferResetRegistered = platform::ResetRegistry::add([] { pendingOffer() = false; });

} // namespace

bool pendingYouTubeDefaultPlayerOffer() {
    assert(platform::RunLoop::isMainThread());
    return pendingOffer();
}

void setPendingYouTubeDefaultPlayerOffer(bool pending) {
    assert(platform::RunLoop::isMainThread());
    pendingOffer() = pending;
}
