/*
 * Keeps one process-wide routing, which an install replaces whole and a reset returns to empty
 * handlers.
 */
#include "Classes/cards/VQUWebLinkRouting.h"

#include "platform/foundation/ResetRegistry.h"

namespace {
VQUWebLinkRouting& installed() {
    static auto* routing = new VQUWebLinkRouting;
    return *routing;
}
[[maybe_unused]] const bool kWebLinkRoutingReset = platform::ResetRegistry::add(&VQUWebLinkRouting::resetForTesting);
} // namespace

// The reference outlives installs, which assign into the same object and change its handlers.
const VQUWebLinkRouting& VQUWebLinkRouting::current() { return installed(); }

void VQUWebLinkRouting::install(VQUWebLinkRouting routing) { installed() = std::move(routing); }

void VQUWebLinkRouting::resetForTesting() { installed() = VQUWebLinkRouting{}; }
