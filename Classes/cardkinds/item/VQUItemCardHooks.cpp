/*
 * Keeps one process-wide set of hooks that install replaces as a whole, so a hook left unset in
 * the new set becomes empty instead of keeping its old function.
 */
#include "Classes/cardkinds/item/VQUItemCardHooks.h"

#include "platform/foundation/ResetRegistry.h"

namespace {

VQUItemCardHooks& installedItemCardHooks() {
    // Never deleted, so the hooks stay usable while other static objects are destroyed at exit.
    static auto* hooks = new VQUItemCardHooks;
    return *hooks;
}

[[maybe_unused]] const bool kItemCardHooksReset = platform::ResetRegistry::add(&VQUItemCardHooks::resetForTesting);

} // namespace

const VQUItemCardHooks& VQUItemCardHooks::current() { return installedItemCardHooks(); }

void VQUItemCardHooks::install(VQUItemCardHooks hooks) { installedItemCardHooks() = std::move(hooks); }

void VQUItemCardHooks::resetForTesting() { installedItemCardHooks() = VQUItemCardHooks(); }
