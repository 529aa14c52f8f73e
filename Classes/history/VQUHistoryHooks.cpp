/*
 * Keeps one process-wide set of hooks in a function-local static, empty when first used;
 * installing replaces the whole set, so a member left out of the new one becomes empty.
 */
#include "Classes/history/VQUHistoryHooks.h"

#include "platform/foundation/ResetRegistry.h"

namespace {

VQUHistoryHooks& installedHistoryHooks() {
    static VQUHistoryHooks hooks;
    return hooks;
}

[[maybe_unused]] const bool kHistoryHooksResetRegistered = platform::ResetRegistry::add(&VQUHistoryHooks::resetForTesting);

} // namespace

const VQUHistoryHooks& VQUHistoryHooks::current() { return installedHistoryHooks(); }

void VQUHistoryHooks::install(VQUHistoryHooks hooks) { installedHistoryHooks() = std::move(hooks); }

void VQUHistoryHooks::resetForTesting() { installedHistoryHooks() = {}; }
