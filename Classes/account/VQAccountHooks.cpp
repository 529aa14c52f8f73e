/*
 * Keeps one process-wide set of hooks, built on first use, and registers a reset that unsets them
 * all.
 */
#include "Classes/account/VQAccountHooks.h"

#include "platform/foundation/ResetRegistry.h"

namespace {
[[maybe_unused]] const bool registeredVQAccountHooks = platform::ResetRegistry::add(&VQAccountHooks::resetForTesting);
}

VQAccountHooks& VQAccountHooks::current() {
    static VQAccountHooks hooks;
    return hooks;
}

void VQAccountHooks::resetForTesting() { current() = VQAccountHooks(); }
