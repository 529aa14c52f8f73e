#include "PlayerSDK/PendingYouTubeDefaultPlayerOffer.h"

#include "platform/foundation/ResetRegistry.h"

namespace {

bool& pendingOffer() {
    static bool pending = false;
    return pending;
}

[[maybe_unused]] const bool kPendingOfferResetRegistered = platform::ResetRegistry::add([] { pendingOffer() = false; });

} // namespace

bool pendingYouTubeDefaultPlayerOffer() { return pendingOffer(); }

void setPendingYouTubeDefaultPlayerOffer(bool pending) { pendingOffer() = pending; }
