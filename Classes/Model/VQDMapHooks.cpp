#include "Classes/Model/VQDMapHooks.h"

#include "platform/foundation/ResetRegistry.h"

namespace {

// Never destroyed: markers may still read it while the program ends.
VQDMapHooks& installedMapHooks() {
    static auto* hooks = new VQDMapHooks;
    return *hooks;
}

[[maybe_unused]] const bool kMapHooksReset = platform::ResetRegistry::add(&VQDMapHooks::resetForTesting);

} // namespace

const VQDMapHooks& VQDMapHooks::current() { return installedMapHooks(); }
void VQDMapHooks::install(VQDMapHooks hooks) { installedMapHooks() = std::move(hooks); }
void VQDMapHooks::resetForTesting() { installedMapHooks() = VQDMapHooks(); }
