/*
 * Holds the one process-wide set of button hooks: install replaces the whole set, current hands
 * out a reference to it, and the reset registered at static initialisation puts back empty
 * functions.
 */
#include "Classes/cards/VQUItemButtonHooks.h"

#include "platform/foundation/ResetRegistry.h"

namespace {

VQUItemButtonHooks& installedItemButtonHooks() {
    // Not deleted at exit, so it outlives other statics.
    static VQUItemButtonHooks* hooks = new VQUItemButtonHooks;
    return *hooks;
}

[[maybe_unused]] const bool kItemButtonHooksReset = platform::ResetRegistry::add(&VQUItemButtonHooks::resetForTesting);

} // namespace

const VQUItemButtonHooks& VQUItemButtonHooks::current() { return installedItemButtonHooks(); }

void VQUItemButtonHooks::install(VQUItemButtonHooks hooks) { installedItemButtonHooks() = std::move(hooks); }

void VQUItemButtonHooks::resetForTesting() { installedItemButtonHooks() = VQUItemButtonHooks(); }
