/*
 * Keeps one process-wide set of hooks that install replaces as a whole, so a reference from
 * current sees whatever was installed last.
 */
#include "Classes/playerscreens/fullscreen/VQUPlayerFullScreenHooks.h"

#include "platform/foundation/ResetRegistry.h"

namespace {

// Built at the first call, so it can be used during static initialization.
VQUPlayerFullScreenHooks& installedFullScreenHooks() {
    static VQUPlayerFullScreenHooks hooks;
    return hooks;
}

[[maybe_unused]] const bool kFullScreenHooksResetRegistered =
    platform::ResetRegistry::add([] { VQUPlayerFullScreenHooks::resetForTesting(); });

} // namespace

const VQUPlayerFullScreenHooks& VQUPlayerFullScreenHooks::current() { return installedFullScreenHooks(); }

void VQUPlayerFullScreenHooks::install(VQUPlayerFullScreenHooks hooks) { installedFullScreenHooks() = std::move(hooks); }

void VQUPlayerFullScreenHooks::resetForTesting() { installedFullScreenHooks() = {}; }
