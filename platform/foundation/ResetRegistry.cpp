#include "platform/foundation/ResetRegistry.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace platform {

namespace {

struct Registry {
    std::mutex mutex;
    std::vector<ResetRegistry::Reset> resets;
};

// Never destroyed: registration happens during static initialisation of other libraries.
Registry& registry() {
    static auto* r = new Registry;
    return *r;
}

} // namespace

bool ResetRegistry::add(Reset reset) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (std::find(r.resets.begin(), r.resets.end(), reset) == r.resets.end()) r.resets.push_back(reset);
    return true;
}

void ResetRegistry::resetAll() {
    std::vector<Reset> resets;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        resets = r.resets;
    }
    // Outside the lock: a reset may make or register other state.
    for (Reset reset : resets) reset();
}

} // namespace platform
