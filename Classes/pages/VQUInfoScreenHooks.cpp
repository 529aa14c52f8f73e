/*
 * Holds one process-wide set of hooks that install replaces as a whole, so a hook left out of the
 * new set becomes empty.
 */
#include "Classes/pages/VQUInfoScreenHooks.h"

#include "platform/foundation/ResetRegistry.h"

namespace {

// Allocated once and not freed, so the reference stays usable during static teardown.
VQUInfoScreenHooks& installedInfoScreenHooks() {
    static VQUInfoScreenHooks* hooks = new VQUInfoScreenHooks;
    return *hooks;
}

[[maybe_unused]] const bool kInfoScreenHooksReset = platform::ResetRegistry::add(&VQUInfoScreenHooks::resetForTesting);

} // namespace

const VQUInfoScreenHooks& VQUInfoScreenHooks::current() { return installedInfoScreenHooks(); }

void VQUInfoScreenHooks::install(VQUInfoScreenHooks hooks) { installedInfoScreenHooks() = std::move(hooks); }

void VQUInfoScreenHooks::resetForTesting() { installedInfoScreenHooks() = VQUInfoScreenHooks(); }
