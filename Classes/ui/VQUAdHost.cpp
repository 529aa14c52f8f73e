/*
 * Keeps one set of ad hooks for the whole program; a mutex guards both replacing it and copying it
 * out for callers.
 */
#include "Classes/ui/VQUAdHost.h"

#include <mutex>

namespace {

std::mutex& adHooksMutex() {
    static std::mutex mutex;
    return mutex;
}

VQUAdHooks& adHooksSlot() {
    static VQUAdHooks hooks;
    return hooks;
}

} // namespace

void VQUAdHooks::install(VQUAdHooks hooks) {
    std::lock_guard lock(adHooksMutex());
    adHooksSlot() = std::move(hooks);
}

VQUAdHooks VQUAdHooks::current() {
    std::lock_guard lock(adHooksMutex());
    return adHooksSlot();
}
